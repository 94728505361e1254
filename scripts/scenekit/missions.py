"""The mission play scene, QV_PlayGame: the six missions on the mission course (its layout is in the race
module), their manager and the mission screen; the voice-line templates (Templates/Missions); and the
tests' stand-in course with the missions on it (tests/fixtures/Scenes/MissionsCourse.json).

The missions are described below as lists of content placed at distances along the course. The course
has the runner at "Runners/Runner" and a "Canvas" with its "Hud", start button
("StartScreen/StartButton") and loading screen ("Loading"): the race interface on QV_PlayGame, a flat
stand-in of it for the tests.
"""

from . import race
from .kit import CENTRE, bind, button, canvas_component, comp, image, label, mesh, obj, override, place, rect, sound
from .kit import LOADING_BACK, spinner, stretch, switch, trigger_box

MANAGER = "@MissionManager:QV_GameManger"
UI = "@Canvas/Mission/"
RUNNER = "@Runners/Runner"
COURSE_WIDTH = 6.4
FINISH_Z = 660.7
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

def coin(name, x, z):
    return obj(name, [mesh("Cylinder", "#FFD54F", lit=False), sound("Coin", 0.6), comp("Coins_Collect"),
                      comp("SphereCollider", radius=0.9, isTrigger=True)],
               position=[x, 0.8, z], rotation=[90, 0, 0], scale=[0.5, 0.08, 0.5])


def coins(prefix, zs, xs=(0.0,)):
    return [coin("%s%d" % (prefix, i + 1), xs[i % len(xs)], z) for i, z in enumerate(zs)]


def edge_zone(path, name, z, length, side):
    """A fail zone along one edge of the course: red kerb, the revive offer when touched."""
    return obj(name, [comp("MissionFailed", RevivePannel=UI + "Revive"), trigger_box((0.7, 2.0, length), (0, 1.0, 0))],
               [obj("Kerb", [mesh("Box", "#E53935", lit=False)], position=[0, 0.05, 0], scale=[0.7, 0.1, length])],
               position=[side * EDGE_X, 0, z + length / 2])


def set_off(path, components):
    """What a mission shows once its runner sets off (past the start line), not while the start screen waits:
    an object with those components, switched on there."""
    return [obj("SetOff", [comp("Trigger_Proxy", OnTrigger_Enter=[switch(path + "StartCue", True)]),
                           trigger_box((COURSE_WIDTH, 3, 1), (0, 1.5, 0))], position=[0, 0, 2]),
            obj("StartCue", components, active=False)]


def mission1():
    """The first level teaches the automatic moves: nothing on it needs steering, and it pays its reward only."""
    p = "@Missions/M1/"
    return obj("M1", [], [
        obj("HintStart",
            [comp("Trigger_Proxy", OnTrigger_Enter=[bind(p + "Hints:SequentialObjectActivator", "MyStart")]),
                        trigger_box((COURSE_WIDTH, 3, 1), (0, 1.5, 0))], position=[0, 0, 2]),
        obj("Hints",
            [comp("SequentialObjectActivator", objects=[UI + "Hints/Hint%d" % i for i in (1, 2, 3)], delay=3.0)]),
    ], active=False)


def mission2():
    """Against the clock: coins in the side lanes, the heart and the plus pickups."""
    p = "@Missions/M2/"
    return obj("M2", [], set_off(p, [comp("DisAbleObj", Obj_=UI + "Go", Time_=2.0), comp("Ena_", Objl=UI + "Go")]) + [
        obj("Coins", [], coins("Coin", [12 + 9 * i for i in range(16)], xs=(-1.6, 1.6))),
        obj("Heart", [mesh("Sphere", "#E91E63", lit=False), trigger_box((1.2, 1.2, 1.2)),
                      comp("HeartPlus", Heart=p + "Heart", CameraSpwnParticlePosl=RUNNER, plus10text=UI + "Plus10",
                      HeartSound="Templates/Missions/HeartSound.json")],
            position=[0, 0.9, 120], scale=[0.7, 0.7, 0.7]),
        obj("Plus", [mesh("Box", "#43A047", lit=False), trigger_box((1.2, 1.2, 1.2)),
                     comp("HeartPlus", Plus=p + "Plus", healthpANEL=UI + "HealthPanel", CameraSpwnParticlePosl=RUNNER,
                     coinsSound="Templates/Missions/HeartSound.json")],
            position=[0, 0.9, 212], scale=[0.6, 0.6, 0.6]),
        obj("Halfway", [comp("OnTrigger_Enter", onTriggerEnter=[switch(UI + "Halfway", True)]),
                        trigger_box((COURSE_WIDTH, 3, 1), (0, 1.5, 0))], position=[0, 0, 330]),
    ], active=False)


def mission3():
    """Escape the chasing dog: it chases while the runner is in its zone and is gone once it leaves it."""
    p = "@Missions/M3/"
    return obj("M3", [], [
        place("Templates/Animals/Dog.json", name="Dog", position=[0, 0, -7], components=[
            comp("Rigidbody", isKinematic=True),
            comp("BoxCollider", size=[0.5, 0.8, 1.0], center=[0, 0.4, 0], isTrigger=True),
            comp("DogBehavior", dogAnimator=p + "Dog:Animator", player=RUNNER, chaseSpeed=6.0, Player_=RUNNER,
                 RealCam="@RaceCamera", DeathCutscene=p + "Death")]),
        # The chase starts once the runner is on its way: the dog comes from 12 m behind.
        obj("DogZone", [comp("ActiveDog", Dog=p + "Dog:DogBehavior"), trigger_box((COURSE_WIDTH, 4, 145), (0, 2, 0))],
            position=[0, 0, 77.5]),
        obj("Death", [comp("LevelFailCutScene")], [
            obj("CutCamera", [comp("Camera", fieldOfView=50, nearClipPlane=0.3, farClipPlane=200,
                              backgroundColor="#37474F")], position=[3, 3, -3], rotation=[25, -40, 0]),
            obj("Relay", [comp("CallMissionFail", GamepLYA="@Canvas/Hud")])], active=False),
        edge_zone(p, "LeftSpikes", 40, 20, -1), edge_zone(p, "RightSpikes", 40, 20, 1),
        obj("Coins", [], coins("Coin", [160 + 6 * i for i in range(10)])),
    ], active=False)


def mission4():
    """Rescue the patient: the route line leads to the ambulance; a glass door is in the way."""
    p = "@Missions/M4/"
    return obj("M4", [], [
        obj("Route", [comp("LineRenderer", width=0.35, color="#4FC3F7B0"), comp("MapLine")], position=[0, 0.05, 1]),
        obj("PatientCall", [comp("OnTrigger_Enter", onTriggerEnter=[switch(p + "Patient", True)]),
                            trigger_box((COURSE_WIDTH, 3, 1), (0, 1.5, 0))], position=[0, 0, 300]),
        obj("Patient", [comp("OnPatient_")], active=False),
        obj("Glass", [mesh("Box", "#B3E5FC80"), comp("Breakable", piecesX=4, piecesY=3, piecesZ=1),
                      comp("BrokeGlass", SoundBroke=p + "GlassSound"), trigger_box((COURSE_WIDTH, 2.6, 0.4))],
            position=[0, 1.3, 252], scale=[1, 1, 1]),
        obj("GlassSound", [sound("Whoosh", 0.9, play=True)], active=False),
        obj("MissionCompleteCollider", [mesh("Box", "#FFFFFF")], [
            obj("Cross", [mesh("Box", "#E53935", lit=False)], position=[0, 0.6, -1.05], scale=[0.2, 0.6, 0.02])],
            position=[COURSE_WIDTH / 2 + 2.5, 0.9, FINISH_Z + 6], scale=[2, 1.8, 4]),
    ], active=False)


def mission5():
    """Follow the car to the harbour: the car reaching the gate moves the cut-scene on."""
    p = "@Missions/M5/"
    return obj("M5", [comp("OffErathQuake", Cam_=p + "Quake")], [
        obj("Quake", [comp("EarthquakeEffect", amplitude=0.08, frequency=8)]),
        obj("Car_1_LOD1",
            [mesh("Box", "#1565C0"), comp("Rigidbody", isKinematic=True), comp("BoxCollider", size=[1, 1, 1]),
                         comp("TweenAnimation", kind="Position", **{"from": [-COURSE_WIDTH / 2 - 2.5, 0.6, 20]},
                              to=[-COURSE_WIDTH / 2 - 2.5, 0.6, 420], duration=55, ease="Linear")],
            position=[-COURSE_WIDTH / 2 - 2.5, 0.6, 20], scale=[1.6, 1.0, 3.2]),
        obj("Gate", [comp("CutScene_Level5", stPart_=p + "Chasing", SecondPart_=p + "Arrived", CameraOff_=p + "Quake"),
                     trigger_box((2, 3, 2), (0, 1.5, 0))], position=[-COURSE_WIDTH / 2 - 2.5, 0, 410]),
        obj("Chasing", [],
            [obj("Sign", [comp("TextMesh", text="FOLLOW THE BLUE CAR", characterSize=0.4, color="#1565C0",
                                       bold=True)], position=[0, 3, 30], rotation=[30, 0, 0])]),
        obj("Arrived", [], [obj("Sign", [comp("TextMesh", text="THE CAR IS SAFE!", characterSize=0.5, color="#2E7D32",
                                       bold=True)], position=[0, 3, 430], rotation=[30, 0, 0])], active=False),
        obj("Offroad", [comp("OfroadCube", Traffic_=p + "Traffic"), trigger_box((COURSE_WIDTH, 3, 60), (0, 1.5, 0))],
            position=[0, 0, 180]),
        obj("Traffic", [],
            [obj("Van%d" % i, [mesh("Box", "#FFB300")], position=[COURSE_WIDTH / 2 + 3, 0.8, 160 + 14 * i],
                            scale=[1.6, 1.6, 3.4]) for i in range(4)], active=False),
        obj("Buoy", [mesh("Sphere", "#FF7043"), comp("ApplyNegativeXForce")], position=[COURSE_WIDTH / 2 + 4, 0.5, 90]),
        obj("Voices", [comp("VoiceHandler", Voices=["Templates/Missions/Voice%d.json" % i for i in range(len(VOICES))],
                       TextOne=UI + "Voice1:Text", TextTwo=UI + "Voice2:Text")]),
        obj("VoiceStart", [comp("Trigger_Proxy", OnTrigger_Enter=[bind(p + "Voices:VoiceHandler", "GenerateVoice")]),
                           trigger_box((COURSE_WIDTH, 3, 1), (0, 1.5, 0))], position=[0, 0, 3]),
    ], active=False)


def mission6():
    """Don't fall: the edges are fail zones all along, in the fog."""
    p = "@Missions/M6/"
    zones = []
    for i, z in enumerate([70, 170, 240, 370, 430, 560]):
        zones += [edge_zone(p, "Left%d" % (i + 1), z, 30, -1), edge_zone(p, "Right%d" % (i + 1), z, 30, 1)]
    warning = [comp("Ena_", Objl=UI + "Warning"), comp("DesTime", Obj=UI + "Warning", Time_=4.0)]
    return obj("M6", [], set_off(p, warning) + [
        obj("Fog", [comp("OnEnable_", Obj_=UI + "Fog"), comp("ImageAlphaController", targetImage=UI + "Fog:Image")]),
        obj("Bonus", [comp("EnableDisable", Obj_=p + "BonusCoins"), comp("OnDisable_Event")]),
        obj("BonusCoins", [], coins("Coin", [100 + 3 * i for i in range(6)]), active=False),
        obj("FogEnd", [comp("OnTrigger_Exit", onTriggerExit=[switch(p + "Fog", False), switch(UI + "Fog", False)]),
                       trigger_box((COURSE_WIDTH, 4, 300), (0, 2, 0))], position=[0, 0, 150]),
        obj("Wall", [comp("MaterialChanger_", climbableMaterial={"friction": 0.0, "bounciness": 0.0}),
                     comp("BoxCollider", size=[0.3, 2, 6], center=[0, 1, 0])],
            position=[COURSE_WIDTH / 2 + 1.2, 0, 330]),
        obj("WallCall",
            [comp("Trigger_Proxy", OnTrigger_Enter=[bind(p + "Wall:MaterialChanger_", "OnCollisionEnterss")]),
                       trigger_box((COURSE_WIDTH, 3, 1), (0, 1.5, 0))], position=[0, 0, 325]),
        obj("Dummy", [mesh("Capsule", "#8D6E63"), comp("EnableRagdoll")], position=[-COURSE_WIDTH / 2 - 2, 0.9, 120]),
    ] + zones, active=False)


# Objective text, time limit (minutes, seconds; None for none), coin and gem rewards.
RECORDS = [
    ("Run to the finish flag! Your runner jumps, slides and vaults by itself.", None, 100, 1),
    ("Grab the coins in the side lanes and beat the clock!", (2, 30), 150, 2),
    ("A dog is chasing you! Run and stay away from the spikes.", None, 200, 3),
    ("Rescue the patient: follow the blue line to the ambulance.", (3, 0), 250, 4),
    ("Follow the blue car to the harbour.", None, 300, 5),
    ("Don't fall! Stay off the red edges in the fog.", None, 400, 6),
]


def missions():
    return obj("Missions", [], [mission1(), mission2(), mission3(), mission4(), mission5(), mission6()])


def patients():
    """One patient per mission, lying by the ambulance; only the current mission's shows."""
    return obj("Patients", [comp("PaitientActivate", Patient_=["@Patients/Patient%d" % (i + 1) for i in range(6)])], [
        obj("Patient%d" % (i + 1), [], [
            obj("Stretcher", [mesh("Box", "#ECEFF1")], position=[0, 0.4, 0], scale=[0.9, 0.15, 2.0]),
            obj("Body", [mesh("Capsule", ["#EF9A9A", "#90CAF9", "#A5D6A7", "#FFE082", "#CE93D8", "#FFAB91"][i])],
                position=[0, 0.65, 0], rotation=[90, 0, 0], scale=[0.45, 0.8, 0.45])],
            position=[COURSE_WIDTH / 2 + 2.5, 0, FINISH_Z + 1], active=False) for i in range(6)])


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
    return race.course_scene(course, "QV_PlayGame", interface_) + mission_objects()


def mission_objects():
    return [missions(), patients(), manager()]


def voice_templates(out):
    for i, (value, clip) in enumerate(VOICES):
        out.template("Missions/Voice%d" % i, obj(value, [sound(clip, 0.9, play=True), comp("DesTime", Time_=3.0)]))
    out.template("Missions/HeartSound", obj("HeartSound", [sound("Coin", 0.9, play=True), comp("DesTime", Time_=2.0)]))


def stand_in_course():
    """A flat stand-in for the mission course with the missions on it, and a runner the tests move."""
    length = FINISH_Z + 40
    return [
        place("Templates/AdsService.json"),
        obj("Main Camera", [comp("Camera")], tag="MainCamera", position=[0, 5.5, -2.2], rotation=[42, 0, 0]),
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
    ] + mission_objects()


def write(out):
    voice_templates(out)
    out.scene("QV_PlayGame", mission_scene())
    out.fixture("MissionsCourse", stand_in_course())
