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

# The whole program again with AddressSanitizer and UBSan, window, dialog and
# end-to-end tests included. Of the tests labelled slow only those run here
# that drive the program (label e2e); the fuzzers are sanitized builds of
# their own, the long simulated runs and the asset check run above.
# tests/lsan.supp names the leaks inside system libraries that are ignored.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

test-asan: setup
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKOMETORA_GUI=ON -DKOMETORA_SANITIZE=ON -DKOMETORA_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) --timeout 900 -LE slow
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) --timeout 900 -L e2e

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  echo "== $$b"; $$b; done

# The Debian package, left in dist/.
package: setup
	bash scripts/package.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-package dist
