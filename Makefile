# The two commands of the README, and the benchmarks.
#   make run    builds the release configuration and runs the program on data/sample
#   make test   runs the checks, builds the tests configuration
#               (clang, ASan + UBSan, with the fuzz targets) and runs every
#               test, the ThreadSanitizer tests and the fuzz targets
#   make check  checks the include directions, the names and the formatting
#   make bench  builds and runs the benchmarks
#   make fuzz   builds the fuzz targets (in the tests configuration) and runs them side by side for a bounded time
#   make tsan   builds the tests labelled "threads" with ThreadSanitizer and runs them

CMAKE_GEN := -G Ninja
RELEASE_DIR := build/release
TESTS_DIR := build/tests
BENCH_DIR := build/bench
TSAN_DIR := build/tsan
FUZZ_SECONDS ?= 10
JOBS ?= $(shell nproc)

.PHONY: deps check run test bench fuzz tsan clean

deps:
	@tools/install-deps

# One clang build serves the tests and the fuzz targets: AddressSanitizer and
# UndefinedBehaviorSanitizer everywhere, and the product libraries and every
# library a fuzz target links instrumented for libFuzzer's coverage, which only
# the fuzz targets link its main against.
# Sources are compiled in unity batches (CMakeLists.txt sets their size).
# Line tables and function names are all the sanitizers' reports need; the
# build and its links are cheaper than with full debugging information.
# The clang builds link with lld, several times faster than the default
# linker on programs of this size.
CLANG_CONFIG := -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_UNITY_BUILD=ON \
	-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
TESTS_CONFIG := -DCMAKE_BUILD_TYPE=Debug -DOSTENVAL_SANITIZE=ON -DOSTENVAL_FUZZ=ON -DOSTENVAL_TESTS=ON \
	-DOSTENVAL_WERROR=ON $(CLANG_CONFIG) -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1

# The names are read off the tests configuration's compile commands.
check: deps
	@tools/check-includes
	cmake -S . -B $(TESTS_DIR) $(CMAKE_GEN) $(TESTS_CONFIG)
	@tools/check-names $(TESTS_DIR)
	@git ls-files -z '*.h' '*.cpp' | xargs -0 -n 100 -P $(JOBS) clang-format --dry-run --Werror

# The program draws through SDL: off screen unless another video driver is
# named (make run SDL_VIDEODRIVER=x11 shows a window). The intro ends with a
# screenshot in the program's folder, the game folder, whose path is shown.
# Sound goes to OpenAL Soft's null output unless another is named
# (make run ALSOFT_DRIVERS=pulse plays it).
SDL_VIDEODRIVER ?= offscreen
ALSOFT_DRIVERS ?= null
RUN_STAMP := $(RELEASE_DIR)/run.stamp

run: deps
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	@touch $(RUN_STAMP)
	SDL_VIDEODRIVER=$(SDL_VIDEODRIVER) ALSOFT_DRIVERS=$(ALSOFT_DRIVERS) $(RELEASE_DIR)/bin/game -datadir$(CURDIR)/data/sample
	@shot=$$(find $(RELEASE_DIR)/bin/screenshots -name 'shot*.tga' -newer $(RUN_STAMP) 2>/dev/null \
		| sort | tail -n 1); \
	if [ -n "$$shot" ]; then echo "Screenshot of the intro's last frame: $(CURDIR)/$$shot"; \
	else echo "The run wrote no screenshot."; fi

test: deps check
	cmake --build $(TESTS_DIR) -j $(JOBS)
	ctest --test-dir $(TESTS_DIR) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory tsan
	@$(MAKE) --no-print-directory fuzz

# Before the runs, one short run of the CRC-32 benchmark in JSON shows that a
# program asked for JSON writes it, every repetition and its ratios included.
bench: deps
	cmake -S . -B $(BENCH_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DOSTENVAL_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	$(BENCH_DIR)/bin/crc32_bench --benchmark_format=json --benchmark_repetitions=3 --benchmark_min_time=0.01 \
		| tools/check-bench-json 3
	@set -e; found=0; for b in $(BENCH_DIR)/bin/*_bench; do \
		[ -x "$$b" ] || continue; found=1; echo "== $$b"; "$$b"; done; \
	[ $$found -eq 1 ] || echo "No benchmarks are built yet."; \
	echo "Not run by default, as it takes minutes: the largest random map,"; \
	echo "  $(BENCH_DIR)/bin/random_map_bench --benchmark_filter=BM_CreateLargestRandomMap --benchmark_repetitions=3"

# The fuzz targets are built in the tests configuration, which instruments
# every library they link. The targets run side by side, JOBS at a time (one per
# core by default), each for FUZZ_SECONDS from the seeds its build wrote
# (tools/run-fuzz-targets); a failing target fails the run and its output is
# shown.
fuzz: deps
	cmake -S . -B $(TESTS_DIR) $(CMAKE_GEN) $(TESTS_CONFIG)
	cmake --build $(TESTS_DIR) -j $(JOBS) --target fuzz_targets
	@tools/run-fuzz-targets $(TESTS_DIR) $(FUZZ_SECONDS) $(JOBS)

# Only the programs labelled "threads" and what they link, optimised a
# little, in unity batches and with line tables alone, which is all a report
# needs: the build stays cheap beside the tests configuration. A report fails
# the test.
TSAN_FLAGS := -O1 -gline-tables-only

tsan: deps
	cmake -S . -B $(TSAN_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTENVAL_TSAN=ON -DOSTENVAL_TESTS=ON \
		$(CLANG_CONFIG) \
		"-DCMAKE_C_FLAGS_RELWITHDEBINFO=$(TSAN_FLAGS)" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$(TSAN_FLAGS)"
	cmake --build $(TSAN_DIR) -j $(JOBS) --target threads_tests
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/platform/fmod/tsan.supp \
		$(TSAN_OPTIONS)" \
		ctest --test-dir $(TSAN_DIR) -L '^threads$$' --output-on-failure -j $(JOBS)

clean:
	rm -rf build
