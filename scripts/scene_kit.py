"""Small builders for the game's scene files (Assets/Scenes/*.json).

Each function returns the JSON of one scene object as the scene loader reads it: a name, an optional
tag, layer, active flag and placement, its components and its children. The scene generators in this
folder (make_open_world.py, make_runner_levels.py) compose them and write the file with write_scene.
"""

import json
import math
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Assets")
CLIMBABLE = 8  # the "ClimbableWalls" layer of Assets/Scenes/Layers.json


def obj(name, position=None, components=None, children=None, tag=None, layer=None, active=True,
        rotation=None, scale=None, template=None):
    o = {}
    if template:
        o["template"] = template
    o["name"] = name
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = [round(v, 3) for v in position]
    if rotation is not None:
        o["rotation"] = [round(v, 3) for v in rotation]
    if scale is not None:
        o["scale"] = [round(v, 3) for v in scale]
    o["components"] = components or []
    if children:
        o["children"] = children
    return o


def comp(kind, **fields):
    return {"type": kind, **fields}


def bind(target, op, arg=None):
    b = {"target": target, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


# --- the 3D world -------------------------------------------------------------------------------------

def block(name, center, size, color, layer=None, texture=None, texture_scale=None, rotation=None,
          collider=True, children=None, extra=None):
    """A solid box: drawn and collided (the collider follows the object's scale)."""
    renderer = comp("MeshRenderer", shape="Box", color=color)
    if texture:
        renderer["texture"] = texture
        renderer["textureScale"] = texture_scale or [max(1, round(size[0] / 2)), max(1, round(size[1] / 2))]
    comps = [renderer]
    if collider:
        comps.append(comp("BoxCollider"))
    comps += extra or []
    return obj(name, center, comps, children, layer=layer, rotation=rotation, scale=size)


def shape(name, kind, position, scale, color, rotation=None, collider=None, extra=None, children=None):
    comps = [comp("MeshRenderer", shape=kind, color=color)]
    if collider:
        comps.append(collider)
    comps += extra or []
    return obj(name, position, comps, children, rotation=rotation, scale=scale)


def trigger_box(size, center=None):
    c = comp("BoxCollider", size=size, isTrigger=True)
    if center:
        c["center"] = center
    return c


def label3d(name, position, text, color="#FFFFFF", size=0.35, rotation=None):
    return obj(name, position, [comp("TextMesh", text=text, characterSize=size, color=color, bold=True,
                                     anchor="MiddleCenter")], rotation=rotation)


def arc(pivot, radius, start_deg, end_deg, steps, heading=(0.0, 0.0, 1.0)):
    """Points on a vertical arc below a pivot, swinging along the heading: the swing's hand positions."""
    points = []
    for i in range(steps + 1):
        a = math.radians(start_deg + (end_deg - start_deg) * i / steps)
        along = math.sin(a) * radius
        down = math.cos(a) * radius
        points.append([pivot[0] + heading[0] * along, pivot[1] - down, pivot[2] + heading[2] * along])
    return points


# --- the interface -------------------------------------------------------------------------------------

def rect(anchor, size, pos=(0, 0), pivot=None, anchor_max=None):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor_max or anchor),
                pivot=list(pivot or anchor), sizeDelta=list(size), anchoredPosition=list(pos))


def stretch():
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])


def image(color, sprite="rounded", raycast=True):
    i = comp("Image", sprite=sprite, color=color)
    if not raycast:
        i["raycastTarget"] = False
    return i


def text(value, size=30, color="#FFFFFF", bold=True, align="MiddleCenter"):
    return comp("Text", text=value, fontSize=size, alignment=align, color=color, bold=bold)


def ui_text(name, anchor, size, pos, value, font=30, color="#FFFFFF", bold=True, align="MiddleCenter",
            active=True, pivot=None):
    return obj(name, components=[rect(anchor, size, pos, pivot), text(value, font, color, bold, align)],
               active=active)


def button(name, anchor, size, pos, label, on_click, color="#2E86DE", font=30, pivot=None, active=True,
           icon=None):
    children = []
    if icon:
        children.append(obj("Icon", components=[rect((0.5, 0.5), (size[1] * 0.6, size[1] * 0.6)),
                                                  image("#FFFFFF", icon, raycast=False)]))
    if label:
        children.append(obj("Label", components=[stretch(), text(label, font)]))
    return obj(name, components=[rect(anchor, size, pos, pivot), image(color),
                                 comp("Button", onClick=on_click)], children=children, active=active)


def panel(name, box_size, title, children, active=False, dim="#000000A8", box_color="#1F2A38"):
    """A full-screen dimmer with a centred box holding a title and the given children (placed in the box)."""
    box = obj("Box", components=[rect((0.5, 0.5), box_size), image(box_color)],
              children=[ui_text("Title", (0.5, 1), (box_size[0] - 40, 64), (0, -24), title, 40, "#F5C542",
                                pivot=(0.5, 1))] + children)
    return obj(name, components=[stretch(), image(dim, "")], children=[box], active=active)


def loading_picture(name, label="LOADING...", active=False):
    return obj(name, components=[stretch(), image("#0D1117F2", "")], active=active, children=[
        obj("Spinner", components=[rect((0.5, 0.5), (120, 120), (0, 90)), image("#F5C542", "circle", False)]),
        ui_text("Label", (0.5, 0.5), (600, 80), (0, -40), label, 40),
    ])


def sorted_templates(folder):
    """The names of the templates in Assets/Scenes/Templates/<folder>, in file name order."""
    files = os.listdir(os.path.join(ASSETS, "Scenes", "Templates", folder))
    return sorted(f[:-len(".json")] for f in files if f.endswith(".json"))


def write_scene(file_name, objects):
    path = os.path.join(ASSETS, "Scenes", file_name)
    with open(path, "w") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(path))
