# The front door: every target installs what is missing, then drives CMake.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CTEST = ctest --output-on-failure -j $(JOBS)

.PHONY: all deps configure build test test-sanitize run bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Every test, then the Qt-free tests again under the sanitizers.
test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-offscreen} $(CTEST)
	@$(MAKE) --no-print-directory test-sanitize

# Qt itself is not instrumented, so only the Qt-free layers run under the sanitizers.
test-sanitize: deps
	@cmake -S . -B $(BUILD_DIR)-asan -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DINTEGRAL_GUI=OFF \
	  -DINTEGRAL_SANITIZE=address,undefined >/dev/null
	@cmake --build $(BUILD_DIR)-asan -j $(JOBS)
	@cd $(BUILD_DIR)-asan && $(CTEST)
	@cmake -S . -B $(BUILD_DIR)-tsan -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DINTEGRAL_GUI=OFF \
	  -DINTEGRAL_SANITIZE=thread >/dev/null
	@cmake --build $(BUILD_DIR)-tsan -j $(JOBS) --target integration_tests
	@cd $(BUILD_DIR)-tsan && $(CTEST) -R '^(RectangleIntegral|Integrands|Fast)'

run: build
	@scripts/run $(BUILD_DIR)

bench: build
	@$(BUILD_DIR)/bench/integration_bench
	@$(BUILD_DIR)/bench/runtime_bench

# The Debian package, written into $(BUILD_DIR).
.PHONY: package
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

clean:
	@rm -rf $(BUILD_DIR) $(BUILD_DIR)-asan $(BUILD_DIR)-tsan
