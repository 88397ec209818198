# The front door: every target installs what is missing, then drives CMake.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
CTEST = ctest --output-on-failure -j $(JOBS)
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
# Seconds one input may take: a computation that does not end is a finding.
FUZZ_TIMEOUT ?= 10
FUZZ_TARGETS = strtofloat formatfixed integral

AARCH64_DIR ?= $(BUILD_DIR)-aarch64
WINDOWS_DIR ?= build-windows

.PHONY: all deps configure build check test test-sanitize test-windows windows test-aarch64 \
  web wasm-core serve-web test-web bench-web package package-windows run bench fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The host build's tests: the edit-compile-test loop.
check: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-offscreen} $(CTEST)

# The whole proof: the host build's tests, then the Qt-free tests again under the sanitizers,
# built for aarch64, the Windows build's, and the WebAssembly build's under node.
test: check
	@$(MAKE) test-sanitize
	@$(MAKE) test-aarch64
	@$(MAKE) test-windows
	@$(MAKE) test-web

# The Windows build: cross-built with MinGW-w64, its tests run under Wine in a prefix of its own.
windows: deps
	@cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null
	@cmake --build $(WINDOWS_DIR) -j $(JOBS)

# Under Wine, with one display (Xvfb and openbox when there is none) for the whole run.
test-windows: windows
	@cd $(WINDOWS_DIR) && ../scripts/wine-session wine-prefix $(CTEST)

# Qt itself is not instrumented, so only the Qt-free layers run under the sanitizers; under
# ThreadSanitizer the tests labelled tsan (tests/integration/CMakeLists.txt).
test-sanitize: deps
	@cmake -S . -B $(BUILD_DIR)-asan -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DINTEGRAL_GUI=OFF \
	  -DINTEGRAL_SANITIZE=address,undefined >/dev/null
	@cmake --build $(BUILD_DIR)-asan -j $(JOBS)
	@cd $(BUILD_DIR)-asan && $(CTEST)
	@cmake -S . -B $(BUILD_DIR)-tsan -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DINTEGRAL_GUI=OFF \
	  -DINTEGRAL_SANITIZE=thread >/dev/null
	@cmake --build $(BUILD_DIR)-tsan -j $(JOBS) --target integration_tests
	@cd $(BUILD_DIR)-tsan && $(CTEST) -L tsan

# The Qt-free layers and their tests cross-built for 64-bit ARM, run under qemu-user: the
# same bits there (golden table, fast path against the exact path). Tests labelled host-only,
# a minute or more each under the emulator, stay out.
test-aarch64: deps
	@cmake -S . -B $(AARCH64_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DINTEGRAL_GUI=OFF \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake >/dev/null
	@cmake --build $(AARCH64_DIR) -j $(JOBS)
	@cd $(AARCH64_DIR) && $(CTEST) -LE host-only

# The web build (emscripten) in $(WEB_DIR): `make web` builds the site into $(WEB_DIR)/site.
# `make test-web` runs its tests: the toolkit-free layers' under node in the core's own build
# $(WASM_DIR), which keeps the pass's second thread (the same bits there: golden table, fast
# path against the exact path, the text reader and formatters), then the window's in headless
# Chromium through Selenium, and the built site's. Debian's node finds emscripten's own
# modules in /usr/share/nodejs by itself; other builds of node are told where they are.
WEB_DIR ?= build-web
# The core-only build, with threads: its tests under node, and bench-web's calls
WASM_DIR ?= build-wasm
WEB_ENV = NODE_PATH=/usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web: deps
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_DIR) -j $(JOBS) --target site

serve-web: web
	@scripts/serve-web $(WEB_DIR)/site

wasm-core: deps
	@$(WEB_ENV) emcmake cmake -S . -B $(WASM_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DINTEGRAL_GUI=OFF >/dev/null

test-web: web wasm-core
	@scripts/npm-deps $(WEB_DIR)/npm
	@$(WEB_ENV) cmake --build $(WASM_DIR) -j $(JOBS)
	@cd $(WASM_DIR) && $(CTEST)
	@$(WEB_ENV) cmake --build $(WEB_DIR) -j $(JOBS)
	@cd $(WEB_DIR) && $(CTEST)

# The calls a user waits for, timed natively and under node in one run: the web build's time
# over the native one.
bench-web: configure wasm-core
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target call_times
	@$(WEB_ENV) cmake --build $(WASM_DIR) -j $(JOBS) --target call_times
	@scripts/bench-web $(BUILD_DIR)/bench/call_times $(WASM_DIR)/bench/call_times.js

# Only what the window needs: no tests, benchmarks or fuzz replayers.
run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target integral
	@scripts/run $(BUILD_DIR)

bench: build
	@$(BUILD_DIR)/bench/integration_bench
	@$(BUILD_DIR)/bench/runtime_bench

# The Debian package, written into $(BUILD_DIR).
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

# The Windows installer, written into $(WINDOWS_DIR).
package-windows: windows
	@cmake --build $(WINDOWS_DIR) --target package-windows

clean:
	@rm -rf $(BUILD_DIR) $(BUILD_DIR)-asan $(BUILD_DIR)-tsan $(AARCH64_DIR) $(FUZZ_DIR) $(WINDOWS_DIR) \
	  $(WEB_DIR) $(WASM_DIR)

# Fuzzing: a clang build with libFuzzer and sanitizers in $(FUZZ_DIR), each target run for
# FUZZ_SECONDS; new inputs go to $(FUZZ_DIR)/corpus/<target>, fuzz/corpus/<target> stays as is.
fuzz: deps
	@scripts/install-deps scripts/debian-packages-fuzz
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DINTEGRAL_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@set -e; for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$t $(FUZZ_DIR)/artifacts/$$t; \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  dict=; [ -f fuzz/$$t.dict ] && dict=-dict=fuzz/$$t.dict; \
	  nice $(FUZZ_DIR)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) \
	    -print_final_stats=1 $$dict \
	    -artifact_prefix=$(FUZZ_DIR)/artifacts/$$t/ $(FUZZ_DIR)/corpus/$$t fuzz/corpus/$$t; \
	done
