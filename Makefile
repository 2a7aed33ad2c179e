# Small wrapper around CMake and CTest; see README.md.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)

.PHONY: setup build run test test-main test-asan bench package clean

setup:
	bash scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/kometora

test: setup test-main test-asan

test-main: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 900

# The libraries without Qt, built again with AddressSanitizer and UBSan.
test-asan: setup
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKOMETORA_GUI=OFF -DKOMETORA_SANITIZE=ON -DKOMETORA_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 900 -LE slow

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# The Debian package, left in dist/.
package: setup
	bash scripts/package.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-package dist
