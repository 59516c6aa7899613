#!/usr/bin/env python3
"""Writes the interface sprites of atlas "UI" (content/Atlas/UI/*.svg) in the look of
docs/ART.md: rounded shapes, 6 px outlines in a darker shade, flat bold icons on a 128 px grid.
Shapes only (no <text>), so every SVG rasteriser draws them the same. The files are
committed: after changing a sprite here, run python3 scripts/make_all.py and commit its output
(scripts/check_generated.sh fails until then)."""
import math

import gen_output as out


def svg(w, h, body):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}</svg>\n')


def rounded(fill, outline, r=28, w=128, h=128, shadow=True):
    s = ""
    if shadow:
        s += f'  <rect x="6" y="14" width="{w-12}" height="{h-20}" rx="{r}" fill="#000" fill-opacity="0.25"/>\n'
    s += (f'  <rect x="6" y="6" width="{w-12}" height="{h-20}" rx="{r}" fill="{fill}" '
          f'stroke="{outline}" stroke-width="6"/>\n')
    return svg(w, h, s)


def circle_btn(fill, outline):
    return svg(128, 128,
               '  <circle cx="64" cy="70" r="56" fill="#000" fill-opacity="0.25"/>\n'
               f'  <circle cx="64" cy="62" r="56" fill="{fill}" stroke="{outline}" stroke-width="6"/>\n')


COIN = ('  <circle cx="64" cy="64" r="56" fill="#F5B83D" stroke="#A86B00" stroke-width="8"/>\n'
        '  <circle cx="64" cy="64" r="36" fill="none" stroke="#FFD97A" stroke-width="8"/>\n'
        '  <rect x="56" y="40" width="16" height="48" rx="6" fill="#A86B00"/>\n')
DIAMOND = ('  <path d="M24 48 L44 20 H84 L104 48 L64 110 Z" fill="#4FD8F0" stroke="#1E88A8" '
           'stroke-width="8" stroke-linejoin="round"/>\n'
           '  <path d="M24 48 H104 M44 20 L64 48 L84 20 M64 48 V108" fill="none" '
           'stroke="#1E88A8" stroke-width="5"/>\n')
BOLT = ('  <path d="M74 8 L26 72 H58 L50 120 L102 52 H70 Z" fill="#FFD23F" stroke="#C78A00" '
        'stroke-width="8" stroke-linejoin="round"/>\n')
MAGNET = ('  <path d="M24 20 H52 V70 A12 12 0 0 0 76 70 V20 H104 V70 A40 40 0 0 1 24 70 Z" '
          'fill="#E8613C" stroke="#9C3A1E" stroke-width="8" stroke-linejoin="round"/>\n'
          '  <rect x="24" y="20" width="28" height="18" fill="#E6E6E6" stroke="#9C3A1E" stroke-width="6"/>\n'
          '  <rect x="76" y="20" width="28" height="18" fill="#E6E6E6" stroke="#9C3A1E" stroke-width="6"/>\n')
STACK = ''.join(
    f'  <ellipse cx="64" cy="{y}" rx="48" ry="16" fill="#F5B83D" stroke="#A86B00" stroke-width="6"/>\n'
    for y in (100, 80, 60, 40)) + '  <ellipse cx="64" cy="40" rx="26" ry="7" fill="#FFD97A"/>\n'

def gear(teeth=8, outer=58, inner=44, hole=17):
    """A cog centred on the 128 grid: square teeth on a ring, a hole in the middle."""
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step
        for da, r in ((-0.28, inner), (-0.18, outer), (0.18, outer), (0.28, inner)):
            pts.append((64 + r * math.cos(a + da * step), 64 + r * math.sin(a + da * step)))
    path = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts) + " Z"
    return (f'  <path d="{path}" fill="#4DA3FF" stroke="#1F6FD1" stroke-width="7" stroke-linejoin="round"/>\n'
            f'  <circle cx="64" cy="64" r="{hole}" fill="#FFF6E5" stroke="#1F6FD1" stroke-width="7"/>\n')


ICONS = {
    "coin_02": COIN,
    "diamond_11": DIAMOND,
    "coin_34": STACK,
    "energy": BOLT,
    "Bonus_5B": MAGNET,
    # The flying bonus: a balloon carrying its prize (1 auto collect, 2 speed, 3 cash).
    "icon_shop": ('  <path d="M20 44 H108 L98 112 H30 Z" fill="#4DA3FF" stroke="#1F6FD1" stroke-width="8" stroke-linejoin="round"/>\n'
                  '  <path d="M44 44 V34 A20 20 0 0 1 84 34 V44" fill="none" stroke="#1F6FD1" stroke-width="8"/>\n'),
    "icon_mission": ('  <rect x="26" y="16" width="76" height="96" rx="10" fill="#FFF6E5" stroke="#8A5A2B" stroke-width="8"/>\n'
                     '  <path d="M42 44 H86 M42 64 H86 M42 84 H70" stroke="#8A5A2B" stroke-width="8" stroke-linecap="round"/>\n'),
    "icon_collect": ('  <path d="M16 80 Q40 64 64 76 L88 72 Q100 72 96 84 L64 92" fill="#FFD9B0" stroke="#8A5A2B" stroke-width="7" stroke-linejoin="round"/>\n'
                     '  <path d="M16 80 L16 112 L72 112 L112 84 Q116 72 104 74 L80 86" fill="#FFD9B0" stroke="#8A5A2B" stroke-width="7" stroke-linejoin="round"/>\n'
                     '  <circle cx="76" cy="36" r="22" fill="#F5B83D" stroke="#A86B00" stroke-width="6"/>\n'),
    "icon_research": ('  <path d="M50 14 H78 M56 14 V50 L22 106 Q18 114 28 114 H100 Q110 114 106 106 L72 50 V14" '
                      'fill="#B5F2C0" stroke="#2E7D32" stroke-width="8" stroke-linejoin="round"/>\n'
                      '  <path d="M36 86 H92" stroke="#2E7D32" stroke-width="6"/>\n'),
    "icon_achievement": ('  <path d="M36 16 H92 V48 A28 28 0 0 1 36 48 Z" fill="#F5B83D" stroke="#A86B00" stroke-width="8"/>\n'
                         '  <path d="M36 26 H18 Q18 56 40 60 M92 26 H110 Q110 56 88 60" fill="none" stroke="#A86B00" stroke-width="7"/>\n'
                         '  <rect x="56" y="76" width="16" height="20" fill="#A86B00"/>\n'
                         '  <rect x="38" y="96" width="52" height="16" rx="4" fill="#F5B83D" stroke="#A86B00" stroke-width="6"/>\n'),
    "icon_spin": ('  <circle cx="64" cy="64" r="52" fill="#FFF6E5" stroke="#8A5A2B" stroke-width="8"/>\n'
                  '  <path d="M64 64 L64 12 A52 52 0 0 1 109 38 Z" fill="#E8613C"/>\n'
                  '  <path d="M64 64 L109 90 A52 52 0 0 1 64 116 Z" fill="#4DA3FF"/>\n'
                  '  <path d="M64 64 L19 90 A52 52 0 0 1 19 38 Z" fill="#5CC45C"/>\n'
                  '  <circle cx="64" cy="64" r="10" fill="#8A5A2B"/>\n'),
    "icon_setting": gear(),
    "icon_ceo": ('  <path d="M52 16 H76 L70 34 L84 100 L64 116 L44 100 L58 34 Z" fill="#4DA3FF" stroke="#1F6FD1" stroke-width="7" stroke-linejoin="round"/>\n'),
    "icon_newfloor": ('  <path d="M64 14 L110 60 H84 V112 H44 V60 H18 Z" fill="#5CC45C" stroke="#2E7D32" stroke-width="8" stroke-linejoin="round"/>\n'),
    "arrow_left": ('  <path d="M84 14 L30 64 L84 114 Z" fill="#FFFFFF" stroke="#1F6FD1" stroke-width="10" stroke-linejoin="round"/>\n'),
    "arrow_right": ('  <path d="M44 14 L98 64 L44 114 Z" fill="#FFFFFF" stroke="#1F6FD1" stroke-width="10" stroke-linejoin="round"/>\n'),
    "portal": ('  <ellipse cx="64" cy="64" rx="42" ry="54" fill="#A66BFF" stroke="#6A3BC2" stroke-width="8"/>\n'
               '  <ellipse cx="64" cy="64" rx="22" ry="32" fill="#E3D2FF"/>\n'),
    "clock": ('  <circle cx="64" cy="64" r="52" fill="#FFFFFF" stroke="#3B2A1A" stroke-width="8"/>\n'
              '  <path d="M64 30 V64 L88 78" fill="none" stroke="#3B2A1A" stroke-width="8" stroke-linecap="round"/>\n'),
    "play": ('  <path d="M40 24 L104 64 L40 104 Z" fill="#FFFFFF" stroke="#6A3BC2" stroke-width="8" stroke-linejoin="round"/>\n'),
    "lock": ('  <rect x="24" y="56" width="80" height="60" rx="12" fill="#B8B8B8" stroke="#6E6E6E" stroke-width="8"/>\n'
             '  <path d="M40 56 V40 A24 24 0 0 1 88 40 V56" fill="none" stroke="#6E6E6E" stroke-width="10"/>\n'),
    "close_x": ('  <circle cx="64" cy="68" r="54" fill="#000" fill-opacity="0.25"/>\n'
                '  <circle cx="64" cy="62" r="54" fill="#E8613C" stroke="#9C3A1E" stroke-width="6"/>\n'
                '  <path d="M42 40 L86 84 M86 40 L42 84" stroke="#FFFFFF" stroke-width="16" stroke-linecap="round"/>\n'),
    "plus": ('  <circle cx="64" cy="64" r="56" fill="#5CC45C" stroke="#2E7D32" stroke-width="8"/>\n'
             '  <path d="M64 32 V96 M32 64 H96" stroke="#FFFFFF" stroke-width="18" stroke-linecap="round"/>\n'),
    "badge": ('  <circle cx="64" cy="64" r="58" fill="#E53935" stroke="#FFFFFF" stroke-width="8"/>\n'),
    "tip!03": ('  <circle cx="64" cy="64" r="56" fill="#FFD23F" stroke="#C78A00" stroke-width="8"/>\n'
               '  <rect x="54" y="26" width="20" height="52" rx="8" fill="#3B2A1A"/>\n'
               '  <circle cx="64" cy="96" r="11" fill="#3B2A1A"/>\n'),
    "iconNews": ('  <rect x="16" y="24" width="96" height="80" rx="10" fill="#FFFFFF" stroke="#3B2A1A" stroke-width="8"/>\n'
                 '  <rect x="28" y="38" width="32" height="28" fill="#4DA3FF"/>\n'
                 '  <path d="M70 42 H100 M70 58 H100 M28 82 H100" stroke="#3B2A1A" stroke-width="7"/>\n'),
    "chest_16": ('  <rect x="16" y="52" width="96" height="60" rx="8" fill="#C77B30" stroke="#6B3E12" stroke-width="8"/>\n'
                 '  <path d="M16 56 V44 A48 28 0 0 1 112 44 V56 Z" fill="#E09A4F" stroke="#6B3E12" stroke-width="8"/>\n'
                 '  <rect x="54" y="50" width="20" height="26" rx="4" fill="#F5B83D" stroke="#6B3E12" stroke-width="5"/>\n'),
    "Upgrade_Treasure": ('  <rect x="16" y="52" width="96" height="60" rx="8" fill="#F5B83D" stroke="#A86B00" stroke-width="8"/>\n'
                         '  <path d="M16 56 V44 A48 28 0 0 1 112 44 V56 Z" fill="#FFD97A" stroke="#A86B00" stroke-width="8"/>\n'),
    # The guidance's pointing hand: the fingertip at the top centre.
    "guide_hand": ('  <path d="M52 62 V18 A12 12 0 0 1 76 18 V62" fill="#000" fill-opacity="0.2" transform="translate(4 6)"/>\n'
                   '  <rect x="34" y="58" width="74" height="62" rx="22" fill="#000" fill-opacity="0.2" transform="translate(4 6)"/>\n'
                   '  <rect x="34" y="58" width="74" height="62" rx="22" fill="#FFFFFF" stroke="#3B2A1A" stroke-width="6"/>\n'
                   '  <path d="M52 74 V18 A12 12 0 0 1 76 18 V74 Z" fill="#FFFFFF" stroke="#3B2A1A" stroke-width="6" stroke-linejoin="round"/>\n'
                   '  <path d="M52 70 H76" stroke="#FFFFFF" stroke-width="8"/>\n'
                   '  <path d="M82 62 V80 M96 66 V82" stroke="#3B2A1A" stroke-width="5" stroke-linecap="round"/>\n'
                   '  <ellipse cx="32" cy="84" rx="14" ry="20" fill="#FFFFFF" stroke="#3B2A1A" stroke-width="6"/>\n'),
    "glow": ('  <defs><radialGradient id="g"><stop offset="0" stop-color="#FFF6B0" stop-opacity="0.9"/>'
             '<stop offset="1" stop-color="#FFF6B0" stop-opacity="0"/></radialGradient></defs>\n'
             '  <circle cx="64" cy="64" r="64" fill="url(#g)"/>\n'),
}


def balloon(fill, outline, prize):
    return ('  <path d="M64 96 L58 112 H70 Z" fill="' + outline + '"/>\n'
            f'  <ellipse cx="64" cy="52" rx="40" ry="46" fill="{fill}" stroke="{outline}" stroke-width="7"/>\n'
            '  <ellipse cx="50" cy="34" rx="10" ry="14" fill="#FFFFFF" fill-opacity="0.6"/>\n'
            f'  <g transform="translate(36 30) scale(0.44)">\n{prize}  </g>\n')


ICONS["Bonus_1"] = balloon("#FF8A65", "#9C3A1E", MAGNET)
ICONS["Bonus_2"] = balloon("#FFE082", "#C78A00", BOLT)
ICONS["Bonus_3"] = balloon("#A5D6A7", "#2E7D32", COIN)

PANELS = {
    # Sliced with a 40 px border.
    "panel": rounded("#FFF6E5", "#8A5A2B", 32),
    "panel_inner": rounded("#FCE7C4", "#D9B88A", 24, shadow=False),
    "ribbon": rounded("#E8613C", "#9C3A1E", 28),
    "btn_green": rounded("#5CC45C", "#2E7D32", 28),
    "btn_green_pressed": rounded("#43A047", "#2E7D32", 28),
    "btn_blue": rounded("#4DA3FF", "#1F6FD1", 28),
    "btn_purple": rounded("#A66BFF", "#6A3BC2", 28),
    "btn_grey": rounded("#B8B8B8", "#6E6E6E", 28),
    "pill": rounded("#FFF6E5", "#8A5A2B", 44, shadow=False),
    "toast": svg(128, 128, '  <rect x="0" y="0" width="128" height="128" rx="40" fill="#3B2A1A" fill-opacity="0.85"/>\n'),
    "card": rounded("#FFFFFF", "#8A5A2B", 28),
    # The floor panel's upgrade button, tinted by the floor's state.
    "btn_white": rounded("#FFFFFF", "#8A5A2B", 28),
    # A progress bar's track; corners small enough that the fill's square corners, 4 px in,
    # stay inside them.
    "bar": svg(128, 128, '  <rect x="0" y="0" width="128" height="128" rx="14" fill="#8A5A2B" fill-opacity="0.75"/>\n'),
    # The fill drawn over the track up to the progress: the same across its whole width, so it
    # stretches to any length without smearing (light top, darker bottom).
    "bar_fill": svg(128, 32, '  <rect x="0" y="0" width="128" height="32" fill="#5CC45C"/>\n'
                             '  <rect x="0" y="3" width="128" height="7" fill="#8EDB8E"/>\n'
                             '  <rect x="0" y="26" width="128" height="6" fill="#43A047"/>\n').replace(
        'viewBox="0 0 128 32"', 'viewBox="0 0 128 32" preserveAspectRatio="none"'),
    "round_green": circle_btn("#5CC45C", "#2E7D32"),
    "round_blue": circle_btn("#4DA3FF", "#1F6FD1"),
    "round_cream": circle_btn("#FFF6E5", "#8A5A2B"),
    "round_purple": circle_btn("#A66BFF", "#6A3BC2"),
    # A square of dim with a round hole the size of a round button (close_x with its shadow),
    # so a dimmed screen can leave one round button lit.
    "dim_hole": svg(128, 128, '  <path d="M0 0 H128 V128 H0 Z M64 4.5 A59 59 0 1 0 64 122.5 '
                              'A59 59 0 1 0 64 4.5 Z" fill="#FFFFFF" fill-rule="evenodd"/>\n'),
}


def main():
    for name, body in ICONS.items():
        out.write_text(f"Atlas/UI/{name}.svg", svg(128, 128, body))
    for name, text in PANELS.items():
        out.write_text(f"Atlas/UI/{name}.svg", text)
    print(f"wrote {len(ICONS) + len(PANELS)} sprites")


if __name__ == "__main__":
    main()
