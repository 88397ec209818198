# The front door: every target installs what is missing, then drives CMake.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
CTEST = ctest --output-on-failure -j $(JOBS)
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = strtofloat formatfixed integral

AARCH64_DIR ?= $(BUILD_DIR)-aarch64

.PHONY: all deps configure build check test test-sanitize test-windows windows test-aarch64 package-windows run bench fuzz clean

# The Windows build: cross-built with MinGW-w64, its tests run under Wine in a prefix of its own.
WINDOWS_DIR ?= build-windows
# The window, its tests and the installer join the Windows build with the Win32 backend.
WINDOWS_GUI ?= $(if $(wildcard widgets/win32/CMakeLists.txt),ON,OFF)
# Tests left out of the Windows leg (a CTest regular expression); none today.
WINDOWS_CTEST_EXCLUDE ?=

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
# built for aarch64, and the Windows build's.
test: check
	@$(MAKE) --no-print-directory test-sanitize
	@$(MAKE) --no-print-directory test-aarch64
	@$(MAKE) --no-print-directory test-windows

# The Windows build: cross-built with MinGW-w64, its tests run under Wine in a prefix of its own.
windows: deps
	@cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DINTEGRAL_GUI=$(WINDOWS_GUI) >/dev/null
	@cmake --build $(WINDOWS_DIR) -j $(JOBS)

# Under Wine, with one display (Xvfb and openbox when there is none) for the whole run.
test-windows: windows
	@cd $(WINDOWS_DIR) && ../scripts/wine-session wine-prefix $(CTEST) $(if $(WINDOWS_CTEST_EXCLUDE),-E '$(WINDOWS_CTEST_EXCLUDE)')

# Qt itself is not instrumented, so only the Qt-free layers run under the sanitizers.
test-sanitize: deps
	@cmake -S . -B $(BUILD_DIR)-asan -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DINTEGRAL_GUI=OFF \
	  -DINTEGRAL_SANITIZE=address,undefined >/dev/null
	@cmake --build $(BUILD_DIR)-asan -j $(JOBS)
	@cd $(BUILD_DIR)-asan && $(CTEST)
	@cmake -S . -B $(BUILD_DIR)-tsan -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DINTEGRAL_GUI=OFF \
	  -DINTEGRAL_SANITIZE=thread >/dev/null
	@cmake --build $(BUILD_DIR)-tsan -j $(JOBS) --target integration_tests
	@cd $(BUILD_DIR)-tsan && $(CTEST) -R '^(RectangleIntegral|Integrands|Fast|PassThreads|PassLog)'

# The Qt-free layers and their tests cross-built for 64-bit ARM, run under qemu-user: the
# same bits there (golden table, fast path against the exact path). The three longest
# integrator tests, a minute or more each under the emulator, run on the host only.
AARCH64_HOST_ONLY = ^(PassThreads\.SameAsStraightforwardLoop|RectangleIntegral\.AccuracyBeyondThirtyPassesIsUnreachable|ProgressEstimate\.FollowsRealRuns)$$
test-aarch64: deps
	@cmake -S . -B $(AARCH64_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DINTEGRAL_GUI=OFF \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake >/dev/null
	@cmake --build $(AARCH64_DIR) -j $(JOBS)
	@cd $(AARCH64_DIR) && $(CTEST) -E '$(AARCH64_HOST_ONLY)'

# Only what the window needs: no tests, benchmarks or fuzz replayers.
run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target integral
	@scripts/run $(BUILD_DIR)

bench: build
	@$(BUILD_DIR)/bench/integration_bench
	@$(BUILD_DIR)/bench/runtime_bench

# The Debian package, written into $(BUILD_DIR).
.PHONY: package package-windows
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

# The Windows installer, written into $(WINDOWS_DIR).
package-windows: windows
	@[ "$(WINDOWS_GUI)" = ON ] || { echo "package-windows: no Windows program to package yet (widgets/win32 is missing)" >&2; exit 1; }
	@cmake --build $(WINDOWS_DIR) --target package-windows

clean:
	@rm -rf $(BUILD_DIR) $(BUILD_DIR)-asan $(BUILD_DIR)-tsan $(AARCH64_DIR) $(FUZZ_DIR) $(WINDOWS_DIR)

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
	  nice $(FUZZ_DIR)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $$dict \
	    -artifact_prefix=$(FUZZ_DIR)/artifacts/$$t/ $(FUZZ_DIR)/corpus/$$t fuzz/corpus/$$t; \
	done
