"""Pictograms shared by the warning and priority signs: cars, people, arrows, waves.

Everything is drawn in the canonical 100-unit symbol box of signlib; each helper takes the
position and size in box units so one shape looks the same on every sign that uses it.
"""

import math

import signlib
from signlib import BLACK, STROKE, WHITE, fmt


def group(body, x=0, y=0, scale=1.0, rotate=0.0, flip=False):
    """Wraps elements drawn in their own local units: moved to (x, y), turned, scaled, mirrored."""
    parts = [f"translate({fmt(x)} {fmt(y)})"]
    if rotate:
        parts.append(f"rotate({fmt(rotate)})")
    if scale != 1.0 or flip:
        sx = -scale if flip else scale
        parts.append(f"scale({fmt(sx)} {fmt(scale)})")
    return f'<g transform="{" ".join(parts)}">\n{body}\n</g>'


def poly(points, fill=BLACK):
    d = "M" + "L".join(f"{fmt(x)} {fmt(y)}" for x, y in points) + "Z"
    return f'<path d="{d}" fill="{fill}"/>'


def line(points, width=STROKE, color=BLACK, cap="round"):
    d = "M" + "L".join(f"{fmt(x)} {fmt(y)}" for x, y in points)
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{fmt(width)}" '
            f'stroke-linecap="{cap}" stroke-linejoin="round"/>')


def path(d, fill=BLACK, stroke=None, width=STROKE, cap="butt"):
    s = (f' stroke="{stroke}" stroke-width="{fmt(width)}" stroke-linecap="{cap}" '
         f'stroke-linejoin="round"') if stroke else ""
    return f'<path d="{d}" fill="{fill}"{s}/>'


def circle(cx, cy, r, fill=BLACK, stroke=None, width=STROKE):
    s = f' stroke="{stroke}" stroke-width="{fmt(width)}"' if stroke else ""
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}"{s}/>'


def head(tip, direction, size, color=BLACK):
    """A filled arrowhead with its point at `tip`, pointing along `direction` (a vector)."""
    dx, dy = direction
    L = math.hypot(dx, dy)
    ux, uy = dx / L, dy / L
    bx, by = tip[0] - ux * size * 1.15, tip[1] - uy * size * 1.15
    return poly([tip, (bx - uy * size, by + ux * size), (bx + uy * size, by - ux * size)], color)


def curved_arrow(d, tip, direction, width=STROKE * 2, color=BLACK):
    """A shaft along the path `d` (which must end where the head begins) and a head at `tip`."""
    return path(d, fill="none", stroke=color, width=width) + "\n" + head(tip, direction,
                                                                       width * 1.25, color)


def straight_arrow(x0, y0, x1, y1, width=STROKE * 2, color=BLACK):
    """A straight arrow from (x0, y0) with its point at (x1, y1)."""
    size = width * 1.25
    L = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / L, (y1 - y0) / L
    bx, by = x1 - ux * size * 1.1, y1 - uy * size * 1.1
    return line([(x0, y0), (bx, by)], width, color, cap="butt") + "\n" + head((x1, y1), (ux, uy),
                                                                              size, color)


def car_side(x, y, width, facing_left=True, rotate=0.0):
    """The set's car (signlib) centred at (x, y), `width` units wide."""
    inner = group(signlib.car_side(BLACK, WHITE), -50, -50)
    return group(inner, x, y, width / 100, rotate, flip=facing_left)


# A car seen from the front (or the back), in a local box 100 wide and 70 high.
_CAR_FRONT = (
    path("M18 30L27 8Q29 4 35 4L65 4Q71 4 73 8L82 30L91 31Q96 32 96 38L96 60L4 60L4 38"
         "Q4 32 9 31Z") + "\n"
    + path("M27 29L34 12L66 12L73 29Z", WHITE) + "\n"
    + circle(17, 44, 6, WHITE) + "\n"
    + circle(83, 44, 6, WHITE) + "\n"
    + path("M8 58L24 58L24 70L8 70Z") + "\n"
    + path("M76 58L92 58L92 70L76 70Z")
)


def car_front(x, y, width, rotate=0.0):
    """Front view of a car whose local box (100 x 70) is centred at (x, y), `width` units wide."""
    return group(group(_CAR_FRONT, -50, -35), x, y, width / 100, rotate)


def waves(x0, x1, y, count=3, amplitude=3.5, width=STROKE):
    """A wavy line of water from x0 to x1 around height y."""
    step = (x1 - x0) / (count * 2)
    d = f"M{fmt(x0)} {fmt(y)}"
    for i in range(count * 2):
        sign = -1 if i % 2 == 0 else 1
        d += f"q{fmt(step / 2)} {fmt(sign * amplitude * 2)} {fmt(step)} 0"
    return path(d, fill="none", stroke=BLACK, width=width, cap="round")


def limb(points, width=7.5):
    """An arm or a leg: a thick round-ended line."""
    return line(points, width, BLACK, cap="round")


def zoom(body, s, cx=50, cy=98):
    """Enlarges a drawn symbol by `s` about the point (cx, cy) (by default its foot)."""
    return group(body, cx - s * cx, cy - s * cy, s)
