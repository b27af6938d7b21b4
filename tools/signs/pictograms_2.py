"""Pictograms of the round signs (topics 3 and 4), drawn in the canonical 100-unit box.

Every vehicle faces left, as on the real signs. Each function takes the ink colour and, where
the silhouette has holes (windows, spokes), the colour of the field behind it, so the same
shape serves black-on-white, white-on-blue and the grey of the end-of-zone signs.
"""

import math

import signlib
from signlib import BLACK, ORANGE, RED, WHITE, figure, fmt

# Radii of a round sign's parts in canonical units, for the default 460 mm symbol box of a
# 700 mm sign: the white field inside the red ring, the outer edge of the ring, and the blue
# field of a mandatory sign.
FIELD_R = 270 / 4.6
RING_R = 340 / 4.6
BLUE_R = 338 / 4.6
END_R = 339 / 4.6

BAR = 11.0  # width of the red diagonal bar of prohibitory and end signs


def _pts(points):
    return "M" + "L".join(f"{fmt(x)} {fmt(y)}" for x, y in points)


def poly(points, fill):
    return f'<path d="{_pts(points)}Z" fill="{fill}"/>'


def line(points, color, width, cap="round", join="round"):
    return (f'<path d="{_pts(points)}" fill="none" stroke="{color}" stroke-width="{fmt(width)}" '
            f'stroke-linecap="{cap}" stroke-linejoin="{join}"/>')


def circle(cx, cy, r, fill, stroke=None, width=0):
    s = f' stroke="{stroke}" stroke-width="{fmt(width)}"' if stroke else ""
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}"{s}/>'


def ring(cx, cy, r, color, width):
    return circle(cx, cy, r, "none", color, width)


def rect(x, y, w, h, fill, rx=0):
    r = f' rx="{fmt(rx)}"' if rx else ""
    return f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{r} fill="{fill}"/>'


def band(radius, width, angle_deg, color, offset=0.0, cx=50.0, cy=50.0):
    """A straight band across a circle, ending exactly on it (so no clipping is needed).

    angle 45 runs from top left to bottom right; `offset` moves the band sideways."""
    a = math.radians(angle_deg)
    ux, uy = math.cos(a), math.sin(a)
    px, py = -uy, ux
    pts = []
    for side in (-1, 1):
        o = offset + side * width / 2
        half = math.sqrt(max(radius * radius - o * o, 0))
        pts.append([(cx + px * o - ux * half, cy + py * o - uy * half),
                    (cx + px * o + ux * half, cy + py * o + uy * half)])
    (a0, a1), (b0, b1) = pts
    r = fmt(radius)
    return (f'<path d="M{fmt(a0[0])} {fmt(a0[1])}L{fmt(a1[0])} {fmt(a1[1])}'
            f'A{r} {r} 0 0 1 {fmt(b1[0])} {fmt(b1[1])}L{fmt(b0[0])} {fmt(b0[1])}'
            f'A{r} {r} 0 0 1 {fmt(a0[0])} {fmt(a0[1])}Z" fill="{color}"/>')


def red_bar(radius=RING_R - 2):
    """The red diagonal bar, top left to bottom right, running into the ring."""
    return band(radius, BAR, 45, RED)


def end_stripes(color=BLACK):
    """The band of thin lines of the end-of-zone signs, top right to bottom left."""
    return "\n".join(band(END_R - 1, 2.6, -45, color, offset=o) for o in (-10, -5, 0, 5, 10))


# --- Arrows ---------------------------------------------------------------------------------

def _rounded(points, radius):
    """Path text through `points` whose corners are rounded by `radius`."""
    d = f"M{fmt(points[0][0])} {fmt(points[0][1])}"
    for i in range(1, len(points) - 1):
        p0, p1, p2 = points[i - 1], points[i], points[i + 1]
        l1 = math.hypot(p1[0] - p0[0], p1[1] - p0[1])
        l2 = math.hypot(p2[0] - p1[0], p2[1] - p1[1])
        r = min(radius, l1 / 2, l2 / 2)
        a = (p1[0] + (p0[0] - p1[0]) / l1 * r, p1[1] + (p0[1] - p1[1]) / l1 * r)
        b = (p1[0] + (p2[0] - p1[0]) / l2 * r, p1[1] + (p2[1] - p1[1]) / l2 * r)
        d += f"L{fmt(a[0])} {fmt(a[1])}Q{fmt(p1[0])} {fmt(p1[1])} {fmt(b[0])} {fmt(b[1])}"
    d += f"L{fmt(points[-1][0])} {fmt(points[-1][1])}"
    return d


def head(tip, direction_deg, color, length=22.0, half=15.0):
    """A filled arrow head whose tip is at `tip`, pointing along direction (0 = right, 90 = down)."""
    a = math.radians(direction_deg)
    ux, uy = math.cos(a), math.sin(a)
    bx, by = tip[0] - ux * length, tip[1] - uy * length
    return poly([tip, (bx - uy * half, by + ux * half), (bx + uy * half, by - ux * half)], color)


def bent_arrow(points, color, width=10.0, radius=12.0, length=22.0, half=15.0):
    """A thick arrow along `points` with rounded bends and a head at the last point."""
    (x0, y0), (x1, y1) = points[-2], points[-1]
    L = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / L, (y1 - y0) / L
    base = (x1 - ux * (length - 1), y1 - uy * (length - 1))
    shaft = points[:-1] + [base]
    direction = math.degrees(math.atan2(uy, ux))
    return (f'<path d="{_rounded(shaft, radius)}" fill="none" stroke="{color}" '
            f'stroke-width="{fmt(width)}" stroke-linejoin="round"/>\n'
            + head((x1, y1), direction, color, length, half))


def dimension_arrows(vertical, color=BLACK):
    """The two black triangles of the height and width limits, pointing at the figure."""
    if vertical:
        return (poly([(36, -4), (64, -4), (50, 14)], color) + "\n"
                + poly([(36, 104), (64, 104), (50, 86)], color))
    return (poly([(-4, 36), (-4, 64), (14, 50)], color) + "\n"
            + poly([(104, 36), (104, 64), (86, 50)], color))


# --- Vehicles in side view, facing left -----------------------------------------------------

def wheel(cx, cy, r, color, field):
    """A wheel with a thin gap of the field colour around it, so it reads against the body."""
    return circle(cx, cy, r + 1.6, field) + "\n" + circle(cx, cy, r, color)


def _placed(elements, dx, dy, scale):
    """A figure of signlib, facing left, scaled about the box centre and moved by (dx, dy)."""
    return figure(elements, 50 - 50 * scale + dx, 50 - 50 * scale + dy, scale, mirror=True)


def car_side(color=BLACK, field=WHITE, dx=0.0, dy=0.0, scale=1.0):
    """The set's car, facing left."""
    return _placed(signlib.car_side(color, field), dx, dy, scale)


def truck_side(color=BLACK, field=WHITE, dx=0.0, dy=0.0, scale=1.0):
    """A lorry with its cab at the left and a tall cargo box; box about x 5..95, y 20..76."""
    def t(p):
        return (50 + (p[0] - 50) * scale + dx, 50 + (p[1] - 50) * scale + dy)
    cab = [(5, 66), (5, 47), (10, 34), (30, 34), (30, 66)]
    box = [(33, 22), (95, 22), (95, 66), (33, 66)]
    win = [(10, 47), (13, 38), (26, 38), (26, 47)]
    out = [poly([t(p) for p in cab], color), poly([t(p) for p in box], color),
           poly([t(p) for p in [(5, 62), (95, 62), (95, 68), (5, 68)]], color),
           poly([t(p) for p in win], field)]
    for x in (18, 68, 84):
        c = t((x, 68))
        out.append(wheel(c[0], c[1], 8 * scale, color, field))
    return "\n".join(out)


def bus_side(color=BLACK, field=WHITE):
    """A bus: one long body with a row of windows; box x 4..96, y 26..76."""
    out = [f'<path d="M4 68L4 34Q4 27 11 27L92 27Q96 27 96 32L96 68Z" fill="{color}"/>']
    out.append(poly([(8, 46), (10, 32), (19, 32), (19, 46)], field))
    for x in (24, 41, 58, 75):
        out.append(rect(x, 32, 13, 14, field))
    out.append(rect(10, 50, 7, 14, field))
    for x in (22, 78):
        out.append(wheel(x, 68, 8, color, field))
    return "\n".join(out)


def motorcycle(color=BLACK, field=WHITE):
    """The set's motorcycle, facing left."""
    return signlib.motorcycle(color, field)


def tractor(color=BLACK, field=WHITE):
    """A wheeled tractor: small front wheel left, big rear wheel right, cab over the rear."""
    out = [poly([(10, 50), (12, 42), (50, 42), (52, 50), (56, 60), (10, 60)], color)]   # bonnet
    out.append(line([(20, 42), (20, 33)], color, 3.5))       # exhaust stack
    out.append(poly([(50, 60), (50, 20), (86, 20), (86, 52), (60, 60)], color))        # cab
    out.append(poly([(55, 25), (81, 25), (81, 42), (55, 42)], field))
    out.append(wheel(22, 66, 11, color, field))
    out.append(circle(22, 66, 4, field))
    out.append(wheel(72, 60, 20, color, field))
    out.append(circle(72, 60, 7, field))
    return "\n".join(out)


def trailer_car(color=BLACK, field=WHITE):
    """A car towing a one-axle trailer."""
    out = [car_side(color, field, dx=-19, dy=2, scale=0.68)]
    out.append(rect(64, 42, 34, 26, color, 2))
    out.append(line([(60, 64), (65, 64)], color, 3.5))
    out.append(wheel(81, 70, 7, color, field))
    return "\n".join(out)


def horse_cart(color=BLACK, field=WHITE):
    """A horse-drawn cart with its driver."""
    out = [rect(27, 40, 31, 17, color, 8)]                                       # body
    out.append(poly([(34, 42), (24, 26), (21, 19), (17, 24), (8, 31), (6, 38), (12, 40),
                     (17, 37), (26, 54)], color))                              # neck and head
    for leg in ([(31, 54), (29, 78)], [(35, 54), (38, 78)], [(51, 54), (49, 78)],
                [(55, 54), (58, 78)]):
        out.append(line(leg, color, 4.2))
    out.append(line([(57, 44), (62, 50), (61, 62)], color, 3.5))               # tail
    out.append(line([(40, 49), (66, 56)], color, 3))                           # shaft
    out.append(rect(63, 50, 32, 8, color, 1.5))                                # cart bed
    out.append(circle(84, 30, 5, color))                                       # driver's head
    out.append(f'<path d="M78 50L80 38L88 38L90 50Z" fill="{color}"/>')         # driver's body
    out.append(line([(80, 42), (62, 46)], color, 3))                           # reins arm
    out.append(wheel(79, 66, 11, color, field))
    out.append(circle(79, 66, 6.5, field))
    out.append(circle(79, 66, 2.5, color))
    return "\n".join(out)


def bicycle(color=BLACK, field=WHITE, dx=0.0, dy=0.0, scale=1.0):
    """A bicycle without rider: two rings, diamond frame, saddle and bars."""
    def t(p):
        return (50 + (p[0] - 50) * scale + dx, 50 + (p[1] - 50) * scale + dy)
    w = 4.2 * scale
    rear, front, crank = t((76, 62)), t((24, 62)), t((50, 62))
    seat_top, head_top = t((58, 40)), t((33, 36))
    out = [ring(*rear, 15 * scale, color, w), ring(*front, 15 * scale, color, w)]
    out.append(line([rear, crank, t((60, 44)), rear], color, w))
    out.append(line([crank, t((31, 43))], color, w))
    out.append(line([t((60, 44)), t((31, 43))], color, w))
    out.append(line([front, head_top], color, w))
    out.append(line([t((30, 33)), t((38, 33))], color, w))
    out.append(line([t((60, 44)), seat_top], color, w))
    out.append(line([t((53, 38)), t((63, 38))], color, w * 1.2))
    return "\n".join(out)


def pedestrian(color=BLACK, dx=0.0, dy=0.0, scale=1.0):
    """The set's walking person, striding to the left."""
    return _placed(signlib.walker(color), dx, dy, scale)


def scooter_rider(color=BLACK, field=WHITE):
    """A person standing on a kick scooter, riding to the left."""
    out = [signlib.silhouette(color, head=(54, 13, 7), limbs=[
        ([(54, 23), (55, 34), (56, 45)], [12.5, 12, 11]),     # trunk
        ([(54, 46), (51, 58), (50, 70)], [10, 8, 6.5]),       # front leg
        ([(57, 46), (61, 58), (63, 70)], [10, 8, 6.5]),       # back leg
        ([(53, 27), (42, 34), (31, 31)], [7, 6, 5]),          # arm to the bar
    ])]
    out.append(line([(30, 30), (24, 74)], color, 4.5))          # steering column
    out.append(line([(24, 29), (34, 29)], color, 4.5))          # bar
    out.append(line([(26, 74), (76, 74)], color, 5))            # deck
    out.append(wheel(24, 78, 6, color, field))
    out.append(wheel(76, 78, 6, color, field))
    return "\n".join(out)


# --- Vehicles seen from behind (the overtaking signs) ------------------------------------------

def car_rear(cx, cy, color, field=WHITE, w=38.0):
    """A car seen from behind, centred at (cx, cy), `w` units wide."""
    s = w / 38
    def t(x, y):
        return (cx + x * s, cy + y * s)
    body = [t(-19, 14), t(-19, -2), t(-16, -6), t(-12, -18), t(12, -18), t(16, -6), t(19, -2),
            t(19, 14)]
    glass = [t(-12, -5), t(-9, -14), t(9, -14), t(12, -5)]
    out = [poly(body, color), poly(glass, field)]
    out.append(rect(cx - 17 * s, cy + 12 * s, 8 * s, 8 * s, color, 1.5 * s))
    out.append(rect(cx + 9 * s, cy + 12 * s, 8 * s, 8 * s, color, 1.5 * s))
    out.append(rect(cx - 15 * s, cy + 1 * s, 7 * s, 4 * s, field))
    out.append(rect(cx + 8 * s, cy + 1 * s, 7 * s, 4 * s, field))
    return "\n".join(out)


def truck_rear(cx, cy, color, field=WHITE, w=40.0):
    """A lorry seen from behind: a tall box, a bumper and twin wheels."""
    s = w / 40
    out = [rect(cx - 20 * s, cy - 28 * s, 40 * s, 34 * s, color, 1.5 * s)]
    out.append(rect(cx - 14 * s, cy + 5 * s, 28 * s, 8 * s, color))
    out.append(rect(cx - 20 * s, cy + 9 * s, 40 * s, 4 * s, color))
    out.append(rect(cx - 19 * s, cy + 12 * s, 12 * s, 9 * s, color, 1.5 * s))
    out.append(rect(cx + 7 * s, cy + 12 * s, 12 * s, 9 * s, color, 1.5 * s))
    out.append(rect(cx - 17 * s, cy + 7.5 * s, 5 * s, 3 * s, field))
    out.append(rect(cx + 12 * s, cy + 7.5 * s, 5 * s, 3 * s, field))
    return "\n".join(out)


# --- Other symbols ----------------------------------------------------------------------------

def horn(color=BLACK):
    """A motor horn: mouthpiece at the left, bell opening to the right."""
    return "\n".join([
        f'<path d="M14 44L52 40Q66 36 80 22L86 22L86 78L80 78Q66 64 52 60L14 56Z" fill="{color}"/>',
        rect(8, 41, 8, 18, color, 2),
    ])


def axle(color=BLACK):
    """An axle with twin wheels at each end, seen from behind."""
    return "\n".join([
        rect(14, 60, 72, 6, color),
        rect(6, 48, 9, 30, color, 2), rect(17, 48, 9, 30, color, 2),
        rect(74, 48, 9, 30, color, 2), rect(85, 48, 9, 30, color, 2),
    ])


def danger_plate(x, y, w=26.0, h=16.0):
    """The orange plate that vehicles carrying dangerous goods show, with its black rim."""
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" fill="{ORANGE}" '
            f'stroke="{BLACK}" stroke-width="2"/>')


def explosion(cx, cy, r, color=BLACK):
    """A burst: a jagged star of flames."""
    pts = []
    n = 12
    for i in range(2 * n):
        a = math.pi * i / n - math.pi / 2
        rr = r if i % 2 == 0 else r * 0.5
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts, color)

