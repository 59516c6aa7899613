#!/usr/bin/env python3
"""Writes the templates of the game's windows other than the main screen, the currency bar,
the toast and the loading screen (those come from make_ui_templates.py, whose helpers this
reuses): content/ui/Win_<Name>.json. Reference pixels of the 1080x1920 portrait screen
(docs/ART.md): a centred panel at most 960 wide with a title ribbon, a 120 px close button at its
top right, body text 36, small labels 28, button text 44, nothing under 24. Every text may
shrink to fit its box (best fit, 24 at least), so long numbers and names stay inside. The files
are committed: after changing a layout here or spin.tsv, run python3 scripts/make_all.py and
commit its output (scripts/check_generated.sh fails until then)."""
import gen_output as out
import make_ui_templates as t
from make_ui_templates import node, rt, image, text, button, write, WHITE, TEXT_DARK

PANEL_W = 960


def box(name, w, h, x=0, y=0, anchor=(0.5, 0.5), comps=None, children=None, active=True,
        pivot=None):
    # The pivot follows the anchor unless given: (x, y) is the offset from that edge.
    c = [rt(anchor=list(anchor), pos=[x, y], size=[w, h],
            pivot=list(pivot) if pivot is not None else list(anchor))]
    if comps:
        c += comps
    return node(name, c, children, active)


def stretch_node(name, comps=None, children=None, inset=0, active=True):
    return node(name, [t.stretch(inset)] + (comps or []), children, active)


def txt(name, s, size, w, h, x=0, y=0, anchor=(0.5, 0.5), color=WHITE, align="MiddleCenter",
        bold=True, active=True):
    return box(name, w, h, x, y, anchor,
               [text(s, size, color, bold, align, (min(24, size), size))], active=active)


def img(name, sprite, w, h, x=0, y=0, anchor=(0.5, 0.5), sliced=False, children=None,
        raycast=False, active=True, color=None):
    return box(name, w, h, x, y, anchor, [image(sprite, color=color, sliced=sliced,
                                                raycast=raycast)], children, active)


def btn(name, sprite, w, h, x=0, y=0, anchor=(0.5, 0.5), children=None, active=True):
    return box(name, w, h, x, y, anchor, [image(sprite, sliced=True), button("Scale")],
               children, active)


def cover(name="unactive", sprite="btn_grey", lock=False, raycast=False, active=True,
          lock_at=(0, 0, (0.5, 0.5))):
    """A grey cover over its parent (a greyed button, a locked row); the lock's centre at
    lock_at (x, y from the anchor)."""
    x, y, anchor = lock_at
    kids = [box("lock", 72, 72, x, y, anchor, [image("lock", raycast=False)],
                pivot=[0.5, 0.5])] if lock else None
    return stretch_node(name, [image(sprite, sliced=True, raycast=raycast)], kids,
                        active=active)


def close_button(name="btnClose"):
    return box(name, 120, 120, -10, -10, (1, 1), [image("close_x"), button("Scale")],
               pivot=[1, 1])


def ribbon(title, name="title", text_name=None, w=640):
    """The title ribbon at the panel's top. With text_name the text is a child of the ribbon
    image; else the ribbon object itself is the text element's parent named name."""
    label = txt(text_name or "Text", title, 64, w - 60, 100)
    if text_name is None:
        # The ribbon carries its text as a child named "Text"; the ribbon is "<name>Bg".
        return img(name + "Bg", "ribbon", w, 130, 0, 40, (0.5, 1), True, [label])
    return img(name, "ribbon", w, 130, 0, 40, (0.5, 1), True, [label])


def title_on_ribbon(s, name="title", w=640):
    """A ribbon image with the title text as a sibling above it (text path Root/BG/<name>)."""
    return [img("ribbon", "ribbon", w, 130, 0, 40, (0.5, 1), True),
            txt(name, s, 64, w - 60, 100, 0, 25, (0.5, 1))]


def panel(h, children, w=PANEL_W, y=0, name="BG"):
    return box(name, w, h, 0, y, (0.5, 0.5), [image("panel", sliced=True)], children)


def modal(name, cls, root_children, anim="Scale", mask=True, wtype="Modal", empty=False):
    info = {"windowType": wtype, "openAnimType": anim, "closeAnimType": anim,
            "animTime": 0.25, "mask": mask}
    if empty:
        info["closeOnEmpty"] = True
    return t.window(name, info, cls, root_children)


def cost_button(name, sprite, w, h, x, y, anchor=(0.5, 0.5), icon="diamond_11", amount="0",
                grey=False, count_name="txtCount", active=True, extra=None, grey_name="unactive"):
    kids = []
    if grey:  # under the icon and the amount, which stay readable on a greyed button
        kids.append(cover(grey_name, active=False))
    if icon:
        kids.append(img("icon", icon, 64, 64, 24, 0, (0, 0.5)))
    kids.append(txt(count_name, amount, 44, w - (110 if icon else 30), h - 20,
                    (40 if icon else 0), 0))
    if extra:
        kids += extra
    return btn(name, sprite, w, h, x, y, anchor, kids, active)


def label_button(name, sprite, caption, w, h, x, y, anchor=(0.5, 0.5), text_name="Text",
                 active=True, icon=None):
    kids = []
    if icon:
        kids.append(img("icon", icon, 60, 60, 24, 0, (0, 0.5)))
    kids.append(txt(text_name, caption, 44, w - (110 if icon else 40), h - 20,
                    (36 if icon else 0), 0))
    return btn(name, sprite, w, h, x, y, anchor, kids, active)


def fill_bar(name, w, h, x, y, anchor=(0.5, 0.5), with_text=True):
    kids = [stretch_node("fill", [image("bar_fill", raycast=False) |
                                  {"imageType": "Filled", "fillMethod": "Horizontal",
                                   "fillAmount": 0.0}], inset=4)]
    if with_text:
        kids.append(stretch_node("Text", [text("", 28, WHITE, True, "MiddleCenter", (24, 28))]))
    return box(name, w, h, x, y, anchor, [image("bar", sliced=True, raycast=False)], kids)


# ---- research and CEOs ----

def upgrade_row(currency="coin_02"):
    bg = stretch_node("BG", [image("card", sliced=True)], [
        img("icon", "research_price", 140, 140, 30, 0, (0, 0.5)),
        txt("txtName", "Research", 40, 400, 56, 190, 80, (0, 0.5), TEXT_DARK, "MiddleLeft"),
        txt("txtLv", "LV 0", 32, 140, 44, 30, -96, (0, 0.5), TEXT_DARK),
        txt("txtDesc", "", 28, 400, 70, 190, 18, (0, 0.5), TEXT_DARK, "MiddleLeft", False),
        fill_bar("fillBg", 400, 48, 190, -66, (0, 0.5)),
        box("Btns", 260, 260, -20, 0, (1, 0.5), None, [
            cost_button("btnUpgrade", "btn_green", 250, 120, 0, -64, icon=currency,
                        grey=True),
            label_button("btnAds", "btn_purple", "level+1", 250, 120, 0, 66, icon="play",
                         active=False)]),
        # Shown in place of the buy button once the research is at its top level.
        img("over", "badge_max", 200, 100, -50, 0, (1, 0.5), active=False),
        ], inset=6)
    # Fix the anchors of the free-standing children (left-anchored, centred vertically).
    return box("upgrade", 0, 290, 0, 0, (0.5, 1), None,
               [bg, cover(sprite="cover_lock", lock=True, raycast=True, active=False,
                          lock_at=(-150, 50, (1, 0.5)))])


def upgrade_tab(name, active):
    # Common research is paid in cash, epic research in diamonds.
    row = upgrade_row("diamond_11" if name == "Epic" else "coin_02")
    content = node("upgrades", [rt(amin=[0, 1], amax=[1, 1], pivot=[0.5, 1], size=[0, 0])],
                   [row])
    scroll = node("panel", [t.stretch(), image("panel_inner", sliced=True),
                            {"type": "ScrollRect", "content": "upgrades"},
                            {"type": "RecyclingList", "template": "upgrades/upgrade",
                             "spacing": 14}], [content])
    return node(name, [rt(amin=[0, 0], amax=[1, 1], size=[-60, -330], pos=[0, -125])],
                [scroll], active=active)


def tab_button(name, sprite, caption, x):
    """A tab: the shown one underlined, the other faded (the window switches them)."""
    b = label_button(name, sprite, caption, 420, 120, x, -150, (0.5, 1))
    b["children"] += [
        box("selected", 220, 8, 0, 26, (0.5, 0), [image(color=WHITE, raycast=False)],
            active=False),
        stretch_node("faded", [image("btn_white", sliced=True, alpha=0.4, raycast=False)],
                     active=False)]
    return b


def upgrade_window():
    return modal("UpgradeWindow", "UpgradeWindow", [panel(1640, title_on_ribbon("RESEARCH") + [
        close_button(),
        tab_button("btnCommon", "btn_blue", "COMMON", -220),
        tab_button("btnEpic", "btn_purple", "EPIC", 220),
        upgrade_tab("Common", True),
        upgrade_tab("Epic", False)], y=-40)])


CEO_ROW_H = 192


def ceo_row():
    # Inside the card's drawn outline (6 px at the top; the outline and the 14 px shadow at the
    # bottom): +86 .. -72 around the row's middle. The name on top, up to four skill lines of
    # 24-28 px under it, the level under the icon.
    bg = stretch_node("BG", [image("card", sliced=True)], [
        img("icon", "ceo_1", 110, 110, 24, 18, (0, 0.5)),
        txt("Text", "Lv 0", 28, 130, 30, 14, -54, (0, 0.5), TEXT_DARK),
        txt("Text (1)", "CEO", 38, 490, 44, 160, 62, (0, 0.5), TEXT_DARK, "MiddleLeft"),
        # Up to four skill lines.
        txt("Text (2)", "", 28, 490, 112, 160, -16, (0, 0.5), TEXT_DARK, "MiddleLeft", False),
        cost_button("btnCollect", "btn_green", 210, 120, -20, 8, (1, 0.5))], inset=4)
    return box("CEO", 0, CEO_ROW_H, 0, 0, (0.5, 1), None,
               [bg, cover(sprite="cover_lock", lock=True, raycast=True, active=False,
                          lock_at=(-125, 0, (1, 0.5)))])


def ceo_window():
    ceos = node("CEOS", [t.stretch(),
                         {"type": "LinearLayoutGroup", "direction": "Vertical", "spacing": 4,
                          "controlChildCrossSize": True}], [ceo_row()])
    # Seven rows and their spacing.
    return modal("CEOWindow", "CEOWindow", [panel(1760, title_on_ribbon("CEOS") + [
        close_button(),
        box("CEOBG", 900, 7 * CEO_ROW_H + 6 * 4 + 2, 0, -130, (0.5, 1),
            [image("panel_inner", sliced=True)],
            [node("CEOS", ceos["components"], ceos["children"])], pivot=[0.5, 1]),
        box("hire", 900, 220, 0, 30, (0.5, 0), None, [
            txt("Text", "Hire a random CEO", 36, 480, 100, 20, 0, (0, 0.5), TEXT_DARK,
                "MiddleLeft"),
            cost_button("btnHire", "btn_green", 340, 130, -20, 0, (1, 0.5), amount="Free")],
            pivot=[0.5, 0])], y=-30)])


def ceo_upgrade_window():
    return modal("CEOUpgradeWindow", "CEOUpgradeWindow", [panel(1100, title_on_ribbon("CEO") + [
        close_button(),
        img("icon", "ceo_1", 240, 240, 0, -150, (0.5, 1)),
        txt("Text (1)", "", 36, 840, 150, 0, -420, (0.5, 1), TEXT_DARK, bold=False),
        # Up to four skill lines.
        box("skills", 840, 250, 0, -585, (0.5, 1), [image("panel_inner", sliced=True)]),
        txt("Text (2)", "", 36, 800, 220, 0, -600, (0.5, 1), TEXT_DARK),
        cost_button("btnHire", "btn_green", 420, 140, 0, 60, (0.5, 0), extra=None)])])


# ---- missions and achievements ----

def mission_row():
    bg = stretch_node("BG", [image("card", sliced=True)], [
        img("icon", "icon_mission", 110, 110, 24, 0, (0, 0.5)),
        txt("Text", "", 36, 460, 120, 150, 30, (0, 0.5), TEXT_DARK, "MiddleLeft"),
        fill_bar("fillBg", 280, 40, 150, -66, (0, 0.5), with_text=False),
        # The count beside the bar ("12K/50K").
        txt("txtProgress", "0/0", 28, 190, 48, 440, -66, (0, 0.5), TEXT_DARK, "MiddleLeft"),
        cost_button("btnCollect", "btn_green", 230, 120, -20, 0, (1, 0.5), amount="0",
                    grey=True, grey_name="btnCollectUnactive")], inset=4)
    return box("mission", 0, 250, 0, 0, (0.5, 1), None, [bg])


def mission_window():
    rows = node("missions", [rt(amin=[0, 1], amax=[1, 1], pivot=[0.5, 1], pos=[0, -150],
                                size=[-60, 800]),
                             {"type": "LinearLayoutGroup", "direction": "Vertical",
                              "spacing": 20, "controlChildCrossSize": True},
                             # A scroll view that never moves: it clips a collected row sliding
                             # out (and the next sliding in) to the list's area.
                             {"type": "ScrollRect", "horizontal": False, "vertical": False,
                              "inertia": False}], [mission_row()])
    # Shown while a slot waits for a mission (none of its kinds can be offered yet).
    more = txt("txtMore", "More missions come as your factories grow", 36, 840, 80, 0, 70,
               (0.5, 0), TEXT_DARK, bold=False, active=False)
    return modal("MissionWindow", "MissionWindow", [panel(1020, title_on_ribbon("MISSIONS") + [
        close_button(), rows, more])])


# An achievement's reward as the player sees it: "+50 % Hamster profit".
ACHIEVEMENT_REWARD = "Reward: +{2} % {0} profit"


def achievement_row():
    bg = stretch_node("BG", [image("card", sliced=True)], [
        node("Top", [rt(amin=[0, 1], amax=[1, 1], pivot=[0.5, 1], pos=[0, -12],
                        size=[-40, 64])],
             # The reward's wording, read by the window as its format ({0} the animal, {1}
             # the profit as a factor, {2} as a percentage).
             [node("txtReward", [t.stretch(), text(ACHIEVEMENT_REWARD, 32, "#E8613C", True,
                                                  "MiddleLeft", (24, 32))])]),
        txt("txtDesc", "", 36, 560, 70, 24, 4, (0, 0.5), TEXT_DARK, "MiddleLeft"),
        fill_bar("fillBg", 560, 48, 24, -70, (0, 0.5)),
        img("imgComplete", "tick", 110, 110, -70, 0, (1, 0.5), active=False),
        label_button("btnGet", "btn_green", "GET", 220, 120, -20, -20, (1, 0.5),
                     active=True) ], inset=4)
    get = bg["children"][-1]
    get["children"].insert(0, cover("unActive"))
    return box("achievement", 0, 250, 0, 0, (0.5, 1), None, [bg])


def achievement_window():
    content = node("achievements", [rt(amin=[0, 1], amax=[1, 1], pivot=[0.5, 1], size=[0, 0])],
                   [achievement_row()])
    scroll = node("Scroll", [t.stretch(10), {"type": "ScrollRect", "content": "achievements"},
                             {"type": "RecyclingList", "template": "achievements/achievement",
                              "spacing": 14}], [content])
    complete = stretch_node("Complete", [image(color="#000000", alpha=0.6)], [
        panel(560, title_on_ribbon("GREAT!", name="ribbonText") + [
            txt("txtTip", ACHIEVEMENT_REWARD, 44, 800, 200, 0, 40, (0.5, 0.5), TEXT_DARK),
            label_button("btnOK", "btn_green", "OK", 360, 130, 0, 50, (0.5, 0))], name="Panel")],
        active=False)
    # The tip text and the button are children of "Complete" itself (paths Root/Complete/...).
    inner = complete["children"][0]
    complete["children"] = [inner] + [c for c in inner["children"] if c["name"] in
                                      ("txtTip", "btnOK")]
    inner["children"] = [c for c in inner["children"] if c["name"] not in ("txtTip", "btnOK")]
    complete["children"][1]["components"][0] = rt(anchor=[0.5, 0.5], pos=[0, 20],
                                                  size=[800, 200])
    complete["children"][2]["components"][0] = rt(anchor=[0.5, 0.5], pos=[0, -170],
                                                  size=[360, 130])
    return modal("AchievementWindow", "AchievementWindow", [
        panel(1640, title_on_ribbon("ACHIEVEMENTS") + [
            close_button(),
            box("achievementBg", 900, 1460, 0, -140, (0.5, 1), [image("panel_inner",
                                                                       sliced=True)],
                [scroll])], y=-40),
        complete])


# ---- shop ----

def shop_item(icon):
    bg = stretch_node("BG", [image("card", sliced=True)], [
        txt("txtCount", "", 40, 260, 64, 0, -16, (0.5, 1), TEXT_DARK),
        box("bg", 250, 180, 0, -88, (0.5, 1), [image("panel_inner", sliced=True)], [
            img("icon (1)", icon, 120, 120, 0, 16, (0.5, 0.5)),
            txt("txtMul", "", 36, 230, 50, 0, 8, (0.5, 0), TEXT_DARK)]),
        cost_button("btnBuy", "btn_green", 250, 120, 0, 16, (0.5, 0))], inset=0)
    return box("item", 290, 420, 0, 0, (0, 1), None, [bg])


def shop_group(name, title, icon):
    plane = node("plane", [rt(amin=[0, 1], amax=[1, 1], pivot=[0.5, 1], pos=[0, -110],
                              size=[0, 420]),
                           {"type": "GridLayoutGroup", "cellSize": [290, 420],
                            "spacing": [20, 20], "constraint": "FixedColumnCount",
                            "constraintCount": 3, "childAlignment": "UpperCenter"}],
                 [shop_item(icon)])
    title_node = node("title", [rt(amin=[0, 1], amax=[1, 1], pivot=[0.5, 1], size=[-40, 100])],
                      [img("ribbon", "ribbon", 600, 100, 0, 0, (0.5, 0.5), True),
                       txt("Text", title, 56, 560, 84, 0, 0)])
    return node(name, [rt(amin=[0, 1], amax=[1, 1], pivot=[0.5, 1], size=[0, 530])],
                [title_node, plane])


def shop_window():
    groups = node("groups", [rt(amin=[0, 1], amax=[1, 1], pivot=[0.5, 1], size=[0, 1200]),
                             {"type": "LinearLayoutGroup", "direction": "Vertical",
                              "spacing": 30, "controlChildCrossSize": True}],
                  [shop_group("TimeWarp", "TIME WARP", "clock"),
                   shop_group("Boost", "BOOST", "energy")])
    # Full width below the currency bar (88 px safe band, the 140 px bar and the bar's close
    # button under its right end, down to 390) and above the bottom band. The dim covers the
    # rest of the screen except that close button (936..1056 x 252..372), which closes the shop:
    # four pieces frame it tightly and a fifth, with a round hole, dims the square's corners.
    bg = node("bg", [rt(amin=[0, 0], amax=[1, 1], pivot=[0.5, 0.5], pos=[0, -165],
                        size=[-40, -450]), image("panel", sliced=True)])
    scroll = node("Scroll", [rt(amin=[0, 0], amax=[1, 1], pivot=[0.5, 0.5], pos=[0, -165],
                                size=[-80, -490]),
                             {"type": "ScrollRect", "content": "groups"}], [groups])
    dim = node("dim", [rt(amin=[0, 0], amax=[1, 1], pivot=[0.5, 0], size=[0, -390]),
                       image(color="#000000", alpha=0.6)])
    def dim_piece(name, x, y, w, h, anchor):
        return node(name, [rt(anchor=anchor, pivot=anchor, pos=[x, y], size=[w, h]),
                           image(color="#000000", alpha=0.6)])
    frame = [dim_piece("dimTop", 0, -228, 936, 162, [0, 1]),
             dim_piece("dimRight", 0, -228, 24, 162, [1, 1]),
             dim_piece("dimAbove", -24, -228, 120, 24, [1, 1]),
             dim_piece("dimBelow", -24, -372, 120, 18, [1, 1]),
             node("dimHole", [rt(anchor=[1, 1], pivot=[1, 1], pos=[-24, -252], size=[120, 120]),
                              image("dim_hole", color="#000000", alpha=0.6, raycast=False)])]
    return modal("ShopWindow", "ShopWindow", [dim] + frame + [bg, scroll], anim="Alpha",
                 mask=False)


# ---- lucky spin ----

def spin_window():
    # A sector for each row of spin.tsv, each the whole wheel turned by its angle, its prize
    # near the rim at the top (the pointer's place when the sector's angle is undone).
    sectors = [stretch_node(f"Item {i + 1}", None, [
        img("Image", "coin_02", 96, 96, 0, -70, (0.5, 1)),
        txt("Text", "0", 40, 170, 56, 0, -172, (0.5, 1), TEXT_DARK)])
        for i in range(len(out.read_table("spin")))]
    return modal("SpinWindow", "SpinWindow", [panel(1440, title_on_ribbon("LUCKY SPIN") + [
        close_button(),
        box("spinBg", 780, 780, 0, -580, (0.5, 1), [image("wheel", raycast=False)], sectors,
            pivot=[0.5, 0.5]),
        img("pointer", "pointer", 110, 110, 0, -150, (0.5, 1)),
        txt("Text", "Watch a video and spin the wheel!", 36, 840, 80, 0, 230, (0.5, 0),
            TEXT_DARK),
        label_button("btnHire", "btn_purple", "SPIN", 460, 150, 0, 50, (0.5, 0), icon="play")],
        y=-40)])


# ---- other windows ----

def offline_window():
    return modal("OfflineWindow", "OfflineWindow", [panel(1060, title_on_ribbon("WELCOME BACK") + [
        close_button(),
        txt("Text", "While you were away your factories earned", 36, 820, 100, 0, -130,
            (0.5, 1), TEXT_DARK),
        box("missionsBg", 760, 200, 0, -250, (0.5, 1), [image("panel_inner", sliced=True)], [
            img("icon", "coin_34", 140, 140, 40, 0, (0, 0.5)),
            txt("txtCount", "0", 64, 520, 120, 200, 0, (0, 0.5), TEXT_DARK, "MiddleLeft")]),
        # What each button pays: closing keeps the share already in the factories' pools.
        txt("txtClosePays", "Close keeps 0 (10 %) in your factories", 32, 820, 70, 0, -470,
            (0.5, 1), TEXT_DARK, bold=False),
        txt("txtAdPays", "Pays 0", 40, 380, 60, -210, 385, (0.5, 0), "#2E7D32"),
        txt("txtDiamondPays", "Pays 0", 40, 380, 60, 210, 385, (0.5, 0), "#2E7D32"),
        label_button("btnAD", "btn_purple", "x2", 380, 140, -210, 230, (0.5, 0), icon="play"),
        # "x3" on the left, its price (a diamond and the amount) on the right.
        btn("btnDiamond", "btn_green", 380, 140, 210, 230, (0.5, 0), [
            txt("Text", "x3", 44, 120, 100, 24, 0, (0, 0.5)),
            img("icon", "diamond_11", 64, 64, -130, 0, (1, 0.5)),
            txt("txtCount", "50", 44, 120, 100, -14, 0, (1, 0.5))]),
        txt("tip", "x2 with a video, x3 for diamonds", 28, 820, 60, 0, 120, (0.5, 0),
            TEXT_DARK, bold=False)])])


def reset_floor_window():
    return modal("ResetFloorWindow", "ResetFloorWindow", [panel(1100, title_on_ribbon("PRESTIGE") + [
        close_button(),
        txt("txtCurStage", "Stage 0 - MAX", 44, 820, 80, 0, -140, (0.5, 1), TEXT_DARK),
        box("BG", 820, 520, 0, -240, (0.5, 1), [image("panel_inner", sliced=True)], [
            img("imgIcon", "ranking1", 200, 200, 0, -30, (0.5, 1)),
            txt("txtNextStage", "Stage 1", 56, 760, 90, 0, -250, (0.5, 1), TEXT_DARK),
            txt("txtProfit", "Profit + 100%", 44, 760, 80, 0, -350, (0.5, 1), "#2E7D32"),
            txt("Text", "The floor starts again from level 1", 28, 760, 60, 0, -440,
                (0.5, 1), TEXT_DARK, bold=False)]),
        box("Buttons", 820, 160, 0, 50, (0.5, 0), None, [
            label_button("btnAD", "btn_purple", "RESET", 420, 140, 0, 0, (0.5, 0.5),
                         icon="play")])])])


def new_world_window():
    point = img("pointBg", "round_cream", 90, 90, 0, 0, (0.5, 0.5), children=[
        img("yes", "tick", 70, 70, 0, 4, active=False)])
    points = node("point", [rt(amin=[0, 1], amax=[1, 1], pivot=[0.5, 1], pos=[0, -330],
                               size=[-80, 100]),
                            {"type": "LinearLayoutGroup", "direction": "Horizontal",
                             "spacing": 24, "childAlignment": "MiddleCenter"}], [point])
    # Its ribbon clear of the currency bar (which ends 228 px down).
    top = box("TopBG", 960, 720, 0, -300, (0.5, 1), [image("panel", sliced=True)],
              title_on_ribbon("NEW WORLD") + [
                  close_button(),
                  txt("Text", "", 44, 840, 200, 0, -110, (0.5, 1), TEXT_DARK),
                  points,
                  label_button("btnEnter", "btn_green", "ENTER", 420, 140, 0, 50, (0.5, 0))])
    # Greyed with a lock until every factory is complete; the label stays readable above it.
    enter = top["children"][-1]
    enter["children"].insert(0, cover(lock=True, lock_at=(50, 0, (0, 0.5))))
    return modal("NewWorldWindow", "NewWorldWindow", [top], mask=True, wtype="Normal")


def plain_window(name, title, body, buttons=()):
    kids = title_on_ribbon(title) + [txt("Text", body, 36, 800, 200, 0, 0, (0.5, 0.5),
                                         TEXT_DARK)]
    kids += list(buttons)
    return modal(name, "BaseWindow", [panel(800, kids)], empty=True)


def setting_window():
    """How amounts are written (three choices, the chosen one green with a tick), the music and
    sound switch, the vibration switch and the battery saver."""
    def choice(name, x, caption):
        return btn(name, "card", 270, 170, x, 0, (0.5, 0.5), [
            cover("on", "btn_green", active=False),
            txt("txtSample", "0", 44, 240, 70, 0, 24, (0.5, 0.5), TEXT_DARK),
            txt("txtName", caption, 28, 240, 44, 0, -44, (0.5, 0.5), TEXT_DARK),
            # centred on the top right corner, clear of the sample
            box("tick", 60, 60, 0, 0, (1, 1), [image("tick", raycast=False)], active=False,
                pivot=[0.5, 0.5])])

    def switch_row(name, caption, y):
        return box(name, 840, 140, 0, y, (0.5, 1), None, [
            txt("txtName", caption, 44, 520, 100, 0, 0, (0, 0.5), TEXT_DARK, "MiddleLeft"),
            btn("btnSwitch", "btn_green", 260, 130, 0, 0, (1, 0.5), [
                cover("off", active=False), txt("Text", "ON", 44, 220, 100)])])

    kids = title_on_ribbon("SETTINGS") + [close_button(),
        txt("txtNotation", "Numbers", 44, 840, 70, 0, -160, (0.5, 1), TEXT_DARK, "MiddleLeft"),
        box("Notation", 840, 170, 0, -240, (0.5, 1), None, [
            choice("btnSuffix", -285, "Suffix"), choice("btnScientific", 0, "Scientific"),
            choice("btnEngineering", 285, "Engineering")]),
        switch_row("Music", "Music and sound", -460),
        switch_row("Vibration", "Vibration", -620),
        switch_row("Battery", "Battery saver", -780),
        label_button("btnOK", "btn_green", "OK", 360, 140, 0, 50, (0.5, 0))]
    return modal("SettingWindow", "SettingWindow", [panel(1160, kids)], empty=True)


def new_floor_window():
    w = plain_window("NewFloorWindow", "NEW FLOOR", "A new floor is open!")
    root = w["children"][0]
    root["children"] += [box("Model", 400, 300, 0, 120, (0.5, 0.5)),
                         label_button("btnOK", "btn_green", "OK", 360, 130, 0, -280)]
    return w


# ---- tips ----

def tip_frame(name, title, body_children, ok_caption="OK", h=1000):
    kids = title_on_ribbon(title) + [close_button(),
                                     img("icon", "tip!03", 200, 200, 0, -140, (0.5, 1))]
    kids += body_children
    kids.append(label_button("btnOK", "btn_green", ok_caption, 380, 140, 0, 50, (0.5, 0)))
    return modal(name, name, [panel(h, kids)])


def tip_guide_window():
    return tip_frame("TipGuideWindow", "TIP", [
        txt("txtDesc", "", 40, 820, 260, 0, -370, (0.5, 1), TEXT_DARK)])


def tip_news_window():
    return tip_frame("TipNewsWindow", "NEWS", [
        txt("txtTitle", "", 48, 820, 80, 0, -360, (0.5, 1), "#E8613C"),
        txt("txtDesc", "", 36, 820, 260, 0, -450, (0.5, 1), TEXT_DARK, bold=False)], h=1080)


def tip_gift_window():
    w = tip_frame("TipGiftWindow", "RANDOM GIFT", [
        img("imgRewardIcon", "coin_34", 120, 120, -300, -170, (0.5, 1)),
        txt("txtDesc", "", 36, 820, 120, 0, -360, (0.5, 1), TEXT_DARK),
        box("txtCount", 600, 100, 0, -500, (0.5, 1),
            [text("0", 64, TEXT_DARK, True, "MiddleCenter", (24, 64))],
            [img("Iamge", "coin_02", 80, 80, -60, 0, (0, 0.5))]),
        # One line, centred on the button: the play mark and "x10", then the coin and the
        # amount the ad pays.
        box("btnAD", 520, 160, 0, 230, (0.5, 0), [image("btn_purple", sliced=True),
                                                  button("Scale")], [
            box("layout", 200, 70, 28, 4, (0, 0.5), None, [
                img("icon", "play", 56, 56, 0, 0, (0, 0.5)),
                txt("txtMul", "x10", 40, 120, 60, 64, 0, (0, 0.5), align="MiddleLeft")]),
            img("coin", "coin_02", 60, 60, 224, 4, (0, 0.5)),
            txt("txtCount", "0", 48, 200, 70, 294, 4, (0, 0.5), align="MiddleLeft")])],
        ok_caption="COLLECT",
        h=1240)
    return w


def gold_item_window():
    return modal("GoldItemWindow", "GoldItemWindow", [
        panel(960, [], name="bg"),
        box("title", 640, 130, 0, 440, (0.5, 0.5), [image("ribbon", sliced=True)],
            [txt("txtTitle", "TREASURE CHEST!", 56, 580, 100)]),
        img("iconGold", "chest_16", 260, 260, 0, 200, (0.5, 0.5)),
        txt("txtTip", "", 36, 820, 160, 0, -20, (0.5, 0.5), TEXT_DARK),
        box("txtCount", 600, 100, 0, -170, (0.5, 0.5),
            [text("0", 64, TEXT_DARK, True, "MiddleCenter", (24, 64))]),
        label_button("btnOK", "btn_green", "SELL", 400, 140, 0, -340, (0.5, 0.5))])


# ---- rating and sign-in ----

def rate_window():
    stars = [img(f"star{i}", "star", 110, 110, (i - 2) * 130, -320, (0.5, 1)) for i in range(5)]
    return modal("RateWindow", "RateWindow", [panel(900, title_on_ribbon("ENJOYING THE GAME?") + stars + [
        txt("Text", "Tell us what you think: rate Idle Factory!", 40, 820, 160, 0, -480,
            (0.5, 1), TEXT_DARK),
        label_button("btnNo", "btn_blue", "LATER", 360, 140, -210, 60, (0.5, 0)),
        label_button("btnYes", "btn_green", "RATE", 360, 140, 210, 60, (0.5, 0))],
        w=900)])


def sign_window():
    day = box("dayPrefab", 200, 320, 0, 0, (0, 1), [image("card", sliced=True)], [
        txt("txtDay", "Day 1", 32, 180, 50, 0, -14, (0.5, 1), TEXT_DARK),
        img("coin", "coin_02", 80, 80, 0, -70, (0.5, 1)),
        txt("txtReward", "0", 32, 180, 50, 0, -156, (0.5, 1), TEXT_DARK),
        label_button("btnCanGet", "btn_green", "GET", 180, 120, 0, 10, (0.5, 0), active=False),
        img("btnLock", "lock", 60, 60, 0, 16, (0.5, 0), active=False),
        img("imgGet", "tick", 70, 70, 0, 14, (0.5, 0), active=False)])
    grid = node("panelDay", [rt(anchor=[0.5, 0.5], pos=[0, -50], size=[860, 680]),
                             {"type": "GridLayoutGroup", "cellSize": [200, 320],
                              "spacing": [20, 20], "constraint": "FixedColumnCount",
                              "constraintCount": 4, "childAlignment": "UpperCenter"}], [day])
    info = {"windowType": "Modal", "openAnimType": "Scale", "closeAnimType": "Scale",
            "animTime": 0.25, "mask": True}
    comps = [t.stretch(), {"type": "CanvasGroup"}, dict({"type": "WindowInfo"}, **info),
             {"type": "SignWindow"}]
    return node("SignWindow", comps, [
        box("bg", 960, 1000, 0, 0, (0.5, 0.5), [image("panel", sliced=True)]),
        img("ribbon", "ribbon", 640, 130, 0, 540, (0.5, 0.5), True),
        txt("title", "DAILY GIFT", 64, 580, 100, 0, 540),
        grid,
        # Inside the panel's top right corner, as on every window.
        box("btnClose", 120, 120, 410, 430, (0.5, 0.5), [image("close_x"), button("Scale")])])


# ---- the full-screen ad ----

def ad_window():
    info = {"windowType": "System", "openAnimType": "None", "closeAnimType": "None"}
    return t.window("AdWindow", info, "AdWindow", [
        stretch_node("bg", [image(color="#1B2430")]),
        img("play", "play", 260, 260, 0, 120),
        txt("txtPlacement", "Advertisement", 64, 900, 100, 0, -120, (0.5, 0.5)),
        txt("txtNote", "", 36, 900, 70, 0, -230, (0.5, 0.5)),
        box("countBg", 150, 150, 60, -110, (0, 1), [image("round_purple")]),
        txt("txtCountdown", "", 56, 110, 90, 80, -140, (0, 1)),
        box("btnClose", 140, 140, -50, -100, (1, 1), [image("close_x"), button("Scale")])])


def main():
    write("ui/Win_UpgradeWindow.json", upgrade_window())
    write("ui/Win_CEOWindow.json", ceo_window())
    write("ui/Win_CEOUpgradeWindow.json", ceo_upgrade_window())
    write("ui/Win_MissionWindow.json", mission_window())
    write("ui/Win_AchievementWindow.json", achievement_window())
    write("ui/Win_ShopWindow.json", shop_window())
    write("ui/Win_SpinWindow.json", spin_window())
    write("ui/Win_OfflineWindow.json", offline_window())
    write("ui/Win_ResetFloorWindow.json", reset_floor_window())
    write("ui/Win_NewWorldWindow.json", new_world_window())
    write("ui/Win_NewFloorWindow.json", new_floor_window())
    # Windows without behaviour of their own (opened by states or buttons the game never uses).
    write("ui/Win_BattleWindow.json", plain_window("BattleWindow", "BATTLE", "", [
        label_button("btnBack", "btn_blue", "BACK", 360, 130, 0, 60, (0.5, 0))]))
    write("ui/Win_GameOverWindow.json", plain_window("GameOverWindow", "GAME OVER", ""))
    write("ui/Win_SettingWindow.json", setting_window())
    write("ui/Win_PauseWindow.json", plain_window("PauseWindow", "PAUSE", ""))
    write("ui/Win_TipGuideWindow.json", tip_guide_window())
    write("ui/Win_TipNewsWindow.json", tip_news_window())
    write("ui/Win_TipGiftWindow.json", tip_gift_window())
    write("ui/Win_GoldItemWindow.json", gold_item_window())
    write("ui/Win_RateWindow.json", rate_window())
    write("ui/Win_SignWindow.json", sign_window())
    write("ui/Win_AdWindow.json", ad_window())
    print("window templates written")


if __name__ == "__main__":
    main()
