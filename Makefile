# MERIDOLAN: set up, build, run and test.
BUILD ?= build
JOBS ?= $(shell nproc)
PROGRAM ?= examples/hello.bas
FUZZ_TIME ?= 180
FUZZ_SEED ?=
FUZZ_CASES ?=

.PHONY: all deps build run test asan fuzz clean

all: build

deps:
	bash tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/meridolan $(PROGRAM)

test: build
	cd $(BUILD) && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
# Qt keeps allocations alive until exit by design, so leak reports are off.
asan: export ASAN_OPTIONS = detect_leaks=0
asan: export UBSAN_OPTIONS = print_stacktrace=1:halt_on_error=1
asan: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMERIDOLAN_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j $(JOBS)

# Generated and mutated programs and editor-link frames, each in its own
# interpreter process under the sanitizers, for FUZZ_TIME seconds or
# FUZZ_CASES cases, whichever ends first (FUZZ_SEED replays a campaign). A
# crash or a sanitizer report fails the run; its case is saved in
# build-asan/fuzz-failures/ (replay: build-asan/meridolan-fuzz --replay FILE).
# Timeouts and cases stopped for memory are counted, not failed.
fuzz: export ASAN_OPTIONS = detect_leaks=0
fuzz: export UBSAN_OPTIONS = print_stacktrace=1:halt_on_error=1
fuzz: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMERIDOLAN_SANITIZE=ON
	cmake --build build-asan -j $(JOBS) --target meridolan-fuzz
	build-asan/meridolan-fuzz --time $(FUZZ_TIME) --jobs $(JOBS) $(if $(FUZZ_SEED),--seed $(FUZZ_SEED)) $(if $(FUZZ_CASES),--cases $(FUZZ_CASES))

clean:
	rm -rf $(BUILD) build-asan
