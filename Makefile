# Entry points: `make run` and `make test`. Everything else is a step of those two.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-release
FUZZ_SECONDS ?= 60
FUZZ_TARGET ?= parse_fuzzer
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
CMAKE_ARGS ?=

.PHONY: all deps configure build run test test-asan fuzz bench install uninstall deb clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-tavolin.sh $(BUILD)/src/app/tavolin

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The engine alone, with AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVOLIN_SANITIZE=ON -DTAVOLIN_ENGINE_ONLY=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# libFuzzer (clang; its -Woverloaded-virtual, which gcc's -Wall lacks, only warns):
# FUZZ_SECONDS of FUZZ_TARGET (parse_fuzzer, or run_fuzzer that also runs the scripts)
# from the committed corpus; new inputs collect in $(FUZZ_BUILD)/corpus-$(FUZZ_TARGET),
# crashes as crash-* files in the current directory. skin_fuzzer loads skin files and
# their stores (NUL-separated), from the sample skins and tests/fuzz/skin-corpus; it needs
# the Qt part of the build, without the browser engine.
ifeq ($(FUZZ_TARGET),skin_fuzzer)
FUZZ_CONFIG = -DTAVOLIN_ENGINE_ONLY=OFF -DTAVOLIN_WEBENGINE=OFF
FUZZ_DICT = tests/fuzz/skin.dict
FUZZ_CORPUS = skin tests/fuzz/skin-corpus
else
FUZZ_CONFIG = -DTAVOLIN_ENGINE_ONLY=ON
FUZZ_DICT = tests/fuzz/scrivel.dict
FUZZ_CORPUS = tests/fuzz/corpus
endif

fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-Wno-error=overloaded-virtual -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOLIN_SANITIZE=ON -DTAVOLIN_FUZZ=ON $(FUZZ_CONFIG) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGET)
	@mkdir -p $(FUZZ_BUILD)/corpus-$(FUZZ_TARGET)
	@LSAN_OPTIONS=suppressions=tests/fuzz/lsan.supp $(FUZZ_BUILD)/tests/fuzz/$(FUZZ_TARGET) -max_total_time=$(FUZZ_SECONDS) -max_len=8192 -timeout=10 -dict=$(FUZZ_DICT) $(FUZZ_BUILD)/corpus-$(FUZZ_TARGET) $(FUZZ_CORPUS)

# Benchmarks measure what an installed program does: the Release build (-O3), of its own.
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@bench/run.sh $(BENCH_BUILD)

# The programs, sample skins, documentation, desktop entry and icon below PREFIX; DESTDIR
# stages them elsewhere (packaging).
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	@DESTDIR="$(DESTDIR)" scripts/uninstall.sh $(BUILD) $(PREFIX)

# $(BUILD)/tavolin_<version>_<arch>.deb, checked by lintian.
deb: build
	@scripts/make-deb.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
