#!/usr/bin/env python3
"""Writes the interface templates (content/ui/Win_*.json, content/ui/Prefab/*.json and
content/Prefab/Particle/FxFly.json). Sizes are reference pixels of the 1080x1920 portrait
screen (LOOK.md): the currency bar 140 high below an 88 px safe band, the button bar 220 high
above a 48 px band, touch targets of at least 120 px. The files are committed; run this again
after changing a layout here."""
import json
import os
import re

ROOT = os.path.join(os.path.dirname(__file__), "..", "content")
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


def round_button(name, sprite, icon, caption, x, y=-10, size=150, extra_children=None):
    """A round icon button with its label under it (inside the button's touch area)."""
    kids = [node("icon", [rt(anchor=[0.5, 0.5], pos=[0, 6], size=[96, 96]),
                          image(icon, raycast=False)]),
            label("label", caption, 28, (200, 40), pos=(0, -size / 2 - 26), color=WHITE,
                  fit=(24, 28))]
    if extra_children:
        kids += extra_children
    return node(name, [rt(anchor=[0, 1], pos=[x, y - size / 2], size=[size, size]),
                       image(sprite), button("Scale")], kids)


def badge(count_name="Text"):
    return node("tip", [rt(anchor=[1, 1], pos=[-10, -10], size=[60, 60]),
                        image("badge", raycast=False)],
                [label(count_name, "0", 32, (52, 44), fit=(24, 32))], active=False)


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    text = json.dumps(data, indent=2, ensure_ascii=False)
    # Arrays of numbers (vectors, keys) on one line.
    text = re.sub(r"\[\s*(-?[\d.e+-]+(?:,\s*-?[\d.e+-]+)*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    with open(full, "w") as f:
        f.write(text + "\n")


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
    return window("LoadingWindow", {"windowType": "System"}, "BaseWindow",
                  [node("bg", [stretch(), image(color="#8FD3F4")]),
                   label("title", "Idle Factory", 96, (960, 140), pos=(0, 200), fit=(56, 96)),
                   label("txtLoading", "Loading...", 44, (600, 70), pos=(0, -100),
                         color=TEXT_DARK)])


def mask():
    return node("WindowMask", [stretch(), image(color="#000000", alpha=0.6)])


def empty_close():
    return node("WindowClose", [stretch(), image(color="#00000000"), button("None")])


def placeholder(name):
    return window(name, {}, "BaseWindow", [])


def main():
    write("ui/Win_MsgTipWindow.json", msg_tip())
    write("ui/Win_LoadingWindow.json", loading())
    write("ui/Prefab/WindowMask.json", mask())
    write("ui/Prefab/WindowClose.json", empty_close())
    for name in ("MainWindow", "TopDataWindow"):
        if not os.path.exists(os.path.join(ROOT, "ui", f"Win_{name}.json")):
            write(f"ui/Win_{name}.json", placeholder(name))
    extra = globals().get("more_templates")
    if extra:
        extra()
    print("templates written")


if __name__ == "__main__":
    main()
