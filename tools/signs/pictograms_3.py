"""Pictograms and layout helpers of the special-regulation (5) and information (6) signs.

Every pictogram is drawn in its own canonical 100-unit box (centre 50,50) in one foreground
colour, with `hole` the colour of the field behind it (windows, wheel gaps), so a car, a bus or
a walking person looks the same on every sign that carries it. `panel` lays several such boxes
out on one rectangular sign, in millimetres of the real sign.
"""

import math

import signlib
from signlib import BLACK, BLUE, RED, STROKE, WHITE, fmt, place, rect, text


# --- layout ---------------------------------------------------------------------------------

def panel(width, height, parts=(), field=BLUE, border=None, extra="", overlay=""):
    """A rectangular sign of width x height mm holding `parts`, each (symbol, cx, cy, size)
    placed in mm, and `extra` marks already in mm, drawn last; `overlay` (in mm) belongs to
    the frame, as the red bar of an end sign does."""
    marks = "".join(place(sym, cx, cy, size) for sym, cx, cy, size in parts) + extra
    return rect("", width, height, field=field, border=border, extra=marks, overlay=overlay)


def end_bar(width, height, color=RED, weight=None):
    """The diagonal bar of an end-of-zone sign, lower left to upper right, in mm."""
    weight = weight or min(width, height) * 0.075
    m = min(width, height) * 0.07
    return (f'<path d="M{fmt(m)} {fmt(height - m)}L{fmt(width - m)} {fmt(m)}" stroke="{color}" '
            f'stroke-width="{fmt(weight)}" stroke-linecap="round"/>\n')


# --- arrows ---------------------------------------------------------------------------------

def head(tip, direction, size, color=WHITE):
    """A filled triangular arrowhead with its point at `tip`, pointing along `direction`;
    `size` is half the width of its base, the base lies 1.2 * size behind the point."""
    (x, y), (dx, dy) = tip, direction
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    bx, by = x - ux * size * 1.2, y - uy * size * 1.2
    px, py = -uy * size, ux * size
    return (f'<path d="M{fmt(x)} {fmt(y)}L{fmt(bx + px)} {fmt(by + py)}'
            f'L{fmt(bx - px)} {fmt(by - py)}Z" fill="{color}"/>')


def base_of(tip, direction, size):
    """The middle of the base of `head(tip, direction, size)`, where its shaft must end."""
    (x, y), (dx, dy) = tip, direction
    n = math.hypot(dx, dy)
    return x - dx / n * size * 1.2 + dx / n * 0.5, y - dy / n * size * 1.2 + dy / n * 0.5


def shaft(d, width, color=WHITE, cap="butt"):
    """A stroked path of arrow width."""
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{fmt(width)}" '
            f'stroke-linejoin="round" stroke-linecap="{cap}"/>')


def straight(x0, y0, x1, y1, width=10, size=None, color=WHITE):
    """A straight arrow from (x0, y0) to its point at (x1, y1)."""
    size = size or width * 1.35
    bx, by = base_of((x1, y1), (x1 - x0, y1 - y0), size)
    return (shaft(f"M{fmt(x0)} {fmt(y0)}L{fmt(bx)} {fmt(by)}", width, color)
            + head((x1, y1), (x1 - x0, y1 - y0), size, color))


def bent(d, tip, direction, width=10, size=None, color=WHITE):
    """An arrow whose shaft `d` (ending at the head's base) is drawn by the caller."""
    size = size or width * 1.35
    return shaft(d, width, color) + head(tip, direction, size, color)


def line(x0, y0, x1, y1, width, color=WHITE, dash=None, cap="butt"):
    dash_attr = f' stroke-dasharray="{dash}"' if dash else ""
    return (f'<path d="M{fmt(x0)} {fmt(y0)}L{fmt(x1)} {fmt(y1)}" stroke="{color}" '
            f'stroke-width="{fmt(width)}" stroke-linecap="{cap}"{dash_attr}/>')


# --- vehicles -------------------------------------------------------------------------------

def _wheel(cx, cy, r, fill, hole):
    return (f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r + 3)}" fill="{hole}"/>'
            f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}"/>')


def car(fill=WHITE, hole=BLUE):
    """The set's car, facing right (x 6..95, y 29..75)."""
    return signlib.car_side(fill, hole)


def taxi(fill=WHITE, hole=BLUE):
    """The car with a roof lamp: the taxi."""
    lamp = (f'<path d="M45 29L47 22L61 22L63 29Z" fill="{fill}"/>')
    return car(fill, hole) + lamp


def bus(fill=WHITE, hole=BLUE):
    """A bus seen from the left, facing right (x 4..96, y 24..78)."""
    windows = "".join(f'<rect x="{x}" y="32" width="13" height="13" rx="1.5" fill="{hole}"/>'
                      for x in (10, 26, 42, 58))
    return (f'<path d="M4 30Q4 24 10 24L88 24Q95 24 96 32L96 68Q96 70 94 70L6 70Q4 70 4 68Z" '
            f'fill="{fill}"/>{windows}'
            f'<path d="M75 32L88 32Q91 32 91.5 35L92 50L75 50Z" fill="{hole}"/>'
            f'<rect x="10" y="51" width="82" height="2.5" fill="{hole}"/>'
            + _wheel(24, 70, 8, fill, hole) + _wheel(76, 70, 8, fill, hole))


def tram(fill=WHITE, hole=BLUE):
    """A tram seen from the side, with its pantograph up to the wire (x 3..97, y 8..82)."""
    windows = "".join(f'<rect x="{x}" y="44" width="12" height="13" rx="1.5" fill="{hole}"/>'
                      for x in (12, 28, 60, 76))
    doors = "".join(f'<rect x="{x}" y="44" width="10" height="26" rx="1" fill="{hole}"/>'
                    for x in (44,))
    pantograph = (f'<path d="M38 38L50 24L62 38M44 24L56 24" fill="none" stroke="{fill}" '
                  f'stroke-width="{fmt(STROKE * 0.7)}" stroke-linejoin="round"/>'
                  f'<rect x="3" y="19" width="94" height="3" fill="{fill}"/>')
    bogies = "".join(f'<circle cx="{x}" cy="77" r="5" fill="{fill}"/>' for x in (16, 30, 70, 84))
    return (pantograph
            + f'<path d="M8 38L92 38Q97 38 97 44L97 74L3 74L3 44Q3 38 8 38Z" fill="{fill}"/>'
            + windows + doors
            + f'<rect x="3" y="62" width="94" height="2" fill="{hole}"/>'
            + f'<rect x="3" y="74" width="94" height="1.5" fill="{hole}"/>' + bogies)


def truck(fill=WHITE, hole=BLUE):
    """A lorry seen from the left, facing right (x 3..96, y 24..78)."""
    return (f'<rect x="3" y="24" width="62" height="40" rx="2" fill="{fill}"/>'
            f'<path d="M68 64L68 36Q68 33 71 33L83 33Q86 33 88 36L96 50L96 64Z" fill="{fill}"/>'
            f'<path d="M73 38L83 38L89 50L73 50Z" fill="{hole}"/>'
            f'<rect x="3" y="62" width="93" height="7" fill="{fill}"/>'
            + _wheel(18, 70, 8, fill, hole) + _wheel(38, 70, 8, fill, hole)
            + _wheel(80, 70, 8, fill, hole))


def bicycle(color=WHITE):
    """A bicycle seen from the left, riding right (x 4..96, y 30..84)."""
    w = STROKE
    return (f'<g fill="none" stroke="{color}" stroke-width="{fmt(w)}" stroke-linejoin="round" '
            f'stroke-linecap="round">'
            f'<circle cx="24" cy="64" r="18"/><circle cx="76" cy="64" r="18"/>'
            f'<path d="M24 64L46 64L38 40M46 64L70 42M34 40L68 42L76 64M68 42L65 31L74 30'
            f'M32 38L43 38"/></g>'
            f'<circle cx="46" cy="64" r="4" fill="{color}"/>')


# --- people ---------------------------------------------------------------------------------

def walker(color=BLACK, mirror=False):
    """The set's walking person, to the right (x 30..75, y 4..96)."""
    return signlib.figure(signlib.walker(color), mirror=mirror)


def runner(color=WHITE, mirror=False):
    """The set's running person, to the right (x 14..84, y 4..90)."""
    return signlib.figure(signlib.runner(color), mirror=mirror)


def adult_and_child(color=WHITE):
    """A grown-up and a child playing with a ball (x 10..88, y 4..96)."""
    return (signlib.figure(signlib.walker(color), -18, 0)
            + signlib.figure(signlib.child(color), 26, 0, mirror=True)
            + f'<circle cx="54" cy="70" r="6" fill="{color}"/>')


def house(fill=WHITE, hole=BLUE):
    """A house with a pitched roof and a door (x 8..92, y 10..92)."""
    return (f'<path d="M4 48L50 10L96 48L86 48L86 92L14 92L14 48Z" fill="{fill}"/>'
            f'<rect x="44" y="62" width="16" height="30" fill="{hole}"/>'
            f'<rect x="24" y="56" width="13" height="13" fill="{hole}"/>'
            f'<rect x="67" y="56" width="13" height="13" fill="{hole}"/>')


def town(color=BLACK):
    """A town skyline: houses, blocks, a church with a spire and a chimney (x 2..98, y 14..82)."""
    shapes = [
        "M2 82L2 58L13 48L24 58L24 82Z",                 # house
        "M25 82L25 40L40 40L40 82Z",                     # block
        "M42 82L42 54L48 48L48 38Q52 28 56 38L56 48L62 54L62 82Z",  # church
        "M63 82L63 28L76 28L76 82Z",                     # tower block
        "M77 82L77 60L86 52L95 60L95 82Z",               # house
        "M96 82L96 36L99 36L99 82Z",                     # chimney
    ]
    return (f'<path d="{"".join(shapes)}" fill="{color}"/>'
            + line(52, 16, 52, 32, 1.8, color) + line(48.5, 21, 55.5, 21, 1.8, color))


def motorway(fill=WHITE, hole=BLUE):
    """The motorway: a divided road running under an overpass, in perspective."""
    return (f'<path d="M2 96L44 96L47 38L37 38Z" fill="{fill}"/>'
            f'<path d="M56 96L98 96L63 38L53 38Z" fill="{fill}"/>'
            f'<path d="M0 22L100 22L100 36L0 36Z" fill="{fill}"/>'
            f'<path d="M4 36L12 36L12 56L4 56Z" fill="{fill}"/>'
            f'<path d="M88 36L96 36L96 56L88 56Z" fill="{fill}"/>')


def camera(fill=WHITE, hole=BLUE):
    """A photo camera seen from the front."""
    return (f'<rect x="8" y="30" width="84" height="52" rx="7" fill="{fill}"/>'
            f'<path d="M30 31L36 20L58 20L64 31Z" fill="{fill}"/>'
            f'<circle cx="50" cy="56" r="19" fill="{hole}"/>'
            f'<circle cx="50" cy="56" r="12" fill="{fill}"/>'
            f'<rect x="74" y="36" width="11" height="7" rx="1.5" fill="{hole}"/>')


# --- small signs inside signs ------------------------------------------------------------------

def no_parking(ring=RED, field=BLUE):
    """The round «Стоянка запрещена» sign (red ring, blue field, one red bar)."""
    return (f'<circle cx="50" cy="50" r="48" fill="{WHITE}" stroke="{BLACK}" stroke-width="0.8"/>'
            f'<circle cx="50" cy="50" r="46" fill="{ring}"/>'
            f'<circle cx="50" cy="50" r="34" fill="{field}"/>'
            + line(26, 26, 74, 74, 10, ring))


def parking_square():
    """The blue square «P» sign with its white rim."""
    return (f'<rect x="1" y="1" width="98" height="98" rx="6" fill="{WHITE}" '
            f'stroke="{BLACK}" stroke-width="0.8"/>'
            f'<rect x="4" y="4" width="92" height="92" rx="5" fill="{BLUE}"/>'
            + text(50, 80, 84, "P", WHITE))


def eco_class(number="4"):
    """The red-ringed round sign of the ecological class: the set's car over the lowest
    class allowed in, as the plate of the ecological class shows them."""
    return (f'<circle cx="50" cy="50" r="48" fill="{WHITE}" stroke="{BLACK}" stroke-width="0.8"/>'
            f'<circle cx="50" cy="50" r="46" fill="{RED}"/>'
            f'<circle cx="50" cy="50" r="35" fill="{WHITE}"/>'
            + signlib.figure(signlib.car_side(BLACK, WHITE), 26, 11, 0.48)
            + text(50, 79, 34, number, BLACK))


def town_plate(crossed=False):
    """A small settlement sign: white with a black rim and the town skyline (100 x 75)."""
    body = (f'<rect x="1" y="13.5" width="98" height="73" rx="4" fill="{WHITE}" '
            f'stroke="{BLACK}" stroke-width="3"/>'
            + place(town(), 50, 47, 80))
    if crossed:
        body += line(8, 80, 92, 20, 7, RED, cap="round")
    return body


def motorway_plate():
    """A small «Автомагистраль» sign (100 x 100)."""
    return (f'<rect x="1" y="1" width="98" height="98" rx="6" fill="{WHITE}"/>'
            f'<rect x="5" y="5" width="90" height="90" rx="5" fill="{BLUE}"/>'
            + place(motorway(), 50, 50, 72))
