"""Writes the camera gallery, Assets/Scenes/CameraGallery.json, and its ragdoll templates
(Assets/Scenes/Templates/Gallery/Ragdoll.json, Assets/Scenes/Templates/Cameras/RagdollRig.json).
Run from the repository's root: python3 scripts/make_camera_gallery.py"""
import json
import os
HUMAN = {"type": "CharacterRig", "skin": "#F2C9A0", "hair": "#5D4037", "shirt": "#F57C00", "trousers": "#263238",
         "shoes": "#FAFAFA", "accent": "#FFD600", "headwear": "Cap", "longSleeves": True, "gloves": True}

def rect(amin, amax, pivot, size, pos):
    return {"type": "RectTransform", "anchorMin": amin, "anchorMax": amax, "pivot": pivot, "sizeDelta": size, "anchoredPosition": pos}

def text(name, t, size, amin, amax, pivot, sz, pos, color="#FFFFFF", bold=False, align="MiddleCenter"):
    return {"name": name, "components": [rect(amin, amax, pivot, sz, pos),
            {"type": "Text", "text": t, "fontSize": size, "alignment": align, "color": color, "bold": bold, "raycastTarget": False}]}

def button(name, label, x, y, onclick, w=150, h=42, amin=(0.5, 0), color="#1E3A5F"):
    return {"name": name, "components": [rect(list(amin), list(amin), [0.5, 0.5], [w, h], [x, y]),
            {"type": "Image", "color": color, "sprite": "rounded"},
            {"type": "Button", "onClick": onclick}],
            "children": [text("Label", label, 19, [0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0], bold=True)]}

def grid(names, cols, w=150, h=42, gap=8, bottom=24):
    rows = (len(names) + cols - 1) // cols
    out = []
    for i, (name, label, onclick) in enumerate(names):
        r, c = divmod(i, cols)
        n_in_row = min(cols, len(names) - r * cols)
        x = (c - (n_in_row - 1) / 2) * (w + gap)
        y = bottom + h / 2 + (rows - 1 - r) * (h + gap)
        out.append(button(name, label, x, y, onclick, w, h))
    return out

def panel(name, children, note=None):
    kids = list(children)
    if note:
        kids.append(text("Note", note, 22, [0.5, 0], [0.5, 0], [0.5, 0], [660, 60], [0, 24 + (0 if not children else 0)], color="#FFFFFF"))
    return {"name": name, "active": False, "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])], "children": kids}

def cam(fov=55, pos=(0, 3, -12), rot=(10, 0, 0), extra=()):
    return {"name": "Camera", "tag": "MainCamera", "position": list(pos), "rotation": list(rot),
            "components": [{"type": "Camera", "fieldOfView": fov, "backgroundColor": "#8CC2F2", "farClipPlane": 400}] + list(extra)}

def op(target, name, arg=None):
    b = {"target": target, "op": name}
    if arg is not None: b["arg"] = arg
    return [b]

G = "@Gallery:CameraGallery"
FX = "@FX Station/FX Rig:CameraEffectsManager"
PR = "@Presets Station/Preset Rig:CameraEffectsManager2D"

stations = []
# 1. Follow-camera effects, with the background quad far behind the yard.
stations.append({"name": "FX Station", "children": [
    cam(),
    {"name": "FX Rig", "position": [0, 3, -12], "components": [
        {"type": "CameraRig", "follow": "@Player", "lookAt": "@Player", "priority": 20, "blendTime": 0,
         "lens": {"fieldOfView": 55},
         "followBody": {"followOffset": [0, 2.2, -6.5], "xDamping": 0.4, "yDamping": 0.4, "zDamping": 0.4, "binding": "TargetYaw"},
         "aim": {"lookaheadTime": 0.2, "horizontalDamping": 0.1, "verticalDamping": 0.5, "trackedObjectOffset": [0, 1.1, 0]},
         "noise": {"amplitudeGain": 0}},
        {"type": "CameraEffectsManager", "defaultFollowOffset": [0, 2.2, -6.5], "defaultFOV": 55},
        {"type": "BackgroundQuadController", "virtualCamera": "@FX Station/FX Rig:CameraRig",
         "quadTransform": "@FX Station/Backdrop", "quadDistance": 120}]},
    {"name": "Backdrop", "children": [
        {"name": "Face", "rotation": [0, 180, 0], "components": [
            {"type": "MeshRenderer", "shape": "Quad", "color": "#FCE5CD", "lit": False, "castShadows": False}]}]}]})
# 2. Player focus on a framing rig (made from a follow rig at creation).
stations.append({"name": "Focus Station", "children": [
    cam(),
    {"name": "Focus Rig", "position": [0, 6, -12], "rotation": [22, 0, 0], "components": [
        {"type": "CameraRig", "follow": "@Player", "priority": 20, "blendTime": 0, "lens": {"fieldOfView": 45},
         "framingBody": {"cameraDistance": 14, "trackedObjectOffset": [0, 1, 0], "xDamping": 1.5, "yDamping": 1.5, "zDamping": 1.5}},
        {"type": "CameraPlayerFocus", "playerTransform": "@Player", "edgeThreshold": 0.2}]}]})
# 3. Presets.
stations.append({"name": "Presets Station", "children": [
    cam(),
    {"name": "Preset Rig", "position": [0, 3, -10], "components": [
        {"type": "CameraRig", "follow": "@Player", "lookAt": "@Player", "priority": 20, "blendTime": 0,
         "lens": {"fieldOfView": 55},
         "followBody": {"followOffset": [0, 2.5, -7], "xDamping": 0.6, "yDamping": 0.6, "zDamping": 0.6, "binding": "TargetYaw"},
         "aim": {"horizontalDamping": 0.15, "verticalDamping": 0.3, "trackedObjectOffset": [0, 1.1, 0]},
         "noise": {"amplitudeGain": 0}},
        {"type": "CameraEffectsManager2D"}]}]})
# 4. Ragdoll switch.
stations.append({"name": "Ragdoll Station", "children": [
    cam(),
    {"name": "Ragdoll Spawn", "position": [0, 1.6, 12], "rotation": [0, 160, 32]},
    {"name": "Watch Rig", "tag": "MainVCam", "position": [6, 4, 4], "components": [
        {"type": "CameraRig", "follow": "@Ragdoll Station/Ragdoll Spawn", "lookAt": "@Ragdoll Station/Ragdoll Spawn",
         "priority": 20, "blendTime": 0, "lens": {"fieldOfView": 50},
         "followBody": {"followOffset": [5, 2, -7]}, "aim": {}}]}]})
# 5. Auto-rotating orbit about the yard's centre.
stations.append({"name": "Orbit Station", "children": [
    cam(pos=(0, 7, -17), rot=(18, 0, 0), extra=[{"type": "CameraAutoRotate", "target": "@Yard/Centre", "rotationSpeed": 20}])]})
# 6. Isometric framing.
stations.append({"name": "Iso Station", "children": [
    cam(),
    {"name": "Iso Rig", "position": [-14, 16, -14], "rotation": [38, 45, 0], "components": [
        {"type": "CameraRig", "follow": "@Player", "priority": 20, "blendTime": 0, "lens": {"fieldOfView": 40},
         "framingBody": {"cameraDistance": 26, "xDamping": 1, "yDamping": 1, "zDamping": 1},
         "noise": {"amplitudeGain": 0}},
        {"type": "IsometricCamera", "followOffset": [0, 1, 0], "deadzoneWidth": 0.2, "damping": 0.5}]}]})
# 7. Look-at camera.
stations.append({"name": "Look Station", "children": [
    cam(fov=70, pos=(5, 2.6, -16), rot=(0, 0, 0), extra=[{"type": "SimpleCameraFollow", "target": "@Player", "lookSpeed": 4, "targetFOV": 40, "fovSpeed": 1}])]})
# 8. Mouse orbit.
stations.append({"name": "Mouse Station", "children": [
    cam(pos=(0, 4, -9), rot=(20, 0, 0), extra=[{"type": "CameraRotate", "targetObject": "@Player", "targetOffset": [0, -1.2, 0], "averageDistance": 9, "yMinLimit": 5, "yMaxLimit": 70}])]})
# 9. Turntable.
stations.append({"name": "Turntable Station", "children": [
    cam(fov=60, pos=(0, 1.6, 0), rot=(4, 0, 0), extra=[{"type": "RotateCamera"}])]})

titles = ["1  Follow-camera effects", "2  Player focus", "3  Camera presets", "4  Ragdoll camera switch",
          "5  Auto-rotating orbit", "6  Isometric framing", "7  Look-at camera", "8  Mouse orbit", "9  Turntable"]
for s in stations: s["active"] = False

fx_buttons = grid([("Vault", "Vault  V", op(FX, "VaultEffect", 0.4)), ("Jump", "Jump  J", op(FX, "JumpEffect", 0.6)),
                   ("Climb", "Climb-up  C", op(FX, "ClimbUpEffect", 1.0)), ("Booster", "Booster  B", op(G, "Booster")),
                   ("Shake", "Shake  I", op(G, "Shake")), ("Zoom", "Zoom  Z", op(G, "Zoom")),
                   ("Reset", "Reset  R", op(FX, "ResetToDefaultSettings"))], 4)
pr = [("ZoomIn", "Zoom in", "ZoomIn"), ("ZoomOut", "Zoom out", "ZoomOut"), ("FocusPull", "Focus pull", "FocusPull"),
      ("Wide", "Zoom 75", ("Zoom_Range", 75.0)), ("SmallShake", "Shake", "StartSmallShake"), ("HeavyShake", "Heavy shake", "StartHeavyShake"),
      ("StopShake", "Stop shake", "StopShake"), ("Dutch", "Dutch tilt", "EnableDutchTilt"), ("NoDutch", "No tilt", "DisableDutchTilt"),
      ("DollyLeft", "Dolly left", "DollyMoveLeft"), ("DollyRight", "Dolly right", "DollyMoveRight"), ("Slow", "Slow follow", "SlowFollow"),
      ("Fast", "Fast follow", "FastFollow"), ("TopDown", "Top-down", "SwitchToTopDownView"), ("ShoulderR", "Shoulder R", "SwitchToOverShoulderRight"),
      ("ShoulderL", "Shoulder L", "SwitchToOverShoulderLeft"), ("PullBack", "Pull-back", "DramaticPullBack"),
      ("FocusCrate", "Focus crate", ("FocusOnTarget", "@Yard/Crate")), ("FocusRunner", "Focus runner", ("FocusOnTarget", "@Player")),
      ("ResetCam", "Reset", "ResetCamera")]
pr_buttons = grid([(n, l, op(PR, o) if isinstance(o, str) else op(PR, o[0], o[1])) for n, l, o in pr], 4, w=150, h=38, gap=6)

panels = [
    panel("FX Panel", fx_buttons),
    panel("Focus Panel", [], note="The runner is kept inside the frame"),
    panel("Presets Panel", pr_buttons),
    panel("Ragdoll Panel", grid([("Drop", "Drop again", op(G, "DropRagdoll"))], 1)),
    panel("Orbit Panel", [], note="20 degrees a second round the yard"),
    panel("Iso Panel", grid([("IsoShake", "Shake", op(G, "IsoShake"))], 1)),
    panel("Look Panel", [], note="Turns to the runner, eases to 40 degrees"),
    panel("Mouse Panel", [], note="Move the mouse to turn, scroll to zoom"),
    panel("Turntable Panel", [], note="One degree a second"),
]

yard = {"name": "Yard", "children": [
    {"name": "Centre", "position": [0, 1, 0]},
    {"name": "Ground", "scale": [4, 1, 4], "components": [{"type": "MeshRenderer", "shape": "Plane", "color": "#6AA84F", "texture": "checker", "textureScale": [16, 16]}]},
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Crate", "position": [3, 0.6, 3], "rotation": [0, 20, 0], "scale": [1.2, 1.2, 1.2], "components": [{"type": "MeshRenderer", "shape": "Box", "color": "#A0522D"}]},
    {"name": "Wall", "position": [-10, 1.5, 0], "rotation": [0, 90, 0], "scale": [8, 3, 0.6], "components": [{"type": "MeshRenderer", "shape": "Box", "color": "#B0BEC5"}]},
    {"name": "Pillar A", "position": [9, 2, 9], "scale": [1, 4, 1], "components": [{"type": "MeshRenderer", "shape": "Box", "color": "#5C6BC0"}]},
    {"name": "Pillar B", "position": [-9, 2, 9], "scale": [1, 4, 1], "components": [{"type": "MeshRenderer", "shape": "Box", "color": "#EF5350"}]},
    {"name": "Pillar C", "position": [9, 2, -9], "scale": [1, 4, 1], "components": [{"type": "MeshRenderer", "shape": "Box", "color": "#FFCA28"}]},
    {"name": "Ramp", "position": [0, 0.4, -10], "rotation": [-12, 0, 0], "scale": [4, 0.3, 5], "components": [{"type": "MeshRenderer", "shape": "Box", "color": "#8D6E63"}]},
    {"name": "Hurdle 1", "position": [7, 0.45, 0], "rotation": [0, 0, 0], "scale": [1.6, 0.9, 0.3], "components": [{"type": "MeshRenderer", "shape": "Box", "color": "#ECEFF1"}]},
    {"name": "Hurdle 2", "position": [-7, 0.45, 0], "scale": [1.6, 0.9, 0.3], "components": [{"type": "MeshRenderer", "shape": "Box", "color": "#ECEFF1"}]},
]}

canvas = {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}, {"type": "RectTransform"}],
          "children": [
    {"name": "Top", "components": [rect([0, 1], [1, 1], [0.5, 1], [0, 70], [0, 0]), {"type": "Image", "color": "#000000A0", "sprite": ""}],
     "children": [
        text("Title", titles[0], 30, [0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [560, 50], [0, 0], bold=True),
        button("Prev", "<", 50, 0, op(G, "Previous"), w=70, h=50, amin=(0, 0.5)),
        button("Next", ">", -50, 0, op(G, "Next"), w=70, h=50, amin=(1, 0.5)),
     ]},
    text("Hint", "Keys 1-9 pick a station", 18, [0.5, 1], [0.5, 1], [0.5, 1], [600, 30], [0, -74], color="#10243A"),
    {"name": "Panels", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])], "children": panels},
]}

gallery = {"name": "Gallery", "components": [{"type": "CameraGallery",
    "stations": ["@" + s["name"] for s in stations],
    "panels": ["@Canvas/Panels/" + p["name"] for p in panels],
    "titles": titles, "title": "@Canvas/Top/Title:Text", "player": "@Player",
    "effects": "@FX Station/FX Rig:CameraEffectsManager", "isometric": "@Iso Station/Iso Rig:IsometricCamera",
    "ragdollStation": 3, "ragdollTemplate": "Templates/Gallery/Ragdoll.json",
    "ragdollSpawn": "@Ragdoll Station/Ragdoll Spawn", "ragdollWatchRig": "@Ragdoll Station/Watch Rig"}]}

player = {"name": "Player", "tag": "Player", "position": [7, 0, 0], "components": [dict(HUMAN),
    {"type": "Animator", "controller": "Animation/Runner.controller.json"}, {"type": "AnimatorPreset", "parameters": {"CanRun": True}}]}

scene = {"objects": [gallery, {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.0}]},
                     yard, player] + stations + [canvas]}
json.dump(scene, open("Assets/Scenes/CameraGallery.json", "w"), indent=1)

ragdoll = {"object": {"name": "Ragdoll", "components": [
    {"type": "CharacterRig", "skin": "#D9A066", "hair": "#F9D56E", "shirt": "#1E88E5", "trousers": "#1E88E5", "shoes": "#FAFAFA",
     "accent": "#FDD835", "headwear": "Helmet", "gloves": True},
    {"type": "RagdollCameraSwitcher", "vcamTemplate": "Templates/Cameras/RagdollRig.json"}],
    "children": [{"name": "Hips", "components": [
        {"type": "Rigidbody", "mass": 40, "angularDrag": 0.5},
        {"type": "BoxCollider", "center": [0, -0.1, 0], "size": [0.5, 1.8, 0.35]}]}]}}
os.makedirs("Assets/Scenes/Templates/Gallery", exist_ok=True)
json.dump(ragdoll, open("Assets/Scenes/Templates/Gallery/Ragdoll.json", "w"), indent=1)
rig = {"object": {"name": "Ragdoll Cam", "components": [
    {"type": "CameraRig", "priority": 30, "blendTime": 0.6, "lens": {"fieldOfView": 50},
     "followBody": {"followOffset": [2.5, 2.2, -4], "xDamping": 0.3, "yDamping": 0.3, "zDamping": 0.3},
     "aim": {"horizontalDamping": 0.1, "verticalDamping": 0.1}}]}}
json.dump(rig, open("Assets/Scenes/Templates/Cameras/RagdollRig.json", "w"), indent=1)
