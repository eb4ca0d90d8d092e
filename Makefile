# Two commands for a newcomer: `make run` and `make test`. `make` alone only builds.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all build setup run test bench e2e clean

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

test: setup
	$(MAKE) build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/tests/orvane_bench

clean:
	rm -rf $(BUILD)
