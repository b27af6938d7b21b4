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
# What the tests and benchmarks need on top.
VORED_TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev clang-format xvfb
    xdotool imagemagick libplist-utils xauth python3-fonttools
    clang-tidy-16)

vored_jobs() { nproc 2>/dev/null || echo 2; }
