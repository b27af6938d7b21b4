#!/usr/bin/env bash
# End-to-end test of a real window: starts it under Xvfb, clicks it with xdotool and checks
# screenshots with ImageMagick.
#
#   tests/e2e/run.sh [path/to/vored]
#
# First the platform layer's demo window (vored_demo, from the same build folder as the given
# program): a blue square that turns green when clicked. VORED_E2E_DEMO overrides the demo's
# path. Then the program itself: its window, found by its class, shows the root screen and
# closes cleanly. Then the learner's journeys (journeys.py), each with its own configuration
# and data folders, and the crash stress of the real window (crash_stress.py: 20 kills, or
# VORED_STRESS_KILLS; VORED_STRESS_SEED repeats a run). Screenshots go to $VORED_E2E_ARTIFACTS (default build/e2e-artifacts), one
# folder per journey, with failure.png where one failed.
set -euo pipefail
cd "$(dirname "$0")/../.."

program=${1:-build/test/shell/vored}
build_dir=$(dirname "$(dirname "$program")")
demo=${VORED_E2E_DEMO:-$build_dir/platform/backend/vored_demo}
[ -x "$demo" ] || { echo "e2e: no demo program at $demo (build the vored_demo target)" >&2; exit 1; }
[ -x "$program" ] || { echo "e2e: no program at $program (build the vored target)" >&2; exit 1; }
artifacts=${VORED_E2E_ARTIFACTS:-build/e2e-artifacts}
mkdir -p "$artifacts"
for tool in Xvfb xdotool import convert python3; do
    command -v "$tool" >/dev/null || { echo "e2e: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
demo_pid=""
cleanup() {
    if [ -n "$demo_pid" ]; then kill "$demo_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
    echo "e2e: FAILED: $*" >&2
    [ -s "$work/demo.log" ] && sed 's/^/e2e:   demo: /' "$work/demo.log" >&2
    exit 1
}

# A missing display is a one-line error and a failing exit, not a crash.
if env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$demo" 2>"$work/nodisplay.log"; then
    fail "the demo started without a display"
fi
[ "$(wc -l <"$work/nodisplay.log")" -eq 1 ] || fail "no-display error is not one line"

# Xvfb picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb gave no display number"
DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
export DISPLAY

XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" VORED_SCALE=1 \
    "$demo" 2>"$work/demo.log" &
demo_pid=$!

window=$(timeout 20 xdotool search --sync --name '^Vored$' | head -n 1) ||
    fail "no window appeared"
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT
if [ "$WIDTH" -ne 390 ] || [ "$HEIGHT" -ne 844 ]; then
    fail "window is ${WIDTH}x$HEIGHT, not 390x844"
fi

# "r,g,b" (0-255) of the screen pixel at window point $1,$2 in a fresh screenshot.
pixel() {
    import -window root "$work/shot.png"
    local x=$((X + $1)) y=$((Y + $2))
    convert "$work/shot.png" -format \
        "%[fx:int(255*p{$x,$y}.r+0.5)],%[fx:int(255*p{$x,$y}.g+0.5)],%[fx:int(255*p{$x,$y}.b+0.5)]" info:
}
# Waits up to 10 s for the pixel at $1,$2 to come within 8 of colour $3 ("r,g,b").
expect_pixel() {
    local want=$3 got=""
    for _ in $(seq 50); do
        got=$(pixel "$1" "$2")
        if awk -F, -v want="$want" -v got="$got" 'BEGIN {
                split(want, w); split(got, g)
                for (i = 1; i <= 3; i++) if (w[i] - g[i] > 8 || g[i] - w[i] > 8) exit 1
            }'; then
            return 0
        fi
        sleep 0.2
    done
    cp "$work/shot.png" "$artifacts/failure.png" 2>/dev/null || true
    fail "pixel $1,$2 is $got, expected $want (screenshot: $artifacts/failure.png)"
}

blue=0,0,255
green=0,204,0
white=255,255,255

expect_pixel 195 422 "$blue"  # the square in the middle
expect_pixel 20 300 "$white"  # the background around it

xdotool mousemove --window "$window" 195 422 click 1
expect_pixel 195 422 "$green"

xdotool mousemove --window "$window" 30 700 click 1 # beside the square: nothing changes
xdotool mousemove --window "$window" 150 380 click 1
expect_pixel 195 422 "$blue"

# SIGTERM arrives as a request to quit: a clean exit.
kill -TERM "$demo_pid"
status=0
wait "$demo_pid" || status=$?
demo_pid=""
[ "$status" -eq 0 ] || fail "the demo exited with status $status"
grep -q "frames" "$work/demo.log" || fail "the demo did not report its frames"

demo_summary=$(tail -n 1 "$work/demo.log")

# The program: its window has the class the desktop entry names, the title and the size, and
# it draws its root screen on the system background.
XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" VORED_SCALE=1 \
    "$program" 2>"$work/demo.log" &
demo_pid=$!
window=$(timeout 20 xdotool search --sync --classname '^vored$' | head -n 1) ||
    fail "no window of class vored appeared"
[ "$(xdotool getwindowname "$window")" = "Vored" ] || fail "the window is not titled Vored"
eval "$(xdotool getwindowgeometry --shell "$window")"
if [ "$WIDTH" -ne 390 ] || [ "$HEIGHT" -ne 844 ]; then
    fail "the program's window is ${WIDTH}x$HEIGHT, not 390x844"
fi
expect_pixel 200 8 "$white" # the top of the navigation bar
# Ctrl+Q closes it as the desktop's close does: status 0, the analytics record written.
xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+q
status=0
for _ in $(seq 100); do
    kill -0 "$demo_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$demo_pid" 2>/dev/null && fail "Ctrl+Q did not close the program"
wait "$demo_pid" || status=$?
demo_pid=""
[ "$status" -eq 0 ] || fail "the program exited with status $status"
[ -s "$work/data/vored/analytics/outbox.jsonl" ] || fail "the program left no analytics record"

python3 tests/e2e/journeys.py "$program" "$artifacts" || fail "a journey failed"
python3 tests/e2e/crash_stress.py "$program" "$artifacts" "${VORED_STRESS_KILLS:-20}" \
    ${VORED_STRESS_SEED:+"$VORED_STRESS_SEED"} || fail "the crash stress failed"

echo "e2e: passed ($demo_summary)"
