# The two commands of the README, and the benchmarks.
#   make run    builds the release configuration and runs the program on data/sample
#   make test   builds the tests configuration (ASan + UBSan) and runs every test
#   make bench  builds and runs the benchmarks

CMAKE_GEN := -G Ninja
RELEASE_DIR := build/release
TESTS_DIR := build/tests
BENCH_DIR := build/bench
JOBS ?= $(shell nproc)

.PHONY: deps run test bench clean

deps:
	@tools/install-deps

run: deps
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	@echo "The program cannot start yet: its start-up is not built."

test: deps
	cmake -S . -B $(TESTS_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DOSTENVAL_SANITIZE=ON -DOSTENVAL_TESTS=ON
	cmake --build $(TESTS_DIR) -j $(JOBS)
	ctest --test-dir $(TESTS_DIR) --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BENCH_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DOSTENVAL_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@set -e; found=0; for b in $(BENCH_DIR)/bin/*_bench; do \
		[ -x "$$b" ] || continue; found=1; echo "== $$b"; "$$b"; done; \
	[ $$found -eq 1 ] || echo "No benchmarks are built yet."

clean:
	rm -rf build
