#!/usr/bin/env python3
"""Writes the world view's scene templates (content/Prefab/...): factories, floors, animals,
products, the truck, conveyor, charging bays, cars, portals and the camera. Low-poly models built
from the renderer's primitives in the colours of docs/ART.md. World axes: y up, floors in rows
along +z, the camera above the ground floor looking down the stack.

Which templates exist comes from the tables: the factories and their animals from map.tsv, the
products and animal variants from floor.tsv, the portals from world.tsv; the factories' and
portals' spacing along x from src/view/WorldLayout.h, the cars and their bays' offsets from
src/view/CarLayout.h. The sprites the scene's panels show are made
by make_ui_sprites.py and make_window_sprites.py."""
import json
import math
import sys

import gen_output as out

ANIMALS = {
    "Hamster": {"trim": "#FFB45C", "floor": "#FFE2BD", "wall": "#FFD29A"},
    "Cow": {"trim": "#F7A8B8", "floor": "#FFFFFF", "wall": "#FCE3E9"},
    "Sheep": {"trim": "#E8D9A8", "floor": "#FFF1C9", "wall": "#F5E6B8"},
}


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, active=True, tag=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    t = {}
    if pos is not None:
        t["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        t["rotation"] = [round(v, 4) for v in rot]
    if scale is not None:
        t["scale"] = [round(v, 4) for v in scale]
    if t:
        o["transform"] = t
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def mesh(shape, size, color, **kw):
    m = {"type": "MeshRenderer", "mesh": shape, "size": size, "color": color}
    m.update(kw)
    return m


def part(name, shape, size, color, pos=None, rot=None, **kw):
    return node(name, pos, rot, comps=[mesh(shape, size, color, **kw)])


def rect(pos, size, anchor=None):
    r = {"type": "RectTransform", "anchoredPosition": pos, "sizeDelta": size}
    if anchor:
        r["anchor"] = anchor
    return r


def text(name, pos, size, value, font=40, color="#3B2A1A", bold=True, align="MiddleCenter"):
    size = [size[0], max(size[1], round(font * 1.4))]  # one line of the font fits
    return node(name, comps=[rect(pos, size),
                             {"type": "Text", "text": value, "fontSize": font, "bold": bold,
                              "color": color, "alignment": align, "wrap": False}])


def image(name, pos, size, color, children=None, sprite=None, sliced=False, comps=None, **kw):
    img = {"type": "Image", "color": color}
    if not comps:
        img["raycastTarget"] = False  # only buttons take the finger; the rest scrolls the scene
    if sprite:
        img["sprite"] = sprite
    if sliced:
        img["imageType"] = "Sliced"
        img["border"] = 40
    img.update(kw)
    c = [rect(pos, size), img] + (comps or [])
    return node(name, comps=c, children=children)


def button(name, pos, size, color, label, font=40, children=None, sprite="btn_green"):
    kids = [text("Text", [0, 0], [size[0] - 20, size[1] - 10], label, font, "#FFFFFF")]
    kids += children or []
    return image(name, pos, size, color, children=kids, sprite=sprite, sliced=True,
                 comps=[{"type": "Button", "transition": "Scale"}])


def canvas(name, pos, size, scale, children, rot=(0, 0, 0), active=True):
    return node(name, pos, list(rot), [scale, scale, scale],
                comps=[{"type": "RectTransform", "sizeDelta": size},
                       {"type": "Canvas", "renderMode": "WorldSpace"}],
                children=children, active=active)


def quat_from_euler(d):
    x, y, z = (math.radians(v) * 0.5 for v in d)
    cx, cy, cz = math.cos(x), math.cos(y), math.cos(z)
    sx, sy, sz = math.sin(x), math.sin(y), math.sin(z)
    return (cx * cy * cz + sx * sy * sz, sx * cy * cz - cx * sy * sz,
            cx * sy * cz + sx * cy * sz, cx * cy * sz - sx * sy * cz)


def euler_from_quat(q):
    w, x, y, z = q
    pitch = math.atan2(2 * (y * z + w * x), w * w - x * x - y * y + z * z)
    yaw = math.asin(max(-1.0, min(1.0, -2 * (x * z - w * y))))
    roll = math.atan2(2 * (x * y + w * z), w * w + x * x - y * y - z * z)
    return [math.degrees(pitch), math.degrees(yaw), math.degrees(roll)]


def inverse_euler(d):
    w, x, y, z = quat_from_euler(d)
    return euler_from_quat((w, -x, -y, -z))


def write(folder, name, obj):
    obj["name"] = name
    out.write_text(f"Prefab/{folder}/{name}.json", json.dumps(obj, indent=1) + "\n")


def bob_clip(name, path, amp, length=1.0):
    return {"name": name, "length": length, "loop": True,
            "tracks": [{"path": path, "property": "position",
                        "keys": [[0, 0, 0, 0], [length / 2, 0, amp, 0], [length, 0, 0, 0]]}]}


# Animals ---------------------------------------------------------------------------------------
# The floor view turns every animal root by (10, -78, -15); the "Model" child turns it back, so
# the animal faces the camera (-z) at its machine.
ANIMAL_FIX = inverse_euler([10, -78, -15])
EYE = "#2B1B10"


def eyes(y, z, dx, r=0.09):
    return [part("EyeL", "sphere", [r, r, r], EYE, [-dx, y, z]),
            part("EyeR", "sphere", [r, r, r], EYE, [dx, y, z])]


def hamster(variant):
    fur = ["#FFB45C", "#F29A3A", "#FFC98A"][variant - 1]
    body = [part("Body", "sphere", [0.9, 0.8, 0.8], fur, [0, 0.45, 0], segments=14),
            part("Belly", "sphere", [0.6, 0.55, 0.3], "#FFF1DC", [0, 0.4, -0.3]),
            part("EarL", "sphere", [0.25, 0.25, 0.12], "#F7A8B8", [-0.28, 0.85, 0]),
            part("EarR", "sphere", [0.25, 0.25, 0.12], "#F7A8B8", [0.28, 0.85, 0]),
            part("Nose", "sphere", [0.1, 0.1, 0.1], "#E86A8A", [0, 0.55, -0.42])] + eyes(0.65, -0.36, 0.16)
    wheel = node("Wheel", [0, 0.55, 0.25], [90, 0, 0], comps=[{"type": "RotateProxy", "speed": [0, 200, 0]}],
                 children=[part("Rim", "cylinder", [1.5, 0.12, 1.5], "#4DA3FF", segments=20),
                           part("Hub", "cylinder", [0.3, 0.2, 0.3], "#1F6FD1")])
    return body, wheel


def cow(variant):
    patch = ["#2B2B2B", "#6B4226", "#2B2B2B"][variant - 1]
    body = [part("Body", "capsule", [0.8, 1.4, 0.8], "#FFFFFF", [0, 0.7, 0.1], [90, 0, 0], segments=14),
            part("Patch1", "sphere", [0.45, 0.35, 0.45], patch, [0.3, 0.85, 0.2]),
            part("Patch2", "sphere", [0.35, 0.3, 0.35], patch, [-0.32, 0.8, 0.5]),
            part("Head", "roundedBox", [0.6, 0.55, 0.55], "#FFFFFF", [0, 0.95, -0.65], radius=0.2),
            part("Snout", "roundedBox", [0.5, 0.3, 0.2], "#F7A8B8", [0, 0.82, -0.95], radius=0.1),
            part("HornL", "cone", [0.1, 0.25, 0.1], "#FFF1C9", [-0.22, 1.3, -0.65]),
            part("HornR", "cone", [0.1, 0.25, 0.1], "#FFF1C9", [0.22, 1.3, -0.65]),
            part("Udder", "sphere", [0.3, 0.2, 0.3], "#F7A8B8", [0, 0.35, 0.3])] + eyes(1.05, -0.93, 0.15)
    for i, (x, z) in enumerate([(-0.25, -0.35), (0.25, -0.35), (-0.25, 0.55), (0.25, 0.55)]):
        body.append(part("Leg%d" % i, "cylinder", [0.16, 0.5, 0.16], "#FFFFFF", [x, 0.25, z]))
    machine = node("Milker", [0.75, 0, -0.1], children=[
        part("Tank", "cylinder", [0.5, 0.9, 0.5], "#B8C7D6", [0, 0.45, 0]),
        part("Lid", "cylinder", [0.55, 0.1, 0.55], "#4DA3FF", [0, 0.95, 0]),
        part("Hose", "cylinder", [0.08, 0.6, 0.08], "#3B2A1A", [-0.35, 0.5, 0.2], [0, 0, 70])])
    return body, machine


def sheep(variant):
    wool = ["#FFF1C9", "#FFFFFF", "#F3E2B3"][variant - 1]
    body = [part("Wool%d" % i, "sphere", [0.6, 0.6, 0.6], wool, p, segments=10)
            for i, p in enumerate([(0, 0.7, 0.1), (-0.3, 0.75, 0.3), (0.3, 0.75, 0.3), (-0.25, 0.7, -0.15),
                                   (0.25, 0.7, -0.15), (0, 0.95, 0.3)])]
    body += [part("Head", "sphere", [0.45, 0.5, 0.45], "#8A8A8A", [0, 0.95, -0.5]),
             part("EarL", "capsule", [0.12, 0.35, 0.12], "#8A8A8A", [-0.3, 1.0, -0.45], [0, 0, 70]),
             part("EarR", "capsule", [0.12, 0.35, 0.12], "#8A8A8A", [0.3, 1.0, -0.45], [0, 0, -70])] + eyes(1.02, -0.72, 0.12)
    for i, (x, z) in enumerate([(-0.2, -0.15), (0.2, -0.15), (-0.2, 0.4), (0.2, 0.4)]):
        body.append(part("Leg%d" % i, "cylinder", [0.13, 0.45, 0.13], "#5A5A5A", [x, 0.22, z]))
    shears = node("Shears", [0.7, 0.9, -0.2], [0, 0, 30],
                  comps=[{"type": "RotateProxy", "speed": [0, 0, 120]}],
                  children=[part("BladeA", "box", [0.5, 0.06, 0.08], "#B8C7D6", [0.2, 0, 0]),
                            part("BladeB", "box", [0.08, 0.5, 0.06], "#B8C7D6", [0, 0.2, 0]),
                            part("Pin", "sphere", [0.12, 0.12, 0.12], "#E8613C")])
    return body, shears


def animal_template(kind, variant):
    body, tool = {"Hamster": hamster, "Cow": cow, "Sheep": sheep}[kind](variant)
    model = node("Model", rot=ANIMAL_FIX, children=[node("Body", children=body), tool])
    run = bob_clip("Run", "Model/Body", 0.12, 0.5 if kind == "Hamster" else 1.0)
    idle = bob_clip("Idle", "Model/Body", 0.03, 2.0)
    anim = {"type": "Animator", "defaultState": "Run", "parameters": {"Run": True},
            "clips": [run, idle],
            "transitions": [{"from": "Run", "to": "Idle", "bool": "Run", "value": False},
                            {"from": "Idle", "to": "Run", "bool": "Run", "value": True}]}
    return node(kind, comps=[anim], children=[model])


# Products ------------------------------------------------------------------------------------
def battery(scale=1.0):
    s = scale
    return node("Battery", children=[node("Model", scale=[s, s, s], children=[
        part("Cell", "cylinder", [0.3, 0.5, 0.3], "#F5B83D", segments=10),
        part("Band", "cylinder", [0.31, 0.15, 0.31], "#3B2A1A", [0, -0.12, 0], segments=10),
        part("Cap", "cylinder", [0.12, 0.08, 0.12], "#A86B00", [0, 0.29, 0], segments=8)])])


def milk(scale=1.0):
    s = scale
    return node("Milk", children=[node("Model", scale=[s, s, s], children=[
        part("Bottle", "cylinder", [0.28, 0.42, 0.28], "#FFFFFF", [0, 0.21, 0], segments=10),
        part("Neck", "cylinder", [0.14, 0.14, 0.14], "#FFFFFF", [0, 0.49, 0], segments=8),
        part("Cap", "cylinder", [0.16, 0.06, 0.16], "#4DA3FF", [0, 0.58, 0], segments=8),
        part("Label", "cylinder", [0.29, 0.12, 0.29], "#F7A8B8", [0, 0.2, 0], segments=10)])])


def wool(scale=1.0):
    s = scale
    return node("Wool", children=[node("Model", scale=[s, s, s], children=[
        part("Ball", "sphere", [0.4, 0.4, 0.4], "#FFF1C9", [0, 0.2, 0], segments=10),
        part("Strand", "cylinder", [0.42, 0.05, 0.42], "#D8C48E", [0, 0.2, 0], [30, 0, 20], segments=10)])])


PRODUCT_MAKERS = {"Battery": battery, "Milk": milk, "Wool": wool}


# Floors --------------------------------------------------------------------------------------
def step_model(i, trim, upper):
    """The machine of a level step (i = 1..5): it grows and gains parts with the step."""
    h = 0.5 + 0.18 * i
    parts = [part("Base", "roundedBox", [1.0 + 0.1 * i, h, 1.0], ["#B8C7D6", "#9FB4C8", "#4DA3FF", "#5CC45C", "#E8613C"][i - 1],
                  [0, h / 2, 0], radius=0.12)]
    parts.append(part("Top", "cylinder", [0.5, 0.15, 0.5], trim, [0, h + 0.08, 0]))
    for k in range(min(i, 4)):
        parts.append(part("Light%d" % k, "sphere", [0.12, 0.12, 0.12], "#FFF358", [-0.35 + 0.23 * k, h * 0.7, -0.52],
                          properties={"emission": 1}))
    c = node("c", children=parts)
    name = "level%d" % (i + 5 if upper else i)
    return node(name, [-1.9, 0.3, 0.1], active=False, children=[node("m", children=[c])])


def pack_slots():
    slots = []
    for k in range(20):
        layer, rest = divmod(k, 10)
        row, col = divmod(rest, 5)
        slots.append(node("slot%d" % (k + 1), [-0.4 + 0.2 * col, 0.2 + 0.22 * layer, -0.15 + 0.3 * row],
                          scale=[1, 1, 1]))
    return slots


def floor_panel():
    # The floor's panel along the front edge of its row: level and stars, the income and the
    # step bar, the upgrade (or prestige) button. Canvas units: 100 = 1 world unit.
    stars = node("stars", comps=[rect([-250, -35], [220, 44])],
                 children=[node("star%d" % i, comps=[rect([-88 + 44 * i, 0], [38, 38])],
                                children=[image("on", [0, 0], [38, 38], "#FFFFFF", sprite="star")])
                           for i in range(5)])
    level = node("level", comps=[rect([-250, 40], [220, 74]),
                                 {"type": "Text", "text": "Lv1", "fontSize": 50, "bold": True,
                                  "color": "#3B2A1A", "alignment": "MiddleLeft", "wrap": False}],
                 # The prestige medal after the widest level text ("Lv25"), inside the panel.
                 children=[image("IconMedal", [62, 0], [56, 56], "#FFFFFF", sprite="ranking1")])
    upgrade = button("btnUpgrade", [265, 5], [220, 140], "#FFF358FF", "0", 44, sprite="btn_white", children=[
        node("FX_getCoin2", children=[node("getcash", comps=[{
            "type": "ParticleEmitter", "burst": 12, "rate": 0, "lifetime": 0.6, "speed": 3, "spread": 50,
            "gravity": 6, "startSize": 0.25, "endSize": 0.1, "startColor": "#F5B83D", "endColor": "#F5B83D00",
            "emitting": False}])])])
    # Dark figures on the light yellow or olive button.
    upgrade["children"][0]["components"][1]["color"] = "#3B2A1A"
    return canvas("productLineUI", [0.9, 0.9, -1.9], [760, 190], 0.01, [
        image("Panel", [0, 0], [760, 190], "#FFF6E5", sprite="panel", sliced=True),
        level, stars,
        node("TextEfficiency", comps=[rect([10, 40], [280, 70]),
                                      {"type": "Text", "text": "0/s", "fontSize": 46, "bold": True,
                                       "color": "#A86B00", "alignment": "MiddleCenter", "wrap": False}]),
        image("fillBg", [10, -35], [260, 28], "#8A5A2B",
              children=[image("fill", [0, 0], [256, 24], "#5CC45C", imageType="Filled", fillMethod="Horizontal",
                              fillAmount=0.2)]),
        upgrade,
        button("btnReset", [265, 5], [220, 140], "#A66BFF", "Prestige", 34, sprite="btn_purple")])


def floor_template(kind):
    col = ANIMALS[kind]
    box_children = [
        node("product1", active=False, children=pack_slots()),
        node("product2", active=False, children=pack_slots()),
        node("holder"),
        node("collider", [0, 0.5, 0], tag="batteryPack",
             comps=[{"type": "BoxCollider", "size": [1.4, 1.0, 1.4]}]),
        part("Base", "box", [1.3, 0.12, 1.2], "#8A5A2B", [0, 0.06, 0]),
        part("WallB", "box", [1.3, 0.5, 0.08], "#B07A44", [0, 0.3, 0.6]),
        part("WallL", "box", [0.08, 0.5, 1.2], "#B07A44", [-0.65, 0.3, 0]),
        part("WallR", "box", [0.08, 0.5, 1.2], "#B07A44", [0.65, 0.3, 0]),
        part("WallF", "box", [1.3, 0.25, 0.08], "#B07A44", [0, 0.18, -0.6]),
    ]
    road = node("road", children=[
        node("battery_box", [4.7, 0.3, 0.1], children=box_children),
        node("world01", children=[step_model(i, col["trim"], False) for i in range(1, 6)] +
             [step_model(i, col["trim"], True) for i in range(1, 6)]),
        node("world02", children=[step_model(i, col["trim"], False) for i in range(1, 6)] +
             [step_model(i, col["trim"], True) for i in range(1, 6)]),
        part("Belt", "box", [6.4, 0.15, 0.7], "#5A5A5A", [1.0, 0.42, -0.3], properties={"scrollX": 0}),
        part("BeltRollerL", "cylinder", [0.3, 0.75, 0.3], "#3B3B3B", [-2.2, 0.42, -0.3], [90, 0, 0]),
        part("BeltRollerR", "cylinder", [0.3, 0.75, 0.3], "#3B3B3B", [4.2, 0.42, -0.3], [90, 0, 0]),
        floor_panel(),
    ])
    # The earn label rises over its own floor's machine, between its panel and the one of the
    # floor behind, and right of the main screen's left column (tips and chests).
    earn = node("coinCount", [-1.9, 1.0, -1.8], comps=[{"type": "Animator", "clips": [
        {"name": "Pop", "length": 0.3, "loop": False, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, 1, 1, 1], [0.15, 1.1, 1.1, 1.1], [0.3, 1, 1, 1]]}]}]}])
    return node("Floor_" + kind, children=[
        part("Slab", "box", [11.4, 0.3, 3.0], col["floor"], [0, 0.15, 0]),
        part("Trim", "box", [11.6, 0.18, 0.18], col["trim"], [0, 0.3, -1.5]),
        part("BackWall", "box", [11.4, 1.2, 0.2], col["wall"], [0, 0.9, 1.45]),
        part("SideL", "box", [0.2, 1.2, 3.0], col["trim"], [-5.7, 0.9, 0]),
        earn,
        node("ChickenPoint", [-3.6, 0.3, -0.1]),
        node("StartPoint", [-2.2, 0.62, -0.3]),
        node("TurnStartPoint", [0.0, 0.62, -0.3]),
        node("TurnEndPoint", [2.2, 0.62, -0.3]),
        node("TargetPoint", [4.1, 0.62, -0.3]),
        node("Products"),
        road,
        # Under the sixth floor (index 5) only: the roof terrace over the first five.
        node("Terrace", [0, 0, -4.25], active=False, children=[
            part("Roof", "box", [11.6, 0.5, 5.2], col["trim"], [0, 0.25, 0]),
            part("RoofTop", "box", [11.0, 0.06, 4.6], col["wall"], [0, 0.52, 0]),
            part("Tree1", "sphere", [1.2, 1.2, 1.2], "#5CC45C", [-4.2, 1.3, 0.35]),
            part("Trunk1", "cylinder", [0.25, 0.8, 0.25], "#8A5A2B", [-4.2, 0.9, 0.35]),
            part("Tree2", "sphere", [1.0, 1.0, 1.0], "#43A047", [4.0, 1.2, -0.25]),
            part("Trunk2", "cylinder", [0.22, 0.7, 0.22], "#8A5A2B", [4.0, 0.85, -0.25])]),
    ])


# Factory -------------------------------------------------------------------------------------
TRUCK_X = 6.35


def truck():
    slots = []
    for k in range(150):
        layer, rest = divmod(k, 30)
        row, col = divmod(rest, 5)
        slots.append(node("s%d" % k, [0.25 + 0.17 * col, 0.05 + 0.14 * layer, -0.55 + 0.2 * row]))
    car = node("car", [TRUCK_X, 0, 48], children=[
        node("parent"), node("parent2"),
        node("box", [-0.55, 0.75, 0.1], children=slots),
        part("Cab", "roundedBox", [1.2, 1.0, 0.9], "#E8613C", [0, 0.75, -1.1], radius=0.15),
        part("Window", "box", [1.0, 0.4, 0.05], "#8FD3F4", [0, 0.95, -1.56]),
        part("Bed", "box", [1.3, 0.15, 1.9], "#8A5A2B", [0, 0.55, 0.35]),
        part("BedL", "box", [0.06, 0.35, 1.9], "#B07A44", [-0.62, 0.75, 0.35]),
        part("BedR", "box", [0.06, 0.35, 1.9], "#B07A44", [0.62, 0.75, 0.35]),
    ] + [part("Wheel%d" % i, "cylinder", [0.45, 0.2, 0.45], "#2B2B2B", [x, 0.22, z], [0, 0, 90])
         for i, (x, z) in enumerate([(-0.6, -1.0), (0.6, -1.0), (-0.6, 0.9), (0.6, 0.9)])])
    return node("truck", children=[
        car,
        node("startPoint", [TRUCK_X, 0, 48]),
        node("targetPoint", [TRUCK_X, 0, -3.6]),
        node("turnStartPoint", [TRUCK_X + 1.5, 0, -5.6]),
        node("turnEndPoint", [TRUCK_X + 4, 0, -7.8]),
        node("endPoint", [TRUCK_X + 18, 0, -8.0]),
    ])


def charger(i, x):
    glow = part("Glow", "cylinder", [0.3, 0.5, 0.3], "#5CC45C", [0, 1.3, 0], transparent=True,
                properties={"_U_Speed": 0, "_V_Speed": 0, "emission": 1}, color_alpha=None)
    glow["components"][0].pop("color_alpha")
    glow["components"][0]["color"] = "#5CC45CC0"
    anim = {"type": "Animator", "defaultState": "ChargeOut", "clips": [
        {"name": "ChargeIn", "length": 1.0, "loop": True, "tracks": [
            {"path": "Glow", "property": "scale", "keys": [[0, 1, 1, 1], [0.5, 1.3, 1, 1.3], [1, 1, 1, 1]]}]},
        {"name": "ChargeOut", "length": 0.5, "loop": False, "tracks": [
            {"path": "Glow", "property": "scale", "keys": [[0, 1, 1, 1], [0.5, 0.6, 0.6, 0.6]]}]}]}
    return node("bay%d" % (i + 1), [x, 0, -5.2], children=[
        node("charger", comps=[anim], children=[
            part("Post", "box", [0.3, 1.2, 0.3], "#4DA3FF", [0, 0.6, 0]),
            part("Head", "roundedBox", [0.5, 0.4, 0.4], "#1F6FD1", [0, 1.3, 0], radius=0.1),
            glow]),
        part("Mark", "box", [1.6, 0.02, 2.4], "#FFFFFF", [0, 0.02, -1.2])])


def roadblock(name, x):
    return node(name, [x, 0, -6.6], children=[
        part("Bar", "box", [1.6, 0.25, 0.15], "#E8613C", [0, 0.6, 0]),
        part("Stripe", "box", [0.4, 0.26, 0.16], "#FFFFFF", [0, 0.6, 0]),
        part("LegL", "box", [0.1, 0.6, 0.1], "#8A8A8A", [-0.7, 0.3, 0]),
        part("LegR", "box", [0.1, 0.6, 0.1], "#8A8A8A", [0.7, 0.3, 0])])


def line03():
    battery_obj = node("battery", [TRUCK_X - 1.3, 0, -3.6], children=[
        node("startPos", [-48.0, 0, 0]),
        node("targetPos", [-6.2, 0, 0]),
        node("battery_pack", children=[node("battery1", [0, 0.75, 0.18]), node("battery2", [0, 0.75, -0.18])]),
        node("parent"),
        node("parent2"),
    ])
    belt = node("belt", children=[
        part("Frame", "box", [8.6, 0.5, 0.9], "#8A8A8A", [TRUCK_X - 5.2, 0.25, -3.6]),
        node("beltAnim", [TRUCK_X - 5.2, 0.52, -3.6], comps=[{"type": "Animator", "clips": [
            {"name": "Run", "length": 1.0, "loop": True, "tracks": [
                {"path": "Stripe", "property": "position", "keys": [[0, 0, 0, 0], [1, -1.0, 0, 0]]}]}]}],
             children=[part("Top", "box", [8.6, 0.04, 0.7], "#3B3B3B"),
                       part("Stripe", "box", [0.1, 0.05, 0.7], "#F5B83D")]),
        part("Station", "roundedBox", [1.6, 1.6, 1.4], "#4DA3FF", [TRUCK_X - 10.2, 0.8, -3.6], radius=0.25),
        part("Bolt", "cone", [0.5, 0.6, 0.2], "#FFF358", [TRUCK_X - 10.2, 1.8, -3.6], properties={"emission": 1}),
    ])
    w = (3.0, 0, -8.0)
    bays = [w[0] + dx for dx in BAY_X]  # the cars drive to the same offsets (FactoryCar)
    return node("line03", children=[
        battery_obj, belt,
        node("startPoint", [16, 0, -8.0]),
        node("waitPoint", list(w)),
    ] + [node("targetPoint%d" % (i + 1), [x, 0, -6.0]) for i, x in enumerate(bays)] + [
        node("endPoint", [-16, 0, -8.0]),
        # Bays 2 and 3 are closed until the factory has floors enough for them.
        roadblock("SM_Prop_Roadblock_02", bays[1]),
        roadblock("SM_Prop_Roadblock_03", bays[2]),
        node("chargeElectric", children=[charger(i, x) for i, x in enumerate(bays)]),
        node("cars"),
    ])


def scaffold():
    # The next floor to build: a grey scaffold that glows softly, under its price sign.
    s = 100  # the panel is at scale 0.01
    kids = [part("Deck", "box", [11.4 * s, 0.2 * s, 3.0 * s], "#B8B8B8", [0, 0.1 * s, 0]),
            part("Glow", "box", [11.6 * s, 0.05 * s, 3.2 * s], "#FFF358", [0, 0.22 * s, 0],
                 properties={"emission": 0.6})]
    for i, x in enumerate([-5.5, -1.8, 1.8, 5.5]):
        kids.append(part("Pole%d" % i, "box", [0.15 * s, 1.5 * s, 0.15 * s], "#8A8A8A", [x * s, 0.9 * s, 1.3 * s]))
    kids.append(part("Beam", "box", [11.4 * s, 0.15 * s, 0.15 * s], "#8A8A8A", [0, 1.6 * s, 1.3 * s]))
    # The panel stands 1.5 up and 1.6 in front of the floor it offers.
    return node("Scaffold", [0, -150, 160], children=kids)


def factory_ui():
    # Lock and TimeLock are canvases of their own: the panel moves them to the floor it offers.
    world_canvas = [{"type": "RectTransform", "sizeDelta": [600, 300]},
                    {"type": "Canvas", "renderMode": "WorldSpace"}]
    lock = node("Lock", comps=world_canvas, children=[
        scaffold(),
        image("Sign", [0, 0], [560, 270], "#FFF6E5", sprite="panel", sliced=True, children=[
            text("Title", [0, 70], [500, 60], "New floor", 44),
            button("btnUpgrade", [0, -50], [420, 120], "#FFFFFF", "Free", 48)])])
    pending = node("BuildingPermitPending", comps=[rect([0, 0], [600, 260])], children=[
        text("TextTime", [0, 70], [500, 70], "0:00:00", 56),
        button("btnDiamond", [-130, -40], [240, 110], "#4FD8F0", "0", 44),
        button("btnSkip", [130, -40], [240, 110], "#A66BFF", "Skip", 44)])
    permit = node("BuildingPermit", comps=[rect([0, 0], [600, 200])], children=[
        button("btnUpgrade", [0, -20], [420, 110], "#5CC45C", "Free", 48)])
    timelock = node("TimeLock", active=False, comps=world_canvas, children=[
        scaffold(),
        image("Sign", [0, 0], [600, 300], "#FFF6E5", sprite="panel", sliced=True),
        permit, pending])
    return node("FactoryUI", [0, 1.5, -1.6], scale=[0.01, 0.01, 0.01], children=[lock, timelock])


def collect_ui():
    return node("collectUI", [-1.0, 0, -3.6], children=[
        canvas("Canvas", [0, 1.2, 0], [520, 240], 0.01, [
            image("Bg", [0, 0], [520, 240], "#FFF6E5", sprite="panel", sliced=True),
            text("txtCurCoin", [0, 55], [480, 70], "0", 56, "#A86B00"),
            text("txtEarn", [0, -30], [480, 60], "0/s", 40)])])


def factory_template(name, kind):
    col = ANIMALS[kind]
    deco = node("Ground", children=[
        part("Grass", "box", [26, 0.2, 100], "#9BD77A", [1, -0.1, 18]),
        part("Road", "box", [40, 0.04, 2.4], "#D9C7A3", [0, 0.01, -8.0]),
        part("Lane", "box", [1.8, 0.04, 56], "#D9C7A3", [TRUCK_X, 0.01, 22]),
        part("Sign", "roundedBox", [3.0, 1.0, 0.3], col["trim"], [-2.5, 0.9, -2.8], radius=0.2),
        part("SignPost", "box", [0.2, 0.6, 0.2], "#8A5A2B", [-2.5, 0.3, -2.8]),
    ])
    return node(name, children=[node("Floors"), truck(), line03(), factory_ui(), collect_ui(), deco])


# Earn label, cars, camera --------------------------------------------------------------------
def earn_label():
    anim = {"type": "Animator", "clips": [{"name": "Rise", "length": 2.0, "loop": False, "tracks": [
        {"path": "Coin", "property": "position", "keys": [[0, 0, 0, 0], [2.0, 0, 1.6, 0]]},
        {"path": "Coin", "property": "scale", "keys": [[0, 0.6, 0.6, 0.6], [0.2, 1.1, 1.1, 1.1], [0.4, 1, 1, 1],
                                                      [1.8, 1, 1, 1], [2.0, 0.2, 0.2, 0.2]]},
        {"path": "Label", "property": "position", "keys": [[0, 0, 0.4, 0], [2.0, 0, 2.0, 0]]}]}]}
    return node("coinCount", comps=[anim, {"type": "FxEarnProxy"}], children=[
        node("Coin", children=[part("Disc", "cylinder", [0.45, 0.1, 0.45], "#F5B83D", rot=[90, 0, 0], segments=14,
                                    properties={"emission": 0.6}),
                               part("Rim", "cylinder", [0.5, 0.06, 0.5], "#A86B00", rot=[90, 0, 0], segments=14)]),
        canvas("Label", [0, 0.4, 0], [400, 120], 0.01, [
            text("Text (TMP)", [0, 0], [400, 120], "+0", 56, "#FFFFFF")]),
    ])


# The body colour of each car the view draws from (its names are CarLayout.h's kCarNames).
CAR_COLOURS = {"Car1": "#E8613C", "Car2": "#4DA3FF", "Car3": "#5CC45C", "Car4": "#F5B83D", "Car5": "#A66BFF",
               "Car6": "#FFFFFF", "Car7": "#F7A8B8", "Car8": "#4FD8F0", "CarSkin1": "#FF8A3D",
               "CarSkin2": "#2E7D32", "CarSkin3": "#1F6FD1", "CarSkin8": "#8A5A2B", "CarSkin9": "#3B2A1A"}


def car_colours():
    """(name, colour) of every car of CarLayout.h, in its order."""
    names = out.cpp_string_array("view/CarLayout.h", "kCarNames")
    missing = [n for n in names if n not in CAR_COLOURS]
    unused = [n for n in CAR_COLOURS if n not in names]
    if missing or unused:
        raise out.GenerationError("src/view/CarLayout.h and CAR_COLOURS disagree: " +
                                  "; ".join(filter(None, [
                                      missing and "no colour for " + ", ".join(missing),
                                      unused and "no car named " + ", ".join(unused)])))
    return [(n, CAR_COLOURS[n]) for n in names]


def car(name, colour):
    gauge = canvas("CarUI", [0, 1.4, 0], [200, 50], 0.01, [
        image("fillBg", [0, 0], [200, 44], "#3B2A1A", children=[
            image("fill", [0, 0], [190, 34], "#E8613C", imageType="Filled", fillMethod="Horizontal", fillAmount=0.2)])])
    return node(name, children=[
        part("Body", "roundedBox", [1.1, 0.45, 2.0], colour, [0, 0.42, 0], radius=0.15),
        part("Roof", "roundedBox", [0.9, 0.4, 1.0], colour, [0, 0.82, 0.1], radius=0.15),
        part("Glass", "box", [0.92, 0.3, 0.9], "#8FD3F4", [0, 0.82, 0.1]),
        gauge,
    ] + [part("Wheel%d" % i, "cylinder", [0.4, 0.18, 0.4], "#2B2B2B", [x, 0.2, z], [0, 0, 90])
         for i, (x, z) in enumerate([(-0.55, -0.65), (0.55, -0.65), (-0.55, 0.65), (0.55, 0.65)])])


def camera():
    # Above the ground floor, looking down the stack at 50 degrees.
    pitch = 50.0
    dist = 44.0
    look = (0.4, 0.0, 0.5)
    fwd = (0.0, -math.sin(math.radians(pitch)), math.cos(math.radians(pitch)))
    pos = [look[i] - fwd[i] * dist for i in range(3)]
    return node("MainCamera", pos, [pitch, 0, 0], tag="MainCamera",
                comps=[{"type": "Camera", "fieldOfView": 35, "nearClipPlane": 1, "farClipPlane": 200}],
                children=[node("Sun", rot=[20, -35, 0], comps=[{"type": "DirectionalLight", "intensity": 1}])])


FACTORY_SPACING = out.cpp_constant("view/WorldLayout.h", "kFactorySpacing")
# x of the charging bays from the cars' wait point.
BAY_X = out.cpp_float_array("view/CarLayout.h", "kBayX")
PORTAL_SHIFT = out.cpp_constant("view/WorldLayout.h", "kPortalShift")


def portal(world_index, first_factory, last_factory):
    # Stands high above the last factory of its world: the view puts a portal at its template's
    # x plus PORTAL_SHIFT x the current factory id, and the last factory stands at
    # FACTORY_SPACING x its place in the world.
    x = FACTORY_SPACING * (last_factory - first_factory) - PORTAL_SHIFT * last_factory
    ring = [part("Seg%d" % i, "sphere", [0.9, 0.9, 0.9], ["#A66BFF", "#4FD8F0", "#FFF358"][i % 3],
                 [4 * math.cos(i * math.pi / 8), 4 * math.sin(i * math.pi / 8) + 5, 0],
                 properties={"emission": 0.5}) for i in range(16)]
    return node("Portal_%d" % world_index, [x, 200, 0], children=[
        part("Island", "cylinder", [14, 1.5, 14], "#9BD77A", [0, -0.75, 0], segments=24),
        node("Ring", comps=[{"type": "RotateProxy", "speed": [0, 0, 30]}], children=ring),
        part("Core", "sphere", [6, 6, 0.4], "#E6F7FF", [0, 5, 0], transparent=True, properties={"emission": 0.8}),
        node("PortalCamera", [0, 8, -24], [12, 0, 0],
             comps=[{"type": "Camera", "fieldOfView": 40, "depth": 1, "nearClipPlane": 1, "farClipPlane": 200}])])


def factories():
    """(factory id, template name, animal) of every row of map.tsv."""
    rows = []
    for r in out.read_table("map"):
        kind = r["FactoryType"]
        if kind not in ANIMALS:
            raise out.GenerationError(f"map.tsv: factory {r['Index']} has animal {kind!r}, "
                                      f"which has no colours here (known: {', '.join(ANIMALS)})")
        rows.append((out.table_int(r, "Index", "map"), r["MapName"], kind))
    return rows


def floor_kinds():
    """From floor.tsv: each factory's (product, product id) and each animal's model variants."""
    products, variants = {}, {}
    for r in out.read_table("floor"):
        factory = out.table_int(r, "Factory", "floor")
        products.setdefault(factory, set()).add((r["ProductType"], out.table_int(r, "ProductID", "floor")))
        variants.setdefault(r["FactoryType"], set()).add(out.table_int(r, "TipModel", "floor"))
    for product, _ in set().union(*products.values()):
        if product not in PRODUCT_MAKERS:
            raise out.GenerationError(f"floor.tsv: product {product!r} has no model here")
    return products, variants


def main():
    for r in out.read_table("world"):
        index = out.table_int(r, "Index", "world")
        write("Portal", "Portal_%d" % index, portal(index, out.table_int(r, "StartFactory", "world"),
                                                    out.table_int(r, "EndFactory", "world")))
    products, variants = floor_kinds()
    made = factories()
    for kind in sorted({kind for _, _, kind in made}):
        write("Floor", "Floor_" + kind, floor_template(kind))
    for kind in sorted(variants):
        for v in sorted(variants[kind]):
            write("Modles", "%s_%d" % (kind, v), animal_template(kind, v))
    for factory_id, name, kind in made:
        write("Factory", name, factory_template(name, kind))
        its = sorted(products.get(factory_id, ()))
        if len(its) != 1:
            raise out.GenerationError(f"floor.tsv: factory {factory_id} makes {its or 'nothing'}; "
                                      "a factory makes one product")
        product, product_id = its[0]
        # The packed form in the floor box and the truck bed. A battery factory's product has
        # the same name: its one template is the packed form, which both views load.
        packed = "Battery_%d" % factory_id
        write("Product", packed, PRODUCT_MAKERS[product](0.8))
        if "%s_%d" % (product, product_id) != packed:
            write("Product", "%s_%d" % (product, product_id), PRODUCT_MAKERS[product]())
    write("Particle", "coinCount", earn_label())
    for name, colour in car_colours():
        write("CarSkin", name, car(name, colour))
    write("Scene", "MainCamera", camera())
    return 0


if __name__ == "__main__":
    sys.exit(main())
