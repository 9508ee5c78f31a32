# The two commands of the README, and the benchmarks.
#   make run    builds the release configuration and runs the program on data/sample
#   make test   runs the checks, builds the tests configuration
#               (ASan + UBSan) and runs every test
#   make check  checks the include directions, the names and the formatting
#   make bench  builds and runs the benchmarks
#   make fuzz   builds the fuzz targets with clang and runs them side by side for a bounded time
#   make tsan   builds the tests labelled "threads" with ThreadSanitizer and runs them

CMAKE_GEN := -G Ninja
RELEASE_DIR := build/release
TESTS_DIR := build/tests
BENCH_DIR := build/bench
FUZZ_DIR := build/fuzz
TSAN_DIR := build/tsan
FUZZ_SECONDS ?= 10
JOBS ?= $(shell nproc)

.PHONY: deps check run test bench fuzz tsan clean

deps:
	@tools/install-deps

# Line tables and function names are all the sanitizers' reports need; the
# build and its links are cheaper than with full debugging information.
TESTS_CONFIG := -DCMAKE_BUILD_TYPE=Debug -DOSTENVAL_SANITIZE=ON -DOSTENVAL_TESTS=ON -DOSTENVAL_WERROR=ON \
	-DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1

# The names are read off the tests configuration's compile commands.
check: deps
	@tools/check-includes
	cmake -S . -B $(TESTS_DIR) $(CMAKE_GEN) $(TESTS_CONFIG)
	@tools/check-names $(TESTS_DIR)
	@clang-format --dry-run --Werror $$(git ls-files '*.h' '*.cpp')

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

bench: deps
	cmake -S . -B $(BENCH_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DOSTENVAL_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@set -e; found=0; for b in $(BENCH_DIR)/bin/*_bench; do \
		[ -x "$$b" ] || continue; found=1; echo "== $$b"; "$$b"; done; \
	[ $$found -eq 1 ] || echo "No benchmarks are built yet."

# The targets run side by side, JOBS at a time (one per core by default), each
# for FUZZ_SECONDS from the seeds its build wrote (tools/run-fuzz-targets); a
# failing target fails the run and its output is shown.
# Line tables are all a crash report needs, and much cheaper to build than
# full debugging information.
FUZZ_FLAGS := -O2 -gline-tables-only -DNDEBUG

fuzz: deps
	cmake -S . -B $(FUZZ_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTENVAL_FUZZ=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		"-DCMAKE_C_FLAGS_RELWITHDEBINFO=$(FUZZ_FLAGS)" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$(FUZZ_FLAGS)"
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	@tools/run-fuzz-targets $(FUZZ_DIR) $(FUZZ_SECONDS) $(JOBS)

# Only the programs labelled "threads" and what they link, optimised a
# little and with line tables alone, which is all a report needs: the build
# stays cheap beside the tests configuration. A report fails the test.
TSAN_FLAGS := -O1 -gline-tables-only

tsan: deps
	cmake -S . -B $(TSAN_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTENVAL_TSAN=ON -DOSTENVAL_TESTS=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		"-DCMAKE_C_FLAGS_RELWITHDEBINFO=$(TSAN_FLAGS)" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$(TSAN_FLAGS)"
	cmake --build $(TSAN_DIR) -j $(JOBS) --target threads_tests
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/platform/fmod/tsan.supp \
		$(TSAN_OPTIONS)" \
		ctest --test-dir $(TSAN_DIR) -L '^threads$$' --output-on-failure -j $(JOBS)

clean:
	rm -rf build
