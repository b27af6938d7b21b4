"""Service signs (topic 7): a blue sign with a white square that holds a black pictogram."""

from signlib import BLACK, RED, WHITE, STROKE, fmt, service
from pictograms_7_8 import at, bed, bolt, car_side, fuel_pump, plug, red_cross


def _line(d, width=STROKE, color=BLACK, cap="round"):
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{fmt(width)}" '
            f'stroke-linecap="{cap}" stroke-linejoin="round"/>')


def _drop(cx, cy, r, color=BLACK):
    """A water drop with its tip up, its round part centred at (cx, cy)."""
    return (f'<path d="M{fmt(cx)} {fmt(cy - r * 2.2)}Q{fmt(cx + r * 0.4)} {fmt(cy - r * 1.2)} '
            f'{fmt(cx + r)} {fmt(cy)}A{fmt(r)} {fmt(r)} 0 0 1 {fmt(cx - r)} {fmt(cy)}'
            f'Q{fmt(cx - r * 0.4)} {fmt(cy - r * 1.2)} {fmt(cx)} {fmt(cy - r * 2.2)}Z" '
            f'fill="{color}"/>')


def _spanner():
    jaw = ('<circle cx="72" cy="28" r="19" fill="{b}"/>'
           '<rect x="64" y="-2" width="16" height="30" rx="2" fill="{w}" '
           'transform="rotate(45 72 28)"/>').format(b=BLACK, w=WHITE)
    ring = (f'<circle cx="26" cy="74" r="15" fill="{BLACK}"/>'
            f'<circle cx="26" cy="74" r="7" fill="{WHITE}"/>')
    return _line("M30 70L66 34", 14) + jaw + ring


def _car_wash():
    pipe = _line("M16 14L84 14", 6)
    jets = "".join(_drop(x, y, 4.2) for x, y in
                   [(22, 28), (36, 28), (50, 28), (64, 28), (78, 28),
                    (29, 42), (43, 42), (57, 42), (71, 42)])
    return pipe + jets + at(car_side(), 8, 34, 0.84)


def _telephone():
    handset = (_line("M24 36Q50 14 76 36", 9)
               + f'<rect x="10" y="30" width="26" height="14" rx="6" fill="{BLACK}"/>'
               f'<rect x="64" y="30" width="26" height="14" rx="6" fill="{BLACK}"/>')
    base = (f'<path d="M30 50L70 50L84 86Q85 90 80 90L20 90Q15 90 16 86Z" fill="{BLACK}"/>'
            f'<circle cx="50" cy="70" r="12" fill="{WHITE}"/>'
            f'<circle cx="50" cy="70" r="5" fill="{BLACK}"/>')
    return handset + base


def _fork_knife():
    fork = (_line("M24 8L24 30M32 8L32 30M40 8L40 30", 4)
            + f'<path d="M22 28L42 28Q42 42 35 44L29 44Q22 42 22 28Z" fill="{BLACK}"/>'
            + _line("M32 42L32 92", 8))
    knife = (f'<path d="M64 8Q80 14 80 40L80 52L66 52Z" fill="{BLACK}"/>'
             + _line("M70 50L70 92", 8))
    return fork + knife


def _tap():
    tap = (f'<rect x="4" y="30" width="10" height="26" rx="2" fill="{BLACK}"/>'
           f'<path d="M14 36L60 36Q78 36 78 54L78 60L66 60L66 56Q66 48 58 48L14 48Z" '
           f'fill="{BLACK}"/>'
           f'<rect x="36" y="24" width="10" height="14" fill="{BLACK}"/>'
           f'<rect x="26" y="18" width="30" height="8" rx="3" fill="{BLACK}"/>')
    return tap + _drop(72, 74, 4) + _drop(72, 90, 3)


def _tent():
    return (f'<path d="M50 12L90 84L10 84Z" fill="{BLACK}"/>'
            f'<path d="M50 42L66 84L34 84Z" fill="{WHITE}"/>'
            + _line("M4 86L96 86", 5)
            + _line("M50 12L44 4M50 12L56 4", 3))


def _rest_area():
    tree = (f'<path d="M26 6L44 34L36 34L48 54L8 54L20 34L12 34Z" fill="{BLACK}"/>'
            f'<rect x="24" y="52" width="6" height="36" fill="{BLACK}"/>')
    table = (f'<rect x="46" y="50" width="48" height="7" rx="2" fill="{BLACK}"/>'
             + _line("M58 56L52 88M82 56L88 88", 5)
             + f'<rect x="42" y="70" width="56" height="6" rx="2" fill="{BLACK}"/>')
    return tree + table + _line("M4 90L96 90", 4)


def _swimmer():
    waves = "".join(_line(f"M6 {y}Q17 {y - 8} 28 {y}T50 {y}T72 {y}T94 {y}", 5)
                    for y in (72, 88))
    body = (f'<circle cx="30" cy="40" r="9" fill="{BLACK}"/>'
            + _line("M40 54L62 44L80 52", 8)
            + _line("M56 45Q60 24 78 22", 7))
    return body + waves


def _extinguisher():
    return (f'<rect x="36" y="30" width="30" height="62" rx="10" fill="{RED}"/>'
            f'<rect x="44" y="18" width="14" height="14" rx="2" fill="{BLACK}"/>'
            f'<path d="M40 16L62 12L64 18L42 22Z" fill="{BLACK}"/>'
            + _line("M58 22Q80 22 78 40L74 70", 5)
            + f'<path d="M68 68L80 68L78 80L70 80Z" fill="{BLACK}"/>')


def _pump_and_plug():
    return (at(fuel_pump(), -6, 6, 0.82)
            + at(plug(), 58, 40, 0.44)
            + at(bolt(), 64, 2, 0.36))


SIGNS = {
    "7.1": service(red_cross(50, 50, 86)),
    "7.2": service(at(bed(), 0, 12, 1.0) + red_cross(58, 24, 36)),
    "7.3": service(fuel_pump()),
    "7.4": service(_spanner()),
    "7.5": service(_car_wash()),
    "7.6": service(_telephone()),
    "7.7": service(_fork_knife()),
    "7.8": service(_tap()),
    "7.9": service(at(bed(sleeper=True), 0, -4, 1.0)),
    "7.10": service(_tent()),
    "7.11": service(_rest_area()),
    "7.17": service(_swimmer()),
    "7.20": service(_extinguisher()),
    "7.21": service(_pump_and_plug()),
}
