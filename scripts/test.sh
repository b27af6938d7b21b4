#!/usr/bin/env bash
# Builds everything (program, tests, benchmarks) and runs every test: the style check, the unit and
# screen tests, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, a short run
# of each fuzz target, and the end-to-end tests of the real program; it also installs the build
# into a fresh prefix and checks it. CMAKE_BUILD_PARALLEL_LEVEL (and CTEST_PARALLEL_LEVEL for the
# tests) set the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
vored_require_packages "${VORED_BUILD_PACKAGES[@]}" "${VORED_TEST_PACKAGES[@]}"
jobs=$(vored_jobs)
test_jobs=$(vored_test_jobs)

scripts/lint.sh

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test -j "$test_jobs" --output-on-failure
tests/install/run.sh build/test

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVORED_SANITIZE=ON \
    -DVORED_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/sanitize -j "$test_jobs" --output-on-failure

# Each fuzz target over its regression inputs, then a few seconds of fuzzing.
scripts/fuzz.sh 5

if [ -x tests/e2e/run.sh ]; then
    tests/e2e/run.sh build/test/shell/vored
fi
