#!/usr/bin/env bash
# Builds everything (program, tests, benchmarks) and runs every test: the style check, the unit and
# screen tests, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, a short run
# of each fuzz target, and the end-to-end tests of the real program.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
vored_require_packages "${VORED_BUILD_PACKAGES[@]}" "${VORED_TEST_PACKAGES[@]}"
jobs=$(vored_jobs)

scripts/lint.sh

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test -j "$jobs" --output-on-failure

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVORED_SANITIZE=ON \
    -DVORED_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/sanitize -j "$jobs" --output-on-failure

# Each fuzz target over its regression inputs, then a few seconds of fuzzing.
scripts/fuzz.sh 5

if [ -x tests/e2e/run.sh ]; then
    tests/e2e/run.sh build/test/shell/vored
fi
