#!/usr/bin/env python3
"""Writes the local store's product pages and the house ads: the companion apps' icons, one small
page per store item id (resources/Store/<id>.xml, plus Application.xml for the app itself), and the
full-window ad pictures with their list (resources/Ads). Same flat style as generate.py, whose
helpers it uses. The item ids are the placeholder defaults of the CMake cache variables.
Run from anywhere: python3 tools/pictures/storefront.py
"""

import pathlib
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import generate as g  # noqa: E402

STORE = g.ROOT / "resources" / "Store"
ADS = g.ROOT / "resources" / "Ads"

OLVEMAR_ID = "1000000001"
TAVRIX_ID = "1000000002"
OLVEMAR_LINK = "appstream://ru.kovrel52.Olvemar"
TAVRIX_LINK = "appstream://ru.kovrel52.Tavrix"
VORED_LINK = "appstream://ru.kovrel52.Vored"

TEAL = "#12a594"
TEAL_DARK = "#0b7a6d"


def book_mark(x, y, s, color, page):
    """An open book, `s` wide, its spine at x + s/2."""
    k = s / 44
    def p(px, py):
        return f"{g.n(x + px * k)} {g.n(y + py * k)}"
    return (f'<path d="M{p(22, 11)}Q{p(14, 6)} {p(4, 8)}L{p(4, 34)}Q{p(14, 32)} {p(22, 37)}'
            f'Q{p(30, 32)} {p(40, 34)}L{p(40, 8)}Q{p(30, 6)} {p(22, 11)}Z" fill="{page}"/>\n'
            + g.line(f"M{p(22, 11)}L{p(22, 36)}", 2.4 * k, color)
            + g.line(f"M{p(9, 15)}Q{p(13, 14.5)} {p(17, 16)}M{p(9, 21)}Q{p(13, 20.5)} {p(17, 22)}"
                     f"M{p(27, 16)}Q{p(31, 14.5)} {p(35, 15)}M{p(27, 22)}Q{p(31, 20.5)} {p(35, 21)}",
                     2 * k, color))


def ticket_mark(x, y, s, color, paper):
    """An exam ticket with a tick, `s` wide."""
    k = s / 44
    w, h = 34 * k, 40 * k
    left, top = x + 5 * k, y + 2 * k
    return (f'<rect x="{g.n(left)}" y="{g.n(top)}" width="{g.n(w)}" height="{g.n(h)}" rx="{g.n(5 * k)}" fill="{paper}"/>\n'
            + g.line(f"M{g.n(left + 7 * k)} {g.n(top + 10 * k)}L{g.n(left + 27 * k)} {g.n(top + 10 * k)}"
                     f"M{g.n(left + 7 * k)} {g.n(top + 17 * k)}L{g.n(left + 22 * k)} {g.n(top + 17 * k)}", 2.6 * k, g.GREY)
            + f'<circle cx="{g.n(left + 24 * k)}" cy="{g.n(top + 29 * k)}" r="{g.n(8 * k)}" fill="{color}"/>\n'
            + g.line(f"M{g.n(left + 20 * k)} {g.n(top + 29 * k)}L{g.n(left + 23 * k)} {g.n(top + 32 * k)}"
                     f"L{g.n(left + 28 * k)} {g.n(top + 26 * k)}", 2.4 * k, g.WHITE))


def app_icon(background, shade, mark):
    return g.svg(120, 120,
                 f'<rect width="120" height="120" rx="27" fill="{background}"/>\n'
                 f'<path d="M0 78L120 52L120 93Q120 120 93 120L27 120Q0 120 0 93Z" fill="{shade}" opacity="0.35"/>\n'
                 + mark)


def text(x, y, size, weight, color, value, anchor="middle"):
    return (f'<text x="{g.n(x)}" y="{g.n(y)}" font-family="Inter, DejaVu Sans, sans-serif" '
            f'font-size="{g.n(size)}" font-weight="{weight}" fill="{color}" '
            f'text-anchor="{anchor}">{escape(value)}</text>\n')


def poster(background, shade, icon_mark, name, subtitle, lines, cta_color, mascot_pose):
    """A 390 x 760 portrait picture; the ad view fits it inside the window over `background`."""
    mascot = g.mascot(mascot_pose)
    mascot_body = mascot[mascot.index(">") + 1:mascot.rindex("</svg>")]
    body = (f'<circle cx="330" cy="90" r="150" fill="{shade}" opacity="0.35"/>\n'
            f'<circle cx="40" cy="640" r="120" fill="{shade}" opacity="0.25"/>\n'
            f'<g transform="translate(135 70)"><rect width="120" height="120" rx="27" fill="{g.WHITE}"/>'
            f'{icon_mark}</g>\n'
            + text(195, 240, 40, 800, g.WHITE, name)
            + text(195, 276, 21, 600, g.WHITE, subtitle))
    y = 326
    for value in lines:
        body += text(195, y, 18, 400, g.WHITE, value)
        y += 26
    body += f'<g transform="translate(85 {y + 6}) scale(0.92)">{mascot_body}</g>\n'
    body += (f'<rect x="45" y="660" width="300" height="56" rx="28" fill="{g.WHITE}"/>\n'
             + text(195, 695, 19, 700, cta_color, "Загрузить бесплатно"))
    return g.svg(390, 760, body)


def product_page(name, subtitle, icon, description, link):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<product>\n'
            f'  <name>{escape(name)}</name>\n  <subtitle>{escape(subtitle)}</subtitle>\n'
            + (f'  <icon>{icon}</icon>\n' if icon else '')
            + f'  <description>{escape(description)}</description>\n  <link>{escape(link)}</link>\n'
            '</product>\n')


def main():
    STORE.mkdir(parents=True, exist_ok=True)
    ADS.mkdir(parents=True, exist_ok=True)
    olvemar_mark = book_mark(26, 26, 68, g.BLUE, g.WHITE)
    tavrix_mark = ticket_mark(26, 26, 68, g.GREEN, g.WHITE)
    (STORE / "Olvemar.svg").write_text(app_icon(g.BLUE, g.BLUE_DARK, olvemar_mark), encoding="utf-8")
    (STORE / "Tavrix.svg").write_text(app_icon(TEAL, TEAL_DARK, tavrix_mark), encoding="utf-8")
    (STORE / f"{OLVEMAR_ID}.xml").write_text(product_page(
        "Olvemar: справочник ПДД", "Правила дорожного движения", "Olvemar.svg",
        "Полный текст правил дорожного движения с комментариями и картинками: разделы, знаки, "
        "разметка и штрафы. Удобный поиск и закладки помогут быстро найти нужный пункт.\n\n"
        "Справочник работает без интернета и всегда под рукой — в дороге и на экзамене.",
        OLVEMAR_LINK), encoding="utf-8")
    (STORE / f"{TAVRIX_ID}.xml").write_text(product_page(
        "Tavrix: билеты ПДД", "Билеты и экзамен ПДД", "Tavrix.svg",
        "Экзаменационные билеты категорий A, B, C и D с подробными объяснениями. Решайте "
        "билеты по темам, проходите экзамен в режиме настоящего и разбирайте свои ошибки.\n\n"
        "Статистика покажет, какие темы стоит повторить перед экзаменом.",
        TAVRIX_LINK), encoding="utf-8")
    (STORE / "Application.xml").write_text(product_page(
        "Vored", "Тренажёр дорожных знаков ПДД", None,
        "Учите дорожные знаки и проверяйте себя.", VORED_LINK), encoding="utf-8")

    olvemar_icon_mark = book_mark(26, 26, 68, g.BLUE, "#e8f0ff")
    tavrix_icon_mark = ticket_mark(26, 26, 68, g.GREEN, "#e6f7f4")
    (ADS / "Olvemar.svg").write_text(poster(
        g.BLUE, g.BLUE_DARK, olvemar_icon_mark, "Olvemar", "Справочник ПДД",
        ["Все правила дорожного движения", "всегда под рукой"], g.BLUE, "book"), encoding="utf-8")
    (ADS / "Tavrix.svg").write_text(poster(
        TEAL, TEAL_DARK, tavrix_icon_mark, "Tavrix", "Билеты и экзамен ПДД",
        ["Решайте билеты как на экзамене", "и сдайте с первого раза"], TEAL, "pointer"),
        encoding="utf-8")
    (ADS / "HouseAds.xml").write_text(
        '<?xml version="1.0" encoding="UTF-8"?>\n<ads>\n'
        f'  <ad picture="Olvemar.svg" link="{OLVEMAR_LINK}" background="{g.BLUE}" darkBackground="{g.BLUE_DARK}"/>\n'
        f'  <ad picture="Tavrix.svg" link="{TAVRIX_LINK}" background="{TEAL}" darkBackground="{TEAL_DARK}"/>\n'
        '</ads>\n', encoding="utf-8")
    print("2 product pages, the application's page, 2 icons, 2 house ads")


if __name__ == "__main__":
    main()
