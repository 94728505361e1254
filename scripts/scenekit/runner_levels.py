"""The runner levels, Assets/Scenes/Zerido Vororid Scene.json, and their test course
(tests/fixtures/Scenes/RunnerLevelsCourse.json).

Six runner levels (the level grid opens six), each one mission object under Missions: a straight
track from the start pad northward with hurdles to jump and low bars to slide under, houses on both
sides and a finish arch. Running into an obstacle, or off the track, offers the revive (the character
back at the checkpoint a run-up before the obstacle); refused, the level is failed. All levels start where the characters stand, at the origin; the mission
manager shows the level being played and destroys the others. The nine characters (Players, tag
"Animal", in roster order) run forward by themselves and jump and slide on vertical swipes
(SwipeController; the arrow keys and the space bar stand in on a desktop). Each finish hands the level
to the mission manager's accomplish operation by name (RunnerFinish) and shows the finish banner.

The mission manager (QV_GameManger, on GameManager) plays the scene's runner-levels branch: every
character is written hidden and the manager shows the chosen one (remembered as the runner its revive
puts back, RunnerCheckpoint), shows the level being played and destroys the others, and serves the
panels' buttons. The test course has the same manager, finish and interface around two stand-in
characters and two short levels.
"""

from .missions import coins
from .kit import (CENTRE, LOADING_BACK, bind, block, box_collider, button, canvas_component, comp, follow_cameras,
                  image, label, label3d, loading_picture, obj, panel, place, rect, roster_customisation,
                  sorted_templates, stretch, switch, text, trigger_box)

MANAGER = "@GameManager:QV_GameManger"

# Roster entry i wears the look of the i-th template (by file name) of Templates/OpenWorld.
CHARACTERS = sorted_templates("OpenWorld")
TRACK_WIDTH = 6.0
RUN_UP = 8.0  # metres between a checkpoint and the obstacle after it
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
    with its own jump and slide events answered by its controller, and the customisation of the same roster
    character."""
    me = "@Players/" + name
    holder, variants = roster_customisation(CHARACTERS.index(name), me)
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
    return place("Templates/OpenWorld/%s.json" % name, name, position=(0, 0, 0), tag="Animal", active=active,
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
                   comp("RunnerCheckpoint"),
               ] + ([holder] if holder else []), children=variants + [states, events,
                            # What the camera's focus keeper keeps in the picture (no collider).
                            obj("CameraFocus", position=(0, 1.0, 0), tag="Player")])


def obstacle(kind, index, z, colour):
    """A hurdle to jump or a low bar to slide under. Running into either ends the run: the fail zone
    across its front and through it offers the revive, and refusing it fails the level. The zone keeps
    clear of the hurdle's top edge and the bar's lower edge, so that a late jump that only grazes the
    hurdle, or a slide under the bar, runs on."""
    half = TRACK_WIDTH / 2
    if kind == "hurdle":
        return obj("Hurdle%d" % index, position=(0, 0, z), children=[
            block("Bar", (0, 0.55, 0), (TRACK_WIDTH, 0.25, 0.3), colour),
            block("Board", (0, 0.25, 0), (TRACK_WIDTH, 0.5, 0.1), "#ECEFF1"),
            fail_zone((0, 0.225, -0.05), (TRACK_WIDTH, 0.35, 0.5)),
        ])
    return obj("LowBar%d" % index, position=(0, 0, z), children=[
        block("Beam", (0, 1.35, 0), (TRACK_WIDTH + 1, 0.5, 0.5), colour),
        block("PostL", (-half - 0.4, 0.8, 0), (0.3, 1.6, 0.3), "#546E7A"),
        block("PostR", (half + 0.4, 0.8, 0), (0.3, 1.6, 0.3), "#546E7A"),
        label3d("Sign", (0, 1.35, -0.27), "SLIDE", "#FFFFFF", 0.28),
        fail_zone((0, 1.4, -0.05), (TRACK_WIDTH, 0.4, 0.7)),
    ])


def fail_zone(position, size, name="FailZone"):
    """A zone the character must not touch: it offers the revive (which puts it back at its last
    checkpoint) and holds the game."""
    return obj(name, [trigger_box(list(size)), comp("MissionFailed", Tag="Animal", RevivePannel="@Canvas/RevivePanel")],
               position=position)


def checkpoint(index, z):
    """A line across the track a run-up before an obstacle: the character passing it is revived there."""
    return obj("Checkpoint%d" % index, [trigger_box([TRACK_WIDTH + 2, 3, 1], [0, 1.5, 0])], position=(0, 0, z),
               tag="Checkpoint")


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
    checkpoints = [checkpoint(i, z - RUN_UP) for i, (_, z) in enumerate(obstacles)]
    finish = obj("Finish", position=(0, 0, length), children=[
        block("PostL", (-TRACK_WIDTH / 2 - 0.3, 2, 0), (0.4, 4, 0.4), "#FAFAFA"),
        block("PostR", (TRACK_WIDTH / 2 + 0.3, 2, 0), (0.4, 4, 0.4), "#FAFAFA"),
        block("Banner", (0, 4.2, 0), (TRACK_WIDTH + 1.2, 0.8, 0.2), "#E53935", collider=False),
        label3d("Label", (0, 4.2, -0.15), "FINISH", "#FFFFFF", 0.45),
        finish_line((0, 1.5, 0)),
    ])
    return obj("Level%d" % number, active=number == 1, children=[
        block("Track", (0, -0.5, length / 2 + 5), (TRACK_WIDTH, 1, length + 30), "#5B6068", texture="stripes",
              texture_scale=[1, (length + 30) // 4]),
        block("Grass", (0, -0.52, length / 2 + 5), (160, 1, length + 80), "#7CB342", collider=False),
        block("RailL", (-TRACK_WIDTH / 2 - 0.15, 0.25, length / 2 + 5), (0.3, 0.5, length + 30), "#ECEFF1"),
        block("RailR", (TRACK_WIDTH / 2 + 0.15, 0.25, length / 2 + 5), (0.3, 0.5, length + 30), "#ECEFF1"),
        # Past the finish the runner comes to a stop at the stand.
        block("Stand", (0, 2, length + 19), (TRACK_WIDTH + 8, 4, 1.5), accent, texture="stripes",
              texture_scale=[4, 1]),
        label3d("Title", (0, 4.6, 14), "LEVEL %d" % number, accent, 0.6),
        obj("Obstacles", children=pieces),
        obj("Checkpoints", children=checkpoints),
        # Under the whole level: a runner that leaves the track fails as at an obstacle.
        fail_zone((0, -8, length / 2 + 5), (80, 8, length + 120), "FallZone"),
        obj("Houses", children=houses),
        finish,
        obj("SpawnPoint", position=(0, 0, 0)),
    ])


def hud():
    return obj("HUD", components=[stretch()], children=[
        # Below the top-left banner.
        button("Pause", rect((0, 1), (76, 76), (20, -60)), "#455A64", "II", [bind(MANAGER, "gamePause")], 34),
        label("Swipe up to jump, swipe down to slide", 26, "#FFFFFF", name="Hint", fit=14,
              rect=rect((0.5, 0), (640, 50), (0, 40))),
    ])


def panels():
    def leave(names):
        out = []
        for i, (label, ops, colour) in enumerate(names):
            click = [bind(MANAGER, op) if isinstance(op, str) else bind(*op) for op in ops]
            out.append(button(label.capitalize(),
                              rect((0.5, 0), (180, 76), ((i - (len(names) - 1) / 2) * 200, 36),
                                   pivot=(0.5, 0)), colour, label, click, 26))
        return out

    # The finish line's banner above the level's end (well done or failed) that the manager shows after it.
    def banner(name, value, colour, y):
        return obj(name, active=False, components=[rect((0.5, 0.5), (640, 120), (0, y)), image("#000000B0")],
                   children=[label(value, 56, colour, name="Text", rect=rect((0.5, 0.5), (600, 110)), fit=28)])

    # Each amount beside its currency's picture.
    def reward(name, colour, icon, y):
        return obj(name, [rect((0.5, 0.5), (200, 60), (40, y)), text("0", 36, colour, True, "MiddleLeft")], [
            obj("Icon", [rect((0, 0.5), (48, 48), (-32, 0), pivot=CENTRE), image("#FFFFFF", icon, False)])])

    rewards = [reward("Coins", "#F5C542", "coin", 40), reward("Gems", "#4FC3F7", "gem", -20)]
    return [
        banner("FinishBanner", "LEVEL COMPLETE", "#F5C542", 120),
        banner("MissionAccomplishText", "WELL DONE!", "#27AE60", -20),
        banner("MissionLoseText", "LEVEL FAILED", "#E74C3C", -20),
        panel("MissionAccomplish", (640, 400), "LEVEL COMPLETE", rewards + leave(
            [("NEXT", ["NextBtn"], "#27AE60"), ("RESTART", ["restart"], "#E67E22"),
             ("MENU", ["Go_GameMenu"], "#7F8C8D")])),
        panel("MissionLose", (640, 360), "LEVEL FAILED", leave(
            [("RESTART", ["restart"], "#E67E22"), ("MENU", ["Go_GameMenu"], "#7F8C8D")])),
        panel("PauseMenu", (640, 360), "PAUSED", leave(
            [("RESUME", ["resume"], "#27AE60"), ("RESTART", ["restart"], "#E67E22"),
             ("MENU", ["Go_GameMenu"], "#7F8C8D")])),
        # Declining the revive ends the level as failed.
        panel("RevivePanel", (620, 360), "REVIVE?", leave(
            [("WATCH AD", ["Revive"], "#27AE60"),
             ("NO", ["NoRevive", ("@Canvas/RevivePanel", "SetActive", False), "DoMissionFail"], "#C0392B")])),
        obj("Loading", active=False, components=[stretch(), image(LOADING_BACK, ""),
                                                 comp("ReadyNextScene", SLIDER="@Canvas/Loading/Bar/Fill:Image")],
            children=loading_picture("Picture", active=True)["children"] + [
                obj("Bar", components=[rect((0.5, 0.5), (520, 36), (0, -120)), image("#FFFFFF26", raycast=False)],
                    children=[obj("Fill", components=[stretch(), comp("Image", sprite="", color="#F5C542",
                                                                      raycastTarget=False, fillMethod="Horizontal",
                                                                      fillAmount=0.0)])])]),
    ]


def finish_line(position):
    """The line across the track that ends a level: the character crossing it hands the level to the
    manager and shows the finish banner."""
    return obj("Line", [trigger_box([TRACK_WIDTH, 3, 1]),
                        comp("RunnerFinish", Manager="@GameManager", OnFinish=[switch("@Canvas/FinishBanner", True)])],
               position=position)


def manager(players, levels, on_lose=()):
    """The mission manager (on "GameManager") playing the runner levels: `players` are the paths of the
    characters in the order of the stored chosen character, `levels` (path, coin reward, gem reward) the
    levels in order, each with its "SpawnPoint"; `on_lose` the bindings of its lose event."""
    missions = [{"MissionObject": path, "PlayerSpawnPoint": path + "/SpawnPoint",
                 "Objectives": "", "isTimeBased": False, "Minutes": 0, "Seconds": 0,
                 "isRewardBase": True, "coinReward": coins, "gemReward": gems}
                for path, coins, gems in levels]
    elements = {"gameCompleteRewardCoinsObj": "@Canvas/MissionAccomplish/Box/Coins",
                "gameCompleteRewardGemsObj": "@Canvas/MissionAccomplish/Box/Gems",
                "MissionAccomplishGem": "@Canvas/MissionAccomplish/Box/Gems:Text",
                "MissionAccomplishReward": "@Canvas/MissionAccomplish/Box/Coins:Text",
                "MissionLoseText": "@Canvas/MissionLoseText", "MissionLose": "@Canvas/MissionLose",
                "MissionAccomplishText": "@Canvas/MissionAccomplishText",
                "MissionAccomplish": "@Canvas/MissionAccomplish", "PauseMenu": "@Canvas/PauseMenu",
                "LoadingScreen": "@Canvas/Loading"}
    return obj("GameManager", [comp("QV_GameManger", GameMenu="QV_GameMenu", players=list(players),
                                    MissionCanPlay=len(levels), Missions=missions, Game_Elements=elements,
                                    RevivePanel="@Canvas/RevivePanel", MissionLoseEvent=list(on_lose))])


def canvas():
    """The interface: the HUD and the panels the manager shows."""
    return obj("Canvas", [canvas_component(), comp("RectTransform")], [hud()] + panels())


def scene():
    return [
        # First, so the chosen character is shown before the camera's focus keeper looks for it.
        manager(["@Players/" + c for c in CHARACTERS],
                [("@Missions/Level%d" % (i + 1), 50 + 25 * i, 1 + i // 2) for i in range(len(LEVELS))],
                # A failed run stops: the character no longer runs on against what stopped it.
                [bind("@Players/%s:CharacterMotor" % c, "setAlwaysForward", False) for c in CHARACTERS]),
        *follow_cameras((0, 3, -6), 60, 260, "#9FD3F5", 0.3, (0, 3.2, -6),
                        {"xDamping": 0.3, "yDamping": 0.5, "zDamping": 0.2},
                        {"lookaheadTime": 0.2, "horizontalDamping": 0.1, "verticalDamping": 0.3}, [
            {"state": "Jump", "effect": "Jump", "duration": 0.6},
            {"state": "Slide", "effect": "Zoom", "intensity": 66, "duration": 0.2, "hold": 0.5}], focus=True,
                        rotation=(18, 0, 0)),
        obj("Sun", rotation=(50, -30, 0), components=[comp("Light", intensity=1.0)]),
        # Just below the track, which starts on it.
        block("StartPad", (0, -0.53, -8), (TRACK_WIDTH + 4, 1, 16), "#78909C"),
        obj("Missions", children=[level(i + 1, length, obstacles, THEMES[i])
                                  for i, (length, obstacles) in enumerate(LEVELS)]),
        obj("Players", children=[runner(c, False) for c in CHARACTERS]),
        canvas(),
    ]


def fixture():
    """The test course: two stand-in characters (tag "Animal", moved by the test), two short levels with
    three coins each and the finish 60 m from the start, under the scene's manager and interface."""
    length = 100
    characters = [obj(name, [comp("Rigidbody", isKinematic=True), comp("CapsuleCollider", radius=0.3, height=1.6)],
                      tag="Animal", active=False) for name in ("Swiper", "Jumper")]
    levels = [obj("Level%d" % i, children=coins("Coin", [10, 12, 14]) + [obj("SpawnPoint")], active=False)
              for i in (1, 2)]
    return [
        place("Templates/AdsService.json"),
        manager(["@Characters/Swiper", "@Characters/Jumper"], [("@Levels/Level1", 50, 0), ("@Levels/Level2", 60, 1)]),
        obj("Main Camera", [comp("Camera")], tag="MainCamera", position=[0, 5.5, -2.2], rotation=[42, 0, 0]),
        obj("Floor", [box_collider([TRACK_WIDTH, 1, length])], position=[0, -0.5, length / 2 - 10]),
        obj("Characters", children=characters),
        obj("Levels", children=levels),
        obj("Finish", children=[finish_line((0, 1.5, 60))]),
        canvas(),
    ]


def write(out):
    out.scene("Zerido Vororid Scene", scene())
    out.fixture("RunnerLevelsCourse", fixture())
