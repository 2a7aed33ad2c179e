# Small wrapper around CMake and CTest; see README.md. The configurations
# and their folders are the presets in CMakePresets.json.
BUILD      := build
ASAN_BUILD := build-asan
WIN_BUILD  := build-win
JOBS       ?= $(shell nproc)
# CTest counts a skipped test as no failure: each run leaves a JUnit report
# that fails the target when a test skipped that tests/known-skips.txt does
# not allow to skip there.
JUNIT       = --output-junit $(CURDIR)/$(1)/junit-$(2).xml
CHECK_SKIPS = python3 tests/support/check_skips.py

.PHONY: setup build run test test-main test-asan test-windows-units test-windows bench package windows clean

setup:
	bash scripts/setup.sh

build: setup
	cmake --preset normal
	cmake --build --preset normal -j $(JOBS)

# The program alone: its tests, benchmarks and the fuzzers' clang build
# wait for `make build` or `make test`. The pictures and sounds are committed
# (Assets/); configuring links them beside the program.
run: setup
	cmake --preset normal
	cmake --build --preset program -j $(JOBS)
	$(BUILD)/bin/kometora

# The Windows side's first run builds the Windows libraries (see
# test-windows).
test: setup test-main test-asan test-windows

test-main: build
	ctest --preset normal -j $(JOBS) $(call JUNIT,$(BUILD),normal)
	$(CHECK_SKIPS) linux $(BUILD)/junit-normal.xml

# The whole program again with AddressSanitizer and UBSan, window, dialog and
# end-to-end tests included. Of the tests labelled slow only those run here
# that drive the program (label e2e); the fuzzers are sanitized builds of
# their own, the long simulated runs and the asset check run above.
# tests/lsan.supp names the leaks inside system libraries that are ignored;
# the test presets set the sanitizers' options.
test-asan: setup
	cmake --preset sanitizers
	cmake --build --preset sanitizers -j $(JOBS)
	ctest --preset sanitizers -j $(JOBS) $(call JUNIT,$(ASAN_BUILD),sanitizers)
	ctest --preset sanitizers-e2e -j $(JOBS) $(call JUNIT,$(ASAN_BUILD),e2e)
	$(CHECK_SKIPS) asan $(ASAN_BUILD)/junit-sanitizers.xml $(ASAN_BUILD)/junit-e2e.xml

# The Windows test programs that need neither Qt nor the Windows libraries
# (game, stores, protocol names and odd files, history), cross-built with
# MinGW and run under Wine: the quick part of test-windows, without Qt.
test-windows-units: setup
	cmake --preset windows-units
	cmake --build --preset windows-units -j $(JOBS)
	ctest --preset windows-units -j $(JOBS)

# The Windows build under Wine (wine64, Xvfb): the test programs that need
# no Qt, the sound output through SDL's disk driver, and the installer end
# to end. The Windows libraries are built first when the machine has none
# (scripts/windows-deps.sh, once per machine). The tests run once, the
# installer end to end after them.
test-windows: setup
	bash scripts/windows-dist.sh --tests
	ctest --preset windows -j $(JOBS) $(call JUNIT,$(WIN_BUILD),windows)
	ctest --preset windows-e2e $(call JUNIT,$(WIN_BUILD),e2e)
	$(CHECK_SKIPS) windows $(WIN_BUILD)/junit-windows.xml $(WIN_BUILD)/junit-e2e.xml

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  echo "== $$b"; $$b; done

# The Debian package, left in dist/.
package: setup
	bash scripts/package.sh

# The Windows installer and zip, left in dist/.
windows: setup
	bash scripts/windows-dist.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WIN_BUILD) build-winunits build-fuzz build-package dist
