# Two commands for a newcomer: `make run` and `make test`. `make` alone only builds.
BUILD ?= build
JOBS ?= $(shell nproc)

ASAN_BUILD ?= build-asan
# The checked build stops at the first fault; Qt's own leaks at exit are listed in the suppressions.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_init_order=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all build setup run test test-checked bench e2e clean fuzz deb windows windows-test

all: build

setup:
	./scripts/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: setup
	$(MAKE) build
	./$(BUILD)/Orvane/orvane

# Every test runs twice: in the normal build, then in the checked build (ASan + UBSan).
test: setup
	$(MAKE) build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-checked

test-checked:
	test -f $(ASAN_BUILD)/build.ninja || cmake -S . -B $(ASAN_BUILD) -G Ninja \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_SANITIZE=ON
	$(SANITIZER_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen \
		ctest --output-on-failure -j $(JOBS) --timeout 1200

# Fuzzing with clang and libFuzzer in a build of its own: `make fuzz FUZZ_SECONDS=60` for a short run.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600

$(FUZZ_BUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_FUZZ=ON

fuzz: setup $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS)
	./tests/fuzz/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The Debian package, made by CPack in the build tree (cmake/Package.cmake); prints its path.
deb: build
	cd $(BUILD) && cpack -G DEB >cpack-deb.log 2>&1 || { cat cpack-deb.log; exit 1; }
	@sed -n 's/^CPack: - package: \(.*\) generated\.$$/\1/p' $(BUILD)/cpack-deb.log

bench: build
	./$(BUILD)/tests/orvane_bench
	./$(BUILD)/tests/record_bench
	./$(BUILD)/tests/book_window_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# The Windows program, cross-built with MinGW-w64: build-windows/Orvane/, its zip and its installer.
# Qt for Windows is built once into ~/.cache/orvane-windows (ORVANE_WINDOWS_CACHE); see the README.
windows:
	./scripts/setup.sh windows
	$(MAKE) build
	./scripts/windows/make-windows.sh

# The Windows build's checks under Wine: the engine's and the windows' tests, the program itself under
# Xvfb, the installer, and the start-up against a bare Qt window built the same way.
windows-test:
	./scripts/setup.sh windows
	$(MAKE) build
	ORVANE_WINDOWS_TESTS=ON ./scripts/windows/make-windows.sh
	./scripts/windows/windows-test.sh
