#!/usr/bin/env python3
"""Writes the sprites of atlas "UI" that the windows add (research and CEO icons, guide icons,
prestige ranks, the lucky wheel, covers), in the look of docs/ART.md and built from the shapes of
make_ui_sprites.py. The research and CEO icons are the ones upgrade.tsv and ceo.tsv name, the
prestige medals one for each floor of a factory in floor.tsv, the wheel's sectors the rows of
spin.tsv. The files are committed: after changing a sprite here or one of those tables, run
python3 scripts/make_all.py and commit its output (scripts/check_generated.sh fails until then)."""
import math
from collections import Counter

import gen_output as out
import make_ui_sprites as s


def disc(fill, outline, glyph):
    """A round icon plate with a glyph (a 128 px icon body scaled into it)."""
    return (f'  <circle cx="64" cy="64" r="58" fill="{fill}" stroke="{outline}" stroke-width="6"/>\n'
            f'  <g transform="translate(24 24) scale(0.625)">\n{glyph}  </g>\n')


FLASK = s.ICONS["icon_research"]
ARROWS = ('  <path d="M16 50 H84 V30 L116 64 L84 98 V78 H16 Z" fill="#FFFFFF" stroke="#3B2A1A" '
          'stroke-width="8" stroke-linejoin="round"/>\n')
GEAR = ''.join(f'  <rect x="56" y="8" width="16" height="30" rx="4" fill="#B8B8B8" stroke="#3B2A1A" '
               f'stroke-width="5" transform="rotate({a} 64 64)"/>\n' for a in range(0, 360, 45)) + \
    '  <circle cx="64" cy="64" r="36" fill="#B8B8B8" stroke="#3B2A1A" stroke-width="8"/>\n' \
    '  <circle cx="64" cy="64" r="14" fill="#FFFFFF" stroke="#3B2A1A" stroke-width="6"/>\n'
TAG = ('  <path d="M16 60 L60 16 H112 V68 L68 112 Z" fill="#F5B83D" stroke="#A86B00" '
       'stroke-width="8" stroke-linejoin="round"/>\n'
       '  <circle cx="88" cy="40" r="10" fill="#FFFFFF" stroke="#A86B00" stroke-width="5"/>\n')
PERCENT = ('  <circle cx="36" cy="36" r="18" fill="none" stroke="#3B2A1A" stroke-width="10"/>\n'
           '  <circle cx="92" cy="92" r="18" fill="none" stroke="#3B2A1A" stroke-width="10"/>\n'
           '  <path d="M100 20 L28 108" stroke="#3B2A1A" stroke-width="12" stroke-linecap="round"/>\n')
GLYPHS = {
    "conveyor": ARROWS, "price": TAG, "efficiency": GEAR, "revenue": s.STACK,
    "treasure": s.ICONS["Upgrade_Treasure"], "cost": PERCENT, "autocollect": s.MAGNET,
    "boosttime": s.BOLT,
}

PLATES = {"research": ("#FCE7C4", "#8A5A2B"), "epic": ("#D9C2FF", "#6A3BC2")}
# CEO portraits: an animal head in a suit collar, ceo_<n> in the n-th colour (round again past
# the last).
CEO_COLOURS = ["#FFB45C", "#F7A8B8", "#FFF1C9", "#9BD77A", "#4DA3FF", "#E8613C", "#A66BFF"]


def portrait(c):
    return s.svg(128, 128, (
        '  <circle cx="64" cy="64" r="58" fill="#E6F7FF" stroke="#1F6FD1" stroke-width="6"/>\n'
        '  <path d="M24 118 Q64 76 104 118 Z" fill="#3B2A1A"/>\n'
        '  <path d="M56 92 L64 118 L72 92 Z" fill="#E8613C"/>\n'
        f'  <circle cx="40" cy="34" r="14" fill="{c}" stroke="#3B2A1A" stroke-width="5"/>\n'
        f'  <circle cx="88" cy="34" r="14" fill="{c}" stroke="#3B2A1A" stroke-width="5"/>\n'
        f'  <circle cx="64" cy="60" r="32" fill="{c}" stroke="#3B2A1A" stroke-width="6"/>\n'
        '  <circle cx="52" cy="56" r="5" fill="#3B2A1A"/><circle cx="76" cy="56" r="5" fill="#3B2A1A"/>\n'
        '  <ellipse cx="64" cy="72" rx="8" ry="5" fill="#3B2A1A"/>\n'))


def table_icons():
    """The research plates and CEO portraits the tables name in their Icon column (upgrade.tsv,
    ceo.tsv); an icon that is neither one of those nor a sprite of make_ui_sprites.py is an
    error, as the window would show nothing."""
    sprites = {}
    for table in ("upgrade", "ceo"):
        for r in out.read_table(table):
            icon = r["Icon"]
            kind, _, key = icon.partition("_")
            if table == "upgrade" and kind in PLATES and key in GLYPHS:
                sprites[icon] = s.svg(128, 128, disc(*PLATES[kind], GLYPHS[key]))
            elif table == "ceo" and kind == "ceo" and key.isdigit() and int(key) > 0:
                sprites[icon] = portrait(CEO_COLOURS[(int(key) - 1) % len(CEO_COLOURS)])
            elif icon not in s.ICONS and icon not in s.PANELS:
                raise out.GenerationError(f"{table}.tsv: row {r['Index']} names icon {icon!r}, "
                                          "which no sprite generator draws")
    return dict(sorted(sprites.items()))


SPRITES = {}

# Guide tips' window icons.
SPRITES["guide_upgrade"] = s.svg(128, 128, disc("#FFF6E5", "#2E7D32", s.ICONS["icon_newfloor"]))
SPRITES["guide_research"] = s.svg(128, 128, disc("#FFF6E5", "#8A5A2B", FLASK))
SPRITES["guide_achievement"] = s.svg(128, 128, disc("#FFF6E5", "#A86B00",
                                                    s.ICONS["icon_achievement"]))
SPRITES["guide_mission"] = s.svg(128, 128, disc("#FFF6E5", "#8A5A2B", s.ICONS["icon_mission"]))
SPRITES["guide_shop"] = s.svg(128, 128, disc("#FFF6E5", "#1F6FD1", s.ICONS["icon_shop"]))
SPRITES["guide_spin"] = s.svg(128, 128, disc("#FFF6E5", "#8A5A2B", s.ICONS["icon_spin"]))
SPRITES["guide_treasure"] = s.svg(128, 128, disc("#FFF6E5", "#A86B00",
                                                 s.ICONS["Upgrade_Treasure"]))

# Prestige ranks: a medal with its rank as a stroked numeral (shapes only, so it draws the same
# in every rasteriser), one for each prestige a floor can reach: a floor's number caps its
# prestige, so as many as the floors of the largest factory in floor.tsv.
DIGITS = {  # on a 24 x 40 grid, drawn with a round 8 px stroke
    "0": '<ellipse cx="12" cy="21" rx="10.5" ry="19"/>',
    "1": '<path d="M4 10 L14 2 V40"/>',
    "2": '<path d="M2.5 11 A9.75 9.75 0 1 1 19.5 18 L2.5 40 H22"/>',
    "3": '<path d="M3 2 H21 L11 15.5 A12 12 0 1 1 2.5 35.5"/>',
    "4": '<path d="M17 40 V2 L2 28 H23"/>',
    "5": '<path d="M21 2 H6 L4.5 18 A11.5 11.5 0 1 1 2.5 36"/>',
    "6": '<circle cx="12" cy="29" r="10"/><path d="M19 2.5 Q4 7 2 29"/>',
    "7": '<path d="M2 2 H22 L9 40"/>',
    "8": '<circle cx="12" cy="11" r="9"/><circle cx="12" cy="30" r="10"/>',
    "9": '<circle cx="12" cy="12" r="10"/><path d="M22 12 Q21 34 5 39"/>',
}


def numeral(n, cx, cy, colour):
    """n in stroked digits centred on (cx, cy); two or more digits a little smaller."""
    text = str(n)
    gap = 6
    width = 24 * len(text) + gap * (len(text) - 1)
    k = 1.0 if len(text) == 1 else 0.8
    glyphs = ''.join(f'<g transform="translate({i * (24 + gap)} 0)">{DIGITS[c]}</g>'
                     for i, c in enumerate(text))
    return (f'  <g transform="translate({cx - width * k / 2:g} {cy - 21 * k:g}) scale({k:g})" '
            f'fill="none" stroke="{colour}" stroke-width="8" stroke-linecap="round" '
            f'stroke-linejoin="round">{glyphs}</g>\n')


def medal(n):
    return s.svg(128, 128, (
        '  <path d="M40 6 L64 40 L88 6 Z" fill="#E8613C"/>\n'
        '  <circle cx="64" cy="76" r="46" fill="#F5B83D" stroke="#A86B00" stroke-width="6"/>\n'
        '  <circle cx="64" cy="76" r="36" fill="none" stroke="#FFD97A" stroke-width="4"/>\n'
        + numeral(n, 64, 77, "#3B2A1A")))


def prestige_ranks():
    floors = Counter(out.table_int(r, "Factory", "floor") for r in out.read_table("floor"))
    return max(floors.values(), default=0)


# Covers and marks.
# A locked row: a light grey veil with a grey rim, so its dark texts stay readable (the lock
# icon on it says why).
SPRITES["cover_lock"] = s.svg(128, 128, '  <rect x="3" y="3" width="122" height="122" rx="26" '
                              'fill="#B8B8B8" fill-opacity="0.35" stroke="#8A8A8A" '
                              'stroke-width="6"/>\n')
# The letters keep clear of the outline (at least 8 px inside it) and carry a dark edge of
# their own, as white text on coloured art does.
MAX_LETTERS = "M27 42 V22 L38 33 L49 22 V42 M59 42 L68 22 L77 42 M62.5 35 H73.5 M87 22 L101 42 M101 22 L87 42"
SPRITES["badge_max"] = s.svg(128, 64, (
    '  <rect x="4" y="4" width="120" height="56" rx="28" fill="#F5B83D" stroke="#A86B00" stroke-width="6"/>\n'
    f'  <path d="{MAX_LETTERS}" fill="none" stroke="#7A4E00" stroke-width="10" '
    'stroke-linejoin="round" stroke-linecap="round"/>\n'
    f'  <path d="{MAX_LETTERS}" fill="none" stroke="#FFFFFF" stroke-width="5" '
    'stroke-linejoin="round" stroke-linecap="round"/>\n'))
SPRITES["tick"] = s.svg(128, 128, (
    '  <circle cx="64" cy="64" r="56" fill="#5CC45C" stroke="#2E7D32" stroke-width="8"/>\n'
    '  <path d="M36 66 L56 86 L94 44" fill="none" stroke="#FFFFFF" stroke-width="14" '
    'stroke-linecap="round" stroke-linejoin="round"/>\n'))
# A floor's level stars on its panel.
SPRITES["star"] = s.svg(128, 128, (
    '  <path d="M64 8 L80 46 L121 49 L89 75 L99 116 L64 94 L29 116 L39 75 L7 49 L48 46 Z" '
    'fill="#F5B83D" stroke="#A86B00" stroke-width="6" stroke-linejoin="round"/>\n'))


def wheel():
    """The lucky wheel: a sector for each row of spin.tsv, in two alternating colours."""
    sectors = len(out.read_table("spin"))
    step = 360 / sectors
    wedges = []
    for i in range(sectors):
        a0 = math.radians(-90 - step / 2 + step * i)
        a1 = math.radians(-90 + step / 2 + step * i)
        x0, y0 = 256 + 240 * math.cos(a0), 256 + 240 * math.sin(a0)
        x1, y1 = 256 + 240 * math.cos(a1), 256 + 240 * math.sin(a1)
        col = "#FFF6E5" if i % 2 == 0 else "#FFD97A"
        wedges.append(f'  <path d="M256 256 L{x0:.1f} {y0:.1f} A240 240 0 0 1 {x1:.1f} {y1:.1f} Z" '
                      f'fill="{col}" stroke="#8A5A2B" stroke-width="4"/>\n')
    return s.svg(512, 512, '  <circle cx="256" cy="262" r="250" fill="#000" fill-opacity="0.25"/>\n'
                 '  <circle cx="256" cy="256" r="250" fill="#E8613C" stroke="#9C3A1E" stroke-width="8"/>\n'
                 + ''.join(wedges) +
                 '  <circle cx="256" cy="256" r="40" fill="#E8613C" stroke="#9C3A1E" stroke-width="8"/>\n')


# The wheel's pointer.
SPRITES["pointer"] = s.svg(128, 128, '  <path d="M24 12 H104 L64 116 Z" fill="#E8613C" stroke="#9C3A1E" '
                           'stroke-width="8" stroke-linejoin="round"/>\n')


def main():
    sprites = table_icons()
    sprites.update(SPRITES)
    sprites["wheel"] = wheel()
    for n in range(1, prestige_ranks() + 1):
        sprites[f"ranking{n}"] = medal(n)
    for name, body in sprites.items():
        out.write_text(f"Atlas/UI/{name}.svg", body)
    print(f"wrote {len(sprites)} window sprites")


if __name__ == "__main__":
    main()
