#!/usr/bin/env bash
# Builds vored and starts it. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
vored_require_packages "${VORED_BUILD_PACKAGES[@]}"

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVORED_BUILD_TESTS=OFF \
    -DVORED_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/release --target vored -j "$(vored_jobs)"
exec build/release/shell/vored "$@"
