#!/usr/bin/env python3
"""Journeys through the real program, as a learner takes them, in a window on an X display.

    tests/e2e/journeys.py path/to/vored artifacts-folder

Every journey starts the program with its own configuration and data folders (some start from a
copy of what an earlier journey left, like a learner coming back), clicks it with xdotool, and
checks what is on screen and what the program wrote. Each saves its screenshots in its own
folder under the artifacts folder, failure.png and the program's log among them when it fails.

The choices of a question are shuffled, so the journeys never know where the right answer is:
they always tap the first choice and learn how it went from the screen (the tapped choice turns
red and the continue button shows, or the quiz moves on / ends with the choice green), which
they check against the preferences file (the total of right answers and the sign's streak).
Places on screen come from colours (option cards, tiles, buttons) rather than from fixed
coordinates where the layout depends on the sign; everything waits by polling the screen or
the file with a deadline.
"""

import os
import plistlib
import shutil
import signal
import subprocess
import sys
import time

from window import Failure, find_window, near

WHITE = (255, 255, 255)
CARD = (242, 242, 247)  # an unanswered choice, the results screen's plain buttons
BLUE = (11, 92, 213)  # AppBlue: the practice tile, the continue and retry buttons
RED = (208, 49, 45)  # AppRed: a wrong choice, the mistakes tile
GREEN = (27, 127, 59)  # AppGreen: a right choice, a switch that is on
ORANGE = (196, 82, 0)  # AppOrange: the handbook tile
TINT = (0, 122, 255)  # the system tint of bar buttons
CIRCLE = (199, 199, 204)  # a topic's progress circle on the practice list
DIMMED = (204, 204, 204)  # white under an alert's dimming

WIDTH, HEIGHT = 390, 844
CONTINUE = (195, 808)  # the continue button, centred at the bottom of a quiz
BOOKMARK = (362, 22)  # the favourite bar button of a quiz
BACK = (45, 22)  # the navigation bar's back button
SETTINGS = (330, 22)  # the main menu's "Настройки"


class Journey:
    def __init__(self, name, program, artifacts, seed=None):
        self.name, self.program = name, program
        self.folder = os.path.join(os.path.abspath(artifacts), name)
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        self.home = os.path.join(self.folder, "home")
        self.config = os.path.join(self.home, "config")
        self.data = os.path.join(self.home, "data")
        os.makedirs(self.data)
        if seed:
            shutil.copytree(seed.config, self.config)
        else:
            os.makedirs(self.config)
        self.shots = 0
        self.last = None
        self.process = None
        self.window = None
        self.runs = 0

    # The program.

    def start(self):
        self.runs += 1
        self.log = open(os.path.join(self.folder, f"vored-{self.runs}.log"), "w")
        env = dict(os.environ, XDG_CONFIG_HOME=self.config, XDG_DATA_HOME=self.data,
                   XDG_CACHE_HOME=os.path.join(self.home, "cache"), VORED_SCALE="1")
        self.process = subprocess.Popen([self.program], env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.window = find_window(self.process.pid)
        if (self.window.width, self.window.height) != (WIDTH, HEIGHT):
            self.fail(f"the window is {self.window.width}x{self.window.height}")
        if self.window.title() != "Vored":
            self.fail(f"the window is titled {self.window.title()!r}")

    def quit(self):
        """Ctrl+Q, as the learner closes it: a clean exit."""
        self.window.key("ctrl+q")
        try:
            status = self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.fail("Ctrl+Q did not close the program")
        self.process = None
        self.log.close()
        if status != 0:
            self.fail(f"the program exited with status {status} (see {self.log.name})")

    def stop(self):
        if self.process:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            self.process = None
            self.log.close()

    # Seeing.

    def snap(self, label, image=None):
        image = image or self.last or self.window.shot()
        self.shots += 1
        image.save_png(os.path.join(self.folder, f"{self.shots:02d}-{label}.png"))

    def fail(self, message):
        if self.process and self.process.poll() is not None:
            message += f" (the program ended with status {self.process.returncode})"
        if self.window:
            try:
                self.window.shot().save_png(os.path.join(self.folder, "failure.png"))
            except Failure:
                pass
        raise Failure(f"{self.name}: {message}")

    def wait(self, predicate, what, timeout=10):
        """Polls screenshots until the predicate gives a true value on two shots in a row (so the
        screen is at rest, not caught in an animation); returns that value."""
        deadline = time.monotonic() + timeout
        previous = None
        while time.monotonic() < deadline:
            image = self.window.shot()
            result = predicate(image)
            if result and previous is not None and previous.rgb == image.rgb:
                self.last = image
                return result
            previous = image if result else None
            time.sleep(0.04)
        self.fail(f"timed out waiting for {what}")

    def tap(self, point):
        self.last = None
        self.window.click(*point)

    # The preferences file.

    def prefs(self):
        path = os.path.join(self.config, "vored", "Preferences.plist")
        try:
            with open(path, "rb") as file:
                return plistlib.load(file)
        except FileNotFoundError:
            return {}

    def wait_prefs(self, predicate, what, timeout=5):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            prefs = self.prefs()
            if predicate(prefs):
                return prefs
            time.sleep(0.03)
        self.fail(f"timed out waiting for the preferences file: {what} (it holds {self.prefs()})")

    def check(self, condition, message):
        if not condition:
            self.fail(message)


# What is on screen.


def run_at(image, x, colour, y0=0, y1=HEIGHT, length=30):
    """The first run of at least `length` pixels of `colour` down column x: (top, bottom)."""
    top = None
    for y in range(y0, y1):
        if near(image.px(x, y), colour, 6):
            if top is None:
                top = y
        else:
            if top is not None and y - top >= length:
                return top, y
            top = None
    if top is not None and y1 - top >= length:
        return top, y1
    return None


def aligned(image, y, colour):
    """A full-width card of `colour` at row y sits exactly in its place (16 to 374), not sliding:
    at a fractional offset its edges blend with the background."""
    return (image.px(15, y) == WHITE and near(image.px(16, y), colour, 1) and
            near(image.px(373, y), colour, 1) and image.px(374, y) == WHITE)


def menu_tiles(image):
    """The main menu at rest: the tops of its practice, mistakes, tickets and handbook tiles (the
    first None when it is scrolled partly out of sight)."""
    tops = []
    y = 44
    for colour in (BLUE, RED, GREEN, ORANGE):
        found = run_at(image, 22, colour, y, HEIGHT, 100)
        if not found and colour == BLUE:
            tops.append(None)
            continue
        if not found or not aligned(image, found[0] + 30, colour):
            return None
        tops.append(found[0])
        y = found[1]
    return tops


def tile_region(image, top):
    return image.region(16, top, 374, top + 120)


def practice_list(image):
    """The practice list at rest: its first topic's circle in place, and nothing of the screen
    it slid over left at its edge (a loaded machine can hold that frame for two shots)."""
    return (near(image.px(34, 126), CIRCLE) and near(image.px(5, 181), WHITE) and
            all(image.px(0, y) == WHITE for y in range(60, HEIGHT, 10)))


def question_cards(image):
    """A question page at rest: its four choice cards as (top, bottom, colour)."""
    cards = []
    y = 98
    while len(cards) < 5:
        found = None
        for colour in (CARD, RED, GREEN):
            run = run_at(image, 22, colour, y, HEIGHT - 60, 30)
            if run and (found is None or run[0] < found[0]):
                found = (run[0], run[1], colour)
        if not found:
            break
        cards.append(found)
        y = found[1]
    if len(cards) != 4:
        return None
    for top, bottom, colour in cards:
        if not aligned(image, (top + bottom) // 2, colour):
            return None
    return cards


def picture(image, cards):
    """The sign's picture: what lies between the question strip and the first choice, down to
    its last row that is not blank (a tapped card's edge moves by a pixel)."""
    blank = bytes([255]) * (WIDTH * 3)
    bottom = cards[0][0] - 3
    while bottom > 100 and image.region(0, bottom - 1, WIDTH, bottom) == blank:
        bottom -= 1
    return image.region(0, 100, WIDTH, bottom)


def continue_shown(image):
    return near(image.px(*CONTINUE), BLUE, 6) and near(image.px(120, CONTINUE[1]), BLUE, 6)


def results_screen(image):
    """The results screen at rest: "red" or "green", the colour of the ring around its picture."""
    if not (near(image.px(195, 803), CARD) and near(image.px(195, 743), CARD) and
            near(image.px(5, 803), WHITE)):
        return None
    for x in range(0, 120):
        colour = image.px(x, 300)
        if near(colour, RED):
            return "red"
        if near(colour, GREEN):
            return "green"
    return None


def alert_button(image):
    """The only button of a centred alert, over a dimmed screen."""
    if not near(image.px(5, 5), DIMMED, 8):
        return None
    rows = [y for y in range(200, HEIGHT) if near(image.px(72, y), CARD, 3)]
    return (195, rows[-1] - 20) if len(rows) > 80 else None


# Steps that several journeys share.


def menu_at_top(image):
    tiles = menu_tiles(image)
    return tiles if tiles and tiles[0] is not None else None


def launch(journey):
    journey.start()
    return journey.wait(menu_at_top, "the main menu")


def menu_end(image):
    """The main menu scrolled to its last rows: where "Все знаки", "Режим марафон" and
    "Избранное" are."""
    tiles = menu_tiles(image)
    if not tiles or tiles[3] + 411 + 20 > HEIGHT:
        return None
    return {"all": (195, tiles[3] + 241), "marathon": (195, tiles[3] + 326),
            "favorites": (195, tiles[3] + 411)}


def scroll_menu_to_end(journey):
    journey.window.scroll_down(195, 500, 10)
    return journey.wait(menu_end, "the end of the main menu")


def fresh_question(image, asked=None):
    """A question at rest that nothing has answered yet, other than the one whose picture is
    `asked`: its choice cards."""
    cards = question_cards(image)
    if not cards or any(colour != CARD for _, _, colour in cards):
        return None
    if continue_shown(image) or (asked is not None and picture(image, cards) == asked):
        return None
    return cards


def answer_quiz(journey, label, on_question=None, count=None, first_answers=False):
    """Answers every question of the quiz on screen by tapping its first choice, until its
    results show. Returns [(sign picture, right, sign id when the file tells)] in the order
    asked, and the colour of the results ring. With `first_answers` every answer must write its
    sign's streak (the file is written in the background, so it is polled)."""
    answers = []
    previous_picture = None

    def fresh_page(image):
        return fresh_question(image, previous_picture)

    cards = journey.wait(fresh_page, f"question {len(answers) + 1}")
    while True:
        image = journey.last
        shown = picture(image, cards)
        if on_question:
            on_question(len(answers), shown, image)
        journey.snap(f"{label}-q{len(answers) + 1}", image)
        before = journey.prefs()
        journey.tap((195, cards[0][0] + 15))

        def outcome(image):
            now = question_cards(image)
            if now and picture(image, now) == shown:
                if now[0][2] == RED and continue_shown(image):
                    return "wrong"
                if now[0][2] == GREEN and continue_shown(image):
                    return "right, last"
                return None
            now = fresh_page(image)
            return ("right", now) if now else None

        previous_picture = shown
        result = journey.wait(outcome, f"the outcome of answer {len(answers) + 1}")
        right = result != "wrong"
        after = journey.wait_prefs(
            lambda p: (p.get("totalCorrectCount", 0) != before.get("totalCorrectCount", 0) or
                       not right) and (changed_sign(before, p) or not first_answers),
            "the answer written")
        total_before = before.get("totalCorrectCount", 0)
        journey.check(after.get("totalCorrectCount", 0) == total_before + (1 if right else 0),
                      f"answer {len(answers) + 1} was {'right' if right else 'wrong'} on screen, "
                      f"but the total went from {total_before} to {after.get('totalCorrectCount')}")
        answers.append((shown, right, changed_sign(before, after)))
        if isinstance(result, tuple):
            cards = result[1]
            continue
        journey.snap(f"{label}-a{len(answers)}")
        journey.tap(CONTINUE)

        def next_screen(image):
            ring = results_screen(image)
            if ring:
                return ("results", ring)
            page = fresh_page(image)
            return ("question", page) if page else None

        kind, value = journey.wait(next_screen, "the next question or the results")
        if kind == "results":
            journey.snap(f"{label}-results")
            if count is not None:
                journey.check(len(answers) == count,
                              f"the quiz ended after {len(answers)} questions, not {count}")
            return answers, value
        cards = value


def catalogue_key(sign_id):
    return tuple(int(part) for part in sign_id.split("."))


def changed_sign(before, after):
    """The sign whose streak the answer wrote, when the file tells (a first answer does)."""
    old, new = before.get("lastAnswers", {}), after.get("lastAnswers", {})
    keys = [key for key in new if old.get(key) != new[key]]
    return keys[0] if len(keys) == 1 else None


# The journeys.


def practice(j):
    """(a) First launch, a part of topic 1 answered to the end, back to the practice list and the
    menu: the counters moved."""
    tiles = launch(j)
    j.snap("menu-first-launch")
    j.check(j.prefs() == {}, f"a first launch wrote preferences: {j.prefs()}")
    j.empty_tiles = [tile_region(j.last, top) for top in tiles[:2]]
    j.tap((195, tiles[0] + 40))  # "Тренировка"
    j.wait(practice_list, "the practice list")
    j.snap("practice-list")
    before_list = j.last
    part_row = before_list.region(0, 157, WIDTH, 205)  # topic 1, "Часть 1" with "0 из 20"
    j.tap((150, 181))
    answers, ring = answer_quiz(j, "part", count=20, first_answers=True)
    j.answers = answers
    wrong = [a for a in answers if not a[1]]
    right = [a for a in answers if a[1]]
    j.check(wrong, "no answer was wrong")
    prefs = j.prefs()
    streaks = prefs.get("lastAnswers", {})
    j.check(len(streaks) == 20, f"{len(streaks)} signs answered in the file, not 20")
    j.check(all(a[2] for a in answers), "an answer wrote no sign of its own")
    j.check(sorted(a[2] for a in wrong) == sorted(k for k, v in streaks.items() if v == 0),
            "the signs answered wrong are not the file's mistakes")
    j.check(prefs.get("totalCorrectCount", 0) == len(right), "the total is not the right answers")
    # Up to 2 mistakes is a green result, more a red one.
    j.check(ring == ("green" if len(wrong) <= 2 else "red"),
            f"{len(wrong)} mistakes got a {ring} result")
    j.tap((195, 803))  # "Закрыть"
    j.wait(practice_list, "the practice list again")
    j.snap("practice-list-after")
    j.check(j.last.region(0, 0, WIDTH, 150) == before_list.region(0, 0, WIDTH, 150),
            "closing the results did not land on the practice list")
    j.check(j.last.region(0, 157, WIDTH, 205) != part_row, "the part's progress did not change")
    j.tap(BACK)
    tiles = j.wait(menu_at_top, "the main menu again")
    j.snap("menu-after")
    now = [tile_region(j.last, top) for top in tiles[:2]]
    j.check(now[0] != j.empty_tiles[0] or not right, "the practice counter did not change")
    j.check(now[1] != j.empty_tiles[1], "the mistakes counter did not change")
    j.quit()
    return f"{len(right)} right, {len(wrong)} wrong"


def mistakes(j, practice_run):
    """(b) After (a): "Мои ошибки" asks exactly the signs answered wrong."""
    tiles = launch(j)
    wrong = [a[0] for a in practice_run.answers if not a[1]]
    seen = []

    def on_question(index, shown, image):
        j.check(shown in wrong, f"question {index + 1} was not answered wrong in the practice")
        j.check(shown not in seen, f"question {index + 1} repeats a sign")
        seen.append(shown)

    j.tap((195, tiles[1] + 40))  # "Мои ошибки"
    answers, _ = answer_quiz(j, "mistakes", on_question, count=len(wrong))
    still_wrong = sum(1 for a in answers if not a[1])
    streaks = j.prefs().get("lastAnswers", {})
    j.check(sum(1 for v in streaks.values() if v == 0) == still_wrong,
            f"the file's mistakes are not the {still_wrong} answered wrong again")
    j.tap((195, 803))
    j.wait(menu_tiles, "the main menu")
    j.quit()
    return f"{len(wrong)} signs, {still_wrong} wrong again"


def marathon(j):
    """(c) A marathon left alone on its first question: the time runs out, nothing is recorded."""
    tiles = launch(j)
    j.tap((195, tiles[1] + 40))  # no mistakes yet: the alert, and nothing opens
    button = j.wait(alert_button, "the alert \"Нет ошибок\"")
    j.snap("no-mistakes")
    j.tap(button)
    j.wait(menu_tiles, "the main menu")
    rows = scroll_menu_to_end(j)
    started = time.monotonic()
    j.tap(rows["marathon"])
    j.wait(lambda image: (q := question_cards(image)) and all(c[2] == CARD for c in q),
           "the first question")
    j.snap("first-question")

    def timed_out(image):
        now = question_cards(image)
        return now and continue_shown(image) and any(c[2] == GREEN for c in now) and \
            all(c[2] != RED for c in now)

    j.wait(timed_out, "the time to run out", timeout=20)
    elapsed = time.monotonic() - started
    j.snap("timed-out")
    j.check(elapsed >= 10, f"the time ran out after {elapsed:.1f} s")
    prefs = j.prefs()
    j.check(not prefs.get("lastAnswers") and not prefs.get("marathonScore"),
            f"a question left alone was recorded: {prefs}")
    j.tap(CONTINUE)
    ring = j.wait(results_screen, "the marathon's results")
    j.snap("results")
    j.check(ring == "red", "the time-out's result is not red")
    j.tap((195, 803))
    j.wait(menu_tiles, "the main menu")
    j.quit()
    return f"timed out after {elapsed:.1f} s"


def favorites(j):
    """(d) Two signs marked in "Все знаки" make up "Избранное"."""
    launch(j)
    rows = scroll_menu_to_end(j)
    j.tap(rows["all"])
    marked = []
    for number in (1, 2):
        def page(image):
            cards = question_cards(image)
            if not cards or any(picture(image, cards) == m for m in marked):
                return None
            return cards

        cards = j.wait(page, f"question {number} of all signs")
        shown = picture(j.last, cards)
        j.check(near(j.last.px(*BOOKMARK), WHITE), "an unmarked sign shows a filled bookmark")
        j.tap(BOOKMARK)
        prefs = j.wait_prefs(lambda p: len(p.get("favorites", [])) == number,
                             f"{number} favourites")
        j.wait(lambda image: near(image.px(*BOOKMARK), TINT, 30), "the bookmark filled")
        j.snap(f"marked-{number}")
        marked.append(shown)
        if number == 1:
            j.tap((76, 70))  # "2" on the question strip
    j.favorites = prefs["favorites"]
    j.tap(BACK)
    j.wait(menu_tiles, "the main menu")
    rows = scroll_menu_to_end(j)
    j.tap(rows["favorites"])
    seen = []

    def favourite_page(image):
        cards = question_cards(image)
        if not cards:
            return None
        shown = picture(image, cards)
        return (cards, shown) if shown not in seen and near(image.px(*BOOKMARK), TINT, 30) \
            else None

    # Asked in catalogue order (that of the ids), whatever the order they were marked in.
    in_order = sorted(zip(j.favorites, marked), key=lambda pair: catalogue_key(pair[0]))
    for number in (1, 2):
        cards, shown = j.wait(favourite_page, f"favourite {number}")
        j.snap(f"favourite-{number}")
        j.check(shown == in_order[number - 1][1],
                f"favourite {number} is not {in_order[number - 1][0]}")
        seen.append(shown)
        if number == 1:
            j.check(near(j.last.px(118, 70), WHITE), "the favourites quiz has a third question")
            j.check(not near(j.last.px(66, 62), WHITE), "the favourites quiz has one question")
            j.tap((76, 70))
    j.quit()
    return " and ".join(j.favorites)


def settings(j, practice_run):
    """(e) The order switch, and a reset confirmed in the action sheet (a first one cancelled)."""
    launch(j)
    j.snap("menu-before")
    before = j.prefs()
    j.check(before.get("lastAnswers"), "nothing to reset")
    j.tap(SETTINGS)
    switch, reset = (320, 143), (195, 259)
    j.wait(lambda image: near(image.px(200, 500), CARD) and near(image.px(*reset), WHITE) and
           not near(image.px(*switch), GREEN), "the settings with the switch off")
    j.snap("settings")
    j.tap(switch)
    j.wait_prefs(lambda p: p.get("orderSigns") is True, "orderSigns on")
    j.wait(lambda image: near(image.px(*switch), GREEN), "the switch on")
    j.snap("order-on")
    for answer, point in (("Отмена", (195, 807)), ("Подтвердить", (195, 742))):
        j.tap(reset)
        j.wait(lambda image: near(image.px(20, 500), (194, 194, 198), 6) and
               near(image.px(60, 807), WHITE), "the action sheet")
        j.snap(f"sheet-{answer}")
        j.tap(point)
        j.wait(lambda image: near(image.px(20, 500), CARD), "the sheet gone")
        if answer == "Отмена":
            j.check(j.prefs() == dict(before, orderSigns=True), "cancelling changed something")
    prefs = j.wait_prefs(lambda p: not p.get("lastAnswers"), "the progress reset")
    j.check(prefs.get("totalCorrectCount") == 0 and prefs.get("marathonScore") == 0,
            f"the totals are not reset: {prefs}")
    j.check(prefs.get("favorites") == before.get("favorites") and prefs.get("orderSigns") is True,
            "the reset touched the favourites or the settings")
    j.snap("after-reset")
    j.tap(BACK)
    tiles = j.wait(menu_at_top, "the main menu")
    j.snap("menu-after-reset")
    empty = [tile_region(j.last, top) for top in tiles[:2]]
    j.check(empty == practice_run.empty_tiles,
            "after the reset the counters are not those of a first launch")
    j.quit()
    return "order on, reset"


def restart(j):
    """(f) Quit with Ctrl+Q and start again: the counters, the favourites and the order setting
    come back as they were."""

    def look(label):
        tiles = j.wait(menu_at_top, "the main menu")
        j.snap(f"menu-{label}")
        counters = [tile_region(j.last, top) for top in tiles[:2]]
        j.tap(SETTINGS)
        switch = j.wait(lambda image: near(image.px(200, 500), CARD) and
                        ("on" if near(image.px(320, 143), GREEN) else "off"), "the settings")
        j.snap(f"settings-{label}")
        j.tap(BACK)
        j.wait(menu_at_top, "the main menu")
        rows = scroll_menu_to_end(j)
        j.tap(rows["favorites"])
        shown = []
        for number in (1, 2):
            cards = j.wait(lambda image: (cards := question_cards(image)) and
                           picture(image, cards) not in shown and
                           near(image.px(*BOOKMARK), TINT, 30) and cards,
                           f"favourite {number}")
            j.snap(f"favourite-{number}-{label}")
            shown.append(picture(j.last, cards))
            if number == 1:
                j.check(near(j.last.px(118, 70), WHITE), "more than two favourites")
                j.check(not near(j.last.px(66, 62), WHITE), "fewer than two favourites")
                j.tap((76, 70))
        j.tap(BACK)
        j.wait(menu_tiles, "the main menu")
        return counters, switch, shown

    launch(j)
    j.tap(SETTINGS)
    j.wait(lambda image: near(image.px(200, 500), CARD) and not near(image.px(320, 143), GREEN),
           "the settings with the switch off")
    j.tap((320, 143))
    j.wait_prefs(lambda p: p.get("orderSigns") is True, "orderSigns on")
    j.tap(BACK)
    before = look("before")
    j.check(before[1] == "on", "the order switch is off")
    prefs = j.prefs()
    j.check(prefs.get("lastAnswers") and len(prefs.get("favorites", [])) == 2,
            f"not the progress and favourites of the earlier journeys: {prefs}")
    j.quit()
    j.check(j.prefs() == prefs, "quitting changed the preferences")
    j.start()
    after = look("after")
    j.check(after[0][0] == before[0][0], "the practice counter is not back")
    j.check(after[0][1] == before[0][1], "the mistakes counter is not back")
    j.check(after[1] == "on", "the order setting is not back")
    j.check(after[2] == before[2], "the favourites are not back")
    j.check(j.prefs() == prefs, "a restart changed the preferences")
    j.quit()
    return "counters, favourites and order back"


def run(program, artifacts):
    os.makedirs(artifacts, exist_ok=True)
    journeys = []

    def journey(name, seed=None):
        j = Journey(name, program, artifacts, seed)
        journeys.append(j)
        return j

    def take(j, steps, *args):
        started = time.monotonic()
        try:
            outcome = steps(j, *args)
        except Failure:
            for log in sorted(f for f in os.listdir(j.folder) if f.endswith(".log")):
                with open(os.path.join(j.folder, log), errors="replace") as file:
                    for line in file.read().splitlines()[-20:]:
                        print(f"e2e:   {j.name} {log}: {line}", file=sys.stderr)
            raise
        except Exception as error:  # a tool that failed: still leave the screenshot
            j.fail(f"{type(error).__name__}: {error}")
        print(f"e2e: journey {j.name}: passed in {time.monotonic() - started:.1f} s ({outcome})",
              flush=True)

    try:
        started = time.monotonic()
        a = journey("a-practice")
        take(a, practice)
        b = journey("b-mistakes", seed=a)
        take(b, mistakes, a)
        c = journey("c-marathon")
        take(c, marathon)
        d = journey("d-favorites", seed=b)
        take(d, favorites)
        e = journey("e-settings", seed=d)
        take(e, settings, a)
        f = journey("f-restart", seed=d)
        take(f, restart)
        print(f"e2e: journeys took {time.monotonic() - started:.1f} s; screenshots in {artifacts}")
    finally:
        for j in journeys:
            j.stop()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        run(sys.argv[1], sys.argv[2])
    except Failure as failure:
        sys.exit(f"e2e: FAILED: {failure} (screenshots in {sys.argv[2]})")
