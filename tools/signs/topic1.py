"""Warning signs (topic 1).

Triangle symbols live in signlib's 100-unit box; inside the white field of the triangle the
usable half-width at box height y is about 0.58 * y + 14 units, so tall parts stay near the
middle and wide parts near the bottom.
"""

import math

from pictograms_1 import (car_front, car_side, circle, curved_arrow, group, limb, line, path,
                          poly, straight_arrow, waves, zoom)
from signlib import (BLACK, GREEN, GREY, RED, STROKE, WHITE, YELLOW, child, cow, deer, document,
                     figure, fmt, rect, text, walker, warning, worker)

ROAD = STROKE * 2  # the weight of roads and arrows drawn as lines

# 1.1: the barrier fence.
_FENCE = "\n".join(
    [path("M14 40H86V48H14Z"), path("M14 74H86V82H14Z")]
    + [path(f"M{x} 34L{x + 4} 30L{x + 8} 34V92H{x}Z") for x in (16, 31, 46, 61, 76)])

# 1.2: a steam locomotive running to the left.
_LOCOMOTIVE = "\n".join([
    path("M18 50Q14 50 14 56V66Q14 72 20 72H66V50Z"),              # boiler
    path("M22 50V36H20V32H34V36H32V50Z"),                           # chimney
    path("M40 50Q40 42 46 42Q52 42 52 50Z"),                        # dome
    path("M62 36H88V40H84V76H62Z"),                                 # cab
    path("M67 43H79V54H67Z", WHITE),                                # cab window
    path("M10 70H90V77H10Z"),                                       # frame
    path("M4 90L14 74H20V90Z"),                                     # cowcatcher
    circle(30, 86, 8.5, BLACK, WHITE, 2.5),
    circle(49, 86, 8.5, BLACK, WHITE, 2.5),
    circle(74, 84, 10.5, BLACK, WHITE, 2.5),
])

# 1.5: a tram seen from the front, with its pantograph.
_TRAM = "\n".join([
    line([(50, 30), (40, 22), (50, 14), (60, 22), (50, 30)], 3.5),
    line([(40, 12), (60, 12)], 3.5),
    path("M30 36Q30 30 36 30H64Q70 30 70 36V90H30Z"),
    path("M34 40H66V62H34Z", WHITE),
    path("M40 33H60V37H40Z", WHITE),
    circle(37, 78, 3.5, WHITE), circle(63, 78, 3.5, WHITE),
    path("M33 90H43V96H33Z"), path("M57 90H67V96H57Z"),
])

# 1.6: two crossing roads of equal weight.
# Equal roads cross obliquely: an upright cross would read as the main-road sign 2.3.1.
_CROSSING = ('<g transform="rotate(45 50 62)">'
             + path("M44 22H56V56H90V68H56V102H44V68H10V56H44Z") + "</g>")


def _roundabout():
    cx, cy, r = 50, 66, 27
    parts = []
    for start in (100, 220, 340):
        a0, a1 = math.radians(start), math.radians(start + 82)
        p0 = (cx + r * math.cos(a0), cy - r * math.sin(a0))
        p1 = (cx + r * math.cos(a1), cy - r * math.sin(a1))
        d = f"M{fmt(p0[0])} {fmt(p0[1])}A{r} {r} 0 0 0 {fmt(p1[0])} {fmt(p1[1])}"
        tip_a = a1 + math.radians(26)
        tip = (cx + r * math.cos(tip_a), cy - r * math.sin(tip_a))
        mid = a1 + math.radians(13)
        parts.append(curved_arrow(d, tip, (-math.sin(mid), -math.cos(mid)), width=9))
    return "\n".join(parts)


# 1.8: a traffic light with its three lamps.
_LIGHTS = "\n".join([
    path("M38 26Q38 22 42 22H58Q62 22 62 26V96H38Z"),
    circle(50, 36, 8.5, RED), circle(50, 59, 8.5, YELLOW), circle(50, 82, 8.5, GREEN),
])

# 1.9: a bascule bridge with both leaves raised over the water.
_BRIDGE = "\n".join([
    path("M4 62H26V70H4Z"), path("M74 62H96V70H74Z"),           # the approaches
    path("M16 70H26V84H16Z"), path("M74 70H84V84H74Z"),         # the piers
    poly([(19, 62), (27, 62), (44, 30), (37, 27)]),              # the raised leaves
    poly([(81, 62), (73, 62), (56, 30), (63, 27)]),
    waves(28, 72, 78, 2, 3), waves(10, 90, 92, 4, 3),
])

# 1.10: a car running off the quay into the water.
_QUAY = "\n".join([
    path("M4 66H46V100H4Z"),
    car_side(58, 52, 66, facing_left=False, rotate=32),
    waves(50, 96, 92, 2, 3.5),
])


# 1.11.1: a bend to the right.
_BEND = curved_arrow("M38 100V62Q38 38 62 38H64", (80, 38), (1, 0), width=ROAD)


_CURVES = curved_arrow("M42 100V86C42 64 64 74 64 56C64 42 48 44 48 34V29", (48, 15), (0, -1),
                       width=ROAD)


def _slope(downhill):
    """1.13 and 1.14: a black wedge whose top falls (or rises) to the right, with its grade."""
    if downhill:
        wedge = poly([(8, 62), (92, 90), (92, 98), (8, 98)])
        label = text(66, 64, 24, "10%")
    else:
        wedge = poly([(8, 90), (92, 62), (92, 98), (8, 98)])
        label = text(34, 64, 24, "10%")
    return wedge + "\n" + label


# 1.15: a car skidding, seen from behind, with its two snaking tracks.
_SLIPPERY = "\n".join([
    car_front(50, 44, 52, rotate=-10),
    path("M32 100C24 86 50 80 40 66", "none", BLACK, 5, "round"),
    path("M68 100C76 86 50 80 60 66", "none", BLACK, 5, "round"),
])

_BUMPS = path("M8 98V86H16Q26 62 36 86H46Q56 62 66 86H92V98Z")      # 1.16
_HUMP = path("M8 98V86H30Q38 64 50 64Q62 64 70 86H92V98Z")           # 1.17

# 1.18: stones thrown up by a car.
_GRAVEL = "\n".join(
    [car_front(50, 76, 56)]
    + [poly([(x - s, y), (x, y - s), (x + s * 1.2, y + s * 0.3), (x + s * 0.2, y + s)])
       for x, y, s in ((28, 46, 5), (44, 38, 4.5), (62, 44, 5.5), (74, 56, 4.5), (20, 60, 4),
                       (54, 26, 4), (38, 52, 4), (80, 70, 3.5), (14, 74, 3.5))])

# 1.19: a car tipping off the road edge onto the verge.
_VERGE = "\n".join([
    poly([(4, 100), (4, 86), (58, 86), (64, 94), (96, 94), (96, 100)]),
    car_front(48, 62, 58, rotate=12),
])

# 1.20.2: the road narrows on the right.
_NARROWING = "\n".join([
    line([(34, 24), (34, 100)], ROAD, cap="butt"),
    line([(72, 100), (72, 80), (62, 58), (62, 24)], ROAD, cap="butt"),
])

# 1.21: traffic both ways.
_TWO_WAY = "\n".join([
    straight_arrow(36, 28, 36, 98, ROAD), straight_arrow(64, 98, 64, 28, ROAD),
])


_ZEBRA = "\n".join(path(f"M{x} 91H{x + 10}V98H{x}Z") for x in (12, 28, 44, 60, 76))
_PEDESTRIAN = figure(walker(), 2.5, 1.5, 0.9) + "\n" + _ZEBRA

# 1.23: two children, the elder leading the younger by the hand.
_CHILDREN = figure(walker(), 6, 24, 0.74) + figure(child(), 24, 13, 0.86)


def _bicycle():
    return "\n".join([
        circle(28, 80, 13, "none", BLACK, 4.5), circle(72, 80, 13, "none", BLACK, 4.5),
        line([(28, 80), (42, 58), (66, 58), (72, 80)], 4.5),
        line([(28, 80), (48, 80), (66, 58)], 4.5),
        line([(42, 58), (48, 80)], 4.5),
        line([(40, 52), (48, 52)], 5),                          # saddle
        line([(42, 58), (44, 52)], 4),
        line([(66, 58), (62, 46), (68, 44)], 4.5),              # fork and handlebar
    ])


_ROADWORKS = worker()    # 1.25
_COW = cow()             # 1.26, facing left
_DEER = deer()           # 1.27, leaping to the left

# 1.28: rocks falling from a cliff on the right.
_ROCKS = "\n".join([
    poly([(62, 22), (74, 22), (96, 100), (60, 100), (68, 70), (60, 48)]),
    poly([(36, 42), (46, 38), (50, 46), (42, 52)]),
    poly([(22, 60), (34, 56), (38, 66), (30, 72), (20, 68)]),
    poly([(40, 72), (50, 70), (54, 80), (46, 84)]),
    poly([(16, 86), (28, 82), (32, 92), (26, 98), (14, 96)]),
    poly([(40, 92), (50, 90), (52, 98), (42, 99)]),
])

# 1.29: a windsock blown to the right.
_WIND = "\n".join([
    path("M24 30H30V98H24Z"),
    path("M30 36L54 39V59L30 62Z"),
    path("M56 39.5L70 41.5V56.5L56 58.5Z"),
    path("M72 42L84 44V54L72 56Z"),
])


def _plane():
    """1.30: an aeroplane seen from below, flying low across the road."""
    body = "\n".join([
        path("M-4.5 -36Q-4.5 -46 0 -46Q4.5 -46 4.5 -36V30L0 40L-4.5 30Z"),           # fuselage
        path("M-4 -10L-44 10V17L-4 6Z"), path("M4 -10L44 10V17L4 6Z"),               # wings
        path("M-3 24L-17 33V38L-3 33Z"), path("M3 24L17 33V38L3 33Z"),               # tailplane
    ])
    return group(body, 52, 66, 0.88, rotate=-45)


# 1.31: the mouth of a tunnel in a rock face.
_TUNNEL = "\n".join([
    path("M10 98V56Q10 30 50 30Q90 30 90 56V98Z"),
    path("M24 98V64Q24 44 50 44Q76 44 76 64V98Z", WHITE),
    path("M32 98V68Q32 54 50 54Q68 54 68 68V98Z"),
])

# 1.32: a queue of cars.
_QUEUE = "\n".join([
    car_front(33, 50, 34), car_front(67, 50, 34), car_front(50, 80, 46),
])

# 1.33: the exclamation mark.
_DANGER = "\n".join([
    path("M43.5 28Q43.5 24 50 24Q56.5 24 56.5 28L53.5 72H46.5Z"),
    circle(50, 85, 6.5),
])


def _crossing_area():
    """1.35: a crossroads whose middle carries the yellow criss-cross box, a car coming up."""
    parts = [path("M10 13Q10 10 13 10H87Q90 10 90 13V87Q90 90 87 90H13Q10 90 10 87Z", WHITE)]
    g0, g1, step = 33, 67, 11.3
    lines = []
    for k in range(-3, 4):
        off = k * step
        lines.append(f"M{fmt(g0 + max(0, off))} {fmt(g0 + max(0, -off))}"
                     f"L{fmt(g1 - max(0, -off))} {fmt(g1 - max(0, off))}")
        lines.append(f"M{fmt(g1 - max(0, off))} {fmt(g0 + max(0, -off))}"
                     f"L{fmt(g0 + max(0, -off))} {fmt(g1 - max(0, off))}")
    parts.append(path(f"M{g0} {g0}H{g1}V{g1}H{g0}Z", YELLOW))
    parts.append(path("".join(lines), "none", BLACK, 1.8))
    parts.append(path(f"M{g0} {g0}H{g1}V{g1}H{g0}Z", "none", BLACK, 2.5))
    kerbs = ("M30 15V30H15", "M70 15V30H85", "M30 85V70H15", "M70 85V70H85")
    parts += [path(d, "none", BLACK, 4, "round") for d in kerbs]
    car = "\n".join([
        path("M-6 -8Q-6 -11 -3 -11H3Q6 -11 6 -8V9Q6 11 4 11H-4Q-6 11 -6 9Z"),
        path("M-4.5 -5.5H4.5L3.5 -2H-3.5Z", WHITE),
        path("M-3.5 6H3.5L4.5 8.5H-4.5Z", WHITE),
    ])
    parts.append(group(car, 57, 78, 0.9))
    return "\n".join(parts)


def _lambda(cx, cy, reach, half_width, ca, sa):
    """The lower half of a cross centred at (cx, cy): two legs joined in a point at the top."""
    top = (cx, cy - half_width / ca)
    notch = (cx, cy + half_width / ca)
    lx, ly = cx - reach * ca, cy + reach * sa
    rx, ry = cx + reach * ca, cy + reach * sa
    hs, hc = sa * half_width, ca * half_width
    return [top, (rx + hs, ry - hc), (rx - hs, ry + hc), notch, (lx + hs, ly + hc),
            (lx - hs, ly - hc)]


def _st_andrew(double):
    """1.3.1 and 1.3.2: the white cross (crosses) with a red edge, drawn in mm."""
    length, width, edge, tilt = 1050, 190, 30, math.radians(35)
    ca, sa = math.cos(tilt), math.sin(tilt)
    half_w = length / 2 * ca + width / 2 * sa
    half_h = length / 2 * sa + width / 2 * ca
    drop = (width + 70) / ca
    total_h = 2 * half_h + (drop if double else 0)
    cx, cy = half_w + 4, half_h + 4

    def arm(direction, grow):
        """One whole arm through the centre along `direction`, widened by `grow` all round."""
        ux, uy = direction
        w, reach = width / 2 + grow, length / 2 + grow
        return [(cx + s * ux * reach + t * -uy * w, cy + s * uy * reach + t * ux * w)
                for s, t in ((-1, 1), (1, 1), (1, -1), (-1, -1))]

    body = ""
    for grow, fill in ((1.5, GREY), (0, RED), (-edge, WHITE)):
        for d in ((ca, sa), (ca, -sa)):
            body += poly(arm(d, grow), fill) + "\n"
    if double:
        cy2 = cy + drop
        for grow, fill in ((1.5, GREY), (0, RED), (-edge, WHITE)):
            body += poly(_lambda(cx, cy2, length / 2 + grow, width / 2 + grow, ca, sa), fill) + "\n"
    return document(2 * half_w + 8, total_h + 8, body)


def _approach_board(stripes, right_side):
    """1.4.x: a tall white board with red slanting stripes, falling towards the roadway."""
    w, h = 300, 1500
    body = (f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="12" fill="{WHITE}" '
            f'stroke="{GREY}" stroke-width="2"/>\n')
    band, rise = 150, 260
    for i in range(stripes):
        mid = 300 + i * 400
        left_y = mid + rise / 2 if right_side else mid - rise / 2
        right_y = mid - rise / 2 if right_side else mid + rise / 2
        body += poly([(10, left_y - band / 2), (w - 10, right_y - band / 2),
                      (w - 10, right_y + band / 2), (10, left_y + band / 2)], RED) + "\n"
    return document(w, h, body)


def _chevrons(both_ways):
    """1.34.1 and 1.34.3: white chevrons on red, 1100 x 500 mm (box = the whole width)."""
    parts = []
    def chevron(x, pointing_right):
        d = 1 if pointing_right else -1
        return poly([(x - 8 * d, 31.5), (x - 1 * d, 31.5), (x + 8 * d, 50), (x - 1 * d, 68.5),
                     (x - 8 * d, 68.5), (x + 1 * d, 50)], WHITE)
    if both_ways:
        parts += [chevron(x, False) for x in (13, 31)] + [chevron(x, True) for x in (69, 87)]
    else:
        parts += [chevron(x, True) for x in (18, 39, 60, 81)]
    return rect("\n".join(parts), 1100, 500, field=RED, box=1100)


SIGNS = {
    "1.1": warning(_FENCE),
    "1.2": warning(zoom(_LOCOMOTIVE, 0.94, cy=90)),
    "1.3.1": _st_andrew(False),
    "1.3.2": _st_andrew(True),
    "1.4.2": _approach_board(2, right_side=True),
    "1.4.4": _approach_board(3, right_side=False),
    "1.5": warning(zoom(_TRAM, 1.1)),
    "1.6": warning(_CROSSING),
    "1.7": warning(_roundabout()),
    "1.8": warning(_LIGHTS),
    "1.9": warning(_BRIDGE),
    "1.10": warning(_QUAY),
    "1.11.1": warning(_BEND),
    "1.12.1": warning(_CURVES),
    "1.13": warning(_slope(True)),
    "1.14": warning(_slope(False)),
    "1.15": warning(_SLIPPERY),
    "1.16": warning(_BUMPS),
    "1.17": warning(_HUMP),
    "1.18": warning(_GRAVEL),
    "1.19": warning(_VERGE),
    "1.20.2": warning(_NARROWING),
    "1.21": warning(_TWO_WAY),
    "1.22": warning(_PEDESTRIAN),
    "1.23": warning(zoom(_CHILDREN, 1.12)),
    "1.24": warning(zoom(_bicycle(), 1.25, cy=94)),
    "1.25": warning(zoom(_ROADWORKS, 1.15)),
    "1.26": warning(zoom(_COW, 0.9, cy=96)),
    "1.27": warning(zoom(figure(_DEER, 2, 5), 1.08, cx=52, cy=80)),
    "1.28": warning(zoom(_ROCKS, 1.05, cy=100)),
    "1.29": warning(zoom(_WIND, 1.1)),
    "1.30": warning(_plane()),
    "1.31": warning(_TUNNEL),
    "1.32": warning(_QUEUE),
    "1.33": warning(_DANGER),
    "1.34.1": _chevrons(False),
    "1.34.3": _chevrons(True),
    "1.35": rect(_crossing_area(), 700, 700, field=RED, box=700),
}
