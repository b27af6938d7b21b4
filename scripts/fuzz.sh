#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang 16, runs each over its regression inputs, then
# fuzzes each for SECONDS (default 5), PARALLEL targets at a time (default 2). A short run (under
# a minute per target, as in CI) builds without optimisation into build/fuzz-quick, since the
# build is most of its time; a longer one builds at -O1 into build/fuzz. The corpus grows in
# <build>/corpus/<target>; a crash, a sanitizer report or a hang is written to
# <build>/findings/<target>/ and makes the command fail.
#   scripts/fuzz.sh            # the short run of CI
#   scripts/fuzz.sh 600 3      # a long run: ten minutes per target, three at once
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
vored_require_packages "${VORED_BUILD_PACKAGES[@]}" "${VORED_FUZZ_PACKAGES[@]}"
seconds=${1:-5}
parallel=${2:-2}
if [ "$seconds" -lt 60 ]; then
    build=build/fuzz-quick optimise=-O0
else
    build=build/fuzz optimise=-O1
fi

configure() {
    cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="$optimise -gline-tables-only" \
        -DVORED_BUILD_FUZZERS=ON -DVORED_BUILD_TESTS=OFF -DVORED_BUILD_BENCHMARKS=OFF \
        -DVORED_FUZZ_UNITY_BUILD="$1" >/dev/null
}
build_fuzzers() {
    cmake --build "$build" --target vored_fuzzers --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(vored_jobs)}"
}
configure ON
if ! build_fuzzers; then
    # Two files of a batch may share a file-local name; one by one they still build.
    echo "fuzz: the batched build failed; building file by file" >&2
    configure OFF
    build_fuzzers
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
if [ -x /usr/lib/llvm-16/bin/llvm-symbolizer ]; then
    export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-16/bin/llvm-symbolizer
fi

run_target() {
    local name=$1 seconds=$2 build=$3
    local program="$build/fuzz/fuzz_$name" corpus="$build/corpus/$name"
    local findings="$build/findings/$name" log="$build/findings/$name.log"
    mkdir -p "$corpus" "$findings"
    local options=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$findings/")
    [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
    if [ -d "fuzz/regressions/$name" ]; then
        if ! "$program" "${options[@]}" fuzz/regressions/"$name"/* >"$log" 2>&1; then
            echo "fuzz $name: a regression input fails again; see $log" >&2
            return 1
        fi
    fi
    if ! "$program" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 \
        "$corpus" "fuzz/corpus/$name" >"$log" 2>&1; then
        echo "fuzz $name: found a fault; see $log and $findings/" >&2
        return 1
    fi
    echo "fuzz $name: $(grep -m1 -o 'number_of_executed_units: *[0-9]*' "$log" |
        grep -o '[0-9]*$') runs, nothing found"
}
export -f run_target

ls fuzz/corpus | xargs -P "$parallel" -I{} bash -c 'run_target "$@"' _ {} "$seconds" "$build"
