"""Pictograms shared by the service signs (topic 7) and the plates (topic 8).

Each function returns SVG elements in the canonical 100-unit box, placed by `at` (translate and
uniform scale of a drawing made in its own 100 x 100 box), so a car or a plug looks the same on
every sign that carries it.
"""

import signlib
from signlib import BLACK, RED, WHITE, STROKE, fmt


def at(elements, x, y, scale=1.0, rotate=0.0):
    """Moves a drawing of its own 100-unit box to (x, y) (its top left) at `scale`."""
    rot = f" rotate({fmt(rotate)} 50 50)" if rotate else ""
    return (f'<g transform="translate({fmt(x)} {fmt(y)}) scale({fmt(scale)}){rot}">'
            f'{elements}</g>')


def car_side(fill=BLACK, hole=WHITE):
    """The set's car, facing right (x 6..95, y 29..75)."""
    return signlib.car_side(fill, hole)


def car_top(fill=BLACK, hole=WHITE):
    """A passenger car seen from above, nose up, in a 40 x 90 footprint centred at x 50."""
    return (f'<rect x="30" y="5" width="40" height="90" rx="12" fill="{fill}"/>'
            f'<path d="M35 32Q50 24 65 32L62 44L38 44Z" fill="{hole}"/>'
            f'<path d="M37 70L63 70L65 80Q50 85 35 80Z" fill="{hole}"/>')


def plug(color=BLACK):
    """A two-pin mains plug, pins up, with its cable leaving downwards (box 100)."""
    return (f'<rect x="36" y="6" width="7" height="22" rx="3" fill="{color}"/>'
            f'<rect x="57" y="6" width="7" height="22" rx="3" fill="{color}"/>'
            f'<path d="M24 26L76 26L76 46Q76 66 56 68L44 68Q24 66 24 46Z" fill="{color}"/>'
            f'<rect x="44" y="66" width="12" height="14" fill="{color}"/>'
            f'<path d="M50 80L50 96" stroke="{color}" stroke-width="{fmt(STROKE * 1.6)}" '
            f'stroke-linecap="round" fill="none"/>')


def bolt(color=BLACK):
    """A lightning bolt (box 100)."""
    return f'<path d="M60 4L22 56L46 56L38 96L80 40L55 40Z" fill="{color}"/>'


def fuel_pump(color=BLACK, hole=WHITE):
    """A fuel pump with its hose and nozzle hung on the right (box 100)."""
    return (f'<rect x="20" y="10" width="44" height="78" rx="6" fill="{color}"/>'
            f'<rect x="28" y="18" width="28" height="22" rx="3" fill="{hole}"/>'
            f'<rect x="14" y="86" width="56" height="8" rx="2" fill="{color}"/>'
            f'<path d="M64 30L74 30Q82 30 82 38L82 72Q82 78 77 78Q72 78 72 72L72 54"'
            f' fill="none" stroke="{color}" stroke-width="{fmt(STROKE)}" stroke-linecap="round"/>'
            f'<path d="M66 58L72 42L78 44L76 58Z" fill="{color}"/>')


def red_cross(x=50, y=50, span=80, color=RED):
    """The red cross: equal arms, each a third of the span wide."""
    a = span / 2
    t = span / 6
    return (f'<path d="M{fmt(x - t)} {fmt(y - a)}H{fmt(x + t)}V{fmt(y - t)}H{fmt(x + a)}'
            f'V{fmt(y + t)}H{fmt(x + t)}V{fmt(y + a)}H{fmt(x - t)}V{fmt(y + t)}H{fmt(x - a)}'
            f'V{fmt(y - t)}H{fmt(x - t)}Z" fill="{color}"/>')


def bed(color=BLACK, sleeper=False, hole=WHITE):
    """A bed seen from the side, head at the left (box 100); `sleeper` adds a person in it."""
    out = (f'<rect x="8" y="44" width="9" height="46" rx="3" fill="{color}"/>'
           f'<rect x="83" y="58" width="9" height="32" rx="3" fill="{color}"/>'
           f'<rect x="8" y="70" width="84" height="9" fill="{color}"/>'
           f'<rect x="17" y="62" width="66" height="10" rx="2" fill="{color}"/>')
    if sleeper:
        out += (f'<circle cx="29" cy="50" r="9" fill="{color}"/>'
                f'<path d="M38 62Q40 50 52 50L78 52Q83 53 83 58L83 62Z" fill="{color}"/>')
    else:
        out += f'<rect x="19" y="55" width="18" height="8" rx="3" fill="{color}"/>'
    return out
