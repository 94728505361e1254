#!/usr/bin/env python3
"""Writes the runner levels, Assets/Scenes/Zerido Vororid Scene.json.

Six runner levels (the level grid opens six), each one mission object under Missions: a straight
track from the start pad northward with hurdles to jump and low bars to slide under, houses on both
sides and a finish arch. All levels start where the characters stand, at the origin; the mission
manager shows the level being played and destroys the others. The nine characters (Players, tag
"Animal", in roster order) run forward by themselves and jump and slide on vertical swipes
(SwipeController; the arrow keys and the space bar stand in on a desktop). Each finish hands the level
to the mission manager's accomplish operation by name (RunnerFinish) and shows the finish banner.

The mission manager (QV_GameManger) plays the scene's runner-levels branch. Until it is part of the
game, the scene is written without it, showing level 1 and the first character so the levels can be
run; set WITH_MISSION_MANAGER to write the manager and its button bindings instead.

Run: python3 scripts/make_runner_levels.py
"""

from scene_kit import (bind, block, button, comp, image, label3d, loading_picture, obj, panel, rect,
                       sorted_templates, stretch, text, trigger_box, ui_text, write_scene)

WITH_MISSION_MANAGER = False
MANAGER = "@GameManager:QV_GameManger"

# Roster entry i wears the look of the i-th template (by file name) of Templates/OpenWorld.
CHARACTERS = sorted_templates("OpenWorld")
TRACK_WIDTH = 6.0
# Each level: its length and its obstacles ("hurdle" to jump, "bar" to slide under) at distances from
# the start. Level 1 is the one the road tests run.
LEVELS = [
    (70, [("hurdle", 20), ("bar", 40), ("hurdle", 55)]),
    (90, [("hurdle", 18), ("hurdle", 36), ("bar", 54), ("hurdle", 72)]),
    (110, [("bar", 18), ("hurdle", 34), ("bar", 50), ("hurdle", 66), ("hurdle", 84)]),
    (130, [("hurdle", 16), ("bar", 30), ("hurdle", 46), ("bar", 60), ("hurdle", 76), ("bar", 92),
           ("hurdle", 108)]),
    (150, [("hurdle", 16), ("hurdle", 30), ("bar", 44), ("bar", 58), ("hurdle", 72), ("bar", 86),
           ("hurdle", 100), ("hurdle", 114), ("bar", 128)]),
    (170, [("bar", 16), ("hurdle", 30), ("bar", 44), ("hurdle", 58), ("hurdle", 72), ("bar", 86),
           ("hurdle", 100), ("bar", 114), ("hurdle", 128), ("bar", 142), ("hurdle", 156)]),
]
THEMES = [("#C0786A", "#FFB74D"), ("#8FA3B5", "#4FC3F7"), ("#A7B58F", "#AED581"), ("#C9B07A", "#FFD54F"),
          ("#9C8AA5", "#CE93D8"), ("#B0A48E", "#FF8A65")]


def runner(name, active):
    """A runner character: the open-world character's template and states, running forward by itself,
    with its own jump and slide events answered by its controller."""
    me = "@Players/" + name
    events = obj("Events", children=[
        obj("Jump", components=[comp("MotorEvent", Response=[bind(me + ":CharacterMotor", "PressInput", "Jump")])]),
        obj("Slide", components=[comp("MotorEvent", Response=[bind(me + ":CharacterMotor", "PressInput", "Slide")])]),
    ])
    states = obj("States", components=[
        comp("IdleState", ID="Idle", Priority=1),
        comp("LocomotionState", ID="Locomotion", Priority=2, Speed=7),
        comp("FallState", ID="Fall", Priority=3, AirSpeed=7),
        comp("JumpState", ID="Jump", Priority=4, Input="Jump", AnimatorTrigger="Jump", JumpHeight=1.4,
             AirSpeed=7, AirControl=4),
        comp("SlideState", ID="Slide", Priority=5, Input="Slide", StartsWhere="OnGround", AnimatorTrigger="Slide",
             SlideSpeed=7, Duration=0.8, Friction=2, CrawlSpeed=3),
    ])
    return obj(name, (0, 0, 0), template="Templates/OpenWorld/%s.json" % name, tag="Animal", active=active,
               components=[
                   comp("Rigidbody", mass=60, sleepThreshold=0),
                   comp("CapsuleCollider", radius=0.35, height=1.8, center=[0, 0.9, 0], material={"friction": 0}),
                   comp("CharacterMotor", AlwaysForward=True, Tags=["Runner"]),
                   comp("CoreObject"),
                   comp("MotorInput", ReadAxes=False,
                        Keys=[{"Input": "Jump", "Key": "Up"}, {"Input": "Slide", "Key": "Down"},
                              {"Input": "Jump", "Key": "Space"}],
                        FollowCamera="@Follow Rig:CameraRig"),
                   comp("SwipeController", JUMp=me + "/Events/Jump:MotorEvent", Slide=me + "/Events/Slide:MotorEvent"),
                   comp("SwipeJumpController"),
               ], children=[states, events,
                            # What the camera's focus keeper keeps in the picture (no collider).
                            obj("CameraFocus", (0, 1.0, 0), tag="Player")])


def obstacle(kind, index, z, colour):
    half = TRACK_WIDTH / 2
    if kind == "hurdle":
        return obj("Hurdle%d" % index, (0, 0, z), children=[
            block("Bar", (0, 0.55, 0), (TRACK_WIDTH, 0.25, 0.3), colour),
            block("Board", (0, 0.25, 0), (TRACK_WIDTH, 0.5, 0.1), "#ECEFF1"),
        ])
    return obj("LowBar%d" % index, (0, 0, z), children=[
        block("Beam", (0, 1.35, 0), (TRACK_WIDTH + 1, 0.5, 0.5), colour),
        block("PostL", (-half - 0.4, 0.8, 0), (0.3, 1.6, 0.3), "#546E7A"),
        block("PostR", (half + 0.4, 0.8, 0), (0.3, 1.6, 0.3), "#546E7A"),
        label3d("Sign", (0, 1.35, -0.27), "SLIDE", "#FFFFFF", 0.28),
    ])


def level(number, length, obstacles, theme):
    wall, accent = theme
    here = "@Missions/Level%d" % number
    houses = []
    for i, z in enumerate(range(6, length + 10, 14)):
        for side in (-1, 1):
            h = 4 + (i * 3 + number + (side > 0)) % 5
            houses.append(block("House%d%s" % (i, "L" if side < 0 else "R"), (side * 9, h / 2, z), (6, h, 10), wall,
                                texture="bricks", texture_scale=[3, max(2, h // 2)]))
    pieces = [obstacle(kind, i, z, accent) for i, (kind, z) in enumerate(obstacles)]
    finish = obj("Finish", (0, 0, length), children=[
        block("PostL", (-TRACK_WIDTH / 2 - 0.3, 2, 0), (0.4, 4, 0.4), "#FAFAFA"),
        block("PostR", (TRACK_WIDTH / 2 + 0.3, 2, 0), (0.4, 4, 0.4), "#FAFAFA"),
        block("Banner", (0, 4.2, 0), (TRACK_WIDTH + 1.2, 0.8, 0.2), "#E53935", collider=False),
        label3d("Label", (0, 4.2, -0.15), "FINISH", "#FFFFFF", 0.45),
        obj("Line", (0, 1.5, 0), components=[
            trigger_box([TRACK_WIDTH, 3, 1]),
            comp("RunnerFinish", Manager="@GameManager", OnFinish=[bind("@Canvas/FinishBanner", "SetActive", True)]),
        ]),
    ])
    return obj("Level%d" % number, active=number == 1, children=[
        block("Track", (0, -0.5, length / 2 + 5), (TRACK_WIDTH, 1, length + 30), "#5B6068", texture="stripes",
              texture_scale=[1, (length + 30) // 4]),
        block("Grass", (0, -0.52, length / 2 + 5), (40, 1, length + 40), "#7CB342", collider=False),
        block("RailL", (-TRACK_WIDTH / 2 - 0.15, 0.25, length / 2 + 5), (0.3, 0.5, length + 30), "#ECEFF1"),
        block("RailR", (TRACK_WIDTH / 2 + 0.15, 0.25, length / 2 + 5), (0.3, 0.5, length + 30), "#ECEFF1"),
        # Past the finish the runner comes to a stop at the stand.
        block("Stand", (0, 2, length + 19), (TRACK_WIDTH + 8, 4, 1.5), accent, texture="stripes",
              texture_scale=[4, 1]),
        label3d("Title", (0, 3, 6), "LEVEL %d" % number, accent, 0.6),
        obj("Obstacles", children=pieces),
        obj("Houses", children=houses),
        finish,
        obj("SpawnPoint", (0, 0, 0)),
    ])


def hud():
    pause = [bind(MANAGER, "gamePause")] if WITH_MISSION_MANAGER else []
    return obj("HUD", components=[stretch()], children=[
        button("Pause", (0, 1), (76, 76), (20, -20), "II", pause, "#455A64", 34),
        ui_text("Hint", (0.5, 0), (640, 50), (0, 40), "Swipe up to jump, swipe down to slide", 26,
                "#FFFFFF", pivot=(0.5, 0)),
    ])


def panels():
    def leave(names):
        out = []
        for i, (label, op, colour) in enumerate(names):
            click = [bind(MANAGER, op)] if WITH_MISSION_MANAGER else []
            out.append(button(label.capitalize(), (0.5, 0), (180, 76), ((i - (len(names) - 1) / 2) * 200, 36),
                              label, click, colour, 26, (0.5, 0)))
        return out

    def banner(name, value, colour):
        return obj(name, active=False, components=[rect((0.5, 0.5), (640, 120), (0, 120)), image("#000000B0")],
                   children=[ui_text("Text", (0.5, 0.5), (640, 120), (0, 0), value, 56, colour)])

    reward = [ui_text("Coins", (0.5, 0.5), (300, 60), (0, 40), "0", 36, "#F5C542"),
              ui_text("Gems", (0.5, 0.5), (300, 60), (0, -20), "0", 36, "#4FC3F7")]
    return [
        banner("FinishBanner", "LEVEL COMPLETE", "#F5C542"),
        banner("MissionAccomplishText", "WELL DONE!", "#27AE60"),
        banner("MissionLoseText", "LEVEL FAILED", "#E74C3C"),
        panel("MissionAccomplish", (640, 400), "LEVEL COMPLETE", reward + leave(
            [("NEXT", "NextBtn", "#27AE60"), ("RESTART", "restart", "#E67E22"), ("MENU", "Go_GameMenu", "#7F8C8D")])),
        panel("MissionLose", (640, 360), "LEVEL FAILED", leave(
            [("RESTART", "restart", "#E67E22"), ("MENU", "Go_GameMenu", "#7F8C8D")])),
        panel("PauseMenu", (640, 360), "PAUSED", leave(
            [("RESUME", "resume", "#27AE60"), ("RESTART", "restart", "#E67E22"), ("MENU", "Go_GameMenu", "#7F8C8D")])),
        panel("RevivePanel", (620, 360), "REVIVE?", leave(
            [("WATCH AD", "Revive", "#27AE60"), ("NO", "NoRevive", "#C0392B")])),
        obj("Loading", active=False, components=[stretch(), image("#0D1117F2", ""),
                                                 comp("ReadyNextScene", SLIDER="@Canvas/Loading/Bar/Fill:Image")],
            children=loading_picture("Picture", active=True)["children"] + [
                obj("Bar", components=[rect((0.5, 0.5), (520, 36), (0, -120)), image("#FFFFFF26", raycast=False)],
                    children=[obj("Fill", components=[stretch(), comp("Image", sprite="", color="#F5C542",
                                                                       raycastTarget=False, fillMethod="Horizontal",
                                                                       fillAmount=0.0)])])]),
    ]


def mission_manager():
    """The mission manager with the records of the six levels (written only with WITH_MISSION_MANAGER)."""
    missions = [{"MissionObject": "@Missions/Level%d" % (i + 1),
                 "PlayerSpawnPoint": "@Missions/Level%d/SpawnPoint" % (i + 1),
                 "Objectives": "", "isTimeBased": False, "Minutes": 0, "Seconds": 0,
                 "isRewardBase": True, "coinReward": 50 + 25 * i, "gemReward": 1 + i // 2}
                for i in range(len(LEVELS))]
    elements = {"gameCompleteRewardCoinsObj": "@Canvas/MissionAccomplish/Box/Coins",
                "gameCompleteRewardGemsObj": "@Canvas/MissionAccomplish/Box/Gems",
                "MissionAccomplishGem": "@Canvas/MissionAccomplish/Box/Gems:Text",
                "MissionAccomplishReward": "@Canvas/MissionAccomplish/Box/Coins:Text",
                "MissionLoseText": "@Canvas/MissionLoseText", "MissionLose": "@Canvas/MissionLose",
                "MissionAccomplishText": "@Canvas/MissionAccomplishText",
                "MissionAccomplish": "@Canvas/MissionAccomplish", "PauseMenu": "@Canvas/PauseMenu",
                "LoadingScreen": "@Canvas/Loading"}
    return comp("QV_GameManger", GameMenu="QV_GameMenu", players=["@Players/" + c for c in CHARACTERS],
                MissionCanPlay=len(LEVELS), Missions=missions, Game_Elements=elements,
                RevivePanel="@Canvas/RevivePanel")


def scene():
    manager = [mission_manager()] if WITH_MISSION_MANAGER else []
    return [
        obj("Main Camera", (0, 3, -6), tag="MainCamera",
            components=[comp("Camera", fieldOfView=60, farClipPlane=260, backgroundColor="#9FD3F5")]),
        obj("Follow Rig", (0, 3, -6), tag="MainVCam", components=[
            comp("CameraRig", priority=20, blendTime=0.3, lens={"fieldOfView": 60},
                 followBody={"followOffset": [0, 3.2, -6], "xDamping": 0.3, "yDamping": 0.5, "zDamping": 0.2},
                 aim={"lookaheadTime": 0.2, "horizontalDamping": 0.1, "verticalDamping": 0.3},
                 noise={"amplitudeGain": 0}),
            # The effects manager comes first: the focus keeper after it swaps the follow body for a
            # framing body, so the effects play on the field of view, look-ahead and shake.
            comp("CameraEffectsManager", defaultFollowOffset=[0, 3.2, -6], defaultFOV=60,
                 defaultLookAheadTime=0.2, defaultVerticalDamping=0.3),
            comp("CameraPlayerFocus"),
            comp("ParkourCameraCues", cues=[
                {"state": "Jump", "effect": "Jump", "duration": 0.6},
                {"state": "Slide", "effect": "Zoom", "intensity": 66, "duration": 0.2, "hold": 0.5}])]),
        obj("Sun", rotation=(50, -30, 0), components=[comp("Light", intensity=1.0)]),
        obj("GameManager", components=manager),
        block("StartPad", (0, -0.5, -8), (TRACK_WIDTH + 4, 1, 16), "#78909C"),
        obj("Missions", children=[level(i + 1, length, obstacles, THEMES[i])
                                  for i, (length, obstacles) in enumerate(LEVELS)]),
        obj("Players", children=[runner(c, not WITH_MISSION_MANAGER and i == 0) for i, c in enumerate(CHARACTERS)]),
        obj("Canvas", components=[comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5),
                                  comp("RectTransform")],
            children=[hud()] + panels()),
    ]


if __name__ == "__main__":
    write_scene("Zerido Vororid Scene.json", scene())
