"""Topic 5: special-regulation signs (blue rectangles; white ones for settlements and zones)."""

from signlib import BLACK, WHITE, fmt, text
from pictograms_3 import (adult_and_child, base_of, bent, bicycle, bus, car, eco_class, end_bar,
                          house, line, motorway, no_parking, panel, parking_square, shaft,
                          straight, taxi, town, tram, walker)

SQ = 700  # 5.x square signs, standard size 2


def square(symbol, size=490, ended=False, extra=""):
    """A blue square sign with one symbol centred; `ended` adds the red end-of-zone bar."""
    return panel(SQ, SQ, [(symbol, SQ / 2, SQ / 2, size)], extra=extra,
                 overlay=end_bar(SQ, SQ) if ended else "")


# --- road types ---

def one_way():
    return straight(50, 98, 50, 2, width=17, size=22)


def reversible():
    return straight(31, 4, 31, 96, width=12, size=15) + straight(69, 96, 69, 4, width=12, size=15)


def reversible_exit():
    # the road ahead carries both directions in turn; we come up to it from below
    return (straight(88, 16, 12, 16, width=9, size=12) + straight(12, 44, 88, 44, width=9, size=12)
            + line(50, 99, 50, 56, 14))


def counterflow_lane(vehicle):
    """A road whose left lane carries `vehicle` against the flow (5.11.1, 5.11.2)."""
    return (straight(70, 98, 70, 2, width=14, size=18)
            + line(47, -8, 47, 108, 3.5)
            + vehicle + straight(24, 46, 24, 98, width=9, size=12))


def counterflow_exit(vehicle):
    """The crossing road ahead with its counter-flow lane on the far side (5.13.1, 5.13.3)."""
    return (vehicle + straight(96, 38, 34, 38, width=9, size=12)
            + line(-8, 52, 108, 52, 3.5)
            + straight(4, 74, 96, 74, width=14, size=18))


def bus_small(x, y, s, facing=1):
    """The bus pictogram at scale `s` with its box's top left at (x, y); facing -1 turns it
    to the left."""
    flip = f" matrix(-1 0 0 1 100 0)" if facing < 0 else ""
    return f'<g transform="translate({fmt(x)} {fmt(y)}) scale({fmt(s)}){flip}">{bus()}</g>'


def bike_small(x, y, s, facing=1):
    flip = f" matrix(-1 0 0 1 100 0)" if facing < 0 else ""
    return f'<g transform="translate({fmt(x)} {fmt(y)}) scale({fmt(s)}){flip}">{bicycle()}</g>'


# --- lanes ---

def turn_arrow(x, y0, y_turn, side, width=9, reach=26, size=11):
    """An arrow up from (x, y0) that turns left (side -1) or right (+1) at y_turn. The head's
    base lies beyond the end of the bend, so the shaft runs straight into it."""
    r = 8
    tip = (x + side * reach, y_turn - r)
    bx, by = base_of(tip, (side, 0), size)
    d = (f"M{fmt(x)} {fmt(y0)}L{fmt(x)} {fmt(y_turn)}"
         f"Q{fmt(x)} {fmt(y_turn - r)} {fmt(x + side * r)} {fmt(y_turn - r)}L{fmt(bx)} {fmt(by)}")
    return bent(d, tip, (side, 0), width, size)


def lane_directions():
    """5.15.1: left turn, straight on, straight on or right, lane by lane."""
    return (turn_arrow(24, 98, 42, -1)
            + straight(50, 98, 50, 4, width=9, size=11)
            + straight(76, 98, 76, 4, width=9, size=11)
            + turn_arrow(76, 98, 52, +1))


def lane_start_right():
    """5.15.3: a lane is added on the right."""
    return (straight(36, 100, 36, 0, width=11, size=14)
            + bent("M36 96L36 88Q36 70 56 58Q66 52 66 40L66 17",
                   (66, 0), (0, -1), 11, 14))


def lane_start_middle():
    """5.15.4: the middle lane of a three-lane road begins for this direction."""
    tip = (51, 2)
    bx, by = base_of(tip, (0, -1), 9)
    return (straight(25, 2, 25, 98, width=9, size=9)
            + line(38, -4, 38, 104, 3, dash="9 7")
            + straight(76, 98, 76, 2, width=9, size=9)
            + bent(f"M76 96L76 86Q76 72 63.5 64Q51 56 51 45L{fmt(bx)} {fmt(by)}", tip, (0, -1), 9,
                   9))


def lane_end_right():
    """5.15.5: the lane on the right ends and merges to the left."""
    return (straight(36, 100, 36, 0, width=11, size=14)
            + shaft("M66 100L66 68Q66 56 50 48Q36 41 36 30", 11))


def lanes_both_ways():
    """5.15.7: one lane towards us, two lanes our way."""
    return (straight(14, 18, 14, 84, width=8, size=10)
            + line(32.5, 12, 32.5, 88, 2.2) + line(36.5, 12, 36.5, 88, 2.2)
            + straight(56, 84, 56, 16, width=8, size=10)
            + line(72, 12, 72, 88, 2.2, dash="7 5")
            + straight(88, 84, 88, 16, width=8, size=10))


def lane_count():
    """5.15.8: three lanes our way."""
    return (straight(20, 98, 20, 2, width=9, size=11)
            + line(35, -2, 35, 102, 2.5, dash="8 6")
            + straight(50, 98, 50, 2, width=9, size=11)
            + line(65, -2, 65, 102, 2.5, dash="8 6")
            + straight(80, 98, 80, 2, width=9, size=11))


# --- white triangle signs ---

def triangle_field():
    return f'<path d="M50 4L97 88L3 88Z" fill="{WHITE}" stroke-linejoin="round"/>'


def crossing():
    zebra = "".join(f'<path d="M{x} 80L{x + 6} 80L{x + 3} 86L{x - 3} 86Z" fill="{BLACK}"/>'
                    for x in (24, 36, 48, 60, 72))
    return triangle_field() + zebra


def bump():
    return (triangle_field()
            + f'<path d="M22 80L30 80Q50 54 70 80L78 80L78 84L22 84Z" fill="{BLACK}"/>')


# --- white zone and settlement signs ---

def zone_sign(inner):
    w, h = 700, 1050
    return panel(w, h, [(inner, w / 2, 640, 470)], field=WHITE, border=BLACK,
                 extra=text(w / 2, 300, 170, "ЗОНА", BLACK))


def settlement(ended=False):
    w, h = 800, 600
    return panel(w, h, [(town(), w / 2, h / 2 + 10, 620)], field=WHITE, border=BLACK,
                 overlay=end_bar(w, h) if ended else "")


def residential(ended=False):
    w, h = 1050, 700
    parts = [(house(), 260, 250, 380), (adult_and_child(), 740, 300, 440),
             (car(), 360, 560, 360)]
    return panel(w, h, parts, overlay=end_bar(w, h) if ended else "")


SIGNS = {
    "5.1": square(motorway(), 520),
    "5.2": square(motorway(), 520, ended=True),
    "5.3": square(car(), 520),
    "5.4": square(car(), 520, ended=True),
    "5.5": square(one_way(), 500),
    "5.6": square(one_way(), 500, ended=True),
    "5.7.1": panel(1050, 350, [(straight(4, 50, 96, 50, width=13, size=16), 525, 175, 900)]),
    "5.8": square(reversible(), 500),
    "5.9": square(reversible(), 500, ended=True),
    "5.10": square(reversible_exit(), 500),
    "5.11.1": square(counterflow_lane(bus_small(6, 8, 0.38)), 500),
    "5.11.2": square(counterflow_lane(bike_small(6, 4, 0.38)), 500),
    "5.13.1": square(counterflow_exit(bus_small(2, 0, 0.34, -1)), 500),
    "5.13.3": square(counterflow_exit(bike_small(2, -2, 0.34, -1)), 500),
    "5.14.1": square(text(50, 84, 100, "А", WHITE), 470),
    "5.14.2": square(bicycle(), 500),
    "5.14.3": square(text(50, 84, 100, "А", WHITE), 470, ended=True),
    "5.15.1": square(lane_directions(), 540),
    "5.15.3": panel(700, 1050, [(lane_start_right(), 350, 525, 900)]),
    "5.15.4": panel(700, 1050, [(lane_start_middle(), 350, 525, 900)]),
    "5.15.5": panel(700, 1050, [(lane_end_right(), 350, 525, 900)]),
    "5.15.7": panel(1050, 700, [(lanes_both_ways(), 525, 350, 860)]),
    "5.15.8": square(lane_count(), 540),
    "5.16": square(bus(), 520),
    "5.17": square(tram(), 530),
    "5.18": panel(SQ, SQ, [(taxi(), SQ / 2, 410, 500)],
                  extra=text(SQ / 2, 230, 120, "TAXI", WHITE)),
    "5.19.1": panel(SQ, SQ, [(crossing(), SQ / 2, 360, 640), (walker(), SQ / 2, 400, 330)]),
    "5.20": square(bump(), 640),
    "5.21": residential(),
    "5.22": residential(ended=True),
    "5.23.2": settlement(),
    "5.24.2": settlement(ended=True),
    "5.27": zone_sign(no_parking()),
    "5.29": zone_sign(parking_square()),
    "5.35": zone_sign(eco_class("4")),
}
