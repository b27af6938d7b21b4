# Sourced by run.sh and test.sh: makes sure the Debian packages that the build needs are there.
# As root it installs what is missing; otherwise it prints the exact command and stops.

vored_require_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing ${missing[*]}" >&2
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq >&2 && apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2 ||
            { echo "error: could not install ${missing[*]}" >&2; exit 1; }
    else
        echo "error: these Debian packages are missing: ${missing[*]}" >&2
        echo "Install them, then run this command again:" >&2
        echo "  sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
}

# What building and running the program needs.
VORED_BUILD_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libx11-dev libcairo2-dev
    libpango1.0-dev librsvg2-dev libpugixml-dev fonts-inter fonts-dejavu-core)
# What the fuzz step needs: clang 16 with libFuzzer, and its symbolizer for readable reports.
VORED_FUZZ_PACKAGES=(clang-16 libclang-rt-16-dev llvm-16)
# What the tests and benchmarks need on top, the fuzz step included.
VORED_TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev clang-format xvfb
    xdotool imagemagick libplist-utils xauth python3-fonttools desktop-file-utils appstream
    clang-tidy-16 "${VORED_FUZZ_PACKAGES[@]}")

# Parallel jobs: CMAKE_BUILD_PARALLEL_LEVEL when set, as CMake itself reads it, else every core.
vored_jobs() {
    local level=${CMAKE_BUILD_PARALLEL_LEVEL:-}
    if [[ "$level" =~ ^[1-9][0-9]*$ ]]; then
        echo "$level"
    else
        nproc 2>/dev/null || echo 2
    fi
}
# Parallel tests: CTEST_PARALLEL_LEVEL when set, else as many as build jobs.
vored_test_jobs() {
    local level=${CTEST_PARALLEL_LEVEL:-}
    if [[ "$level" =~ ^[1-9][0-9]*$ ]]; then
        echo "$level"
    else
        vored_jobs
    fi
}
