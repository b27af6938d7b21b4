#!/usr/bin/env python3
"""Starts the real program and closes it with Ctrl+Q, again and again, each time in fresh
folders: every run must end with status 0. Half the runs quit as soon as the window shows,
while the launch's background work still posts to the main queue; the others once the main
menu is drawn.

    tests/e2e/quit_loop.py path/to/vored artifacts-folder [runs]

Needs an X display (run it under xvfb-run -a) and xdotool.
"""

import sys
import time

from journeys import Journey, launch
from window import Failure


def main(program, artifacts, runs):
    started = time.monotonic()
    for run in range(runs):
        j = Journey(f"quit-{run % 2}", program, artifacts)
        try:
            if run % 2:
                launch(j)
            else:
                j.start()
            j.quit()
        except Failure as failure:
            raise Failure(f"run {run + 1} of {runs}: {failure}") from failure
        finally:
            j.stop()
    print(f"e2e: {runs} quits, all clean, in {time.monotonic() - started:.1f} s")


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    try:
        main(sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) == 4 else 40)
    except Failure as failure:
        sys.exit(f"e2e: FAILED: {failure}")
