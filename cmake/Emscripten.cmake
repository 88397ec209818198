# The WebAssembly build (emcmake cmake): what every target of it shares.
include_guard(GLOBAL)

# WebAssembly SIMD, which the fast path's portable blocks vectorize to. The core reports its
# faults by exceptions, which emscripten leaves off unless asked.
string(APPEND CMAKE_CXX_FLAGS " -msimd128 -fexceptions")
add_link_options(-fexceptions -sEXIT_RUNTIME -sALLOW_MEMORY_GROWTH)
# The page shares no memory (a browser grants it only to a top-level, secure, isolated page):
# its build has no threads, the window runs on the page's thread and the core in a worker.
# The core's own build (INTEGRAL_GUI=OFF: its tests and benchmarks under node) keeps the
# pass's second thread, with shared memory and pthreads in every object, GoogleTest's too (a
# link cannot mix them), and main() on a thread of its own so that it may block and join.
if(DEFINED INTEGRAL_GUI AND NOT INTEGRAL_GUI)
  set(INTEGRAL_WEB_THREADS ON)
  string(APPEND CMAKE_CXX_FLAGS " -pthread")
  add_link_options(-pthread -sPROXY_TO_PTHREAD)
else()
  set(INTEGRAL_WEB_THREADS OFF)
endif()

# What its C++ library lacks, ahead of every file.
add_compile_options(-include ${PROJECT_SOURCE_DIR}/runtime/StdCompat.h)

# The tests and benchmarks run under node.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/node-run)
