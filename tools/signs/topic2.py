"""Priority signs (topic 2)."""

import math

from pictograms_1 import line, path, straight_arrow
from signlib import (BLACK, BLUE, RED, STROKE, WHITE, diamond, fmt, octagon, rect, round_sign,
                     text, warning)

ROAD = STROKE * 2.8   # the main road of 2.3.x
SIDE_ROAD = STROKE * 1.4

# The diamond's symbol box is 0.7 of its diagonal, 700 * sqrt(2) mm. The white field inside
# the black rim reaches from the centre to its corners this far, in box units.
_FIELD_REACH = (700 * math.sqrt(2) / 2 - 24) / (700 * math.sqrt(2) * 0.7) * 100


def _end_of_main_road():
    """2.2: thin black lines across the sign, from its lower-left to its upper-right side,
    ending a little inside the black rim."""
    s = _FIELD_REACH / math.sqrt(2) - 2.5
    d = ""
    for k in range(-2, 3):
        q = k * 5.2
        # along the sign's lower-left/upper-right axis (p), at a fixed distance q across it
        x0, y0 = 50 + (-s + q) / math.sqrt(2), 50 + (q + s) / math.sqrt(2)
        x1, y1 = 50 + (s + q) / math.sqrt(2), 50 + (q - s) / math.sqrt(2)
        d += f"M{fmt(x0)} {fmt(y0)}L{fmt(x1)} {fmt(y1)}"
    return path(d, "none", BLACK, 2.2)


_CROSSROAD = "\n".join([
    line([(50, 16), (50, 104)], ROAD, cap="butt"),
    line([(8, 64), (92, 64)], SIDE_ROAD, cap="butt"),
])

_SIDE_ROAD_RIGHT = "\n".join([
    line([(50, 16), (50, 104)], ROAD, cap="butt"),
    line([(50, 64), (90, 64)], SIDE_ROAD, cap="butt"),
])

_STOP = text(50, 61.5, 31, "STOP", fill=WHITE)

# 2.6: give way to the oncoming (black, down) traffic; our own direction (up) is red.
_ONCOMING_FIRST = "\n".join([
    straight_arrow(35, 12, 35, 88, 11, BLACK),
    straight_arrow(65, 88, 65, 12, 11, RED),
])

# 2.7: we (white, up) go first; the oncoming direction (down) is red.
_WE_FIRST = "\n".join([
    straight_arrow(35, 14, 35, 86, 10, RED),
    straight_arrow(65, 86, 65, 10, 12, WHITE),
])

SIGNS = {
    "2.1": diamond(),
    "2.2": diamond(_end_of_main_road()),
    "2.3.1": warning(_CROSSROAD),
    "2.3.2": warning(_SIDE_ROAD_RIGHT),
    "2.4": warning(None, inverted=True),
    "2.5": octagon(_STOP),
    "2.6": round_sign(_ONCOMING_FIRST),
    "2.7": rect(_WE_FIRST, 700, 700, field=BLUE),
}
