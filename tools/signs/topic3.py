"""Topic 3: prohibitory signs. Round, 700 mm; a red ring on white, except 3.1 (a red disc),
3.27-3.30 (blue field in the red ring) and the end-of-zone signs (white with a thin black rim,
grey symbol under a band of thin diagonal lines)."""

from signlib import BLACK, BLUE, GREY, RED, WHITE, round_sign, text
import pictograms_2 as p


def prohibitory(*parts, bar=False):
    return round_sign("\n".join(parts), overlay=p.red_bar() if bar else "")


def end_of_zone(*parts):
    return round_sign("\n".join(parts), ring=None, overlay=p.end_stripes())


def no_parking(*parts, cross=False):
    bars = [p.band(p.RING_R - 2, 12, 45, RED)]
    if cross:
        bars.append(p.band(p.RING_R - 2, 12, -45, RED))
    return round_sign("\n".join(parts), field=BLUE, overlay="\n".join(bars))


def label(word, size=19):
    return text(50, 50 + size * 0.36, size, word)


SIGNS = {
    "3.1": round_sign(p.rect(-4, 38, 108, 24, WHITE), field=RED),
    "3.2": round_sign(""),
    "3.3": prohibitory(p.car_side(scale=1.08)),
    "3.4": prohibitory(p.truck_side(dy=2)),
    "3.5": prohibitory(p.motorcycle()),
    "3.6": prohibitory(p.tractor()),
    "3.7": prohibitory(p.trailer_car()),
    "3.8": prohibitory(p.horse_cart()),
    "3.9": prohibitory(p.bicycle(dy=-4)),
    "3.10": prohibitory(p.pedestrian()),
    "3.11": prohibitory(text(50, 71, 58, "8т")),
    "3.12": prohibitory(text(50, 42, 40, "6т"), p.axle()),
    "3.13": prohibitory(text(50, 64, 40, "3.5м"), p.dimension_arrows(True)),
    "3.14": prohibitory(text(50, 64, 40, "2м"), p.dimension_arrows(False)),
    "3.15": prohibitory(p.truck_side(dy=-12, scale=0.8), text(50, 90, 24, "10м"),
                        p.line([(10, 68), (90, 68)], BLACK, 2.5),
                        p.head((6, 68), 180, BLACK, 8, 5), p.head((94, 68), 0, BLACK, 8, 5)),
    "3.16": prohibitory(p.car_rear(50, 28, BLACK, w=40), text(50, 88, 30, "70м"),
                        p.line([(12, 58), (88, 58)], BLACK, 3),
                        p.head((6, 58), 180, BLACK, 10, 6), p.head((94, 58), 0, BLACK, 10, 6)),
    "3.17.1": prohibitory(label("ТАМОЖНЯ")),
    "3.17.2": round_sign("", overlay=p.band(p.RING_R - 2, 16, 0, RED)),
    "3.17.3": prohibitory(label("КОНТРОЛЬ")),
    "3.18.1": prohibitory(p.bent_arrow([(40, 94), (40, 42), (86, 42)], BLACK), bar=True),
    "3.19": prohibitory(p.bent_arrow([(66, 94), (66, 30), (34, 30), (34, 80)], BLACK,
                                     radius=16), bar=True),
    "3.20": prohibitory(p.car_rear(26, 52, RED, w=42), p.car_rear(74, 52, BLACK, w=42)),
    "3.21": end_of_zone(p.car_rear(26, 52, GREY, w=42), p.car_rear(74, 52, GREY, w=42)),
    "3.22": prohibitory(p.truck_rear(26, 54, RED, w=43), p.car_rear(75, 56, BLACK, w=40)),
    "3.23": end_of_zone(p.truck_rear(26, 54, GREY, w=43), p.car_rear(75, 56, GREY, w=40)),
    "3.24": prohibitory(text(50, 72, 62, "40")),
    "3.25": end_of_zone(text(50, 72, 62, "40", fill=GREY)),
    "3.26": prohibitory(p.horn(), bar=True),
    "3.27": no_parking(cross=True),
    "3.28": no_parking(),
    "3.29": no_parking(p.rect(17, 52, 7, 30, WHITE)),
    "3.30": no_parking(p.rect(12, 52, 7, 30, WHITE), p.rect(25, 52, 7, 30, WHITE)),
    "3.31": end_of_zone(),
    "3.32": prohibitory(p.truck_side(), p.danger_plate(50, 32, 32, 18)),
    "3.33": prohibitory(p.truck_side(dy=10, scale=0.8), p.explosion(64, 24, 18)),
    "3.34": prohibitory(p.bus_side()),
    "3.35": prohibitory(p.scooter_rider()),
}
