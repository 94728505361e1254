"""The camera gallery, Assets/Scenes/CameraGallery.json, and its ragdoll templates
(Templates/Gallery/Ragdoll.json, Templates/Cameras/RagdollRig.json).

Nine stations round one yard, one camera set-up each, picked with the arrows of the top bar (or the keys
1-9); each station's panel holds the buttons that play its effects.
"""

from .kit import CENTRE, bind, comp, image, label, mesh, obj, rect, stretch, canvas_component

GALLERY = "@Gallery:CameraGallery"
FX = "@FX Station/FX Rig:CameraEffectsManager"
PRESETS = "@Presets Station/Preset Rig:CameraEffectsManager2D"
HUMAN = comp("CharacterRig", skin="#F2C9A0", hair="#5D4037", shirt="#F57C00", trousers="#263238", shoes="#FAFAFA",
             accent="#FFD600", headwear="Cap", longSleeves=True, gloves=True)
TITLES = ["1  Follow-camera effects", "2  Player focus", "3  Camera presets", "4  Ragdoll camera switch",
          "5  Auto-rotating orbit", "6  Isometric framing", "7  Look-at camera", "8  Mouse orbit", "9  Turntable"]


def caption(name, value, size, at, color="#FFFFFF", bold=False):
    return label(value, size, color, bold, name=name, rect=at)


def button(name, caption_, x, y, on_click, w=150, h=42, anchor=(0.5, 0), color="#1E3A5F"):
    return obj(name, [rect(anchor, (w, h), (x, y), pivot=CENTRE), image(color), comp("Button", onClick=on_click)],
               [caption("Label", caption_, 19, stretch(), bold=True)])


def grid(entries, cols, w=150, h=42, gap=8, bottom=24):
    """Buttons (name, caption, bindings) in rows of `cols` from the bottom of the screen up."""
    rows = (len(entries) + cols - 1) // cols
    out = []
    for i, (name, caption_, on_click) in enumerate(entries):
        r, c = divmod(i, cols)
        in_row = min(cols, len(entries) - r * cols)
        x = (c - (in_row - 1) / 2) * (w + gap)
        y = bottom + h / 2 + (rows - 1 - r) * (h + gap)
        out.append(button(name, caption_, x, y, on_click, w, h))
    return out


def station_panel(name, buttons=(), note=None):
    kids = list(buttons)
    if note:
        kids.append(caption("Note", note, 22, rect((0.5, 0), (660, 60), (0, 24))))
    return obj(name, [stretch()], kids, active=False)


def camera(fov=55, position=(0, 3, -12), rotation=(10, 0, 0), extra=()):
    return obj("Camera", [comp("Camera", fieldOfView=fov, backgroundColor="#8CC2F2", farClipPlane=400)] + list(extra),
               position=position, rotation=rotation, tag="MainCamera")


def op(target, name, arg=None):
    return [bind(target, name, arg)]


def stations():
    follow = {"followOffset": [0, 2.2, -6.5], "xDamping": 0.4, "yDamping": 0.4, "zDamping": 0.4, "binding": "TargetYaw"}
    return [
        # 1. Follow-camera effects, with the background quad far behind the yard.
        obj("FX Station", children=[
            camera(),
            obj("FX Rig", [
                comp("CameraRig", follow="@Player", lookAt="@Player", priority=20, blendTime=0,
                     lens={"fieldOfView": 55},
                     followBody=follow,
                     aim={"lookaheadTime": 0.2, "horizontalDamping": 0.1, "verticalDamping": 0.5,
                          "trackedObjectOffset": [0, 1.1, 0]},
                     noise={"amplitudeGain": 0}),
                comp("CameraEffectsManager", defaultFollowOffset=[0, 2.2, -6.5], defaultFOV=55),
                comp("BackgroundQuadController", virtualCamera="@FX Station/FX Rig:CameraRig",
                     quadTransform="@FX Station/Backdrop", quadDistance=120)], position=[0, 3, -12]),
            obj("Backdrop", children=[obj("Face", [mesh("Quad", "#FCE5CD", lit=False, castShadows=False)],
                                          rotation=[0, 180, 0])])], active=False),
        # 2. Player focus on a framing rig (made from a follow rig at creation).
        obj("Focus Station", children=[
            camera(),
            obj("Focus Rig", [
                comp("CameraRig", follow="@Player", priority=20, blendTime=0, lens={"fieldOfView": 45},
                     framingBody={"cameraDistance": 14, "trackedObjectOffset": [0, 1, 0], "xDamping": 1.5,
                                  "yDamping": 1.5, "zDamping": 1.5}),
                comp("CameraPlayerFocus", playerTransform="@Player", edgeThreshold=0.2)],
                position=[0, 6, -12], rotation=[22, 0, 0])], active=False),
        # 3. Presets.
        obj("Presets Station", children=[
            camera(),
            obj("Preset Rig", [
                comp("CameraRig", follow="@Player", lookAt="@Player", priority=20, blendTime=0,
                     lens={"fieldOfView": 55},
                     followBody={"followOffset": [0, 2.5, -7], "xDamping": 0.6, "yDamping": 0.6, "zDamping": 0.6,
                                 "binding": "TargetYaw"},
                     aim={"horizontalDamping": 0.15, "verticalDamping": 0.3, "trackedObjectOffset": [0, 1.1, 0]},
                     noise={"amplitudeGain": 0}),
                comp("CameraEffectsManager2D", virtualCamera="@Presets Station/Preset Rig:CameraRig")],
                position=[0, 3, -10])], active=False),
        # 4. Ragdoll switch.
        obj("Ragdoll Station", children=[
            camera(),
            obj("Ragdoll Spawn", position=[0, 1.6, 12], rotation=[0, 160, 32]),
            obj("Watch Rig", [
                comp("CameraRig", follow="@Ragdoll Station/Ragdoll Spawn", lookAt="@Ragdoll Station/Ragdoll Spawn",
                     priority=20, blendTime=0, lens={"fieldOfView": 50}, followBody={"followOffset": [5, 2, -7]},
                     aim={})], tag="MainVCam", position=[6, 4, 4])], active=False),
        # 5. Auto-rotating orbit about the yard's centre.
        obj("Orbit Station", children=[
            camera(position=(0, 7, -17), rotation=(18, 0, 0),
                   extra=[comp("CameraAutoRotate", target="@Yard/Centre", rotationSpeed=20)])], active=False),
        # 6. Isometric framing.
        obj("Iso Station", children=[
            camera(),
            obj("Iso Rig", [
                comp("CameraRig", follow="@Player", priority=20, blendTime=0, lens={"fieldOfView": 40},
                     framingBody={"cameraDistance": 26, "xDamping": 1, "yDamping": 1, "zDamping": 1},
                     noise={"amplitudeGain": 0}),
                comp("IsometricCamera", followOffset=[0, 1, 0], deadzoneWidth=0.2, damping=0.5)],
                position=[-14, 16, -14], rotation=[38, 45, 0])], active=False),
        # 7. Look-at camera.
        obj("Look Station", children=[
            camera(fov=70, position=(5, 2.6, -16), rotation=(0, 0, 0),
                   extra=[comp("SimpleCameraFollow", target="@Player", lookSpeed=4, targetFOV=40, fovSpeed=1)])],
            active=False),
        # 8. Mouse orbit.
        obj("Mouse Station", children=[
            camera(position=(0, 4, -9), rotation=(20, 0, 0),
                   extra=[comp("CameraRotate", targetObject="@Player", targetOffset=[0, -1.2, 0], averageDistance=9,
                               yMinLimit=5, yMaxLimit=70)])], active=False),
        # 9. Turntable.
        obj("Turntable Station", children=[
            camera(fov=60, position=(0, 1.6, 0), rotation=(4, 0, 0), extra=[comp("RotateCamera")])], active=False),
    ]


def panels():
    fx = grid([("Vault", "Vault  V", op(FX, "VaultEffect", 0.4)), ("Jump", "Jump  J", op(FX, "JumpEffect", 0.6)),
               ("Climb", "Climb-up  C", op(FX, "ClimbUpEffect", 1.0)), ("Booster", "Booster  B",
                                                                        op(GALLERY, "Booster")),
               ("Shake", "Shake  I", op(GALLERY, "Shake")), ("Zoom", "Zoom  Z", op(GALLERY, "Zoom")),
               ("Reset", "Reset  R", op(FX, "ResetToDefaultSettings"))], 4)
    presets = [("ZoomIn", "Zoom in", "ZoomIn"), ("ZoomOut", "Zoom out", "ZoomOut"),
               ("FocusPull", "Focus pull", "FocusPull"), ("Wide", "Zoom 75", ("Zoom_Range", 75.0)),
               ("SmallShake", "Shake", "StartSmallShake"), ("HeavyShake", "Heavy shake", "StartHeavyShake"),
               ("StopShake", "Stop shake", "StopShake"), ("Dutch", "Dutch tilt", "EnableDutchTilt"),
               ("NoDutch", "No tilt", "DisableDutchTilt"), ("DollyLeft", "Dolly left", "DollyMoveLeft"),
               ("DollyRight", "Dolly right", "DollyMoveRight"), ("Slow", "Slow follow", "SlowFollow"),
               ("Fast", "Fast follow", "FastFollow"), ("TopDown", "Top-down", "SwitchToTopDownView"),
               ("ShoulderR", "Shoulder R", "SwitchToOverShoulderRight"),
               ("ShoulderL", "Shoulder L", "SwitchToOverShoulderLeft"), ("PullBack", "Pull-back", "DramaticPullBack"),
               ("FocusCrate", "Focus crate", ("FocusOnTarget", "@Yard/Crate")),
               ("FocusRunner", "Focus runner", ("FocusOnTarget", "@Player")), ("ResetCam", "Reset", "ResetCamera")]
    preset_buttons = grid([(n, c, op(PRESETS, o) if isinstance(o, str) else op(PRESETS, *o)) for n, c, o in presets],
                          4, w=150, h=38, gap=6)
    return [
        station_panel("FX Panel", fx),
        station_panel("Focus Panel", note="The runner is kept inside the frame"),
        station_panel("Presets Panel", preset_buttons),
        station_panel("Ragdoll Panel", grid([("Drop", "Drop again", op(GALLERY, "DropRagdoll"))], 1)),
        station_panel("Orbit Panel", note="20 degrees a second round the yard"),
        station_panel("Iso Panel", grid([("IsoShake", "Shake", op(GALLERY, "IsoShake"))], 1)),
        station_panel("Look Panel", note="Turns to the runner, eases to 40 degrees"),
        station_panel("Mouse Panel", note="Move the mouse to turn, scroll to zoom"),
        station_panel("Turntable Panel", note="One degree a second"),
    ]


def yard():
    def box(name, position, scale, color, rotation=None):
        return obj(name, [mesh("Box", color)], position=position, rotation=rotation, scale=scale)

    return obj("Yard", children=[
        obj("Centre", position=[0, 1, 0]),
        obj("Ground", [mesh("Plane", "#6AA84F", texture="checker", textureScale=[16, 16])], scale=[4, 1, 4]),
        obj("Floor", [comp("BoxCollider", size=[40, 1, 40])], position=[0, -0.5, 0]),
        box("Crate", [3, 0.6, 3], [1.2, 1.2, 1.2], "#A0522D", rotation=[0, 20, 0]),
        box("Wall", [-10, 1.5, 0], [8, 3, 0.6], "#B0BEC5", rotation=[0, 90, 0]),
        box("Pillar A", [9, 2, 9], [1, 4, 1], "#5C6BC0"),
        box("Pillar B", [-9, 2, 9], [1, 4, 1], "#EF5350"),
        box("Pillar C", [9, 2, -9], [1, 4, 1], "#FFCA28"),
        box("Ramp", [0, 0.4, -10], [4, 0.3, 5], "#8D6E63", rotation=[-12, 0, 0]),
        box("Hurdle 1", [7, 0.45, 0], [1.6, 0.9, 0.3], "#ECEFF1", rotation=[0, 0, 0]),
        box("Hurdle 2", [-7, 0.45, 0], [1.6, 0.9, 0.3], "#ECEFF1"),
    ])


def canvas(panel_list):
    top = obj("Top", [rect((0, 1), (0, 70), pivot=(0.5, 1), anchor_max=(1, 1)), image("#000000A0", "")], [
        caption("Title", TITLES[0], 30, rect(CENTRE, (560, 50)), bold=True),
        button("Prev", "<", 50, 0, op(GALLERY, "Previous"), w=70, h=50, anchor=(0, 0.5)),
        button("Next", ">", -50, 0, op(GALLERY, "Next"), w=70, h=50, anchor=(1, 0.5)),
    ])
    return obj("Canvas", [canvas_component(), comp("RectTransform")], [
        top,
        caption("Hint", "Keys 1-9 pick a station", 18, rect((0.5, 1), (600, 30), (0, -74)), color="#10243A"),
        obj("Panels", [stretch()], panel_list),
    ])


def scene():
    station_list = stations()
    panel_list = panels()
    gallery = obj("Gallery", [comp(
        "CameraGallery", stations=["@" + s["name"] for s in station_list],
        panels=["@Canvas/Panels/" + p["name"] for p in panel_list], titles=TITLES, title="@Canvas/Top/Title:Text",
        player="@Player", effects="@FX Station/FX Rig:CameraEffectsManager",
        isometric="@Iso Station/Iso Rig:IsometricCamera", ragdollStation=3,
        ragdollTemplate="Templates/Gallery/Ragdoll.json", ragdollSpawn="@Ragdoll Station/Ragdoll Spawn",
        ragdollWatchRig="@Ragdoll Station/Watch Rig")])
    player = obj("Player", [HUMAN, comp("Animator", controller="Animation/Runner.controller.json"),
                            comp("AnimatorPreset", parameters={"CanRun": True})], tag="Player", position=[7, 0, 0])
    sun = obj("Sun", [comp("Light", intensity=1.0)], rotation=[50, -30, 0])
    return [gallery, sun, yard(), player] + station_list + [canvas(panel_list)]


def ragdoll():
    return obj("Ragdoll", [
        comp("CharacterRig", skin="#D9A066", hair="#F9D56E", shirt="#1E88E5", trousers="#1E88E5", shoes="#FAFAFA",
             accent="#FDD835", headwear="Helmet", gloves=True),
        comp("RagdollCameraSwitcher", vcamTemplate="Templates/Cameras/RagdollRig.json")], [
        obj("Hips", [comp("Rigidbody", mass=40, angularDrag=0.5),
                     comp("BoxCollider", center=[0, -0.1, 0], size=[0.5, 1.8, 0.35])])])


def ragdoll_rig():
    return obj("Ragdoll Cam", [
        comp("CameraRig", priority=30, blendTime=0.6, lens={"fieldOfView": 50},
             followBody={"followOffset": [2.5, 2.2, -4], "xDamping": 0.3, "yDamping": 0.3, "zDamping": 0.3},
             aim={"horizontalDamping": 0.1, "verticalDamping": 0.1})])


def write(out):
    out.scene("CameraGallery", scene())
    out.template("Gallery/Ragdoll", ragdoll())
    out.template("Cameras/RagdollRig", ragdoll_rig())
