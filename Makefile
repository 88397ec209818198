# The front door: every target installs what is missing, then drives CMake.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test run bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-offscreen} ctest --output-on-failure -j $(JOBS)

run: build
	@scripts/run $(BUILD_DIR)

bench: build
	@$(BUILD_DIR)/bench/integration_bench
	@$(BUILD_DIR)/bench/runtime_bench

clean:
	@rm -rf $(BUILD_DIR)
