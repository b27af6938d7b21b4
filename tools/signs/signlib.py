"""Shared frames, palette and line weight of the sign pictures.

Every picture is drawn in millimetres of the real sign (the viewBox) and sized in points at
800 points for 700 mm, so a picture's width follows the real sign's standard size.

A frame takes the sign's symbol as SVG elements drawn in a canonical 100 x 100 box (origin top
left, centre at 50,50) and places that box where the frame's symbol belongs. Draw symbols with
the palette and the stroke widths below so that the whole set shares one look.

Every frame marks its field (the area inside its border where marks may stand) with the id
"field" and puts every mark of the sign into one group with the id "symbol", so a check can
render the two alone and see that each mark keeps clear of the border. The few parts that the
standard draws into the border itself (the red bars of prohibitory and end signs, the bands of
the end-of-restriction signs) are the frame's `overlay`, drawn outside that group.

Text becomes glyph outlines of the Inter font here (outlines.py), so a picture does not depend
on the fonts of the machine that shows it.
"""

import math

from outlines import outline

POINTS_PER_MM = 800 / 700

# Palette: the colours of the road-sign standard, as flat sRGB values.
RED = "#d21f26"
BLUE = "#1d5ba6"
YELLOW = "#f6c500"
WHITE = "#ffffff"
BLACK = "#1b1b1b"
GREEN = "#1f7a3d"
BROWN = "#7b4a25"
ORANGE = "#f08a00"
GREY = "#8a8d91"

# Line weight of symbols, in canonical box units (100 = the symbol box).
STROKE = 5.0
THIN = 2.5

FIELD_ID = "field"
SYMBOL_ID = "symbol"


def fmt(v):
    """A number as short SVG text."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def document(width_mm, height_mm, body):
    """A whole SVG file of the given real size."""
    w = fmt(width_mm * POINTS_PER_MM)
    h = fmt(height_mm * POINTS_PER_MM)
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
        f'viewBox="0 0 {fmt(width_mm)} {fmt(height_mm)}">\n{body}</svg>\n'
    )


def symbol_layer(content):
    """The group of every mark of a sign (see the module note)."""
    return f'<g id="{SYMBOL_ID}">\n{content}</g>\n' if content.strip() else ""


def place(symbol, cx, cy, size):
    """Puts a canonical 100-unit symbol box of `size` mm centred at (cx, cy)."""
    if not symbol:
        return ""
    s = size / 100
    return (f'<g transform="translate({fmt(cx - size / 2)} {fmt(cy - size / 2)}) '
            f'scale({fmt(s)})">\n{symbol}\n</g>\n')


def text(x, y, size, content, fill=BLACK, weight="bold", anchor="middle"):
    """Text in canonical units, as outlines; y is the baseline."""
    return f'<path d="{outline(x, y, size, content, weight, anchor)}" fill="{fill}"/>'



def _triangle_points(cx, top, side, inverted=False):
    h = side * math.sqrt(3) / 2
    if inverted:
        return [(cx - side / 2, top), (cx + side / 2, top), (cx, top + h)]
    return [(cx, top), (cx + side / 2, top + h), (cx - side / 2, top + h)]


def _rounded_polygon(points, radius):
    """A closed path through `points` with every corner rounded by `radius`."""
    n = len(points)
    parts = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1, l2 = math.hypot(*v1), math.hypot(*v2)
        angle = math.acos((v1[0] * v2[0] + v1[1] * v2[1]) / (l1 * l2))
        d = radius / math.tan(angle / 2)
        a = (p1[0] + v1[0] / l1 * d, p1[1] + v1[1] / l1 * d)
        b = (p1[0] + v2[0] / l2 * d, p1[1] + v2[1] / l2 * d)
        parts.append(("L" if parts else "M") + f"{fmt(a[0])} {fmt(a[1])}")
        parts.append(f"Q{fmt(p1[0])} {fmt(p1[1])} {fmt(b[0])} {fmt(b[1])}")
    return "".join(parts) + "Z"


def _inset_triangle(side, inset):
    """Side of the triangle whose edges lie `inset` inside those of a triangle of `side`."""
    return side - 2 * math.sqrt(3) * inset


def warning(symbol, side=900, field=WHITE, inverted=False):
    """Warning triangle (topic 1), or the inverted triangle of «Уступите дорогу».

    The symbol box (100 units) is 350 mm wide, a little below the middle of the white field
    where the triangle is wide enough for it.
    """
    h = side * math.sqrt(3) / 2
    rim, border = 12, 80
    outer = _triangle_points(side / 2, 0, side, inverted)
    s1 = _inset_triangle(side, rim)
    s2 = _inset_triangle(side, rim + border)
    top1 = 2 * rim if not inverted else rim
    top2 = 2 * (rim + border) if not inverted else rim + border
    red = _triangle_points(side / 2, top1, s1, inverted)
    inner = _triangle_points(side / 2, top2, s2, inverted)
    body = (f'<path d="{_rounded_polygon(outer, 40)}" fill="{WHITE}" stroke="{GREY}" '
            f'stroke-width="2"/>\n'
            f'<path d="{_rounded_polygon(red, 34)}" fill="{RED}"/>\n'
            f'<path id="{FIELD_ID}" d="{_rounded_polygon(inner, 14)}" fill="{field}"/>\n')
    cy = h * (0.615 if not inverted else 0.36)
    body += symbol_layer(place(symbol, side / 2, cy, 350))
    return document(side, h, body)


def round_sign(symbol, field=WHITE, ring=RED, diameter=700, box=460, overlay=""):
    """Round sign: prohibitory (white field, red ring), mandatory (blue field, no ring) or an
    end-of-zone sign (white field, ring=None, thin black rim). `overlay` is drawn in the same
    box as the symbol but belongs to the frame."""
    r = diameter / 2

    def disc(radius, fill, field_id=False):
        ident = f'id="{FIELD_ID}" ' if field_id else ""
        return (f'<circle {ident}cx="{fmt(r)}" cy="{fmt(r)}" r="{fmt(radius)}" '
                f'fill="{fill}"/>\n')

    body = f'<circle cx="{fmt(r)}" cy="{fmt(r)}" r="{fmt(r - 1)}" fill="{WHITE}" stroke="{GREY}" stroke-width="2"/>\n'
    if ring:
        body += disc(r - 10, ring) + disc(r - 10 - 70, field, True)
    elif field == WHITE:
        body += disc(r - 5, BLACK) + disc(r - 11, WHITE, True)
    else:
        body += disc(r - 12, field, True)
    body += symbol_layer(place(symbol, r, r, box)) + place(overlay, r, r, box)
    return document(diameter, diameter, body)


def rect(symbol, width=700, height=700, field=BLUE, box=None, rim=WHITE, box_center=None,
         border=None, extra="", overlay=""):
    """Rectangular sign (topics 5, 6 and the plates): a field with a white rim and rounded
    corners. The symbol box defaults to 70% of the shorter side, centred; `box_center` moves it.
    `extra` holds further marks already in mm; `overlay` (in mm) belongs to the frame."""
    corner = min(width, height) * 0.06
    body = (f'<rect x="1" y="1" width="{fmt(width - 2)}" height="{fmt(height - 2)}" '
            f'rx="{fmt(corner)}" fill="{rim}" stroke="{GREY}" stroke-width="2"/>\n')

    def inner(inset, fill, field_id=False):
        ident = f'id="{FIELD_ID}" ' if field_id else ""
        return (f'<rect {ident}x="{fmt(inset)}" y="{fmt(inset)}" width="{fmt(width - 2 * inset)}" '
                f'height="{fmt(height - 2 * inset)}" rx="{fmt(corner * 0.8 + 14 - inset)}" '
                f'fill="{fill}"/>\n')

    if border:
        body += inner(10, border) + inner(18, field, True)
    else:
        body += inner(14, field, True)
    size = box if box is not None else min(width, height) * 0.7
    cx, cy = box_center if box_center else (width / 2, height / 2)
    body += symbol_layer(place(symbol, cx, cy, size) + extra) + overlay
    return document(width, height, body)


def service(symbol, width=700, height=1050):
    """Service sign (topic 7): a blue field with a white square that holds the symbol."""
    corner = width * 0.06
    inset = 14
    sq = width - 2 * 80
    body = (f'<rect x="1" y="1" width="{fmt(width - 2)}" height="{fmt(height - 2)}" rx="{fmt(corner)}" '
            f'fill="{WHITE}" stroke="{GREY}" stroke-width="2"/>\n'
            f'<rect x="{inset}" y="{inset}" width="{fmt(width - 2 * inset)}" height="{fmt(height - 2 * inset)}" '
            f'rx="{fmt(corner * 0.8)}" fill="{BLUE}"/>\n'
            f'<rect id="{FIELD_ID}" x="80" y="80" width="{fmt(sq)}" height="{fmt(sq)}" rx="20" '
            f'fill="{WHITE}"/>\n')
    body += symbol_layer(place(symbol, width / 2, 80 + sq / 2, sq * 0.86))
    return document(width, height, body)


PLATE_WIDTH = 630   # additional-information plates are narrower than the main signs
PLATE_HEIGHT = 315


def plate(symbol, width=PLATE_WIDTH, height=PLATE_HEIGHT, box=None):
    """Additional-information plate (topic 8): white field with a thin black border."""
    return rect(symbol, width, height, field=WHITE, box=box, border=BLACK)


def diamond(symbol=None, side=700, end=False):
    """Priority diamond of 2.1 and 2.2: a square stood on its corner, yellow in white."""
    d = side * math.sqrt(2)
    c = d / 2
    def square(r):
        return f"M{fmt(c)} {fmt(c - r)}L{fmt(c + r)} {fmt(c)}L{fmt(c)} {fmt(c + r)}L{fmt(c - r)} {fmt(c)}Z"
    body = (f'<path d="{square(c - 1)}" fill="{WHITE}" stroke="{GREY}" stroke-width="2"/>\n'
            f'<path d="{square(c - 12)}" fill="{BLACK}"/>\n'
            f'<path id="{FIELD_ID}" d="{square(c - 24)}" fill="{WHITE}"/>\n'
            f'<path d="{square(c * 0.56)}" fill="{YELLOW}"/>\n')
    body += symbol_layer(place(symbol, c, c, d * 0.7))
    return document(d, d, body)


def octagon(symbol, across=700):
    """The octagon of «Движение без остановки запрещено»."""
    r = across / 2 / math.cos(math.pi / 8)
    def poly(rr):
        pts = []
        for i in range(8):
            a = math.pi / 8 + i * math.pi / 4
            pts.append((across / 2 + rr * math.cos(a), across / 2 + rr * math.sin(a)))
        return "M" + "L".join(f"{fmt(x)} {fmt(y)}" for x, y in pts) + "Z"
    body = (f'<path d="{poly(r - 1)}" fill="{WHITE}" stroke="{GREY}" stroke-width="2"/>\n'
            f'<path id="{FIELD_ID}" d="{poly(r - 16)}" fill="{RED}"/>\n')
    body += symbol_layer(place(symbol, across / 2, across / 2, across * 0.8))
    return document(across, across, body)


def arrow(points, width=STROKE * 2, head=None, color=BLACK):
    """A polyline arrow in canonical units with a filled triangular head at its last point."""
    head = head or width * 2.4
    (x0, y0), (x1, y1) = points[-2], points[-1]
    L = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / L, (y1 - y0) / L
    bx, by = x1 - ux * head * 1.1, y1 - uy * head * 1.1
    line = points[:-1] + [(bx, by)]
    d = "M" + "L".join(f"{fmt(x)} {fmt(y)}" for x, y in line)
    px, py = -uy, ux
    tri = (f"M{fmt(x1)} {fmt(y1)}L{fmt(bx + px * head)} {fmt(by + py * head)}"
           f"L{fmt(bx - px * head)} {fmt(by - py * head)}Z")
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{fmt(width)}" '
            f'stroke-linejoin="round"/>\n<path d="{tri}" fill="{color}"/>')


# --- The shared figures ------------------------------------------------------------------------
# People, animals and the car are drawn once here, as solid silhouettes in the canonical box
# (facing right, standing on y 96 unless said otherwise), in one ink colour; `hole` is the
# colour of the field seen through them. Every sign that shows a person, an animal or a car
# takes it from here, mirrored or scaled with `figure`.

def figure(elements, x=0.0, y=0.0, scale=1.0, mirror=False, rotate=0.0):
    """A figure of its own 100-unit box moved by (x, y), scaled about the box's top left,
    mirrored left to right within its box, or turned about its centre."""
    parts = [f"translate({fmt(x)} {fmt(y)})", f"scale({fmt(scale)})"]
    if rotate:
        parts.append(f"rotate({fmt(rotate)} 50 50)")
    if mirror:
        parts.append("matrix(-1 0 0 1 100 0)")
    return f'<g transform="{" ".join(parts)}">{elements}</g>'


def _tapered(points, widths):
    """Path data of a limb: the polyline `points` thickened to `widths` (one per point), with
    round ends, as one filled outline."""
    n = len(points)
    normals = []
    for i in range(n):
        a = points[max(i - 1, 0)]
        b = points[min(i + 1, n - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy) or 1
        normals.append((-dy / length, dx / length))
    left = [(x + nx * w / 2, y + ny * w / 2) for (x, y), (nx, ny), w in zip(points, normals, widths)]
    right = [(x - nx * w / 2, y - ny * w / 2) for (x, y), (nx, ny), w in zip(points, normals, widths)]
    d = "M" + "L".join(f"{fmt(x)} {fmt(y)}" for x, y in left)
    r_end, r_start = widths[-1] / 2, widths[0] / 2
    ex, ey = right[-1]
    d += f"A{fmt(r_end)} {fmt(r_end)} 0 0 0 {fmt(ex)} {fmt(ey)}"
    d += "L" + "L".join(f"{fmt(x)} {fmt(y)}" for x, y in reversed(right))
    sx, sy = left[0]
    d += f"A{fmt(r_start)} {fmt(r_start)} 0 0 0 {fmt(sx)} {fmt(sy)}Z"
    return d


def silhouette(color, head=None, limbs=(), shapes=()):
    """One figure: a round head (cx, cy, r), tapered limbs (points, widths) and filled
    outlines, all in one colour."""
    out = []
    if head:
        out.append(f'<circle cx="{fmt(head[0])}" cy="{fmt(head[1])}" r="{fmt(head[2])}" '
                   f'fill="{color}"/>')
    out += [f'<path d="{_tapered(p, w)}" fill="{color}"/>' for p, w in limbs]
    out += [f'<path d="{d}" fill="{color}"/>' for d in shapes]
    return "".join(out)


def walker(color=BLACK):
    """A person walking to the right, in profile (x 30..75, y 4..96)."""
    return silhouette(color, head=(56, 11, 8), limbs=[
        ([(54, 28), (52, 40), (50, 53)], [14, 13.5, 12]),          # trunk
        ([(51, 27), (44, 41), (39, 52)], [7.5, 6.5, 5.5]),         # far arm, swung back
        ([(55, 27), (62, 40), (69, 48)], [7.5, 6.5, 5.5]),         # near arm, swung forward
        ([(49, 54), (43, 73), (36, 89)], [11, 8.5, 7]),             # far leg, behind
        ([(53, 54), (59, 73), (63, 90)], [11, 8.5, 7]),             # near leg, ahead
        ([(34, 92), (40, 93)], [6, 5]),                             # feet
        ([(63, 92), (72, 92)], [6, 5]),
    ])


def runner(color=BLACK):
    """A person running to the right (x 14..84, y 4..90)."""
    return silhouette(color, head=(64, 11, 8), limbs=[
        ([(59, 28), (53, 40), (47, 51)], [14, 13.5, 12]),
        ([(58, 28), (68, 37), (78, 30)], [7.5, 6.5, 5.5]),
        ([(55, 29), (43, 34), (35, 45)], [7.5, 6.5, 5.5]),
        ([(48, 51), (62, 61), (64, 80)], [11, 8.5, 7]),
        ([(45, 51), (36, 67), (19, 71)], [11, 8.5, 7]),
        ([(63, 83), (72, 84)], [6, 5]),
    ])


def child(color=BLACK):
    """A child walking to the right: the walker's build, shorter (x 34..70, y 30..96)."""
    return silhouette(color, head=(55, 36, 6.5), limbs=[
        ([(53, 49), (51, 58), (50, 68)], [11.5, 11, 10]),
        ([(51, 49), (45, 59), (41, 67)], [6, 5, 4.5]),
        ([(54, 49), (60, 58), (65, 64)], [6, 5, 4.5]),
        ([(49, 68), (45, 81), (39, 92)], [9, 7, 6]),
        ([(52, 68), (57, 81), (60, 92)], [9, 7, 6]),
        ([(37, 94), (42, 94.5)], [5, 4]),
        ([(60, 94), (67, 94)], [5, 4]),
    ])


def worker(color=BLACK):
    """A road worker digging a heap with a long-handled shovel, facing left (x 6..90,
    y 18..96)."""
    heap = "M6 96Q12 78 24 76Q34 74 40 84Q44 90 46 96Z"
    blade = "M26 70L36 80L31 87L22 79Z"
    return silhouette(color, head=(56, 26, 7.5), limbs=[
        ([(62, 36), (68, 50), (72, 62)], [14, 13.5, 12.5]),        # trunk, bent forward
        ([(61, 39), (53, 49), (46, 55)], [7.5, 6.5, 5.5]),         # arms on the handle
        ([(64, 42), (57, 56), (50, 62)], [7.5, 6.5, 5.5]),
        ([(71, 63), (64, 79), (62, 93)], [11, 8.5, 7]),             # leg forward
        ([(73, 63), (80, 79), (84, 93)], [11, 8.5, 7]),             # leg behind
        ([(54, 95), (62, 95)], [6, 5]),
        ([(84, 95), (90, 95)], [6, 5]),
        ([(58, 46), (30, 76)], [3.6, 3.6]),                         # shovel handle
    ], shapes=[heap, blade])


def cow(color=BLACK):
    """A cow standing, facing left (x 8..92, y 36..96)."""
    body = "M28 52Q28 44 38 44L78 44Q90 44 90 56L90 70Q90 76 84 76L36 76Q28 76 28 68Z"
    head = "M32 48L22 44Q16 44 14 50L8 64Q8 70 14 70Q18 70 20 66L24 58L32 62Z"
    horns = "M20 46Q14 44 12 36Q18 40 24 44ZM24 45Q26 38 32 36Q30 42 28 46Z"
    udder = "M56 75Q61 84 66 75Z"
    return silhouette(color, limbs=[
        ([(36, 72), (36, 95)], [8, 6.5]), ([(45, 72), (44, 95)], [8, 6.5]),
        ([(76, 72), (78, 95)], [8, 6.5]), ([(84, 72), (86, 95)], [8, 6.5]),
        ([(89, 50), (93, 64), (91, 78)], [3.5, 3, 2.5]),            # tail
    ], shapes=[body, head, horns, udder])


def deer(color=BLACK):
    """A deer leaping to the left, antlers up (x 16..96, y 6..90)."""
    body = "M40 52Q40 44 50 44L74 46Q86 48 86 58Q84 66 74 66L50 66Q40 64 40 58Z"
    neck = "M42 50L34 30L42 26L52 46Z"
    head = "M30 30Q30 22 38 24L43 27L38 35L26 38Q20 38 20 34Q22 30 30 30Z"
    antlers = [
        ([(38, 25), (36, 16), (31, 9)], [3, 2.6, 2.2]), ([(36, 17), (41, 10)], [2.4, 2]),
        ([(41, 25), (45, 16), (44, 7)], [3, 2.6, 2.2]), ([(44, 17), (51, 13)], [2.4, 2]),
        ([(37, 21), (31, 18)], [2.4, 2]),
    ]
    return silhouette(color, limbs=antlers + [
        ([(46, 60), (36, 68), (26, 66)], [7, 5.5, 4.5]),            # forelegs, folded
        ([(50, 62), (42, 74), (32, 78)], [7, 5.5, 4.5]),
        ([(78, 62), (86, 74), (95, 84)], [8, 6, 4.5]),              # hind legs, stretched
        ([(82, 58), (90, 66), (96, 72)], [8, 6, 4.5]),
        ([(82, 49), (86, 45)], [4, 3]),                             # tail
    ], shapes=[body, neck, head])


def car_side(color=BLACK, hole=WHITE):
    """The passenger car of the whole set, seen from the left, facing right (x 6..95,
    y 29..72)."""
    body = ("M6 61L6 51Q6 46 12 45L26 43L37 31Q39 29 43 29L67 29Q71 29 73 31L83 43L90 44"
            "Q95 45 95 51L95 61Q95 64 92 64L9 64Q6 64 6 61Z")
    windows = ("M31 43L40 33Q41 32 43 32L52 32L52 43Z"
               "M56 32L67 32Q69 32 70 33L79 43L56 43Z")
    wheels = "".join(f'<circle cx="{x}" cy="64" r="11" fill="{hole}"/>'
                     f'<circle cx="{x}" cy="64" r="8" fill="{color}"/>'
                     f'<circle cx="{x}" cy="64" r="3" fill="{hole}"/>' for x in (27, 75))
    return f'<path d="{body}" fill="{color}"/><path d="{windows}" fill="{hole}"/>' + wheels


def motorcycle(color=BLACK, hole=WHITE):
    """A motorcycle without rider, facing left: spoked wheels, fork and bars, tank and seat,
    the engine between the wheels and the exhaust (x 6..96, y 26..80)."""
    def wheel(cx):
        return (f'<circle cx="{cx}" cy="64" r="15" fill="{color}"/>'
                f'<circle cx="{cx}" cy="64" r="9.5" fill="{hole}"/>'
                f'<circle cx="{cx}" cy="64" r="3.5" fill="{color}"/>')
    tank_seat = "M30 42Q33 34 46 34L58 37L86 38Q92 39 90 45L62 48L36 49Z"
    engine = ("M38 50L62 50L66 56L62 68L56 70L44 70L38 64Z"
              "M41 53L59 53L59 55L41 55ZM41 58L59 58L59 60L41 60Z")
    return (wheel(21) + wheel(79)
            + silhouette(color, limbs=[
                ([(21, 64), (33, 31)], [6, 5.5]),                   # fork
                ([(27, 28), (38, 28)], [5, 5]),                     # handlebar
                ([(62, 50), (79, 64)], [6.5, 5]),                   # swing arm
                ([(50, 73), (66, 76)], [4.5, 3.5]),                 # exhaust
            ], shapes=[tank_seat])
            + f'<path d="{engine}" fill="{color}" fill-rule="evenodd"/>')
