"""Topic 4: mandatory signs. Round, 700 mm, blue field with white symbols; the end signs carry
the red diagonal bar from rim to rim."""

import math

from signlib import BLUE, RED, WHITE, fmt, round_sign, text
import pictograms_2 as p

# Arrow proportions of the mandatory signs: a broad shaft and a wide head.
SHAFT = 14.0
HEAD_L = 27.0
HEAD_H = 21.0


def mandatory(*parts, bar=False, divided=False):
    """A blue round sign; `divided` adds the white line from rim to rim between the
    pedestrians' and the cyclists' halves, `bar` the red bar of an end sign."""
    overlay = [divider()] if divided else []
    if bar:
        overlay.append(p.band(p.BLUE_R, p.BAR, 45, RED))
    return round_sign("\n".join(parts), field=BLUE, ring=None, overlay="\n".join(overlay))


def arrow(points, radius=16.0):
    return p.bent_arrow(points, WHITE, SHAFT, radius, HEAD_L, HEAD_H)


def roundabout():
    """Three arrows chasing each other anticlockwise round the centre."""
    r, out = 31.0, []
    for k in range(3):
        start = math.radians(100 + 120 * k)
        end = start - math.radians(68)
        x0, y0 = 50 + r * math.cos(start), 50 + r * math.sin(start)
        x1, y1 = 50 + r * math.cos(end), 50 + r * math.sin(end)
        out.append(f'<path d="M{fmt(x0)} {fmt(y0)}A{fmt(r)} {fmt(r)} 0 0 0 {fmt(x1)} {fmt(y1)}" '
                   f'fill="none" stroke="{WHITE}" stroke-width="12"/>')
        tangent = math.degrees(end) - 90  # direction of travel at the end of the arc
        tx = x1 + math.cos(math.radians(tangent)) * 21
        ty = y1 + math.sin(math.radians(tangent)) * 21
        out.append(p.head((tx, ty), tangent, WHITE, 22, 15))
    return "\n".join(out)


def divider():
    return p.band(p.BLUE_R, 3.5, 90, WHITE)


def shared_path():
    return p.bicycle(WHITE, BLUE, dy=-22, scale=0.7) + "\n" + p.pedestrian(WHITE, dy=30, scale=0.6)


def split_path():
    return "\n".join([p.bicycle(WHITE, BLUE, dx=-28, dy=4, scale=0.58),
                      p.pedestrian(WHITE, dx=26, dy=0, scale=0.8)])


SIGNS = {
    "4.1.1": mandatory(arrow([(50, 104), (50, -4)])),
    "4.1.3": mandatory(arrow([(62, 104), (62, 46), (2, 46)], radius=20)),
    "4.1.4": mandatory(arrow([(38, 104), (38, -4)]), arrow([(38, 80), (38, 50), (98, 50)])),
    "4.1.6": mandatory(arrow([(50, 104), (50, 48), (0, 48)], radius=18),
                       arrow([(50, 104), (50, 48), (100, 48)], radius=18),
                       p.rect(43, 41, 14, 10, WHITE)),
    "4.2.1": mandatory(arrow([(16, 16), (86, 86)])),
    "4.2.3": mandatory(arrow([(50, -6), (50, 32), (12, 74)], radius=10),
                       arrow([(50, -6), (50, 32), (88, 74)], radius=10)),
    "4.3": mandatory(roundabout()),
    "4.4.1": mandatory(p.bicycle(WHITE, BLUE)),
    "4.4.2": mandatory(p.bicycle(WHITE, BLUE), bar=True),
    "4.5.1": mandatory(p.pedestrian(WHITE)),
    "4.5.2": mandatory(shared_path()),
    "4.5.3": mandatory(shared_path(), bar=True),
    "4.5.4": mandatory(split_path(), divided=True),
    "4.5.7": mandatory(split_path(), divided=True, bar=True),
    "4.6": mandatory(text(50, 72, 62, "30", fill=WHITE)),
    "4.7": mandatory(text(50, 72, 62, "30", fill=WHITE), bar=True),
    "4.8.2": mandatory(arrow([(56, 104), (56, 50), (100, 50)], radius=18),
                       p.danger_plate(4, 66, 34, 20)),
}
