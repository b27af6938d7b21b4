#!/usr/bin/env python3
"""Writes the app's pictures that are not road signs: result pictures and their border, the
mascot, menu and completion icons, small template marks, the system symbols and the desktop icon.

One flat style: flat colours, rounded shapes, no outlines in black, so every picture reads on a
light and on a dark background alike. Template pictures are plain black on transparent; the
program tints them. Run from anywhere: python3 tools/pictures/generate.py
"""

import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
ASSETS = ROOT / "resources" / "Assets"
SYMBOLS = ASSETS / "Symbols"
DESKTOP = ROOT / "resources" / "desktop"

# Palette of the app's own artwork.
GREEN = "#34c759"
RED = "#ff4d4f"
BLUE = "#2f6fd6"
BLUE_DARK = "#1f4fa8"
ORANGE = "#ff9f1a"
YELLOW = "#ffc83d"
YELLOW_SHADE = "#f0a500"
SKIN = "#ffcf70"
SKIN_SHADE = "#e9a93a"
INK = "#3a3550"      # features drawn on a filled shape, never on the background
GREY = "#a3acb9"
GREY_LIGHT = "#d5dbe3"
CHEEK = "#ff8fa3"
TEAR = "#4fc3f7"
WHITE = "#ffffff"
TEMPLATE = "#000000"


def n(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def svg(width, height, body, view=None):
    view = view or (width, height)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{n(width)}" height="{n(height)}" '
            f'viewBox="0 0 {n(view[0])} {n(view[1])}">\n{body}</svg>\n')


def line(d, width, color, cap="round"):
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{n(width)}" '
            f'stroke-linecap="{cap}" stroke-linejoin="round"/>\n')


def star_path(cx, cy, r_out, r_in, points=5, rotation=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + i * 180 / points)
        pts.append(f"{n(cx + r * math.cos(a))} {n(cy + r * math.sin(a))}")
    return "M" + "L".join(pts) + "Z"


def rounded_star(cx, cy, r_out, r_in, fill, shade=None):
    stroke = shade or fill
    return (f'<path d="{star_path(cx, cy, r_out, r_in)}" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="{n(r_out * 0.14)}" stroke-linejoin="round"/>\n')


# Result pictures: 200 x 200, drawn to sit inside the round border.

def face(mouth, eyes, extra=""):
    return (f'<circle cx="100" cy="100" r="78" fill="{YELLOW}"/>\n'
            f'<path d="M100 22A78 78 0 0 1 100 178A70 78 0 0 0 100 22Z" fill="{YELLOW_SHADE}" '
            f'opacity="0.35"/>\n' + eyes + mouth + extra)


def result_sad():
    eyes = (f'<ellipse cx="72" cy="88" rx="9" ry="12" fill="{INK}"/>\n'
            f'<ellipse cx="128" cy="88" rx="9" ry="12" fill="{INK}"/>\n'
            + line("M56 66L80 58M144 66L120 58", 6, INK))
    mouth = line("M70 142Q100 116 130 142", 8, INK)
    return svg(200, 200, face(mouth, eyes))


def result_cry():
    eyes = line("M58 86Q72 74 86 86M114 86Q128 74 142 86", 7, INK)
    mouth = (f'<path d="M72 140Q100 108 128 140Q100 150 72 140Z" fill="{INK}"/>\n'
             f'<path d="M86 138Q100 130 114 138Q100 142 86 138Z" fill="{CHEEK}"/>\n')
    tears = (f'<path d="M64 92Q56 120 60 150Q66 160 72 150Q74 120 70 92Z" fill="{TEAR}"/>\n'
             f'<path d="M136 92Q144 120 140 150Q134 160 128 150Q126 120 130 92Z" fill="{TEAR}"/>\n')
    return svg(200, 200, face(mouth, eyes, tears))


def fist(thumb_up=True, pointer=False):
    """A hand in a blue cuff; thumb up, or the index finger pointing up."""
    out = f'<rect x="34" y="98" width="34" height="66" rx="8" fill="{BLUE}"/>\n'
    out += f'<rect x="60" y="92" width="72" height="74" rx="22" fill="{SKIN}"/>\n'
    fingers = range(4) if not pointer else range(1, 4)
    for i in fingers:
        y = 96 + i * 17
        out += f'<rect x="104" y="{y}" width="46" height="20" rx="10" fill="{SKIN}" stroke="{SKIN_SHADE}" stroke-width="3"/>\n'
    if thumb_up:
        out += f'<rect x="66" y="34" width="30" height="76" rx="15" fill="{SKIN}" stroke="{SKIN_SHADE}" stroke-width="3"/>\n'
    if pointer:
        out += f'<rect x="108" y="22" width="26" height="92" rx="13" fill="{SKIN}" stroke="{SKIN_SHADE}" stroke-width="3"/>\n'
        out += f'<rect x="64" y="98" width="48" height="22" rx="11" fill="{SKIN}" stroke="{SKIN_SHADE}" stroke-width="3"/>\n'
    return out


def result_thumbs_up():
    sparkles = rounded_star(160, 50, 12, 5, YELLOW, YELLOW_SHADE) + rounded_star(38, 60, 8, 3.4, YELLOW, YELLOW_SHADE)
    return svg(200, 200, fist() + sparkles)


def result_thumbs_down():
    return svg(200, 200, f'<g transform="rotate(180 100 100)">{fist()}</g>\n')


def result_pointer():
    # The index finger points ahead and up: nearly there.
    return svg(200, 200, f'<g transform="translate(12 10) scale(0.82) rotate(58 100 100)">'
               f'{fist(thumb_up=False, pointer=True)}</g>\n'
               + line("M166 60L175 51M170 80L183 80M154 54L156 43", 5, YELLOW_SHADE))


def result_record():
    cup = (f'<path d="M56 34L144 34L140 84Q136 124 100 128Q64 124 60 84Z" fill="{YELLOW}"/>\n'
           f'<path d="M100 34L144 34L140 84Q136 124 100 128Z" fill="{YELLOW_SHADE}" opacity="0.45"/>\n'
           + line("M58 48Q30 48 32 72Q34 92 62 98M142 48Q170 48 168 72Q166 92 138 98", 9, YELLOW_SHADE)
           + f'<rect x="90" y="124" width="20" height="22" fill="{YELLOW_SHADE}"/>\n'
           f'<rect x="64" y="144" width="72" height="26" rx="8" fill="{ORANGE}"/>\n'
           f'<rect x="80" y="152" width="40" height="8" rx="4" fill="{YELLOW}"/>\n'
           + rounded_star(100, 76, 24, 10.5, WHITE))
    return svg(200, 200, cup)


def result_timer():
    hand_angle = math.radians(-50)
    hx, hy = 100 + 44 * math.cos(hand_angle), 112 + 44 * math.sin(hand_angle)
    body = (f'<rect x="88" y="20" width="24" height="16" rx="5" fill="{ORANGE}"/>\n'
            f'<rect x="95" y="32" width="10" height="14" fill="{ORANGE}"/>\n'
            + line("M140 52L152 40", 10, ORANGE)
            + f'<circle cx="100" cy="112" r="70" fill="{ORANGE}"/>\n'
            f'<circle cx="100" cy="112" r="56" fill="{WHITE}"/>\n')
    ticks = ""
    for i in range(12):
        a = math.radians(i * 30)
        r0 = 46 if i % 3 else 42
        ticks += line(f"M{n(100 + r0 * math.cos(a))} {n(112 + r0 * math.sin(a))}"
                      f"L{n(100 + 51 * math.cos(a))} {n(112 + 51 * math.sin(a))}", 4, GREY)
    wedge = (f'<path d="M100 112L100 62A50 50 0 0 1 {n(hx)} {n(hy)}Z" fill="{ORANGE}" opacity="0.25"/>\n')
    hand = line(f"M100 112L{n(hx)} {n(hy)}", 7, INK) + f'<circle cx="100" cy="112" r="8" fill="{INK}"/>\n'
    return svg(200, 200, body + wedge + ticks + hand)


def result_books_stand():
    books = [(30, 60, 26, BLUE), (58, 44, 24, GREEN), (84, 70, 22, ORANGE), (108, 52, 26, RED)]
    out = ""
    for x, top, w, color in books:
        out += (f'<rect x="{x}" y="{top}" width="{w}" height="{150 - top}" rx="5" fill="{color}"/>\n'
                f'<rect x="{x + 4}" y="{top + 14}" width="{w - 8}" height="6" rx="3" fill="{WHITE}" opacity="0.8"/>\n'
                f'<rect x="{x + 4}" y="{150 - 26}" width="{w - 8}" height="6" rx="3" fill="{WHITE}" opacity="0.8"/>\n')
    out += (f'<g transform="rotate(18 150 150)"><rect x="136" y="58" width="26" height="92" rx="5" '
            f'fill="{BLUE_DARK}"/><rect x="140" y="72" width="18" height="6" rx="3" fill="{WHITE}" '
            f'opacity="0.8"/></g>\n'
            f'<rect x="20" y="148" width="160" height="14" rx="7" fill="{GREY}"/>\n')
    return svg(200, 200, out)


def result_border():
    # A badge ring: a plain ring with a row of small dots just inside it.
    dots = "".join(
        f'<circle cx="{n(100 + 84 * math.cos(math.radians(a)))}" '
        f'cy="{n(100 + 84 * math.sin(math.radians(a)))}" r="2.2" fill="{TEMPLATE}"/>\n'
        for a in range(0, 360, 15))
    ring = f'<circle cx="100" cy="100" r="94" fill="none" stroke="{TEMPLATE}" stroke-width="10"/>\n'
    return svg(200, 200, ring + dots)


# The mascot: a friendly round road sign on its post, 240 x 240, in three poses.

def mascot(pose):
    post = f'<rect x="111" y="128" width="18" height="84" rx="6" fill="{GREY}"/>\n'
    feet = (f'<ellipse cx="104" cy="214" rx="18" ry="9" fill="{BLUE_DARK}"/>\n'
            f'<ellipse cx="136" cy="214" rx="18" ry="9" fill="{BLUE_DARK}"/>\n')
    head = (f'<circle cx="120" cy="82" r="66" fill="{WHITE}"/>\n'
            f'<circle cx="120" cy="82" r="58" fill="{BLUE}"/>\n'
            f'<ellipse cx="100" cy="74" rx="12" ry="15" fill="{WHITE}"/>\n'
            f'<ellipse cx="140" cy="74" rx="12" ry="15" fill="{WHITE}"/>\n'
            f'<circle cx="103" cy="77" r="6.5" fill="{INK}"/>\n'
            f'<circle cx="143" cy="77" r="6.5" fill="{INK}"/>\n'
            f'<circle cx="105" cy="74" r="2.2" fill="{WHITE}"/>\n'
            f'<circle cx="145" cy="74" r="2.2" fill="{WHITE}"/>\n'
            f'<ellipse cx="86" cy="100" rx="9" ry="5.5" fill="{CHEEK}" opacity="0.8"/>\n'
            f'<ellipse cx="154" cy="100" rx="9" ry="5.5" fill="{CHEEK}" opacity="0.8"/>\n'
            f'<path d="M104 100Q120 120 136 100Q120 108 104 100Z" fill="{WHITE}" '
            f'stroke="{WHITE}" stroke-width="4" stroke-linejoin="round"/>\n')

    def glove(x, y, r=11):
        return f'<circle cx="{n(x)}" cy="{n(y)}" r="{r}" fill="{WHITE}" stroke="{GREY}" stroke-width="3"/>\n'

    if pose == "star":
        arms = line("M112 156Q84 160 70 176", 8, GREY) + line("M128 152Q170 140 184 96", 8, GREY)
        extra = glove(68, 178) + rounded_star(198, 54, 32, 14, YELLOW, YELLOW_SHADE) + glove(184, 94)
    elif pose == "pointer":
        arms = line("M112 156Q86 162 72 178", 8, GREY) + line("M128 150Q168 146 196 130", 8, GREY)
        finger = (f'<g transform="rotate(-28 206 124)"><rect x="200" y="117" width="32" height="11" '
                  f'rx="5.5" fill="{WHITE}" stroke="{GREY}" stroke-width="3"/></g>\n')
        extra = glove(70, 180) + finger + glove(200, 128, 12)
    else:
        arms = line("M112 156Q90 168 86 176M128 156Q150 168 154 176", 8, GREY)
        book = (f'<path d="M120 178L72 168L72 214L120 224Z" fill="{RED}"/>\n'
                f'<path d="M120 178L168 168L168 214L120 224Z" fill="{RED}"/>\n'
                f'<path d="M120 174L78 164L78 208L120 218Z" fill="{WHITE}"/>\n'
                f'<path d="M120 174L162 164L162 208L120 218Z" fill="{GREY_LIGHT}"/>\n'
                + line("M86 178L112 184M86 190L112 196M128 184L154 178M128 196L154 190", 3, GREY))
        extra = book + glove(80, 190) + glove(160, 190)
    return svg(240, 240, post + feet + arms + head + extra)


# Menu tile icons: white on transparent, 44 x 44.

def tile_question():
    return svg(44, 44, f'<circle cx="22" cy="22" r="18" fill="none" stroke="{WHITE}" stroke-width="3.5"/>\n'
               + line("M15.5 17Q15.5 10.5 22 10.5Q28.5 10.5 28.5 16.5Q28.5 20.5 22 23.5L22 26.5", 3.8, WHITE)
               + f'<circle cx="22" cy="32.5" r="2.5" fill="{WHITE}"/>\n')


def tile_alert():
    tri = "M22 5Q24 5 25.3 7.2L40.2 33.5Q41.5 36 38.6 36.6L5.4 36.6Q2.5 36 3.8 33.5L18.7 7.2Q20 5 22 5Z"
    return svg(44, 44, f'<path d="{tri}" fill="none" stroke="{WHITE}" stroke-width="3.5" stroke-linejoin="round"/>\n'
               + line("M22 15L22 25", 4, WHITE) + f'<circle cx="22" cy="30.5" r="2.4" fill="{WHITE}"/>\n')


def tile_learn():
    cap = (f'<path d="M22 8L41 16.5L22 25L3 16.5Z" fill="{WHITE}" stroke="{WHITE}" stroke-width="2" stroke-linejoin="round"/>\n'
           f'<path d="M11 21.5L11 30Q22 37 33 30L33 21.5L22 26.5Z" fill="{WHITE}"/>\n'
           + line("M38 18L38 28", 2.4, WHITE) + f'<circle cx="38" cy="30" r="2.4" fill="{WHITE}"/>\n')
    return svg(44, 44, cap)


def tile_book():
    return svg(44, 44, f'<path d="M22 11Q14 6 4 8L4 34Q14 32 22 37Q30 32 40 34L40 8Q30 6 22 11Z" '
               f'fill="none" stroke="{WHITE}" stroke-width="3.2" stroke-linejoin="round"/>\n'
               + line("M22 11L22 36", 3, WHITE)
               + line("M9 15Q13 14.5 17 16M9 21Q13 20.5 17 22M27 16Q31 14.5 35 15M27 22Q31 20.5 35 21", 2, WHITE))


# Full-colour list icons, 44 x 44.

def main_car():
    return svg(44, 44,
               f'<path d="M8 20L12 10Q13 7.5 16 7.5L28 7.5Q31 7.5 32 10L36 20Z" fill="{BLUE_DARK}"/>\n'
               f'<path d="M12.5 19L15 11.5Q15.5 10.5 17 10.5L27 10.5Q28.5 10.5 29 11.5L31.5 19Z" fill="#bfe3ff"/>\n'
               f'<rect x="4" y="18" width="36" height="15" rx="5" fill="{BLUE}"/>\n'
               f'<circle cx="11" cy="25.5" r="3.2" fill="{YELLOW}"/>\n'
               f'<circle cx="33" cy="25.5" r="3.2" fill="{YELLOW}"/>\n'
               f'<rect x="17" y="24" width="10" height="3.5" rx="1.75" fill="{BLUE_DARK}"/>\n'
               f'<rect x="7" y="31" width="7" height="7" rx="2.5" fill="{BLUE_DARK}"/>\n'
               f'<rect x="30" y="31" width="7" height="7" rx="2.5" fill="{BLUE_DARK}"/>\n')


def main_stoplight():
    lamps = "".join(f'<circle cx="22" cy="{y}" r="5.2" fill="{c}"/>\n'
                    for y, c in ((11, RED), (22, YELLOW), (33, GREEN)))
    return svg(44, 44, f'<rect x="12" y="2" width="20" height="40" rx="8" fill="#55627a"/>\n'
               f'<path d="M12 8L6 8L12 14ZM12 19L6 19L12 25ZM12 30L6 30L12 36Z" fill="#55627a"/>\n'
               f'<path d="M32 8L38 8L32 14ZM32 19L38 19L32 25ZM32 30L38 30L32 36Z" fill="#55627a"/>\n'
               + lamps)


def main_fav():
    return svg(44, 44, f'<path d="M10 6Q10 3 13 3L31 3Q34 3 34 6L34 40L22 31L10 40Z" fill="{ORANGE}" '
               f'stroke="{ORANGE}" stroke-width="2" stroke-linejoin="round"/>\n'
               + rounded_star(22, 16.5, 7.5, 3.3, WHITE))


def image_checkmark():
    # White on the practice list's green disc, which the cell colours itself.
    return svg(28, 28, line("M7 14.5L12 19.2L21 9.2", 3.2, WHITE))


def image_circle():
    # A white ring: it reads on the grey disc in light and dark appearance alike.
    return svg(28, 28, f'<circle cx="14" cy="14" r="10.5" fill="none" stroke="{WHITE}" stroke-width="2.6"/>\n')


def index_marker():
    return svg(12, 6, f'<path d="M6 0.4Q6.6 0.4 7.1 0.9L11.6 6L0.4 6L4.9 0.9Q5.4 0.4 6 0.4Z" fill="{TEMPLATE}"/>\n')


def practice_arrow():
    # The line of the topic comes down and turns right into the part.
    # The stroke is as wide as the practice list's 3-point line, which it continues.
    return svg(16, 16, line("M4 0L4 7Q4 11 8 11L13 11", 3, TEMPLATE, cap="butt")
               + line("M10 7.5L13.5 11L10 14.5", 2.4, TEMPLATE))


# System symbols: template black, 24 x 24 unless noted.

BOOKMARK = "M6.5 3.5Q6.5 2.5 7.5 2.5L16.5 2.5Q17.5 2.5 17.5 3.5L17.5 21L12 16.8L6.5 21Z"

SYMBOL_FILES = {
    "bookmark": svg(24, 24, f'<path d="{BOOKMARK}" fill="none" stroke="{TEMPLATE}" stroke-width="1.8" stroke-linejoin="round"/>\n'),
    "bookmark.fill": svg(24, 24, f'<path d="{BOOKMARK}" fill="{TEMPLATE}" stroke="{TEMPLATE}" stroke-width="1.8" stroke-linejoin="round"/>\n'),
    "textformat.size": svg(24, 24, line("M1.5 19.5L5.5 9.5L9.5 19.5M3 15.8L8 15.8", 1.8, TEMPLATE)
                           + line("M11.5 19.5L17 4.5L22.5 19.5M13.5 14.5L20.5 14.5", 2, TEMPLATE)),
    "xmark": svg(24, 24, line("M6 6L18 18M18 6L6 18", 2.2, TEMPLATE)),
    "chevron.backward": svg(12, 21, line("M10 2L2 10.5L10 19", 2.6, TEMPLATE)),
    "checkmark": svg(24, 24, line("M4.5 12.5L9.5 17.5L19.5 6.5", 2.4, TEMPLATE)),
}


def desktop_icon():
    tri = "M128 46Q136 46 141 55L205 168Q210 178 199 180L57 180Q46 178 51 168L115 55Q120 46 128 46Z"
    inner = "M128 78L180 166L76 166Z"
    return svg(256, 256,
               f'<rect x="8" y="8" width="240" height="240" rx="54" fill="{BLUE}"/>\n'
               f'<path d="M8 150L248 110L248 194Q248 248 194 248L62 248Q8 248 8 194Z" fill="{BLUE_DARK}" opacity="0.35"/>\n'
               f'<path d="{tri}" fill="{WHITE}"/>\n'
               f'<path d="M128 58Q133 58 136 63L197 170L59 170L120 63Q123 58 128 58Z" fill="{RED}"/>\n'
               f'<path d="{inner}" fill="{WHITE}"/>\n'
               f'<rect x="121" y="104" width="14" height="38" rx="7" fill="{INK}"/>\n'
               f'<circle cx="128" cy="154" r="7.5" fill="{INK}"/>\n'
               f'<circle cx="190" cy="190" r="38" fill="{GREEN}" stroke="{WHITE}" stroke-width="7"/>\n'
               + line("M172 191L185 204L208 178", 10, WHITE))


PICTURES = {
    "ResultBooksStand": result_books_stand(),
    "ResultCry": result_cry(),
    "ResultPointer": result_pointer(),
    "ResultRecord": result_record(),
    "ResultSad": result_sad(),
    "ResultThumbsDown": result_thumbs_down(),
    "ResultThumbsUp": result_thumbs_up(),
    "ResultTimer": result_timer(),
    "ResultBorder": result_border(),
    "MascotStar": mascot("star"),
    "MascotPointer": mascot("pointer"),
    "MascotBookHand": mascot("book"),
    "TileIconQuestion": tile_question(),
    "TileIconAlert": tile_alert(),
    "TileIconLearn": tile_learn(),
    "TileIconBook": tile_book(),
    "MainIconCar": main_car(),
    "MainIconStoplight": main_stoplight(),
    "MainIconFav": main_fav(),
    "ImageCheckmark": image_checkmark(),
    "ImageCircle": image_circle(),
    "IndexCurrentMarker": index_marker(),
    "PracticeArrow": practice_arrow(),
}


def main():
    for folder in (ASSETS, SYMBOLS, DESKTOP):
        folder.mkdir(parents=True, exist_ok=True)
    for name, text in PICTURES.items():
        (ASSETS / f"{name}.svg").write_text(text, encoding="utf-8")
    for name, text in SYMBOL_FILES.items():
        (SYMBOLS / f"{name}.svg").write_text(text, encoding="utf-8")
    (DESKTOP / "vored.svg").write_text(desktop_icon(), encoding="utf-8")
    print(f"{len(PICTURES)} pictures, {len(SYMBOL_FILES)} symbols, 1 desktop icon")


if __name__ == "__main__":
    main()
