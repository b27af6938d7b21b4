#!/usr/bin/env bash
# Speed and memory of the real program, as one table of figures, targets and ratios:
#
#   scripts/bench.sh [build folder, default build/bench]
#
# Builds an optimised program and its benchmarks, then runs the whole program under Xvfb beside
# the bare SDL2 window (launch with a heavy user's preferences, resident memory after launch and
# after 200 answers, wake-ups while idle) and the frame benchmarks at scale 2 (a whole marathon's
# page turns, the practice list's scroll). Takes about five minutes; on a loaded machine the
# figures are upper bounds, so the machine's load is printed with them.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/bench}
for tool in xvfb-run xdotool python3; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is missing" >&2; exit 1; }
done
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORED_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --target bench_launch bench_quiz bench_shell >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/bench_launch" \
    --benchmark_out="$out/launch.json" --benchmark_out_format=json >/dev/null
"$build/bench/bench_quiz" --benchmark_filter=Marathon \
    --benchmark_out="$out/quiz.json" --benchmark_out_format=json >/dev/null
"$build/bench/bench_shell" --benchmark_filter=PracticeListScroll \
    --benchmark_out="$out/shell.json" --benchmark_out_format=json >/dev/null
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

python3 - "$out" "$load_before" "$load_after" <<'PY'
import json, os, sys

out, load_before, load_after = sys.argv[1:4]
runs = {}
for name in ("launch", "quiz", "shell"):
    with open(os.path.join(out, name + ".json")) as file:
        for run in json.load(file)["benchmarks"]:
            if run.get("error_occurred"):
                sys.exit(f"bench: {run['name']}: {run.get('error_message')}")
            runs[run["name"].split("/")[0]] = run

launch, session = runs["BM_LaunchToFirstFrame"], runs["BM_Session"]
marathon, scroll = runs["BM_MarathonPageTurnFrame"], runs["BM_PracticeListScrollFrame"]
rows = []  # figure, program, bare, ratio or None, target, met

def ratio_row(figure, value, bare, unit, target):
    ratio = value / bare
    rows.append((figure, f"{value:.1f} {unit}", f"{bare:.1f} {unit}", f"{ratio:.2f}x",
                 f"<= {target}x", ratio <= target))

def frame_row(figure, run, key, target):
    # The wall time is what is judged; the CPU time beside it shows what load added.
    wall, cpu = run[key], run["cpu_" + key]
    rows.append((figure, f"{wall:.2f} ms (CPU {cpu:.2f})", "", "", f"<= {target} ms",
                 wall <= target))

ratio_row("launch to first frame (heavy user)", launch["appFirstFrameMs"],
          launch["bareFirstFrameMs"], "ms", 1.3)
ratio_row("resident memory after launch", launch["appResidentMiB"], launch["bareResidentMiB"],
          "MiB", 1.75)
ratio_row("resident memory after 200 answers", session["answersResidentMiB"],
          session["bareResidentMiB"], "MiB", 2)
frame_row("marathon page-turn frame, median", marathon, "median_ms", 3)
frame_row("marathon page-turn frame, 95th percentile", marathon, "p95_ms", 8)
frame_row("practice list scroll frame, median", scroll, "median_ms", 3)
frame_row("practice list scroll frame, 95th percentile", scroll, "p95_ms", 8)
for place in ("menu", "question"):
    wakeups, cpu = session[place + "IdleWakeUps"], session[place + "IdleCpuMs"]
    where = "main menu" if place == "menu" else "question page"
    rows.append((f"wake-ups idle 10 s on the {where}", f"{wakeups:.0f} ({cpu:.0f} ms CPU)",
                 f"{session['bareIdleWakeUps']:.0f}", "", "0", wakeups == 0))

header = ("figure", "program", "bare window", "ratio", "target", "met")
table = [header] + [(f, p, b, r, t, "yes" if m else "NO") for f, p, b, r, t, m in rows]
widths = [max(len(row[i]) for row in table) for i in range(len(header))]
for index, row in enumerate(table):
    print("  ".join(cell.ljust(widths[i]) for i, cell in enumerate(row)).rstrip())
    if index == 0:
        print("  ".join("-" * w for w in widths))
cold = launch["coldFirstFrameMs"] / launch["bareFirstFrameMs"]
print(f"\nfirst launch, empty picture cache: {launch['coldFirstFrameMs']:.1f} ms ({cold:.2f}x), "
      f"{launch['coldResidentMiB']:.1f} MiB (not judged: a returning user's cache is filled)")
print(f"frames at scale 2 in a 390 x 844 window; {marathon['frames']:.0f} marathon frames; "
      f"load average {load_before} before, {load_after} after ({os.cpu_count()} cores)")
sys.exit(0 if all(row[5] for row in rows) else 1)
PY
