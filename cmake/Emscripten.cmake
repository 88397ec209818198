# The WebAssembly build (emcmake cmake): what every target of it shares.
include_guard(GLOBAL)

# WebAssembly SIMD, which the fast path's portable blocks vectorize to. The numeric core runs
# its pass and its reader on threads of their own, and the window runs its loop beside the
# browser's: shared memory and pthreads in every object, GoogleTest's too (a link cannot mix
# them), and main() on a thread of its own so that it may block and join.
# The core reports its faults by exceptions, which emscripten leaves off unless asked.
string(APPEND CMAKE_CXX_FLAGS " -msimd128 -pthread -fexceptions")
add_link_options(-pthread -fexceptions -sPROXY_TO_PTHREAD -sEXIT_RUNTIME -sALLOW_MEMORY_GROWTH)

# What its C++ library lacks, ahead of every file.
add_compile_options(-include ${PROJECT_SOURCE_DIR}/runtime/StdCompat.h)

# The tests and benchmarks run under node.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/node-run)
