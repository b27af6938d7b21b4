#!/usr/bin/env bash
# Installs a build into a fresh prefix and checks it as a desktop would find it: the program, its
# resources, the desktop entry, the icon and the AppStream metainfo, the entry and the metainfo
# valid, and the installed program starting on its own prefix's resources.
#
#   tests/install/run.sh [build folder]      (default build/test; the vored target built)
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build/test}
app_id=ru.kovrel52.Vored
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "install: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vored-install.XXXXXX")
program_pid=""
cleanup() {
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "install: FAILED: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install"
}

share=$prefix/share
for file in bin/vored share/vored/Interface/QuizViewController.xml \
    share/vored/Assets/Colors share/vored/Store/Application.xml share/vored/desktop/vored.svg \
    "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
    share/icons/hicolor/scalable/apps/vored.svg; do
    [ -e "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/vored" ] || fail "bin/vored is not executable"
if find "$share/vored" -name README.md -o -name '*.desktop' -o -name '*.metainfo.xml' | grep -q .; then
    fail "share/vored holds files meant for developers or the desktop"
fi

desktop-file-validate "$share/applications/$app_id.desktop" || fail "desktop-file-validate"
# validate-tree also checks that the metainfo's launchable entry and its icon are installed.
appstreamcli validate-tree --no-net --no-color "$prefix" >"$work/appstream.log" 2>&1 || {
    cat "$work/appstream.log" >&2
    fail "appstreamcli validate-tree"
}

# The installed program, started from its prefix, shows its first frame. Where a mount
# namespace can be had, the source tree's resources are hidden under an empty folder, so that
# only the installed copy can serve.
run_program() {
    XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache \
        SDL_VIDEODRIVER=dummy \
        VORED_REPORT_FIRST_FRAME=1 "$@" "$prefix/bin/vored" 2>"$work/program.log" &
    program_pid=$!
    for _ in $(seq 200); do
        grep -q 'first frame presented' "$work/program.log" && break
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.05
    done
    local shown=0
    grep -q 'first frame presented' "$work/program.log" && shown=1
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
    [ "$shown" -eq 1 ]
}
unset VORED_RESOURCE_DIR
resources=$PWD/resources
mkdir -p "$work/empty"
if unshare -rm true 2>/dev/null; then
    run_program unshare -rm sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh \
        "$work/empty" "$resources" ||
        { cat "$work/program.log" >&2; fail "the installed program did not start with the sources hidden"; }
else
    echo "install: no mount namespace here; the installed program runs with the sources in place" >&2
    run_program || { cat "$work/program.log" >&2; fail "the installed program did not start"; }
fi
echo "install: $prefix checked: files, desktop entry, metainfo, program started from its prefix"
