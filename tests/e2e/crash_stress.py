#!/usr/bin/env python3
"""Crash safety of the real program in its window: it is killed with SIGKILL at random moments
while it starts or while a learner answers as fast as the screen lets them, and after every kill
the preferences file must parse, its totals never go back, the answers are kept in the order
given, and no answer shown on screen more than 100 ms before the kill is missing. A start clears
the temporary files an earlier, killed run left, and nothing else. Then a full disk (a small
tmpfs, or a file-size limit where no mount namespace can be made): the program keeps running,
says so once, and saves everything once space returns.

    tests/e2e/crash_stress.py path/to/vored artifacts-folder [kills] [seed]

Needs an X display (run it under xvfb-run -a). The full round is 200 kills; the test command
runs a shorter one. The seed is printed, to repeat a run.

The learner has "orderSigns" on, so that "Все знаки" asks in the catalogue's order from its first
question at every start; a first, unhurried run learns which sign each question is from what
its answer writes. Answers are given by tapping the first choice; the screen tells how they went
(the choice turns red and the continue button shows, or the quiz moves on).
"""

import errno
import os
import plistlib
import random
import resource
import signal
import subprocess
import sys
import threading
import time

import journeys as J
from window import Failure, find_window

SAVED_WITHIN = 0.1  # an answer shown this long before a kill must be in the file
REST = 0.05  # a screen unchanged this long has stopped moving (three frames)
LEARNT = 20  # questions whose signs the first run learns; a killed run never gets further
TEMPORARY = "Preferences.plist.tmp-"
KEPT_ASIDE = "Preferences.plist.corrupt"


class Killed(Exception):
    """The program was killed while the driver waited for it."""


class Progress:
    """What the stress checks of the preferences: the right answers ever given and each sign's
    streak."""

    def __init__(self, total=0, streaks=None):
        self.total, self.streaks = total, dict(streaks or {})

    @staticmethod
    def read(path):
        with open(path, "rb") as file:
            prefs = plistlib.load(file)  # raises on a damaged file
        return Progress(prefs.get("totalCorrectCount", 0), prefs.get("lastAnswers", {}))

    def apply(self, sign, right):
        after = Progress(self.total, self.streaks)
        if right:
            after.total += 1
            after.streaks[sign] = after.streaks.get(sign, 0) + 1
        else:
            after.streaks[sign] = 0
        return after

    def __eq__(self, other):
        return (self.total, self.streaks) == (other.total, other.streaks)

    def __repr__(self):
        return f"total {self.total}, streaks {self.streaks}"


class Run:
    """One start of the program, driven through "Все знаки" until it is killed."""

    def __init__(self, stress, kill_at=None, kill_after_quiz=None, preexec=None, env=None,
                 command=None):
        """`kill_at`: seconds from the start to the kill; `kill_after_quiz`: from the quiz's
        first question."""
        self.stress, self.kill_after_quiz = stress, kill_after_quiz
        self.killed = threading.Event()
        self.killed_at = None
        self.answers = []  # [question, right or None when killed before it showed, shown at]
        self.quiz_at = None
        self.seen_at = None
        self.started_at = time.monotonic()
        # Its messages come through a pipe, as a log file could fall under a file-size limit.
        self.process = subprocess.Popen(command or [stress.program], env=env or stress.env,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        preexec_fn=preexec)
        self.output = []
        self.reader = threading.Thread(target=self.read_output, daemon=True)
        self.reader.start()
        self.window = None
        self.timer = None
        if kill_at is not None:
            self.arm(kill_at, from_start=True)

    def arm(self, delay, from_start=False):
        """Kills the program `delay` seconds from now (or from its start)."""
        if self.timer:
            self.timer.cancel()
        origin = self.started_at if from_start else time.monotonic()
        self.timer = threading.Timer(max(0.0, origin + delay - time.monotonic()), self.kill)
        self.timer.start()

    def kill(self):
        self.killed_at = time.monotonic()
        self.process.send_signal(signal.SIGKILL)
        self.killed.set()

    def finish(self):
        """Waits for a killed program; kills one that is still running."""
        if self.timer:
            self.timer.cancel()
        if not self.killed.is_set():
            self.kill()
        self.process.wait()
        self.reader.join()

    def read_output(self):
        for line in self.process.stdout:
            self.output.append(line.decode(errors="replace"))
        with open(os.path.join(self.stress.folder, "vored.log"), "a") as log:
            log.writelines(self.output)

    # Seeing, until the kill.

    def shot(self):
        if self.killed.is_set():
            raise Killed()
        try:
            return self.window.shot()
        except Failure:
            if self.killed.is_set():
                raise Killed()
            raise

    def wait(self, predicate, what, timeout=10):
        """Polls until the predicate holds on a screen unchanged for REST (at rest: the last
        frames of a slide move less than a pixel, and the screen takes no touch until it ends);
        returns its value and the image, and sets `seen_at` to when that screen was first seen."""
        deadline = time.monotonic() + timeout
        first, seen_at = None, None
        while time.monotonic() < deadline:
            taken_at = time.monotonic()
            image = self.shot()
            result = predicate(image)
            if not result:
                first = None
            elif first is None or first.rgb != image.rgb:
                first, seen_at = image, taken_at
            elif taken_at - seen_at >= REST:
                self.seen_at = seen_at
                return result, image
            time.sleep(0.005)
        if self.killed.is_set():
            raise Killed()
        shot = os.path.join(self.stress.folder, "failure.png")
        image.save_png(shot)
        raise Failure(f"timed out waiting for {what} (the screen: {shot})")

    def click(self, point):
        if self.killed.is_set():
            raise Killed()
        self.window.click(*point)

    # The learner.

    def open_quiz(self):
        while self.window is None:
            if self.killed.is_set():
                raise Killed()
            try:
                self.window = find_window(self.process.pid, timeout=0.2)
            except Failure:
                if self.process.poll() is not None and not self.killed.is_set():
                    raise Failure(f"the program ended with status {self.process.returncode}")
        self.wait(J.menu_at_top, "the main menu")
        self.window.scroll_down(195, 500, 10)
        rows, _ = self.wait(J.menu_end, "the end of the main menu")
        self.click(rows["all"])
        cards, image = self.wait(J.fresh_question, "the first question")
        self.quiz_at = time.monotonic()
        return cards, image

    def answer(self, cards, image):
        """Taps the first choice of the question at rest; returns the next question at rest."""
        asked = J.picture(image, cards)
        answer = [len(self.answers), None, None]
        self.answers.append(answer)
        self.click((195, cards[0][0] + 15))

        def outcome(image):
            now = J.question_cards(image)
            if now and now[0][2] == J.RED and J.continue_shown(image):
                return "wrong"
            return "right" if J.fresh_question(image, asked) else None

        result, image = self.wait(outcome, f"the outcome of answer {len(self.answers)}")
        answer[1:] = [result == "right", self.seen_at]
        if result == "wrong":
            self.wait(J.continue_shown, "the continue button")
            self.click(J.CONTINUE)
        return self.wait(lambda image: J.fresh_question(image, asked), "the next question")

    def answer_until_killed(self, limit=LEARNT):
        try:
            cards, image = self.open_quiz()
            if self.kill_after_quiz is not None:
                self.arm(self.kill_after_quiz)
            while len(self.answers) < limit:
                cards, image = self.answer(cards, image)
            self.killed.wait()
        except Killed:
            pass
        self.finish()


class Stress:
    def __init__(self, program, artifacts, seed):
        self.program = program
        self.folder = os.path.abspath(os.path.join(artifacts, "crash-stress"))
        os.makedirs(self.folder, exist_ok=True)
        home = os.path.join(self.folder, "home")
        subprocess.run(["rm", "-rf", home], check=True)
        self.config = os.path.join(home, "config", "vored")
        os.makedirs(self.config)
        os.makedirs(os.path.join(home, "data"))
        self.file = os.path.join(self.config, "Preferences.plist")
        with open(self.file, "wb") as file:
            plistlib.dump({"orderSigns": True}, file)
        # Not the program's: a start must leave it alone.
        self.bystander = os.path.join(self.config, "Preferences.plist.notes")
        with open(self.bystander, "w") as file:
            file.write("kept\n")
        self.env = dict(os.environ, XDG_CONFIG_HOME=os.path.dirname(self.config),
                        XDG_DATA_HOME=os.path.join(home, "data"),
                        XDG_CACHE_HOME=os.path.join(home, "cache"), VORED_SCALE="1")
        self.random = random.Random(seed)
        self.signs = []

    def leftovers(self):
        return {name for name in os.listdir(self.config)
                if name.startswith(TEMPORARY) or name.startswith(KEPT_ASIDE)}

    def learn(self):
        """An unhurried first run: which sign each of the first questions is, and how long a start
        and an answer take."""
        run = Run(self)
        try:
            cards, image = run.open_quiz()
            start_up = run.quiz_at - run.started_at
            began = time.monotonic()
            for number in range(LEARNT):
                before = Progress.read(self.file)
                cards, image = run.answer(cards, image)
                deadline = time.monotonic() + 5
                while Progress.read(self.file) == before and time.monotonic() < deadline:
                    time.sleep(0.01)
                after = Progress.read(self.file)
                new = [sign for sign in after.streaks if sign not in before.streaks]
                if len(new) != 1:
                    raise Failure(f"answer {number + 1} wrote {after}, after {before}")
                self.signs.append(new[0])
            answer = (time.monotonic() - began) / LEARNT
        finally:
            run.finish()
        return start_up, answer


def check_kill(stress, run, saved, log):
    """What the file holds after a kill; returns it, and how many answers were lost."""
    try:
        now = Progress.read(stress.file)
    except Exception as error:
        raise Failure(f"after the kill the file does not parse: {error}")
    if now.total < saved.total:
        raise Failure(f"the total went back from {saved.total} to {now.total}")
    shown = [a for a in run.answers if a[1] is not None]
    must = sum(1 for a in shown if a[2] < run.killed_at - SAVED_WITHIN)
    # The file holds the answers in the order given: some first ones, all those that must be
    # there among them. The one being tapped at the kill may be there too, right or wrong.
    expected = saved
    candidates = [(0, saved)]
    for count, (question, right, _) in enumerate(shown, 1):
        expected = expected.apply(stress.signs[question], right)
        candidates.append((count, expected))
    if len(run.answers) > len(shown):
        sign = stress.signs[run.answers[-1][0]]
        candidates += [(len(shown), expected.apply(sign, True)),
                       (len(shown), expected.apply(sign, False))]
    # A wrong answer to a sign already at 0 changes nothing: the most answers the file agrees with.
    kept = max((count for count, progress in candidates if progress == now), default=None)
    if kept is None:
        raise Failure(f"the file holds {now}, which no order of the answers gives "
                      f"(before the run: {saved}; answers {run.answers})")
    if kept < must:
        ages = ", ".join(f"{(run.killed_at - a[2]) * 1000:.0f} ms" for a in shown[kept:])
        raise Failure(f"{must - kept} answers shown more than {SAVED_WITHIN * 1000:.0f} ms "
                      f"before the kill are missing (shown {ages} before it; the file holds "
                      f"{now}, and held {saved} before the run)")
    lost = len(shown) - kept
    if lost:
        oldest = shown[kept][2]
        log.append((run.killed_at - oldest) * 1000)
    return now, lost


def kills(stress, count):
    start_up, answer = stress.learn()
    print(f"crash stress: a start takes {start_up * 1000:.0f} ms to the quiz, an answer "
          f"{answer * 1000:.0f} ms", flush=True)
    saved = Progress.read(stress.file)
    given = lost = in_start_up = 0
    lost_ages = []
    seen_leftovers = cleared = 0
    for cycle in range(count):
        before = stress.leftovers()
        in_start = stress.random.random() < 0.25
        if in_start:
            in_start_up += 1
            run = Run(stress, kill_at=stress.random.uniform(0, start_up))
        else:
            # About three answers per kill, among the answers and their saves.
            run = Run(stress, kill_after_quiz=stress.random.uniform(0, max(0.3, 6 * answer)))
        try:
            run.answer_until_killed()
        finally:
            run.finish()
        if run.window is not None and before:
            # The run got as far as its window: its start-up has cleared what it found.
            left = before & stress.leftovers()
            if left:
                raise Failure(f"a start left what an earlier kill left: {sorted(left)}")
            cleared += len(before)
        saved, lost_now = check_kill(stress, run, saved, lost_ages)
        given += sum(1 for a in run.answers if a[1] is not None)
        lost += lost_now
        found = stress.leftovers()
        if any(name.startswith(KEPT_ASIDE) for name in found):
            raise Failure(f"a start found a damaged file and kept it aside: {sorted(found)}")
        seen_leftovers += len(found - before)
        if not os.path.exists(stress.bystander):
            raise Failure("a start removed a file that is not its own")
    oldest = f", the oldest {max(lost_ages):.1f} ms before its kill" if lost_ages else ""
    print(f"crash stress: {count} kills ({in_start_up} in start-up), {given} answers shown, "
          f"{lost} lost{oldest}; {seen_leftovers} temporary files left by kills, {cleared} "
          "cleared by the next start", flush=True)


class SmallTmpfs:
    """A 256 KiB tmpfs of the program's own, in a user and mount namespace of its own, holding
    its configuration and data folders; the stress fills and empties it from outside, through
    the program's view of the file system (/proc/PID/root)."""

    SCRIPT = ('mount -t tmpfs -o size=256k tmpfs "$0" && mkdir -p "$0/config/vored" && '
              'cp "$1" "$0/config/vored/Preferences.plist" && shift && exec "$@"')

    def __init__(self, stress):
        self.disk = os.path.join(stress.folder, "disk")
        os.makedirs(self.disk, exist_ok=True)
        self.env = dict(stress.env, XDG_CONFIG_HOME=os.path.join(self.disk, "config"),
                        XDG_DATA_HOME=os.path.join(self.disk, "data"),
                        XDG_CACHE_HOME=os.path.join(self.disk, "cache"))
        self.command = ["unshare", "--user", "--map-root-user", "--mount", "sh", "-c",
                        self.SCRIPT, self.disk, stress.file, stress.program]
        self.pid = None

    @staticmethod
    def available():
        return subprocess.run(["unshare", "--user", "--map-root-user", "--mount", "true"],
                              capture_output=True).returncode == 0

    def inside(self, *path):
        return f"/proc/{self.pid}/root{self.disk}/" + "/".join(path)

    def started(self, pid):
        self.pid = pid
        self.file = self.inside("config", "vored", "Preferences.plist")

    def fill(self):
        fd = os.open(self.inside("filler"), os.O_WRONLY | os.O_CREAT, 0o644)
        try:
            while os.write(fd, bytes(4096)) > 0:
                pass
        except OSError as error:
            if error.errno != errno.ENOSPC:
                raise
        finally:
            os.close(fd)

    def free(self):
        os.remove(self.inside("filler"))


class FileSizeLimit:
    """Where no namespace can be made: a file-size limit on the running program fails its writes
    as a full disk does (EFBIG rather than ENOSPC)."""

    def __init__(self, stress):
        self.env, self.command, self.file = stress.env, None, stress.file

    def started(self, pid):
        self.pid = pid
        self.limits = resource.prlimit(pid, resource.RLIMIT_FSIZE)

    def fill(self):
        resource.prlimit(self.pid, resource.RLIMIT_FSIZE, (16, self.limits[1]))

    def free(self):
        resource.prlimit(self.pid, resource.RLIMIT_FSIZE, self.limits)


def full_disk(stress):
    """Answers, then the disk fills, answers on, then space returns and one more answer saves
    them all."""
    disk = SmallTmpfs(stress) if SmallTmpfs.available() else FileSizeLimit(stress)

    def ignore_file_size_signal():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # the writes fail instead of killing it

    run = Run(stress, preexec=ignore_file_size_signal, env=disk.env, command=disk.command)
    try:
        disk.started(run.process.pid)
        answer_through_a_full_disk(run, disk, stress)
    finally:
        run.finish()


def answer_through_a_full_disk(run, disk, stress):
    expected = Progress.read(stress.file)  # the start's copy

    def give(count):
        nonlocal cards, image, expected
        for _ in range(count):
            question = len(run.answers)
            cards, image = run.answer(cards, image)
            expected = expected.apply(stress.signs[question], run.answers[-1][1])

    def wait_file(predicate, what):
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            if predicate(Progress.read(disk.file)):
                return
            time.sleep(0.01)
        raise Failure(f"full disk: {what} (the file holds {Progress.read(disk.file)})")

    cards, image = run.open_quiz()
    give(2)
    wait_file(lambda now: now == expected, "the answers before the disk filled are not saved")
    with_space = expected
    disk.fill()
    give(3)
    time.sleep(0.3)  # a save that should not happen would be done by now
    if Progress.read(disk.file) != with_space:
        raise Failure("full disk: the file changed while the disk was full")
    disk.free()
    give(1)
    wait_file(lambda now: now == expected, "once space returned, not every answer was saved")
    run.window.key("ctrl+q")
    try:
        status = run.process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        raise Failure("full disk: Ctrl+Q did not close the program")
    run.killed.set()  # ended; nothing more to kill
    run.reader.join()
    log = "".join(run.output)
    said = log.count("cannot save preferences"), log.count("preferences saved again")
    if status != 0 or said != (1, 1):
        raise Failure(f"full disk: status {status}; said it could not save {said[0]} times and "
                      f"saved again {said[1]} times")
    kind = "a 256 KiB tmpfs" if isinstance(disk, SmallTmpfs) else "a file-size limit"
    print(f"crash stress: full disk ({kind}): answered on ({len(run.answers)} answers), said so "
          "once, and saved everything once space returned", flush=True)


def main(program, artifacts, count, seed):
    print(f"crash stress: {count} kills, seed {seed} (give it as the last argument to repeat)",
          flush=True)
    stress = Stress(program, artifacts, seed)
    started = time.monotonic()
    try:
        kills(stress, count)
        full_disk(stress)
    except Failure as failure:
        sys.exit(f"crash stress: FAILED: {failure} (the program's log: "
                 f"{os.path.join(stress.folder, 'vored.log')})")
    print(f"crash stress: passed in {time.monotonic() - started:.0f} s", flush=True)


if __name__ == "__main__":
    if not 3 <= len(sys.argv) <= 5:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 200,
         int(sys.argv[4]) if len(sys.argv) > 4 else random.randrange(1 << 32))
