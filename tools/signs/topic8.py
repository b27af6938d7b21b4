"""Additional-information plates (topic 8): black on a white plate with a thin black border.

Most plates use the plate's whole width as the symbol box, so 100 units span the plate from left
to right and its height runs from y 25 to y 75. Inside the border, marks keep to x 5-95 and
y 30-70.
"""

from signlib import BLACK, WHITE, STROKE, PLATE_HEIGHT, PLATE_WIDTH, arrow, fmt, plate, text
from pictograms_7_8 import at, bolt, car_side, car_top, plug


def _wide(symbol):
    return plate(symbol, box=PLATE_WIDTH)


def _line(d, width=STROKE, color=BLACK, cap="round"):
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{fmt(width)}" '
            f'stroke-linecap="{cap}" stroke-linejoin="round"/>')


def _metres(x, value, size=24):
    return text(x, 50 + size * 0.36, size, f"{value} м")


def _distance_ahead():
    # A bar across the road ahead, reached by the arrow: the distance to an intersection.
    return (_line("M9 32.5L31 32.5", 4, cap="butt")
            + arrow([(20, 70), (20, 33.5)], width=4, head=6)
            + _metres(62, 250, 22))


def _zone():
    # The stretch covered, with bars at both ends.
    return (_line("M12 33L30 33M12 67L30 67", 3.5, cap="butt")
            + arrow([(21, 50), (21, 34)], width=3.5, head=5)
            + arrow([(21, 50), (21, 66)], width=3.5, head=5)
            + _metres(63, 300, 20))


def _zone_ahead():
    # Tall plate: the zone of the sign above starts at the sign (the bar at the foot) and runs
    # on ahead for 20 m, as the arrow points.
    symbol = (_line("M31 88L51 88", 4, cap="butt")
              + arrow([(41, 88), (41, 10)], width=4, head=7)
              + f'<g transform="rotate(-90 61 50)">{text(61, 50 + 5, 14, "20 м")}</g>')
    return plate(symbol, width=PLATE_HEIGHT, height=PLATE_WIDTH, box=PLATE_WIDTH)


def _ev_vehicle():
    cable = _line("M64 58Q70 68 78 64Q86 60 84 52", 2.4)
    return at(at(car_side(), 6, 22, 0.6) + cable + at(plug(), 74, 31, 0.2), 5, 4, 0.9)


def _calendar():
    # A calendar leaf: the symbol of days off.
    return at(f'<rect x="36" y="31" width="28" height="40" rx="3" fill="{BLACK}"/>'
            f'<rect x="39.5" y="42" width="21" height="25.5" fill="{WHITE}"/>'
            + _line("M43 28L43 35M57 28L57 35", 3.2)
            + "".join(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="4" height="4" fill="{BLACK}"/>'
                      for y in (45, 52, 59) for x in (42, 48, 54)), 7, 7, 0.86)


def _hammers():
    def hammer(angle):
        return (f'<g transform="rotate({fmt(angle)} 50 50)">'
                f'<rect x="48" y="34" width="4" height="38" rx="1.5" fill="{BLACK}"/>'
                f'<path d="M40 28L58 28Q61 28 61 31L61 36L40 36Z" fill="{BLACK}"/></g>')
    return at(hammer(-40) + hammer(40), 10, 10, 0.8)


def _parking_layout():
    # Seen from above: cars stand across the kerb with their front half on the pavement.
    kerb = _line("M8 50L92 50", 2.5, cap="butt")
    cars = "".join(at(car_top(), x, 36, 0.3) for x in (5, 25, 45, 65))
    return kerb + cars


def _engine_off():
    # The engine, struck through: the engine stays off.
    engine = _line("M37 40H61V60H37ZM43 40V34H55V40M49 34V29M44 29H54"
                   "M37 45H31V55H37M61 45L68 41V59L61 55", 3.2)
    slash = _line("M30 70L70 30", 3.5)
    return at(engine + f'<path d="M30 70L70 30" stroke="{WHITE}" stroke-width="9"/>' + slash
              + f'<circle cx="50" cy="50" r="26" fill="none" stroke="{BLACK}" stroke-width="3.5"/>',
              15, 15, 0.7)


def _paid():
    coins = "".join(f'<ellipse cx="34" cy="{fmt(y)}" rx="12" ry="4" fill="{BLACK}" '
                    f'stroke="{WHITE}" stroke-width="1.2"/>' for y in (66, 61, 56, 51, 46))
    coin = (f'<circle cx="62" cy="50" r="17" fill="none" stroke="{BLACK}" stroke-width="3"/>'
            + text(62, 57.5, 20, "₽"))
    return at(coins + coin, 7.5, 7.5, 0.85)


def _inspection_ramp():
    ramp = (f'<path d="M12 70L30 54L70 54L88 70L78 70L66 60L34 60L22 70Z" fill="{BLACK}"/>'
            f'<rect x="38" y="60" width="4" height="10" fill="{BLACK}"/>'
            f'<rect x="58" y="60" width="4" height="10" fill="{BLACK}"/>')
    return at(ramp + at(car_side(), 31.6, 24.8, 0.36) + _line("M6 71L94 71", 2), 5, 2, 0.9)


def _verge():
    # A car whose right-hand wheels have slid off the road onto the soft verge.
    road = f'<path d="M6 62L54 62L62 68L94 68L94 70L60 70L54 66L6 66Z" fill="{BLACK}"/>'
    verge = "".join(_line(f"M{x} 70L{x - 4} 75", 1.2) for x in range(66, 96, 5))
    car = (f'<g transform="rotate(10 50 50)">'
           f'<path d="M34 34L62 34L68 46L72 46L72 58L24 58L24 46L28 46Z" fill="{BLACK}"/>'
           f'<path d="M36 37L60 37L64 45L32 45Z" fill="{WHITE}"/>'
           f'<rect x="27" y="57" width="9" height="8" rx="1.5" fill="{BLACK}"/>'
           f'<rect x="60" y="57" width="9" height="8" rx="1.5" fill="{BLACK}"/>'
           f'<rect x="27" y="49" width="7" height="3" fill="{WHITE}"/>'
           f'<rect x="62" y="49" width="7" height="3" fill="{WHITE}"/></g>')
    return at(road + verge + car, 10, 10, 0.8)


def _main_road_direction():
    # The main road comes from below and turns left; the side roads are thin.
    return (_line("M50 50L50 30M50 50L80 50", 2.5, cap="butt")
            + _line("M50 68L50 50L20 50", 6.5, cap="butt"))


def _wet_surface():
    canopy = ('M26 50Q26 30 50 30Q74 30 74 50Q70 46 66 50Q62 46 58 50Q54 46 50 50'
              'Q46 46 42 50Q38 46 34 50Q30 46 26 50Z')
    drops = "".join(
        f'<path d="M{x} {y}Q{x + 1.8} {y + 3.6} {x + 1.8} {y + 4.8}A1.8 1.8 0 0 1 {x - 1.8} '
        f'{y + 4.8}Q{x - 1.8} {y + 3.6} {x} {y}Z" fill="{BLACK}"/>'
        for x, y in [(20, 30), (80, 30), (16, 44), (84, 44), (22, 58), (78, 58)])
    return at(f'<path d="{canopy}" fill="{BLACK}"/>'
              + _line("M50 28L50 26M50 50L50 66Q50 70 46 70Q42 70 42 66", 2.4)
              + drops, 10, 10, 0.8)


def _camera():
    return (f'<rect x="30" y="38" width="34" height="24" rx="3" fill="{BLACK}"/>'
            f'<path d="M64 44L74 38L74 62L64 56Z" fill="{BLACK}"/>'
            f'<circle cx="42" cy="50" r="7" fill="{WHITE}"/>'
            f'<circle cx="42" cy="50" r="3.5" fill="{BLACK}"/>'
            f'<rect x="34" y="32" width="12" height="6" rx="1.5" fill="{BLACK}"/>'
            f'<circle cx="57" cy="44" r="2" fill="{WHITE}"/>')


def _tow_truck():
    truck = (f'<path d="M10 62L10 50Q10 46 14 46L20 46L24 38L36 38L36 62Z" fill="{BLACK}"/>'
             f'<path d="M23 47L26 41L33 41L33 47Z" fill="{WHITE}"/>'
             f'<rect x="34" y="54" width="26" height="8" fill="{BLACK}"/>'
             + _line("M38 54L56 36L60 42", 3)
             + f'<circle cx="20" cy="63" r="5" fill="{BLACK}" stroke="{WHITE}" stroke-width="1.4"/>'
             f'<circle cx="50" cy="63" r="5" fill="{BLACK}" stroke="{WHITE}" stroke-width="1.4"/>')
    towed = at(car_side(), 58, 27, 0.32, rotate=-16)
    return truck + towed + _line("M8 69L92 69", 1.6)


def _eco_class():
    return (at(car_side(), 4, 26, 0.46)
            + f'<circle cx="72" cy="50" r="16" fill="none" stroke="{BLACK}" stroke-width="3.2"/>'
            + text(72, 58, 22, "4"))


def _charging():
    post = (f'<rect x="34" y="30" width="22" height="40" rx="3" fill="{BLACK}"/>'
            f'<rect x="30" y="68" width="30" height="4" rx="1" fill="{BLACK}"/>')
    cable = _line("M56 40Q68 40 68 52L68 60", 2.6)
    return at(post + at(bolt(WHITE), 35, 33, 0.2) + cable
              + f'<rect x="64" y="58" width="8" height="8" rx="1.5" fill="{BLACK}"/>', 5, 3, 0.9)


SIGNS = {
    "8.1.1": _wide(_metres(50, 150, 26)),
    "8.1.2": _wide(_distance_ahead()),
    "8.2.1": _wide(_zone()),
    "8.2.2": _zone_ahead(),
    "8.3.1": _wide(arrow([(22, 50), (80, 50)], width=7, head=9)),
    "8.4.3.1": _wide(_ev_vehicle()),
    "8.5.1": _wide(_calendar()),
    "8.5.2": _wide(_hammers()),
    "8.6.6": _wide(_parking_layout()),
    "8.7": _wide(_engine_off()),
    "8.8": _wide(_paid()),
    "8.9.3": _wide(text(50, 63, 38, "D")),
    "8.10": _wide(_inspection_ramp()),
    "8.12": _wide(_verge()),
    "8.13": _wide(_main_road_direction()),
    "8.16": _wide(_wet_surface()),
    "8.23": _wide(_camera()),
    "8.24": _wide(_tow_truck()),
    "8.25": _wide(_eco_class()),
    "8.26": _wide(_charging()),
}
