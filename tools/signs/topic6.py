"""Topic 6: information signs (blue rectangles; green for emergency exits, red for route numbers)."""

from signlib import BLACK, GREEN, RED, WHITE, fmt, text
from pictograms_3 import (base_of, bent, camera, line, motorway_plate, panel, runner,
                          straight, town_plate, truck, walker)

SQ = 700


def square(symbol, size=490, extra=""):
    return panel(SQ, SQ, [(symbol, SQ / 2, SQ / 2, size)], extra=extra)


def speed_table():
    """6.1: 60 in settlements, 90 outside them, 110 on motorways."""
    w, h = 1050, 700
    # The third column is the widest: "110" keeps as much room to its divider as the others.
    cols = (190, 518, 858)
    parts = [(town_plate(), cols[0], 240, 270), (town_plate(crossed=True), cols[1], 240, 270),
             (motorway_plate(), cols[2], 240, 205)]
    extra = (line(354, 70, 354, 630, 6) + line(682, 70, 682, 630, 6)
             + "".join(text(x, 570, 170, v, WHITE) for x, v in zip(cols, ("60", "90", "110"))))
    return panel(w, h, parts, extra=extra)


def u_turn():
    tip = (30, 78)
    bx, by = base_of(tip, (0, 1), 17)
    d = f"M70 98L70 44A20 20 0 0 0 30 44L{fmt(bx)} {fmt(by)}"
    return bent(d, tip, (0, 1), 14, 17)


def escape_lane():
    """6.5: a side lane leaves the road to the right and climbs into a gravel bed."""
    gravel = "".join(f'<circle cx="{x}" cy="{y}" r="2.6" fill="{WHITE}"/>'
                     for row, y in enumerate((8, 15, 22))
                     for x in ((64, 71, 78) if row % 2 == 0 else (67.5, 74.5)))
    gravel += (f'<rect x="59" y="3" width="24" height="24" fill="none" stroke="{WHITE}" '
               f'stroke-width="2.5"/>')
    return (f'<path d="M14 100L14 0L34 0L34 100Z" fill="{WHITE}"/>'
            f'<path d="M34 92L34 70Q60 64 60 44L60 29L82 29L82 44Q82 80 34 92Z" fill="{WHITE}"/>'
            + gravel)


def underpass():
    """6.6: a flight of stairs going down under the road, a person walking down it."""
    pts = [(4, 40), (24, 40), (24, 54), (44, 54), (44, 68), (64, 68), (64, 82), (96, 82),
           (96, 90), (4, 90)]
    walking = f'<g transform="translate(12 14.5) scale(0.45)">{walker(WHITE)}</g>'
    return (_filled(pts) + f'<rect x="0" y="4" width="100" height="8" fill="{WHITE}"/>'
            + walking)


def overpass():
    """6.7: a flight of stairs going up to a bridge over the road, a person walking up it."""
    pts = [(4, 90), (4, 78), (22, 78), (22, 64), (40, 64), (40, 50), (58, 50), (58, 36),
           (98, 36), (98, 45), (70, 45), (70, 90)]
    walking = f'<g transform="translate(10 24.5) scale(0.45)">{walker(WHITE)}</g>'
    return (_filled(pts) + f'<rect x="74" y="83" width="26" height="7" fill="{WHITE}"/>'
            + walking)


def _filled(pts):
    return (f'<path d="M' + "L".join(f"{fmt(x)} {fmt(y)}" for x, y in pts)
            + f'Z" fill="{WHITE}"/>')


def dead_end_right():
    return (f'<path d="M26 100L26 30Q26 22 34 22L74 22L74 42L46 42L46 100Z" fill="{WHITE}"/>'
            f'<rect x="74" y="16" width="16" height="32" fill="{RED}"/>')


def scheme():
    """6.9.3: no left turn here, so straight on, turn round and come back to turn right."""
    e = 2.5
    roads = (line(0, 46, 36, 46, e) + line(64, 46, 100, 46, e)
             + line(0, 72, 36, 72, e) + line(64, 72, 100, 72, e)
             + line(36, 0, 36, 46, e) + line(64, 0, 64, 46, e)
             + line(36, 72, 36, 100, e) + line(64, 72, 64, 100, e))
    tip = (3, 61)
    bx, by = base_of(tip, (-1, 0), 10)
    route = bent(f"M56 100L56 22A6 6 0 0 0 44 22L44 53Q44 61 36 61L{fmt(bx)} {fmt(by)}",
                 tip, (-1, 0), 8, 10)
    # The set-in «Поворот налево запрещен», large enough to read; its white disc covers the
    # corner of the roads behind it.
    ban = (f'<circle cx="86" cy="86" r="19" fill="{WHITE}" stroke="{RED}" stroke-width="5"/>'
           + bent("M91 99L91 87Q91 80 84 80L80.5 80", (73, 80), (-1, 0), 4.5, 6, BLACK)
           + line(74.5, 74.5, 97.5, 97.5, 4.5, RED))
    return roads + route + ban


def route_number():
    """6.14.2: the route number with its direction."""
    w, h = 700, 350
    return panel(w, h, [(straight(4, 50, 96, 50, width=16, size=20), 520, 175, 260)],
                 field=RED, extra=text(205, 238, 175, "М10", WHITE))


def truck_direction():
    """6.15.2: lorries turn right here."""
    tip = (94, 36)
    bx, by = base_of(tip, (1, 0), 15)
    arrow = bent(f"M22 100L22 50Q22 36 36 36L{fmt(bx)} {fmt(by)}", tip, (1, 0), 12, 15)
    lorry = f'<g transform="translate(38 52) scale(0.56)">{truck()}</g>'
    return arrow + lorry


def stop_line():
    return (text(50, 46, 34, "СТОП", WHITE)
            + f'<rect x="4" y="62" width="92" height="16" fill="{WHITE}"/>')


def detour():
    """6.17: the road ahead is closed; go round it to the right."""
    roads = (line(30, 0, 30, 100, 2.5) + line(0, 30, 100, 30, 2.5)
             + line(0, 74, 100, 74, 2.5) + line(82, 0, 82, 100, 2.5))
    closed = f'<rect x="22" y="44" width="16" height="14" fill="{BLACK}" stroke="{WHITE}" stroke-width="1.5"/>'
    tip = (30, 2)
    bx, by = base_of(tip, (0, -1), 11)
    route = bent(f"M30 100L30 80Q30 74 36 74L76 74Q82 74 82 68L82 36Q82 30 76 30L36 30"
                 f"Q30 30 30 24L{fmt(bx)} {fmt(by)}", tip, (0, -1), 9, 11)
    return roads + closed + route


def change_carriageway():
    """6.19.1: the right carriageway is closed ahead; move over to the left one."""
    median = line(50, 0, 50, 38, 3) + line(50, 84, 50, 100, 3)
    barrier = "".join(f'<rect x="{x}" y="6" width="7" height="9" fill="{c}"/>'
                      for x, c in ((60, RED), (67, WHITE), (74, RED), (81, WHITE), (88, RED)))
    tip = (30, 2)
    bx, by = base_of(tip, (0, -1), 12)
    route = bent(f"M74 100L74 78Q74 70 66 66L38 52Q30 48 30 40L{fmt(bx)} {fmt(by)}",
                 tip, (0, -1), 10, 12)
    return median + barrier + route + straight(12, 4, 12, 64, width=8, size=10)


def emergency_exit():
    """6.20.1: a person running out through the door on the left."""
    w, h = 700, 350
    door = (f'<rect x="60" y="58" width="150" height="234" fill="{WHITE}"/>'
            f'<rect x="80" y="78" width="110" height="214" fill="{GREEN}"/>')
    return panel(w, h, [(runner(mirror=True), 360, 175, 270)], field=GREEN,
                 extra=door)


def to_emergency_exit():
    """6.21.2: the way to the emergency exit is to the right."""
    w, h = 700, 350
    return panel(w, h, [(runner(), 220, 175, 270),
                        (straight(4, 50, 96, 50, width=16, size=20), 500, 175, 300)],
                 field=GREEN)


SIGNS = {
    "6.1": speed_table(),
    "6.2": square(text(50, 80, 74, "50", WHITE), 470),
    "6.3.1": square(u_turn(), 480),
    "6.4": square(text(50, 84, 110, "P", WHITE), 470),
    "6.5": square(escape_lane(), 520),
    "6.6": square(underpass(), 520),
    "6.7": square(overpass(), 520),
    "6.8.2": square(dead_end_right(), 500),
    "6.9.3": square(scheme(), 560),
    "6.14.2": route_number(),
    "6.15.2": square(truck_direction(), 520),
    "6.16": square(stop_line(), 540),
    "6.17": square(detour(), 560),
    "6.19.1": square(change_carriageway(), 540),
    "6.20.1": emergency_exit(),
    "6.21.2": to_emergency_exit(),
    "6.22": square(camera(), 480),
}
