#!/usr/bin/env python3
"""Writes the interface templates (content/ui/Win_*.json, content/ui/Prefab/*.json and
content/Prefab/Particle/FxFly.json). Sizes are reference pixels of the 1080x1920 portrait
screen (docs/ART.md): the currency bar 140 high below an 88 px safe band, the button bar 220 high
above a 48 px band, touch targets of at least 120 px. The files are committed: after changing a
layout here, run python3 scripts/make_all.py and commit its output (scripts/check_generated.sh
fails until then)."""
import json
import re

import gen_output as out

UI_LAYER = 5

TEXT_DARK = "#3B2A1A"
WHITE = "#FFFFFF"


def rt(anchor=None, amin=None, amax=None, pivot=None, pos=None, size=None):
    c = {"type": "RectTransform"}
    if anchor is not None:
        c["anchor"] = anchor
    if amin is not None:
        c["anchorMin"] = amin
    if amax is not None:
        c["anchorMax"] = amax
    if pivot is not None:
        c["pivot"] = pivot
    if pos is not None:
        c["anchoredPosition"] = pos
    if size is not None:
        c["sizeDelta"] = size
    return c


def stretch(inset=0):
    return rt(amin=[0, 0], amax=[1, 1], size=[-2 * inset, -2 * inset])


def image(sprite=None, color=None, sliced=False, border=40, raycast=True, alpha=None):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if alpha is not None:
        c["alpha"] = alpha
    if sliced:
        c["imageType"] = "Sliced"
        c["border"] = border
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(t, size, color=WHITE, bold=True, align="MiddleCenter", fit=None, wrap=True):
    c = {"type": "Text", "text": t, "fontSize": size, "color": color, "bold": bold,
         "alignment": align, "wrap": wrap}
    if fit:
        c["bestFit"] = True
        c["minSize"], c["maxSize"] = fit
    if color == WHITE:
        c["outline"] = 3  # white on coloured art: a dark outline keeps it readable
    return c


def button(transition="ColorTint"):
    return {"type": "Button", "transition": transition}


def node(name, components=None, children=None, active=True):
    n = {"name": name, "layer": UI_LAYER}
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def window(name, info, cls, root_children, extra=None):
    comps = [stretch(), {"type": "CanvasGroup"}, dict({"type": "WindowInfo"}, **info),
             {"type": cls}]
    if extra:
        comps += extra
    return node(name, comps, [node("Root", [stretch()], root_children)])


def label(name, t, size, box, pos=(0, 0), anchor=(0.5, 0.5), color=WHITE, fit=None,
          align="MiddleCenter", bold=True):
    return node(name, [rt(anchor=list(anchor), pos=list(pos), size=list(box)),
                       text(t, size, color, bold, align, fit)])


def round_button(name, sprite, icon, caption, x, y=-76, size=132, extra_children=None):
    """A round icon button with its label under it, inside the bar."""
    kids = [node("icon", [rt(anchor=[0.5, 0.5], pos=[0, 6], size=[88, 88]),
                          image(icon, raycast=False)]),
            label("label", caption, 28, (196, 36), pos=(0, -size / 2 - 28), color=TEXT_DARK,
                  fit=(24, 28))]
    if extra_children:
        kids += extra_children
    return node(name, [rt(anchor=[0, 1], pos=[x, y], size=[size, size]),
                       image(sprite), button("Scale")], kids)


def badge(count_name="Text"):
    return node("tip", [rt(anchor=[1, 1], pos=[-10, -10], size=[60, 60]),
                        image("badge", raycast=False)],
                [label(count_name, "0", 32, (52, 44), fit=(24, 32))], active=False)


def write(path, data):
    text = json.dumps(data, indent=2, ensure_ascii=False)
    # Arrays of numbers (vectors, keys) on one line.
    text = re.sub(r"\[\s*(-?[\d.e+-]+(?:,\s*-?[\d.e+-]+)*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    out.write_text(path, text + "\n")


def msg_tip():
    anim = {
        "type": "Animator", "defaultState": "Open",
        "clips": [
            {"name": "Open", "length": 0.25, "tracks": [
                {"path": "", "property": "scale",
                 "keys": [[0, 0.8, 0.8, 1], [0.15, 1.08, 1.08, 1], [0.25, 1, 1, 1]]},
                {"path": "", "property": "alpha", "keys": [[0, 0], [0.1, 1]]},
                {"path": "", "property": "position", "keys": [[0, 0, 200, 0]]}]},
            {"name": "Close", "length": 0.4, "tracks": [
                {"path": "", "property": "alpha", "keys": [[0, 1], [0.4, 0]]},
                {"path": "", "property": "position", "keys": [[0, 0, 200, 0], [0.4, 0, 260, 0]]}]}],
        "transitions": [{"from": "Any", "to": "Close", "trigger": "Close"}]}
    return window("MsgTipWindow",
                  {"windowType": "Tips", "openAnimType": "None", "closeAnimType": "Alpha",
                   "animTime": 0.1},
                  "MsgTipWindow",
                  [node("imgBG", [rt(anchor=[0.5, 0.5], pos=[0, 200], size=[900, 160]),
                                  image("toast", sliced=True, raycast=False),
                                  {"type": "CanvasGroup", "blocksRaycasts": False}, anim],
                        [node("txtTitle", [stretch(), text("", 44, WHITE, True, "MiddleCenter",
                                                           (28, 44))])]),
                   # The toast's own area closes it early.
                   node("btnClose", [rt(anchor=[0.5, 0.5], pos=[0, 200], size=[900, 160]),
                                     image(color="#00000000"), button("None")])])


def loading():
    return window("LoadingWindow", {"windowType": "System"}, "LoadingWindow",
                  [node("bg", [stretch(), image(color="#8FD3F4")]),
                   label("title", "Idle Factory", 96, (960, 140), pos=(0, 200), fit=(56, 96)),
                   label("txtLoading", "Loading...", 44, (600, 70), pos=(0, -100),
                         color=TEXT_DARK)])


def mask():
    return node("WindowMask", [stretch(), image(color="#000000", alpha=0.6)])


def empty_close():
    return node("WindowClose", [stretch(), image(color="#00000000"), button("None")])


def pill(name, icon):
    return node(name, [rt(anchor=[0 if name == "Coin" else 1, 0.5],
                          pivot=[0 if name == "Coin" else 1, 0.5],
                          pos=[24 if name == "Coin" else -24, 0], size=[486, 120]),
                       image("pill", sliced=True, border=44)],
                [node("imgIcon", [rt(anchor=[0, 0.5], pos=[60, 0], size=[110, 110]),
                                  image(icon, raycast=False)]),
                 node("Text", [rt(anchor=[0, 0.5], pivot=[0, 0.5], pos=[120, 0], size=[230, 90]),
                               text("0", 56, TEXT_DARK, True, "MiddleLeft", (28, 56), wrap=False)]),
                 node("BtnAdd", [rt(anchor=[1, 0.5], pivot=[1, 0.5], pos=[-4, 0], size=[120, 120]),
                                 image("plus"), button("Scale")])])


def top_data():
    return window("TopDataWindow", {"windowType": "Normal"}, "TopDataWindow",
                  [node("up", [rt(amin=[0, 1], amax=[1, 1], pivot=[0.5, 1], pos=[0, -88],
                                  size=[0, 140]), {"type": "SafeAdapt", "AdaptMoveY": -88}],
                        [node("BG", [stretch()], [pill("Coin", "coin_02"),
                                                  pill("Diamond", "diamond_11")]),
                         node("btnClose", [rt(anchor=[1, 0], pivot=[1, 1], pos=[-24, -24],
                                              size=[120, 120]), image("close_x"), button("Scale")],
                              active=False)])])


def column_cell(name, sprite, icon, button_name, active=True):
    return node(name, [rt(size=[140, 140])],
                [node(button_name, [stretch(), image(sprite), button("Scale")],
                      [node("Image", [rt(anchor=[0.5, 0.5], pos=[0, 4], size=[96, 96]),
                                      image(icon, raycast=False)])])], active=active)


def timer_row(name, icon):
    return node(name, [rt(size=[220, 90]), image("card", sliced=True, border=28)],
                [node("Icon", [rt(anchor=[0, 0.5], pivot=[0, 0.5], pos=[8, 0], size=[74, 74]),
                               image(icon, raycast=False)]),
                 node("Text", [rt(anchor=[0, 0.5], pivot=[0, 0.5], pos=[86, 0], size=[126, 70]),
                               text("00:00", 36, TEXT_DARK, True, "MiddleLeft", (24, 36),
                                    wrap=False)])], active=False)


def grid(cell, spacing=16):
    return {"type": "GridLayoutGroup", "cellSize": cell, "spacing": [0, spacing],
            "constraint": "FixedColumnCount", "constraintCount": 1}


def main_top():
    left = node("LeftPanel", [rt(anchor=[0, 1], pivot=[0, 1], pos=[24, 0], size=[220, 1100]),
                              {"type": "LinearLayoutGroup", "direction": "Vertical",
                               "spacing": 0}],
                [node("CEO", [rt(size=[220, 156]), grid([140, 140])],
                      [column_cell("Ceo00", "round_blue", "icon_ceo", "BtnCeo"),
                       column_cell("Ceo00 (1)", "round_cream", "icon_ceo", "BtnCeo",
                                   active=False)]),
                 node("Tip", [rt(size=[220, 0]), grid([140, 140])],
                      [column_cell("tip", "round_cream", "tip!03", "BtnInformation",
                                   active=False)]),
                 node("TimeProgress", [rt(size=[220, 0]), grid([220, 90], 12)],
                      [timer_row("AutoCollect", "Bonus_5B"), timer_row("Boost", "energy")],
                      active=False)])
    return node("Top", [rt(amin=[0, 1], amax=[1, 1], pivot=[0.5, 1], pos=[0, -244],
                           size=[0, 300])],
                [node("btnNewFloor", [rt(anchor=[0.5, 1], pivot=[0.5, 1], pos=[0, 0],
                                         size=[140, 140]), image("round_green"), button("Scale")],
                      [node("icon", [rt(anchor=[0.5, 0.5], pos=[0, 6], size=[96, 96]),
                                     image("icon_newfloor", raycast=False)])]),
                 # From the end game's second round on: which round of the last world this is,
                 # centred under the currency bar (the build-floor button moves under it).
                 node("Round", [rt(anchor=[0.5, 1], pivot=[0.5, 1], pos=[0, 0], size=[280, 72]),
                                image("card", sliced=True, border=28, raycast=False)],
                      [node("txtRound", [rt(amin=[0, 0], amax=[1, 1], size=[-40, 0]),
                                         text("", 44, TEXT_DARK, True, "MiddleCenter", (28, 44),
                                              wrap=False)])], active=False),
                 node("btnSpin", [rt(anchor=[1, 1], pivot=[1, 1], pos=[-24, 0], size=[140, 140]),
                                  image("round_cream"), button("Scale")],
                      [node("icon", [rt(anchor=[0.5, 0.5], pos=[0, 6], size=[104, 104]),
                                     image("icon_spin", raycast=False)]),
                       # While the wheel rests: the time left on a dark pill under the wheel.
                       node("wait", [rt(anchor=[0.5, 0], pivot=[0.5, 0.5], pos=[0, 4],
                                        size=[132, 48]),
                                     image("pill", color="#3B2A1A", sliced=True, border=24,
                                           raycast=False)],
                            [node("txtWait", [rt(amin=[0, 0], amax=[1, 1], size=[-12, 0]),
                                              text("", 32, WHITE, True, "MiddleCenter", (24, 32),
                                                   wrap=False)])], active=False)]),
                 node("btnMultiple", [rt(anchor=[1, 1], pivot=[1, 1], pos=[-24, -164],
                                         size=[140, 120]),
                                      image("btn_purple", sliced=True), button("Scale")],
                      [node("icon", [rt(anchor=[0.5, 1], pivot=[0.5, 1], pos=[0, -8],
                                        size=[56, 56]), image("energy", raycast=False)]),
                       node("txtMultiple", [rt(anchor=[0.5, 0], pivot=[0.5, 0], pos=[0, 8],
                                               size=[124, 48]),
                                            text("", 36, WHITE, True, "MiddleCenter", (24, 36),
                                                 wrap=False)])]),
                 node("btnSetting", [rt(anchor=[1, 1], pivot=[1, 1], pos=[-24, -308],
                                        size=[140, 140]), image("round_cream"), button("Scale")],
                      [node("icon", [rt(anchor=[0.5, 0.5], pos=[0, 4], size=[96, 96]),
                                     image("icon_setting", raycast=False)])]),
                 left])


def main_bottom():
    fx = node("FX_box_ui", [rt(anchor=[0.5, 0.5], size=[300, 300]),
                            image("glow", raycast=False, alpha=0),
                            {"type": "Animator", "defaultState": "Idle",
                             "clips": [{"name": "Idle", "length": 0.1, "tracks": [
                                 {"path": "", "property": "alpha", "keys": [[0, 0]]}]},
                                 {"name": "Play", "length": 0.5, "tracks": [
                                     {"path": "", "property": "scale",
                                      "keys": [[0, 0.6, 0.6, 1], [0.5, 1.4, 1.4, 1]]},
                                     {"path": "", "property": "alpha",
                                      "keys": [[0, 1], [0.5, 0]]}]}],
                             "transitions": [{"from": "Play", "to": "Idle", "exitTime": True}]}],
              active=False)
    collect = node("btnCollect", [rt(anchor=[0.5, 1], pivot=[0.5, 0.5], pos=[0, -90],
                                     size=[220, 200]), image("btn_green", sliced=True),
                                  button("Scale")],
                   [fx,
                    node("icon", [rt(anchor=[0.5, 0.5], pos=[0, 34], size=[100, 100]),
                                  image("icon_collect", raycast=False)]),
                    label("txtGold", "0", 44, (200, 60), pos=(0, -56), fit=(28, 44))])
    # The world arrows sit at mid-height on the screen's edges.
    arrows = [
        node("btnPre", [rt(anchor=[0, 0], pivot=[0, 0.5], pos=[12, 620], size=[120, 160]),
                        image("btn_blue", sliced=True), button("Scale")],
             [node("icon", [rt(anchor=[0.5, 0.5], size=[80, 80]),
                            image("arrow_left", raycast=False)])]),
        node("btnNext", [rt(anchor=[1, 0], pivot=[1, 0.5], pos=[-12, 620], size=[120, 160]),
                         image("btn_blue", sliced=True), button("Scale")],
             [node("icon", [rt(anchor=[0.5, 0.5], size=[80, 80]),
                            image("arrow_right", raycast=False)])]),
        node("btnPortal", [rt(anchor=[1, 0], pivot=[1, 0.5], pos=[-12, 820], size=[140, 140]),
                           image("round_purple"), button("Scale")],
             [node("icon", [rt(anchor=[0.5, 0.5], size=[96, 96]),
                            image("portal", raycast=False)])], active=False),
    ]
    # No bar behind the buttons: before the first floor earns the bar shows nothing at all.
    return node("Bottom", [rt(amin=[0, 0], amax=[1, 0], pivot=[0.5, 0], pos=[0, 48],
                              size=[0, 220])],
                [round_button("btnShop", "round_blue", "icon_shop", "Shop", 108),
                 round_button("btnMisson", "round_cream", "icon_mission", "Missions", 324,
                              extra_children=[badge()]),
                 collect,
                 round_button("btnUpgrade", "round_cream", "icon_research", "Research", 756),
                 round_button("btnAchievement", "round_cream", "icon_achievement", "Awards", 972,
                              extra_children=[badge()])] + arrows)


def main_window():
    fly = node("FlyReward", [rt(anchor=[0.5, 0.5], size=[200, 200])],
               [node("Button", [stretch(), image(color="#00000000"), button("Scale")],
                     [node("fly", [stretch()],
                           [node(n, [stretch(), image(n, raycast=False)], active=(n == "Bonus_3"))
                            for n in ("Bonus_1", "Bonus_2", "Bonus_3")])])], active=False)
    # The first-time guidance: placed over its button each frame, the fingertip at its pivot;
    # it never takes a tap.
    guide = node("Guide", [rt(anchor=[0.5, 0.5], pivot=[0.5, 1], size=[120, 120]),
                           {"type": "CanvasGroup", "interactable": False,
                            "blocksRaycasts": False}],
                 [node("hand", [rt(anchor=[0.5, 1], pivot=[0.5, 1], size=[120, 120]),
                                image("guide_hand", raycast=False),
                                {"type": "Animator", "defaultState": "Bob",
                                 "clips": [{"name": "Bob", "length": 0.8, "loop": True,
                                            "tracks": [{"path": "", "property": "position",
                                                        "keys": [[0, 0, -8, 0], [0.4, 0, -30, 0],
                                                                 [0.8, 0, -8, 0]]}]}]}])],
                 active=False)
    return window("MainWindow", {"windowType": "Normal"}, "MainWindow",
                  [main_top(), main_bottom(), fly, guide])


def claim_button(name):
    return node(name, [rt(anchor=[0.5, 0], pivot=[0.5, 0], pos=[0, 60], size=[600, 160]),
                       image("btn_purple", sliced=True), button("Scale")],
                [node("icon", [rt(anchor=[0.5, 0.5], pos=[-200, 0], size=[88, 88]),
                               image("play", raycast=False)]),
                 label("Text", "Claim", 56, (360, 100), pos=(50, 0), fit=(36, 56))],
                active=(name == "btnCollect"))


def fly_reward_window():
    bg = node("BG", [rt(anchor=[0.5, 0.5], size=[900, 1000]), image("panel", sliced=True)],
              [node("ribbon", [rt(anchor=[0.5, 1], pos=[0, 0], size=[720, 140]),
                               image("ribbon", sliced=True, raycast=False)]),
               node("title", [rt(anchor=[0.5, 1], pos=[0, 4], size=[640, 110]),
                              text("Free Cash", 64, WHITE, True, "MiddleCenter", (40, 64),
                                   wrap=False)]),
               node("btnClose", [rt(anchor=[1, 1], pos=[-30, -30], size=[120, 120]),
                                 image("close_x"), button("Scale")]),
               node("BG", [rt(anchor=[0.5, 1], pivot=[0.5, 1], pos=[0, -120], size=[600, 420]),
                           image("panel_inner", sliced=True, raycast=False)],
                    [node("imgIcon", [rt(anchor=[0.5, 0.5], pos=[0, 40], size=[260, 260]),
                                      image("coin_34", raycast=False)]),
                     node("txtCount", [rt(anchor=[0.5, 0], pivot=[0.5, 0], pos=[0, 16],
                                          size=[560, 90]),
                                       text("0", 64, TEXT_DARK, True, "MiddleCenter", (36, 64),
                                            wrap=False)])]),
               node("Text (1)", [rt(anchor=[0.5, 1], pivot=[0.5, 1], pos=[0, -570],
                                    size=[800, 200]),
                                 text("", 44, TEXT_DARK, True, "MiddleCenter", (28, 44))],
                    active=False),
               claim_button("btnCollect"), claim_button("btnBoost"),
               claim_button("btnAutoCollect")])
    return window("FlyRewardWindow", {"windowType": "Modal", "mask": True}, "FlyRewardWindow",
                  [bg])


def fx_fly():
    return node("FxFly", [rt(size=[80, 80])],
                [node("imgIcon", [stretch(), image("coin_02")])])


def main():
    write("ui/Win_MsgTipWindow.json", msg_tip())
    write("ui/Win_LoadingWindow.json", loading())
    write("ui/Prefab/WindowMask.json", mask())
    write("ui/Prefab/WindowClose.json", empty_close())
    write("ui/Win_TopDataWindow.json", top_data())
    write("ui/Win_MainWindow.json", main_window())
    write("ui/Win_FlyRewardWindow.json", fly_reward_window())
    write("Prefab/Particle/FxFly.json", fx_fly())
    print("templates written")


if __name__ == "__main__":
    main()
