"""The mission play scene, QV_PlayGame: the six missions on the mission course (its layout is in the race
module), their manager and the mission screen; the voice-line templates (Templates/Missions); and the
tests' stand-in course with the missions on it (tests/fixtures/Scenes/MissionsCourse.json).

Each mission's content is placed from what course_map reads of the course it stands on. The course
has the runner at "Runners/Runner" and a "Canvas" with its "Hud", start button
("StartScreen/StartButton") and loading screen ("Loading"): the race interface on QV_PlayGame, a flat
stand-in of it for the tests.
"""

from . import course_map as cm
from . import race
from .kit import CENTRE, bind, button, canvas_component, comp, image, label, mesh, obj, override, place, rect, sound
from .kit import LOADING_BACK, merged, spinner, stretch, switch, trigger_box

MANAGER = "@MissionManager:QV_GameManger"
UI = "@Canvas/Mission/"
RUNNER = "@Runners/Runner"
COURSE_WIDTH = 6.4
EDGE_X = COURSE_WIDTH / 2 - 0.35  # fail zones along the edges: only a runner steered into them meets them

# The mission screen's rows from the top of the screen, laid out around the ads' banners (320 x 50 in the
# top corners; 300 x 250 in the bottom-left corner while a panel is up) and the race interface beneath
# (the level and timer row, the progress bar, the standing, and its hint row at 306 to 366):
TOP_ROW = -60  # the level and the countdown, below the banners
CUE_ROW = -270  # the centre of the row of hints, voice lines and short cues (240 to 300)
BOTTOM_ROW = 252  # the bottom of the objective and the end banners (100 high), above the joystick and the
# rectangle banner

VOICES = [("Watch out!", "Whoosh"), ("Keep going!", "Tick"), ("Nice jump!", "Jump"), ("Faster!", "Click")]
# The start button also starts the countdown and shows the objective.
START_CLICK = [bind(MANAGER, "StartTimer"), bind(MANAGER, "GameObjective")]


def window(name, size, title, title_color, children, comps=(), dim="#00000099"):
    """A centred window over a dimmed screen; hidden until the mission flow shows it."""
    box = obj("Box", [rect((0.5, 0.5), size), image("#1B2631", "rounded")],
              [label(title, 46, title_color, name="Title", rect=rect((0.5, 1), (size[0] - 40, 80), (0, -18)))]
              + children)
    return obj(name, [stretch(), image(dim, "")] + list(comps), [box], active=False)


def banner(name, text, color):
    """The end of a mission in large letters, where the objective was."""
    return obj(name, [rect((0.5, 0), (680, 100), (0, BOTTOM_ROW), pivot=(0.5, 0)),
                      image("#000000B0", "rounded", False)],
               [label(text, 64, color, rect=rect(CENTRE, (640, 96)), fit=32)], active=False)


def cue(name, text, size, color, width, components=()):
    """A short cue of a mission in the cue row."""
    return obj(name, [rect((0.5, 1), (width, 70), (0, CUE_ROW), pivot=CENTRE)] + list(components),
               [label(text, size, color)], active=False)


# ------------------------------------------------------------------------------------------------ screen

def interface():
    """The mission screen: level number, countdown, objective, pause, revive, lose and accomplish."""
    m = "@MissionManager:QV_GameManger"
    hints = obj("Hints", [rect((0.5, 1), (700, 60), (0, CUE_ROW), pivot=CENTRE)], [
        obj("Hint%d" % (i + 1), [stretch(), image("#000000A0", "rounded", False)], [label(text, 30, "#FFEB3B")],
            active=False)
        for i, text in enumerate(["It runs by itself: watch it jump!", "It slides under bars by itself",
                                  "Steer with the stick to grab coins"])])
    # The objective shows over the running game for a few seconds after the start.
    objective = obj("Objective", [
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], sizeDelta=[-120, 100],
             anchoredPosition=[0, BOTTOM_ROW]),
        image("#000000B0", "rounded", False),
        comp("DisAbleObj", Obj_=UI + "Objective", Time_=5.0)],
        [label("", 32, "#FFD54F", name="Text", rect=rect((0, 0), (-40, 0), pivot=CENTRE, anchor_max=(1, 1)),
               fit=18)],
        active=False)
    pause = window("PauseMenu", (520, 560), "PAUSED", "#FFFFFF", [
        label("MUSIC", 26, "#B0BEC5", name="MusicLabel", rect=rect((0.5, 1), (400, 40), (0, -120), pivot=CENTRE)),
        obj("Volume", [rect((0.5, 1), (380, 40), (0, -165), pivot=CENTRE),
                       comp("Slider", minValue=0, maxValue=1, value=1,
                            fillRect=UI + "PauseMenu/Box/Volume/Fill:RectTransform",
                       handleRect=UI + "PauseMenu/Box/Volume/Handle:RectTransform",
                       onValueChanged=[bind(m, "Game_Volume")])], [
            obj("Back", [stretch(), image("#FFFFFF30", "rounded", False)]),
            obj("Fill", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                         image("#4FC3F7", "rounded", False)]),
            obj("Handle", [rect((1, 0.5), (44, 44), pivot=CENTRE), image("#FFFFFF", "circle", False)])]),
        button("Resume", rect((0.5, 0), (300, 80), (0, 250), pivot=CENTRE), "#43A047", "RESUME", [bind(m, "resume")],
               32),
        button("Restart", rect((0.5, 0), (300, 80), (0, 155), pivot=CENTRE), "#E67E22", "RESTART",
               [bind(m, "restart")], 32),
        button("Menu", rect((0.5, 0), (300, 80), (0, 60), pivot=CENTRE), "#78909C", "MAIN MENU",
               [bind(m, "Go_GameMenu")], 32)],
        comps=[comp("OnlyEnableBanner")])
    revive = window("Revive", (600, 400), "OUCH!", "#FF7043", [
        label("Watch a video to go on from your last checkpoint.", 28, "#FFFFFF", bold=False, name="Text",
              rect=rect((0.5, 1), (540, 100), (0, -100))),
        button("Accept", rect((0.5, 0), (250, 90), (-135, 60), pivot=CENTRE), "#43A047", "REVIVE", [bind(m, "Revive")],
               32),
        button("Refuse", rect((0.5, 0), (250, 90), (135, 60), pivot=CENTRE), "#78909C", "NO THANKS",
               [bind(m, "NoRevive"), switch(UI + "Revive", False), switch(UI + "FailRelay", True)], 28)],
        comps=[comp("HideSkipLevelbnt", skiptop=True)])
    lose = window("Lose", (600, 420), "MISSION FAILED", "#EF5350", [
        label("Try again: the runner starts from the beginning.", 28, "#FFFFFF", bold=False, name="Text",
              rect=rect((0.5, 1), (540, 80), (0, -110))),
        button("Restart", rect((0.5, 0), (250, 90), (-135, 60), pivot=CENTRE), "#E67E22", "RETRY",
               [bind(m, "restart")], 32),
        button("Menu", rect((0.5, 0), (250, 90), (135, 60), pivot=CENTRE), "#78909C", "MENU", [bind(m, "Go_GameMenu")],
               32)],
        comps=[comp("BigBannerCalling")])
    reward = lambda name, icon, y: obj(name, [rect((0.5, 1), (300, 70), (0, y), pivot=CENTRE)], [
        obj("Icon", [rect((0, 0.5), (60, 60), (40, 0), pivot=CENTRE), image("#FFFFFF", icon, False)]),
        label("0", 48, "#FFD54F", name="Amount",
              rect=rect((0, 0), (-80, 0), (40, 0), pivot=CENTRE, anchor_max=(1, 1)))])
    win = window("Accomplish", (620, 620), "MISSION COMPLETE!", "#66BB6A", [
        reward("Coins", "coin", -130), reward("Gems", "gem", -210),
        button("Double", rect((0.5, 1), (380, 80), (0, -300), pivot=CENTRE), "#8E24AA", "x2 REWARD (VIDEO)",
               [bind(m, "DoubleRewardOffer")], 28),
        button("Next", rect((0.5, 0), (380, 90), (0, 150), pivot=CENTRE), "#43A047", "NEXT LEVEL",
               [bind(m, "NextBtn")], 40),
        button("Restart", rect((0.5, 0), (180, 80), (-100, 50), pivot=CENTRE), "#E67E22", "REPLAY",
               [bind(m, "restart")], 28),
        button("Menu", rect((0.5, 0), (180, 80), (100, 50), pivot=CENTRE), "#78909C", "MENU", [bind(m, "Go_GameMenu")],
               28)],
        comps=[comp("showbigbanner")])
    health = window("HealthPanel", (560, 320), "+ HEALTH!", "#66BB6A", [
        label("Your runner feels strong again.", 28, "#FFFFFF", bold=False, name="Text",
              rect=rect((0.5, 1), (500, 80), (0, -100))),
        button("Ok", rect((0.5, 0), (240, 84), (0, 50), pivot=CENTRE), "#43A047", "GO ON",
               [switch(UI + "HealthPanel", False), bind(UI + "HealthPanel:ShowBigB_", "desBigB"),
                bind(m, "resume")], 32)],
        comps=[comp("ShowBigB_")])
    # The two voice lines side by side in the cue row, each in its half of the screen.
    voices = [label("", 34, "#FFFFFF", name="Voice%d" % (i + 1),
                    rect=rect((x, 1), (340, 60), (0, CUE_ROW), pivot=CENTRE), fit=20,
                    components=[comp("TweenAnimation", kind="Scale", **{"from": [0.6, 0.6, 1]}, to=[1, 1, 1],
                                     duration=0.3, ease="OutBack", autoPlay=False)])
              for i, x in enumerate((0.25, 0.75))]
    hud = [
        obj("Level", [rect((0, 1), (220, 56), (20, TOP_ROW)), image("#00000066", "rounded", False)],
            [label("LEVEL 1", 30, "#FFFFFF")]),
        obj("Timer", [rect((0, 1), (180, 56), (252, TOP_ROW)), image("#00000088", "rounded", False)],
            [label("00:00", 38, "#FFFFFF", name="Text")], active=False),
        # Below the corner where the ads service shows its no-internet picture.
        button("PauseButton", rect((1, 1), (76, 76), (-16, -80)), "#263238", "II", [bind(m, "gamePause")], 34),
        hints, objective,
        cue("Halfway", "HALFWAY!", 56, "#FFD54F", 420, [comp("HideAfterOneSec")]),
        cue("Go", "GO!", 60, "#66BB6A", 420),
        cue("Warning", "Mind the edges!", 44, "#FF7043", 640),
        cue("Plus10", "+10", 56, "#FFD54F", 300, [comp("HideAfterOneSec")]),
        obj("Fog", [stretch(), image("#CFD8DC80", "", False)], active=False),
        obj("Blood", [stretch(), image("#B71C1C90", "", False)], active=False),
        banner("LoseText", "MISSION FAILED", "#EF5350"),
        banner("AccomplishText", "MISSION COMPLETE!", "#66BB6A"),
    ] + voices + [pause, revive, lose, win, health,
                  obj("FailRelay", [comp("CallMissionFail", GamepLYA="@Canvas/Hud")], active=False)]
    return obj("Mission", [stretch(), sound("Click", 0.8)], hud)


# ------------------------------------------------------------------------------------------------ missions
#
# Each mission is laid out on the mission course from what course_map reads of it: pickups stand on its
# floor where the runner just runs, trigger zones cover the course from its pits to above its highest
# jumps, and the triggers on the ground around the course, where every fall ends, offer the revive.

def zone(name, comps, z0, z1):
    """A trigger zone over the course from z0 to z1: across it and a little beside it, from below its pits
    to above its highest jumps."""
    width = COURSE_WIDTH + 2 * cm.ZONE_MARGIN
    height = cm.ZONE_TOP - cm.ZONE_BOTTOM
    return obj(name, list(comps) + [trigger_box((width, height, z1 - z0), (0, cm.ZONE_BOTTOM + height / 2, 0))],
               position=[0, 0, (z0 + z1) / 2])


def gate_line(name, comps, z):
    """A line across the course that the runner crosses at z."""
    return zone(name, comps, z - 0.5, z + 0.5)


# Where the rivals' start places end: pickups begin past them.
GRID_END = max(z for _, z in race.GRID) + 1.5
COIN_HEIGHT = 0.8  # above the floor: where the runner's body passes


def coin_at(name, position):
    return obj(name, [mesh("Cylinder", "#FFD54F", lit=False), sound("Coin", 0.6), comp("Coins_Collect"),
                      comp("SphereCollider", radius=0.9, isTrigger=True)],
               position=list(position), rotation=[90, 0, 0], scale=[0.5, 0.08, 0.5])


def coin(course, name, x, z):
    """A coin over the course's floor at z."""
    return coin_at(name, [x, cm.surface(course, z) + COIN_HEIGHT, z])


def coins(prefix, zs, xs=(0.0,)):
    """Coins over a flat floor at height 0, one lane after another."""
    return [coin_at("%s%d" % (prefix, i + 1), [xs[i % len(xs)], COIN_HEIGHT, z]) for i, z in enumerate(zs)]


def coin_run(course, prefix, stretch, xs, spacing=2.5, first=1):
    """Coins along a stretch, a lane each (the lanes taken in turn, two coins to a lane)."""
    a, b = stretch
    out = []
    z = a + 1.0
    i = 0
    while z <= b - 1.0:
        out.append(coin(course, "%s%d" % (prefix, first + i), xs[(i // 2) % len(xs)], z))
        z += spacing
        i += 1
    return out


def edge_zone(name, z, length, side):
    """A fail zone along one edge of the course: red kerb, the revive offer when touched."""
    return obj(name, [comp("MissionFailed", RevivePannel=UI + "Revive"), trigger_box((0.7, 2.0, length), (0, 1.0, 0))],
               [obj("Kerb", [mesh("Box", "#E53935", lit=False)], position=[0, 0.05, 0], scale=[0.7, 0.1, length])],
               position=[side * EDGE_X, 0, z + length / 2])


def on_floor(course, x, z, lift=0.0):
    return [x, cm.surface(course, z) + lift, z]


def set_off(path, components):
    """What a mission shows once its runner sets off (past the start line), not while the start screen waits:
    an object with those components, switched on there."""
    return [gate_line("SetOff", [comp("Trigger_Proxy", OnTrigger_Enter=[switch(path + "StartCue", True)])], 2),
            obj("StartCue", components, active=False)]


def mission1(course):
    """The first level teaches the automatic moves: nothing on it needs steering, and it pays its reward only."""
    p = "@Missions/M1/"
    return obj("M1", [], [
        gate_line("HintStart", [comp("Trigger_Proxy",
                                     OnTrigger_Enter=[bind(p + "Hints:SequentialObjectActivator", "MyStart")])], 2),
        obj("Hints",
            [comp("SequentialObjectActivator", objects=[UI + "Hints/Hint%d" % i for i in (1, 2, 3)], delay=3.0)]),
    ], active=False)


def mission2(course):
    """Against the clock: lines of coins in the lanes wherever the runner just runs, the heart on the
    middle lane, the plus in a side lane."""
    p = "@Missions/M2/"
    stretches = cm.clear_stretches(course, GRID_END)
    coins_ = []
    for k, stretch in enumerate(stretches):
        lanes = (-1.6, 1.6) if k % 2 else (1.6, -1.6)
        coins_ += coin_run(course, "Coin", stretch, lanes, first=len(coins_) + 1)
    heart_at = stretches[min(2, len(stretches) - 1)]
    plus_at = stretches[min(4, len(stretches) - 1)]
    heart_z = (heart_at[0] + heart_at[1]) / 2
    plus_z = (plus_at[0] + plus_at[1]) / 2
    go = [comp("DisAbleObj", Obj_=UI + "Go", Time_=2.0), comp("Ena_", Objl=UI + "Go")]
    return obj("M2", [], set_off(p, go) + [
        obj("Coins", [], coins_),
        obj("Heart", [mesh("Sphere", "#E91E63", lit=False), trigger_box((1.4, 1.4, 1.4)),
                      comp("HeartPlus", Heart=p + "Heart", CameraSpwnParticlePosl=RUNNER, plus10text=UI + "Plus10",
                           HeartSound="Templates/Missions/HeartSound.json")],
            position=on_floor(course, 0, heart_z, 0.9), scale=[0.7, 0.7, 0.7]),
        obj("Plus", [mesh("Box", "#43A047", lit=False), trigger_box((1.4, 1.4, 1.4)),
                     comp("HeartPlus", Plus=p + "Plus", healthpANEL=UI + "HealthPanel", CameraSpwnParticlePosl=RUNNER,
                          coinsSound="Templates/Missions/HeartSound.json")],
            position=on_floor(course, -1.6, plus_z, 0.9), scale=[0.6, 0.6, 0.6]),
        gate_line("Halfway", [comp("OnTrigger_Enter", onTriggerEnter=[switch(UI + "Halfway", True)])],
                  course.finish_z / 2),
    ], active=False)


DOG_SIDE_X = -(COURSE_WIDTH / 2 + 1.2)  # the dog waits beside the course, on the left
DOG_AHEAD = 16.0                        # this far past the start line
DOG_SPEED = 8.1  # a little slower than the runner: it stays at the heels of one that got past it


def dog_zone_end(course):
    """The dog gives up at the first pit after the first climb: it cannot follow over the wall run."""
    climbs = [o["position"][2] for o in course.track if o["name"].startswith("ClimbWall")]
    after = climbs[0] if climbs else 0.0
    pits = [lo for lo, _, _, pit in cm.floors(course) if pit and lo > after]
    return pits[0] if pits else course.finish_z


def mission3(course):
    """Escape the dog: it waits beside the course past the start and, as the runner comes, leaps at it
    from the left; steered away from it, the runner stays ahead while the dog chases it up to the wall run.
    Caught, the runner is lost (the death cut-scene). Then spikes along both edges."""
    p = "@Missions/M3/"
    zone_end = dog_zone_end(course)
    after = cm.clear_stretches(course, zone_end)
    spikes = after[0] if after else (zone_end + 20, zone_end + 40)
    kennel_z = DOG_AHEAD
    coins_after = []
    for stretch in after[1:3]:
        coins_after += coin_run(course, "Coin", stretch, (0.0,), first=len(coins_after) + 1)
    # Where the runner is caught: a little stage away from the course that the cut-scene camera looks at.
    stage = [-60.0, 0.0, 0.0]
    return obj("M3", [], [
        obj("Kennel", [], [
            obj("House", [mesh("Box", "#8D6E63", texture="bricks", textureScale=[2, 1])], position=[-0.6, 0.5, 0],
                scale=[1.2, 1.0, 1.4]),
            obj("Roof", [mesh("Box", "#C62828")], position=[-0.6, 1.1, 0], scale=[1.5, 0.2, 1.7]),
            obj("Door", [mesh("Box", "#3E2723", lit=False)], position=[0.01, 0.4, 0], scale=[0.02, 0.5, 0.5]),
            obj("Sign", [comp("TextMesh", text="BEWARE OF THE DOG!", characterSize=0.32, color="#FFEB3B",
                              anchor="LowerCenter", bold=True)], position=[0.4, 1.5, 0], rotation=[race.PITCH, 0, 0])],
            position=[DOG_SIDE_X - 0.6, 0, kennel_z + 2.0]),
        place("Templates/Animals/Dog.json", name="Dog", position=[DOG_SIDE_X, 0, kennel_z], rotation=[0, 90, 0],
              scale=[1.8, 1.8, 1.8], components=[
                  comp("Rigidbody", isKinematic=True),
                  comp("BoxCollider", size=[0.5, 0.8, 1.0], center=[0, 0.4, 0], isTrigger=True),
                  comp("DogBehavior", dogAnimator=p + "Dog:Animator", player=RUNNER, chaseSpeed=DOG_SPEED,
                       Player_=RUNNER, RealCam="@RaceCamera", DeathCutscene=p + "Death")]),
        # The chase starts as the runner comes within its reach and ends at the wall run.
        zone("DogZone", [comp("ActiveDog", Dog=p + "Dog:DogBehavior")], kennel_z - 9.0, zone_end),
        obj("Death", [comp("LevelFailCutScene")], [
            obj("CutCamera", [comp("Camera", fieldOfView=45, nearClipPlane=0.3, farClipPlane=120,
                                   backgroundColor="#37474F")], position=[3.2, 2.2, -3.2], rotation=[22, -45, 0]),
            obj("Ground", [mesh("Plane", "#795548", texture="noise", textureScale=[4, 4])], scale=[1.2, 1, 1.2]),
            obj("Runner", [mesh("Runner", "#FFFFFF")], position=[0, 0.2, 0], rotation=[-90, 30, 0]),
            place("Templates/Animals/Dog.json", name="Dog", position=[0.9, 0, 0.6], rotation=[0, -120, 0],
                  scale=[1.8, 1.8, 1.8]),
            obj("Relay", [comp("CallMissionFail", GamepLYA="@Canvas/Hud")])], position=stage, active=False),
        edge_zone("LeftSpikes", spikes[0], spikes[1] - spikes[0], -1),
        edge_zone("RightSpikes", spikes[0], spikes[1] - spikes[0], 1),
        obj("Coins", [], coins_after),
    ], active=False)


def mission4(course):
    """Rescue the patient: on the longest plain stretch of the course's second half the ambulance waits
    in the middle lane, the patient beside it; a glass door is in the way and the route line leads from
    the stretch's start to the ambulance, which ends the mission."""
    p = "@Missions/M4/"
    a, b = cm.longest_stretch(course, course.finish_z / 3)
    y = cm.surface(course, (a + b) / 2)
    goal_z = b - 3.0
    return obj("M4", [], [
        obj("Route", [comp("LineRenderer", width=0.35, color="#4FC3F7B0"), comp("MapLine")], position=[0, y + 0.05, a]),
        gate_line("PatientCall", [comp("OnTrigger_Enter", onTriggerEnter=[switch(p + "Patient", True)])], a + 0.5),
        obj("Patient", [comp("OnPatient_")], active=False),
        # A pane across the course: the runner bursts through it.
        obj("Glass", [mesh("Box", "#B3E5FC80"), comp("Breakable", piecesX=4, piecesY=3, piecesZ=1),
                      comp("BrokeGlass", SoundBroke=p + "GlassSound"), trigger_box((1, 1, 3))],
            position=[0, y + 1.3, a + 4.0], scale=[COURSE_WIDTH, 2.6, 0.12]),
        obj("GlassSound", [sound("Whoosh", 0.9, play=True)], active=False),
        # The ambulance with its back to the runner: reaching it is the end of the mission.
        obj("MissionCompleteCollider", [
            comp("OnTrigger_Enter", onTriggerEnter=[bind(MANAGER, "MissionAccomplishd")]),
            trigger_box((2.8, 3.0, 6.0), (0, 1.5, 0))], [
            obj("Ambulance", [mesh("Ambulance", "#FFFFFF")]),
            obj("Body", [comp("BoxCollider", size=[2.0, 2.4, 4.8], center=[0, 1.2, 0])])],
            position=[0, y, goal_z]),
    ], active=False)


CAR_LANE_X = -(COURSE_WIDTH / 2 + 1.2)     # the harbour road along the left of the course
TRAFFIC_LANE_X = -(COURSE_WIDTH / 2 + 3.0)
ROAD_X = -(COURSE_WIDTH / 2 + 2.1)
ROAD_WIDTH = 3.6
CAR_LEAD = 18.0   # where the car waits, past the start line
CAR_SPEED = 9.6   # a little faster than the runner's start: it keeps ahead all along the road


def truck(name, color, position):
    """A box truck coming the other way: its cab, its load and its wheels."""
    hubs = [(-0.9, 1.4), (0.9, 1.4), (-0.9, -1.3), (0.9, -1.3)]
    wheels = [obj("Wheel%d" % i, [mesh("Cylinder", "#212121")], position=[x, 0.4, z], rotation=[0, 0, 90],
                  scale=[0.8, 0.25, 0.8]) for i, (x, z) in enumerate(hubs)]
    return obj(name, [], [
        obj("Cab", [mesh("Box", color)], position=[0, 1.0, 1.6], scale=[1.8, 1.3, 1.2]),
        obj("Windscreen", [mesh("Box", "#37474F")], position=[0, 1.3, 2.21], scale=[1.6, 0.5, 0.04]),
        obj("Load", [mesh("Box", "#ECEFF1" if color != "#ECEFF1" else "#90A4AE")], position=[0, 1.45, -0.7],
            scale=[2.0, 2.1, 3.4])] + wheels, position=position, rotation=[0, 180, 0])


QUAKE = "@Main Camera/Quake"


def quake_camera(camera):
    """The scene's camera with mission 5's earthquake under it, switched off until that mission shows it."""
    return merged([camera, obj("Main Camera", [], [
        obj("Quake", [comp("EarthquakeEffect", amplitude=0.12, frequency=8)], active=False)])])[0]


def mission5(course):
    """Follow the car to the harbour: a red car drives the harbour road beside the course ahead of the
    runner up to the harbour gate, where the cut-scene moves on; a zone of traffic on the road, and the
    voice lines."""
    p = "@Missions/M5/"
    gate_z = round(course.finish_z * 0.6)
    road_z0, road_z1 = -10.0, gate_z + 8.0
    drive = (gate_z + 2.0 - CAR_LEAD) / CAR_SPEED
    traffic = (round(course.finish_z * 0.25), round(course.finish_z * 0.45))
    # The earthquake is on the camera the player sees (QUAKE): shown with the mission, stilled by its script.
    return obj("M5", [comp("Ena_", Objl=QUAKE), comp("OffErathQuake", Cam_=QUAKE)], [
        obj("Road", [mesh("Box", "#546E7A", texture="noise", textureScale=[2, (road_z1 - road_z0) / 4]),
                     comp("BoxCollider")], [
            obj("Line", [mesh("Box", "#FFFFFF", lit=False, texture="stripes", textureScale=[1, 60])],
                position=[0.0, 0.51, 0], scale=[0.04, 0.02, 1.0])],
            position=[ROAD_X, -0.5, (road_z0 + road_z1) / 2], scale=[ROAD_WIDTH, 1.0, road_z1 - road_z0]),
        # A runner that lands on the road is in the traffic.
        obj("RoadTraffic", [comp("MissionFailed", RevivePannel=UI + "Revive"),
                            trigger_box((ROAD_WIDTH, 1.2, road_z1 - road_z0), (0, 0.6, 0))],
            position=[ROAD_X, 0, (road_z0 + road_z1) / 2]),
        obj("Car_1_LOD1",
            [mesh("Vehicle", "#FFFFFF"), comp("Rigidbody", isKinematic=True),
             comp("BoxCollider", size=[1.6, 1.4, 3.0], center=[0, 0.7, 0]),
             comp("TweenAnimation", kind="Position", **{"from": [CAR_LANE_X, 0, CAR_LEAD]},
                  to=[CAR_LANE_X, 0, gate_z + 2.0], duration=round(drive, 1), ease="Linear", autoPlay=False)],
            position=[CAR_LANE_X, 0, CAR_LEAD]),
        # The car passing the harbour gate moves the cut-scene on (and the trigger goes).
        obj("Gate", [comp("CutScene_Level5", stPart_=p + "Chasing", SecondPart_=p + "Arrived", CameraOff_=QUAKE),
                     trigger_box((ROAD_WIDTH, 3, 2), (0, 1.5, 0))], position=[ROAD_X, 0, gate_z]),
        obj("HarbourGate", [], [
            obj("PostL", [mesh("Box", "#FAFAFA")], position=[-ROAD_WIDTH / 2, 1.6, 0], scale=[0.3, 3.2, 0.3]),
            obj("PostR", [mesh("Box", "#FAFAFA")], position=[ROAD_WIDTH / 2, 1.6, 0], scale=[0.3, 3.2, 0.3]),
            obj("Beam", [mesh("Box", "#1565C0", texture="stripes", textureScale=[4, 1])], position=[0, 3.2, 0],
                scale=[ROAD_WIDTH + 0.3, 0.4, 0.3]),
            obj("Name", [comp("TextMesh", text="HARBOUR", characterSize=0.4, color="#FFFFFF", anchor="MiddleCenter",
                              bold=True)], position=[0, 3.2, -0.2])],
            position=[ROAD_X, 0, gate_z]),
        obj("Chasing", [], [
            obj("Sign", [comp("TextMesh", text="FOLLOW THE RED CAR", characterSize=0.4, color="#C62828", bold=True,
                              anchor="LowerCenter")], position=[CAR_LANE_X + 1.0, 2.2, CAR_LEAD - 6.0],
                rotation=[race.PITCH, 0, 0])]),
        obj("Arrived", [], [
            obj("Sign", [comp("TextMesh", text="THE CAR IS SAFE!", characterSize=0.5, color="#2E7D32", bold=True,
                              anchor="LowerCenter")], position=[ROAD_X + 1.0, 3.6, gate_z - 0.5],
                rotation=[race.PITCH, 0, 0])],
            active=False),
        zone("Offroad", [comp("OfroadCube", Traffic_=p + "Traffic")], traffic[0], traffic[1]),
        obj("Traffic", [], [truck("Van%d" % i, ["#FFB300", "#42A5F5", "#66BB6A", "#ECEFF1"][i],
                                  [TRAFFIC_LANE_X, 0, traffic[0] + 12 + 16 * i]) for i in range(4)], active=False),
        obj("Buoy", [mesh("Sphere", "#FF7043"), comp("ApplyNegativeXForce")],
            position=[ROAD_X - 1.0, 0.45, gate_z + 4.0], scale=[0.9, 0.9, 0.9]),
        obj("Voices", [comp("VoiceHandler", Voices=["Templates/Missions/Voice%d.json" % i for i in range(len(VOICES))],
                            TextOne=UI + "Voice1:Text", TextTwo=UI + "Voice2:Text")]),
        gate_line("VoiceStart", [comp("Trigger_Proxy", OnTrigger_Enter=[
            bind(p + "Voices:VoiceHandler", "GenerateVoice"), bind(p + "Car_1_LOD1:TweenAnimation", "Play")])], 1.0),
    ], active=False)


FOG_UNTIL = 300.0


def mission6(course):
    """Don't fall: in the fog over the first stretch of the course the edges are fail zones, here and
    there further on too; bonus coins in the middle lane in the missions mode."""
    p = "@Missions/M6/"
    zones = []
    for i, f in enumerate([0.1, 0.26, 0.36, 0.56, 0.65, 0.85]):
        z = round(course.finish_z * f)
        zones += [edge_zone("Left%d" % (i + 1), z, 30, -1), edge_zone("Right%d" % (i + 1), z, 30, 1)]
    bonus = [s for s in cm.clear_stretches(course, 100.0) if s[1] - s[0] >= 9.0][0]
    wall_z = round(course.finish_z * 0.5)
    dummy_z = round(course.finish_z * 0.26) + 6
    warning = [comp("Ena_", Objl=UI + "Warning"), comp("DesTime", Obj=UI + "Warning", Time_=4.0)]
    return obj("M6", [], set_off(p, warning) + [
        obj("Fog", [comp("OnEnable_", Obj_=UI + "Fog"), comp("ImageAlphaController", targetImage=UI + "Fog:Image")]),
        obj("Bonus", [comp("EnableDisable", Obj_=p + "BonusCoins"), comp("OnDisable_Event")]),
        obj("BonusCoins", [], coin_run(course, "Coin", bonus, (0.0,), spacing=2.0)[:6], active=False),
        zone("FogEnd", [comp("OnTrigger_Exit", onTriggerExit=[switch(p + "Fog", False), switch(UI + "Fog", False)])],
             -10.0, FOG_UNTIL),
        obj("Wall", [mesh("Box", "#90A4AE", texture="bricks", textureScale=[3, 1]),
                     comp("MaterialChanger_", climbableMaterial={"friction": 0.0, "bounciness": 0.0}),
                     comp("BoxCollider")],
            position=on_floor(course, COURSE_WIDTH / 2 + 0.75, wall_z, 1.0), scale=[0.3, 2.0, 6.0]),
        gate_line("WallCall", [comp("Trigger_Proxy",
                                    OnTrigger_Enter=[bind(p + "Wall:MaterialChanger_", "OnCollisionEnterss")])],
                  wall_z - 5),
        obj("Dummy", [mesh("Runner", "#B0BEC5"), comp("EnableRagdoll")],
            position=on_floor(course, -EDGE_X, dummy_z, 0.15), rotation=[-90, 70, 0]),
    ] + zones, active=False)


# Objective text, time limit (minutes, seconds; None for none), coin and gem rewards.
RECORDS = [
    ("Run to the finish flag! Your runner jumps, slides and vaults by itself.", None, 100, 1),
    ("Grab the coins in the lanes and beat the clock!", (1, 30), 150, 2),
    ("A dog is after you! Steer clear of it and stay off the spiked edges.", None, 200, 3),
    ("Rescue the patient: follow the blue line to the ambulance before the time is up!", (0, 50), 250, 4),
    ("Follow the red car to the harbour.", None, 300, 5),
    ("Don't fall! Stay off the red edges in the fog.", None, 400, 6),
]


def missions(course):
    return obj("Missions", [], [mission1(course), mission2(course), mission3(course), mission4(course),
                                mission5(course), mission6(course)])


def patients(course):
    """One patient per mission, lying on a stretcher by the ambulance; only the current mission's shows."""
    a, b = cm.longest_stretch(course, course.finish_z / 3)
    return obj("Patients", [comp("PaitientActivate", Patient_=["@Patients/Patient%d" % (i + 1) for i in range(6)])], [
        obj("Patient%d" % (i + 1), [], [
            obj("Stretcher", [mesh("Box", "#ECEFF1")], position=[0, 0.4, 0], scale=[0.9, 0.15, 2.0]),
            obj("Body", [mesh("Capsule", ["#EF9A9A", "#90CAF9", "#A5D6A7", "#FFE082", "#CE93D8", "#FFAB91"][i])],
                position=[0, 0.65, 0], rotation=[90, 0, 0], scale=[0.45, 0.8, 0.45])],
            position=on_floor(course, 2.2, b - 4.5), rotation=[0, 90, 0], active=False) for i in range(6)])


def manager():
    records = []
    for i, (objective, limit, coins_, gems) in enumerate(RECORDS):
        r = {"MissionObject": "@Missions/M%d" % (i + 1), "PlayerSpawnPoint": RUNNER, "Objectives": objective,
             "isRewardBase": True, "coinReward": coins_, "gemReward": gems}
        if limit:
            r.update(isTimeBased=True, Minutes=limit[0], Seconds=limit[1])
        records.append(r)
    elements = {
        "gameCompleteRewardCoinsObj": UI + "Accomplish/Box/Coins",
        "gameCompleteRewardGemsObj": UI + "Accomplish/Box/Gems",
        "MissionAccomplishGem": UI + "Accomplish/Box/Gems/Amount:Text",
        "MissionAccomplishReward": UI + "Accomplish/Box/Coins/Amount:Text",
        "MissionLoseText": UI + "LoseText", "MissionLose": UI + "Lose",
        "MissionAccomplishText": UI + "AccomplishText", "MissionAccomplish": UI + "Accomplish",
        "DoubleYourReward": UI + "Accomplish/Box/Double", "PauseMenu": UI + "PauseMenu",
        "LoadingScreen": "@Canvas/Loading", "Timer": UI + "Timer", "Timer_txt": UI + "Timer/Text:Text",
        "objectivePanel": UI + "Objective", "objectiveText": UI + "Objective/Text:Text"}
    return obj("MissionManager", [comp("QV_GameManger", GameMenu="QV_GameMenu", MissionCanPlay=len(RECORDS),
                                  Missions=records, Game_Elements=elements, LevelNo=UI + "Level/Label:Text",
                                  RevivePanel=UI + "Revive", EnableBloodObj=UI + "Blood",
                                  Volume=UI + "PauseMenu/Box/Volume:Slider")])


def loading_screen():
    """The loading screen, which the mission manager hands the next scene to."""
    return obj("Loading", [stretch(), image(LOADING_BACK, ""),
                           comp("ReadyNextScene", SLIDER="@Canvas/Loading/Bar/Fill:Image")], [
        spinner(),
        label("LOADING...", 40, rect=rect((0.5, 0.5), (600, 80), (0, -30))),
        obj("Bar", [rect((0.5, 0.5), (520, 36), (0, -110)), image("#FFFFFF26", "rounded", False)], [
            obj("Fill", [stretch(), image("#F5C542", "", False, fillMethod="Horizontal", fillAmount=0.0)])])],
        active=False)


def mission_scene():
    """QV_PlayGame: the mission course with the race interface, where the mission screen shows the level
    (the race's own is hidden) and the start button also starts the mission; then the missions."""
    course = race.mission_course()
    interface_ = race.canvas(course, end_window_=False, overrides=[
        override("Hud/Level", active=False),
        override("StartScreen/StartButton", components=[comp("Button", onClick=race.START_CLICK + START_CLICK)])],
        children=[loading_screen(), interface()])
    # A fall off the course lands on the ground around it: there the mission's revive is offered (the
    # catch beside it puts the player back only once the mission is over, and rivals at once).
    catch = [comp("MissionFailed", RevivePannel=UI + "Revive")]
    scene = race.course_scene(course, "QV_PlayGame", interface_, catch)
    return [quake_camera(o) if o.get("name") == "Main Camera" else o for o in scene] + mission_objects(course)


def mission_objects(course):
    return [missions(course), patients(course), manager()]


def voice_templates(out):
    for i, (value, clip) in enumerate(VOICES):
        out.template("Missions/Voice%d" % i, obj(value, [sound(clip, 0.9, play=True), comp("DesTime", Time_=3.0)]))
    out.template("Missions/HeartSound", obj("HeartSound", [sound("Coin", 0.9, play=True), comp("DesTime", Time_=2.0)]))


def stand_in_course():
    """A flat stand-in for the mission course with the missions on it (placed as on the real course), and a
    runner the tests move."""
    course = race.mission_course()
    length = course.finish_z + 40
    return [
        place("Templates/AdsService.json"),
        quake_camera(obj("Main Camera", [comp("Camera")], tag="MainCamera", position=[0, 5.5, -2.2],
                         rotation=[42, 0, 0])),
        obj("RaceCamera", position=[0, 5.5, -2.2]),
        obj("Floor", [comp("BoxCollider", size=[COURSE_WIDTH, 1, length])], position=[0, -0.5, length / 2 - 10]),
        obj("Runners", children=[obj("Runner", [comp("MissionRunnerStub"), comp("Rigidbody", isKinematic=True),
                                                comp("CapsuleCollider", radius=0.25, height=1.04, center=[0, 0.52, 0])],
                                     tag="Player", position=[0, 0.02, 0])]),
        obj("Canvas", [canvas_component(), comp("RectTransform")], [
            obj("Hud", [stretch()]),
            obj("StartScreen", [stretch()], [
                obj("StartButton",
                    [rect((0.5, 0.5), (300, 100)), image("#43A047", ""), comp("Button", onClick=START_CLICK)])]),
            obj("Loading", [stretch(), image("#0D1219EB", ""), comp("ReadyNextScene")], active=False),
            interface()]),
    ] + mission_objects(course)


def write(out):
    voice_templates(out)
    out.scene("QV_PlayGame", mission_scene())
    out.fixture("MissionsCourse", stand_in_course())
