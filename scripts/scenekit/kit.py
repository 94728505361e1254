"""The builders every generator composes scenes from.

Each function returns the JSON of one scene object (or component, or binding) as the scene loader reads
it: an object has a name, its components and its children, and optionally a tag, a layer, an active
flag and a placement; `place` puts a template's object into a scene, with `override`s for what differs
in this place.
"""

import copy
import math
import os

from .writer import SCENES, read_json, repo_path

CLIMBABLE = 8  # the "ClimbableWalls" layer of Assets/Scenes/Layers.json


def _placement(o, tag, layer, active, position, rotation, scale):
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None and not active:
        o["active"] = False
    if position is not None:
        o["position"] = list(position)
    if rotation is not None:
        o["rotation"] = list(rotation)
    if scale is not None:
        o["scale"] = list(scale)


def _contents(o, components, children, overrides=()):
    for key, items in (("components", components), ("children", children), ("overrides", overrides)):
        if items:
            o[key] = list(items)
    return o


def obj(name, components=(), children=(), position=None, rotation=None, scale=None, tag=None, layer=None,
        active=True):
    """A scene object."""
    o = {"name": name}
    _placement(o, tag, layer, active, position, rotation, scale)
    return _contents(o, components, children)


def place(template, name=None, components=(), children=(), overrides=(), position=None, rotation=None,
          scale=None, tag=None, layer=None, active=None):
    """A template's object placed here ("Templates/..." under Assets/Scenes): the given name and placement
    replace the template's, components and children are added to its own, and each override changes one
    object inside it."""
    o = {"template": template}
    if name:
        o["name"] = name
    _placement(o, tag, layer, active, position, rotation, scale)
    return _contents(o, components, children, overrides)


def override(path=None, components=(), children=(), active=None, position=None, rotation=None, scale=None):
    """A change to the object at `path` inside a placed template (the placed object itself without a path):
    each component given sets its fields on the object's component of that type, children are added."""
    o = {}
    if path:
        o["path"] = path
    if active is not None:
        o["active"] = active
    _placement(o, None, None, None, position, rotation, scale)
    return _contents(o, components, children)


def comp(type_, **fields):
    """A component of the given type with its fields."""
    return {"type": type_, **fields}


def bind(target, op, arg=None):
    """One binding of an event: the operation `op` of the target ("@Path:Type", or "@Path" for the
    object's own operations)."""
    b = {"target": target, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def switch(target, on):
    """A binding that shows or hides an object."""
    return bind(target, "SetActive", on)


def sorted_templates(folder):
    """The names of the templates in Assets/Scenes/Templates/<folder>, in file name order."""
    files = os.listdir(repo_path("%s/Templates/%s" % (SCENES, folder)))
    return sorted(f[:-len(".json")] for f in files if f.endswith(".json"))


def merged(objects):
    """The objects with those of the same name joined into one, down their trees: components and children
    together, the first one's placement kept (two "Hips" given to one rig are one bone)."""
    out = []
    for o in objects:
        same = next((m for m in out if "template" not in o and "template" not in m and
                     m.get("name") == o.get("name")), None)
        if same is None:
            out.append(copy.deepcopy(o))
            continue
        components = same.get("components", []) + copy.deepcopy(o.get("components", []))
        children = merged(same.get("children", []) + o.get("children", []))
        _contents(same, components, children)
    return out


# The character screen's roster (hand-edited): entry i is the character the play scenes show for the
# stored choice i, with the customisation holder that shows its bought tyres, spoilers, decals and colour.
ROSTER_CHARACTERS = "%s/Templates/Characters.json" % SCENES


def roster_customisation(index, me):
    """What a play scene's model of roster character `index` at `me` ("@Players/Amazon") carries to show the
    character's customisation: the roster entry's holder, its references moved onto the model, and the bone
    objects its variants hang on (the model's rig takes them as its bones). None and no bones for a
    character outside the roster."""
    roster = read_json(ROSTER_CHARACTERS)["object"]["children"]
    if index >= len(roster):
        return None, []
    entry = roster[index]
    prefix = "@Characters/%s/" % entry["name"]

    def moved(value):
        if isinstance(value, str) and value.startswith(prefix):
            return me + "/" + value[len(prefix):]
        if isinstance(value, list):
            return [moved(v) for v in value]
        if isinstance(value, dict):
            return {k: moved(v) for k, v in value.items()}
        return value
    holder = next(c for c in entry["components"] if c["type"] == "QV_PlayerCustomiz")
    return moved(holder), copy.deepcopy(entry.get("children", []))


# --- the 3D world -------------------------------------------------------------------------------------

def mesh(shape="Box", color="#FFFFFF", **fields):
    return comp("MeshRenderer", shape=shape, color=color, **fields)


def box_collider(size=(1, 1, 1), center=None, trigger=False, friction=None):
    c = comp("BoxCollider", size=list(size))
    if center:
        c["center"] = list(center)
    if trigger:
        c["isTrigger"] = True
    if friction is not None:
        c["material"] = {"friction": friction}
    return c


def trigger_box(size, center=None):
    return box_collider(size, center, trigger=True)


def sound(clip, volume=0.8, loop=False, play=False):
    return comp("AudioSource", clip=clip, volume=volume, loop=loop, playOnAwake=play)


def block(name, center, size, color, layer=None, texture=None, texture_scale=None, rotation=None,
          collider=True, children=(), extra=()):
    """A solid box: drawn and collided (the collider follows the object's scale)."""
    renderer = mesh("Box", color)
    if texture:
        renderer["texture"] = texture
        renderer["textureScale"] = texture_scale or [max(1, round(size[0] / 2)), max(1, round(size[1] / 2))]
    comps = [renderer]
    if collider:
        comps.append(comp("BoxCollider"))
    comps += list(extra)
    return obj(name, comps, children, position=center, layer=layer, rotation=rotation, scale=size)


def shape(name, kind, position, scale, color, rotation=None, collider=None, extra=(), children=()):
    comps = [mesh(kind, color)]
    if collider:
        comps.append(collider)
    comps += list(extra)
    return obj(name, comps, children, position=position, rotation=rotation, scale=scale)


def label3d(name, position, value, color="#FFFFFF", size=0.35, rotation=None):
    return obj(name, [comp("TextMesh", text=value, characterSize=size, color=color, bold=True,
                           anchor="MiddleCenter")], position=position, rotation=rotation)


def arc(pivot, radius, start_deg, end_deg, steps, heading=(0.0, 0.0, 1.0)):
    """Points on a vertical arc below a pivot, swinging along the heading: the swing's hand positions."""
    points = []
    for i in range(steps + 1):
        a = math.radians(start_deg + (end_deg - start_deg) * i / steps)
        along = math.sin(a) * radius
        down = math.cos(a) * radius
        points.append([pivot[0] + heading[0] * along, pivot[1] - down, pivot[2] + heading[2] * along])
    return points


def follow_cameras(position, fov, far, sky, blend, offset, damping, aim, cues, focus=False, rotation=None,
                   collider=None):
    """The main camera and the follow rig ("Follow Rig") that drives it: `damping` tunes the rig's follow
    body (and may give its "binding"), `aim` its aim stage, `collider` (when given) keeps it out of solid
    geometry; its effects manager plays the parkour moves' camera effects (`cues`, by the character's
    states) and resets to the rig's own values; `focus` keeps the character in the picture (the rig then
    frames the character by moving alone and keeps `rotation`)."""
    effects = [comp("CameraEffectsManager", defaultFollowOffset=list(offset), defaultFOV=fov,
                    defaultLookAheadTime=aim["lookaheadTime"], defaultVerticalDamping=aim["verticalDamping"])]
    if focus:
        # After the effects manager: the focus keeper swaps the follow body for a framing body, so the
        # effects play on the field of view, look-ahead and shake.
        effects.append(comp("CameraPlayerFocus"))
    stages = {"followBody": {"followOffset": list(offset), **damping}}
    if collider:
        stages["collider"] = collider
    return [
        obj("Main Camera", [comp("Camera", fieldOfView=fov, farClipPlane=far, backgroundColor=sky)],
            position=position, rotation=rotation, tag="MainCamera"),
        obj("Follow Rig", [
            comp("CameraRig", priority=20, blendTime=blend, lens={"fieldOfView": fov}, **stages, aim=aim,
                 noise={"amplitudeGain": 0}),
            *effects,
            comp("ParkourCameraCues", cues=cues)], position=position, rotation=rotation, tag="MainVCam"),
    ]


# --- the interface -------------------------------------------------------------------------------------

CENTRE = (0.5, 0.5)


def canvas_component(match=0.5):
    return comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=match)


def rect(anchor=CENTRE, size=(100, 100), pos=(0, 0), pivot=None, anchor_max=None):
    """A widget's place: anchored at `anchor` (stretched to `anchor_max`), pivot at the anchor unless given."""
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor_max or anchor),
                pivot=list(pivot or anchor), sizeDelta=list(size), anchoredPosition=list(pos))


def stretch(anchor=(0, 0), anchor_max=(1, 1)):
    """A widget filling its parent (or the part of it between the two anchors)."""
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor_max), sizeDelta=[0, 0])


def image(color, sprite="rounded", raycast=None, **fields):
    i = comp("Image", sprite=sprite, color=color, **fields)
    if raycast is not None:
        i["raycastTarget"] = raycast
    return i


def text(value, size=30, color="#FFFFFF", bold=True, align="MiddleCenter", fit=None):
    """A text; with `fit`, it shrinks from `size` as far as that font size to fit its box."""
    t = comp("Text", text=value, fontSize=size, alignment=align, color=color, bold=bold)
    if fit:
        t.update(bestFit=True, minFontSize=fit)
    return t


def label(value, size, color="#FFFFFF", bold=True, name="Label", rect=None, align="MiddleCenter", active=True,
          components=(), fit=None):
    """A text widget, filling its parent unless placed by `rect`."""
    return obj(name, [rect or stretch(), text(value, size, color, bold, align, fit)] + list(components),
               active=active)


def button(name, at, color, caption, on_click, size=34, children=(), active=True):
    """A rounded button placed by the rect `at`, with its caption, pressed through its bindings."""
    return obj(name, [at, image(color), comp("Button", onClick=on_click)], [label(caption, size)] + list(children),
               active=active)


def panel(name, box_size, title, children, active=False, dim="#000000A8", box_color="#1F2A38"):
    """A full-screen dimmer with a centred box holding a title and the given children (placed in the box)."""
    box = obj("Box", [rect(CENTRE, box_size), image(box_color)],
              [label(title, 40, "#F5C542", name="Title", rect=rect((0.5, 1), (box_size[0] - 40, 64), (0, -24)))]
              + list(children))
    return obj(name, [stretch(), image(dim, "")], [box], active=active)


LOADING_BACK = "#0D1117"  # loading pictures cover the game beneath them


def loading_picture(name, caption="LOADING...", active=False):
    return obj(name, [stretch(), image(LOADING_BACK, "")], spinner_and_caption(caption), active=active)


def spinner(pos=(0, 90), color="#F5C542"):
    """The loading picture's wheel: a turn in 1.2 s of real time, so it turns while the game is held too."""
    return obj("Spinner", [rect(CENTRE, (120, 120), pos), image(color, "loading-wheel", False),
                           comp("TweenAnimation", kind="LocalEulerAngles", **{"from": [0, 0, 0]}, to=[0, 0, -360],
                                duration=1.2, ease="Linear", loops=-1, loopType="Restart", ignoreTimeScale=True)])


def spinner_and_caption(caption):
    return [spinner(), label(caption, 40, name="Label", rect=rect(CENTRE, (600, 80), (0, -40)))]
