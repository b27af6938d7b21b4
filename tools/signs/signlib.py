"""Shared frames, palette and line weight of the sign pictures.

Every picture is drawn in millimetres of the real sign (the viewBox) and sized in points at
800 points for 700 mm, so a picture's width follows the real sign's standard size.

A frame takes the sign's symbol as SVG elements drawn in a canonical 100 x 100 box (origin top
left, centre at 50,50) and places that box where the frame's symbol belongs. Draw symbols with
the palette and the stroke widths below so that the whole set shares one look.
"""

import math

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

FONT = "font-family=\"Inter, DejaVu Sans, sans-serif\""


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


def place(symbol, cx, cy, size):
    """Puts a canonical 100-unit symbol box of `size` mm centred at (cx, cy)."""
    if not symbol:
        return ""
    s = size / 100
    return (f'<g transform="translate({fmt(cx - size / 2)} {fmt(cy - size / 2)}) '
            f'scale({fmt(s)})">\n{symbol}\n</g>\n')


def text(x, y, size, content, fill=BLACK, weight="bold", anchor="middle"):
    """Text in canonical units; y is the baseline."""
    return (f'<text x="{fmt(x)}" y="{fmt(y)}" font-size="{fmt(size)}" {FONT} '
            f'font-weight="{weight}" fill="{fill}" text-anchor="{anchor}">{content}</text>')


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

    The symbol box (100 units) is 380 mm wide, centred in the white field.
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
            f'<path d="{_rounded_polygon(inner, 14)}" fill="{field}"/>\n')
    cy = h * (0.6 if not inverted else 0.36)
    body += place(symbol, side / 2, cy, 380)
    return document(side, h, body)


def round_sign(symbol, field=WHITE, ring=RED, diameter=700, box=460):
    """Round sign: prohibitory (white field, red ring), mandatory (blue field, no ring) or an
    end-of-zone sign (white field, ring=None, thin black rim)."""
    r = diameter / 2
    body = f'<circle cx="{fmt(r)}" cy="{fmt(r)}" r="{fmt(r - 1)}" fill="{WHITE}" stroke="{GREY}" stroke-width="2"/>\n'
    if ring:
        body += f'<circle cx="{fmt(r)}" cy="{fmt(r)}" r="{fmt(r - 10)}" fill="{ring}"/>\n'
        body += f'<circle cx="{fmt(r)}" cy="{fmt(r)}" r="{fmt(r - 10 - 70)}" fill="{field}"/>\n'
    elif field == WHITE:
        body += f'<circle cx="{fmt(r)}" cy="{fmt(r)}" r="{fmt(r - 8)}" fill="{WHITE}" stroke="{BLACK}" stroke-width="6"/>\n'
    else:
        body += f'<circle cx="{fmt(r)}" cy="{fmt(r)}" r="{fmt(r - 12)}" fill="{field}"/>\n'
    body += place(symbol, r, r, box)
    return document(diameter, diameter, body)


def rect(symbol, width=700, height=700, field=BLUE, box=None, rim=WHITE, box_center=None,
         border=None):
    """Rectangular sign (topics 5, 6 and the plates): a field with a white rim and rounded
    corners. The symbol box defaults to 70% of the shorter side, centred; `box_center` moves it."""
    corner = min(width, height) * 0.06
    body = (f'<rect x="1" y="1" width="{fmt(width - 2)}" height="{fmt(height - 2)}" '
            f'rx="{fmt(corner)}" fill="{rim}" stroke="{GREY}" stroke-width="2"/>\n')
    inset = 14
    stroke = f' stroke="{border}" stroke-width="8"' if border else ""
    body += (f'<rect x="{inset}" y="{inset}" width="{fmt(width - 2 * inset)}" '
             f'height="{fmt(height - 2 * inset)}" rx="{fmt(corner * 0.8)}" fill="{field}"{stroke}/>\n')
    size = box if box is not None else min(width, height) * 0.7
    cx, cy = box_center if box_center else (width / 2, height / 2)
    body += place(symbol, cx, cy, size)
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
            f'<rect x="80" y="80" width="{fmt(sq)}" height="{fmt(sq)}" rx="20" fill="{WHITE}"/>\n')
    body += place(symbol, width / 2, 80 + sq / 2, sq * 0.86)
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
            f'<path d="{square(c - 24)}" fill="{WHITE}"/>\n'
            f'<path d="{square(c * 0.56)}" fill="{YELLOW}"/>\n')
    body += place(symbol, c, c, d * 0.7)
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
            f'<path d="{poly(r - 16)}" fill="{RED}"/>\n')
    body += place(symbol, across / 2, across / 2, across * 0.8)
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
