# The two commands of the README: `make run` and `make test`.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CONTEST ?=
CONTEST_DIR ?= contest
BUILD_TYPE ?= Release
# Extra cmake -D settings for every configure (the build tests use it).
CMAKE_FLAGS ?=

.PHONY: all build run test test-asan bench clean deps test-deps bench-deps

all: build

deps:
	@bash tools/install-deps.sh

test-deps:
	@bash tools/install-deps.sh --test

bench-deps:
	@bash tools/install-deps.sh --bench

# Only the logger: configuring asks for no test library and nothing else is
# compiled. A tree configured for the tests before keeps its settings.
build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target ravnlog

# Starts the logger in contest/ (or CONTEST_DIR), with the shipped prefix
# list copied in when it is not there yet.
run: build
	@mkdir -p $(CONTEST_DIR)
	@if [ -f data/ZOVIDA.DAT ] && [ ! -f $(CONTEST_DIR)/ZOVIDA.DAT ]; then cp data/ZOVIDA.DAT $(CONTEST_DIR)/; fi
	@cd $(CONTEST_DIR) && $(abspath $(BUILD))/ravnlog $(CONTEST)

test: test-deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DRAVN_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

test-asan: test-deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DRAVN_SANITIZE=ON -DRAVN_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)
	@ASAN_OPTIONS=detect_leaks=0 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

bench: bench-deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DRAVN_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target ravn_bench
	@$(BUILD)/ravn_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
