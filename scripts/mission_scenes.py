#!/usr/bin/env python3
"""The six missions of the mission play scene, their manager and the mission screen.

    python3 scripts/mission_scenes.py

The missions stand on the mission course (the harbour run of QV_PlayGame) and are described below as
lists of content placed at distances along it. `place(scene)` adds them to a scene document that has
the course's objects: the runner at "Runners/Runner", a "Canvas" with its "Hud", start button
("StartScreen/StartButton") and loading screen ("Loading"), so the course's own generator calls it for
QV_PlayGame; `place_runner_levels` does the same for the runner-levels scene. Run by itself, this script writes the voice-line templates (Assets/Scenes/Templates/Missions)
and small stand-in courses with the missions and with two runner levels on them for the tests
(tests/fixtures/Scenes/MissionsCourse.json, RunnerLevelsCourse.json).
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "Assets", "Scenes")
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "Scenes")

MANAGER = "@MissionManager:QV_GameManger"
UI = "@Canvas/Mission/"
RUNNER = "@Runners/Runner"
COURSE_WIDTH = 6.4
FINISH_Z = 660.7
EDGE_X = COURSE_WIDTH / 2 - 0.35  # fail zones along the edges: only a runner steered into them meets them

VOICES = [("Watch out!", "Whoosh"), ("Keep going!", "Tick"), ("Nice jump!", "Jump"), ("Faster!", "Click")]


# ------------------------------------------------------------------------------------------------ objects

# Scene objects, components and widgets are written as the course's own generator writes them.
from race_scenes import C, FULL, IMG, O, RT, T, call, mesh, sound  # noqa: E402
from race_scenes import BUTTON  # noqa: E402
from race_scenes import label as race_label  # noqa: E402


def switch(target, on):
    return {"target": target, "op": "SetActive", "arg": on}


def trigger(size, center=(0, 0, 0)):
    return C("BoxCollider", size=list(size), center=list(center), isTrigger=True)


def button(name, rect, color, caption, bindings, size=32):
    return BUTTON(name, rect, color, caption, bindings, size)


def label(text, size, color="#FFFFFF", name="Label", rect=None, bold=True, comps=()):
    o = race_label(text, size, color, bold=bold, name=name, rect=rect)
    o["components"] += list(comps)
    return o


def window(name, size, title, title_color, children, comps=(), dim="#00000099"):
    """A centred window over a dimmed screen; hidden until the mission flow shows it."""
    box = O("Box", [RT(size=size), IMG("#1B2631F2", "rounded")],
            [label(title, 46, title_color, "Title", RT((0.5, 1), pivot=(0.5, 1), size=(size[0] - 40, 80),
                                                         pos=(0, -18)))] + children)
    return O(name, [FULL(), IMG(dim)] + list(comps), [box], active=False)


def banner(name, text, color):
    return O(name, [RT((0.5, 0.62), size=(760, 120)), IMG("#000000B0", "rounded", False)],
             [label(text, 64, color)], active=False)


# ------------------------------------------------------------------------------------------------ screen

def interface():
    """The mission screen: level number, countdown, objective, pause, revive, lose and accomplish."""
    m = "@MissionManager:QV_GameManger"
    hints = O("Hints", [RT((0.5, 1), pivot=(0.5, 1), size=(700, 60), pos=(0, -215))], [
        O("Hint%d" % (i + 1), [FULL(), IMG("#000000A0", "rounded", False)], [label(text, 30, "#FFEB3B")], active=False)
        for i, text in enumerate(["It runs by itself: watch it jump!", "It slides under bars by itself",
                                  "Steer with the stick to grab coins"])])
    # The objective shows over the running game for a few seconds after the start.
    objective = O("Objective", [C("RectTransform", anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0],
                                  sizeDelta=[-120, 110], anchoredPosition=[0, 320]), IMG("#000000B0", "rounded", False),
                                C("DisAbleObj", Obj_=UI + "Objective", Time_=5.0)],
                  [label("", 32, "#FFD54F", "Text", RT((0, 0), (1, 1), size=(-40, 0)))], active=False)
    pause = window("PauseMenu", (520, 560), "PAUSED", "#FFFFFF", [
        label("MUSIC", 26, "#B0BEC5", "MusicLabel", RT((0.5, 1), size=(400, 40), pos=(0, -120))),
        O("Volume", [RT((0.5, 1), size=(380, 40), pos=(0, -165)),
                     C("Slider", minValue=0, maxValue=1, value=1, fillRect=UI + "PauseMenu/Box/Volume/Fill:RectTransform",
                       handleRect=UI + "PauseMenu/Box/Volume/Handle:RectTransform",
                       onValueChanged=[call(m, "Game_Volume")])], [
            O("Back", [FULL(), IMG("#FFFFFF30", "rounded", False)]),
            O("Fill", [C("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                       IMG("#4FC3F7", "rounded", False)]),
            O("Handle", [RT((1, 0.5), size=(44, 44)), IMG("#FFFFFF", "circle", False)])]),
        button("Resume", RT((0.5, 0), size=(300, 80), pos=(0, 250)), "#43A047", "RESUME", [call(m, "resume")]),
        button("Restart", RT((0.5, 0), size=(300, 80), pos=(0, 155)), "#E67E22", "RESTART", [call(m, "restart")]),
        button("Menu", RT((0.5, 0), size=(300, 80), pos=(0, 60)), "#78909C", "MAIN MENU", [call(m, "Go_GameMenu")])],
        comps=[C("OnlyEnableBanner")])
    revive = window("Revive", (600, 400), "OUCH!", "#FF7043", [
        label("Watch a video to go on from your last checkpoint.", 28, "#FFFFFF", "Text",
              RT((0.5, 1), pivot=(0.5, 1), size=(540, 100), pos=(0, -100)), bold=False),
        button("Accept", RT((0.5, 0), size=(250, 90), pos=(-135, 60)), "#43A047", "REVIVE", [call(m, "Revive")]),
        button("Refuse", RT((0.5, 0), size=(250, 90), pos=(135, 60)), "#78909C", "NO THANKS",
               [call(m, "NoRevive"), switch(UI + "Revive", False), switch(UI + "FailRelay", True)], size=28)],
        comps=[C("HideSkipLevelbnt", skiptop=True)])
    lose = window("Lose", (600, 420), "MISSION FAILED", "#EF5350", [
        label("Try again: the runner starts from the beginning.", 28, "#FFFFFF", "Text",
              RT((0.5, 1), pivot=(0.5, 1), size=(540, 80), pos=(0, -110)), bold=False),
        button("Restart", RT((0.5, 0), size=(250, 90), pos=(-135, 60)), "#E67E22", "RETRY", [call(m, "restart")]),
        button("Menu", RT((0.5, 0), size=(250, 90), pos=(135, 60)), "#78909C", "MENU", [call(m, "Go_GameMenu")])],
        comps=[C("BigBannerCalling")])
    reward = lambda name, icon, y: O(name, [RT((0.5, 1), size=(300, 70), pos=(0, y))], [
        O("Icon", [RT((0, 0.5), size=(60, 60), pos=(40, 0)), IMG("#FFFFFF", icon, False)]),
        label("0", 48, "#FFD54F", "Amount", RT((0, 0), (1, 1), size=(-80, 0), pos=(40, 0)))])
    win = window("Accomplish", (620, 620), "MISSION COMPLETE!", "#66BB6A", [
        reward("Coins", "coin", -130), reward("Gems", "gem", -210),
        button("Double", RT((0.5, 1), size=(380, 80), pos=(0, -300)), "#8E24AA", "x2 REWARD (VIDEO)",
               [call(m, "DoubleRewardOffer")], size=28),
        button("Next", RT((0.5, 0), size=(380, 90), pos=(0, 150)), "#43A047", "NEXT LEVEL", [call(m, "NextBtn")], 40),
        button("Restart", RT((0.5, 0), size=(180, 80), pos=(-100, 50)), "#E67E22", "REPLAY", [call(m, "restart")], 28),
        button("Menu", RT((0.5, 0), size=(180, 80), pos=(100, 50)), "#78909C", "MENU", [call(m, "Go_GameMenu")], 28)],
        comps=[C("showbigbanner")])
    health = window("HealthPanel", (560, 320), "+ HEALTH!", "#66BB6A", [
        label("Your runner feels strong again.", 28, "#FFFFFF", "Text",
              RT((0.5, 1), pivot=(0.5, 1), size=(500, 80), pos=(0, -100)), bold=False),
        button("Ok", RT((0.5, 0), size=(240, 84), pos=(0, 50)), "#43A047", "GO ON",
               [switch(UI + "HealthPanel", False), call(UI + "HealthPanel:ShowBigB_", "desBigB"), call(m, "resume")])],
        comps=[C("ShowBigB_")])
    voices = [label("", 34, "#FFFFFF", "Voice%d" % (i + 1), RT((0.5, 0.8), size=(520, 60), pos=(x, 0)),
                    comps=[C("TweenAnimation", kind="Scale", **{"from": [0.6, 0.6, 1]}, to=[1, 1, 1], duration=0.3,
                             ease="OutBack", autoPlay=False)])
              for i, x in enumerate((-280, 280))]
    hud = [
        O("Level", [RT((0, 1), pivot=(0, 1), size=(220, 56), pos=(20, -16)), IMG("#00000066", "rounded", False)],
          [label("LEVEL 1", 30, "#FFFFFF")]),
        O("Timer", [RT((0, 1), pivot=(0, 1), size=(180, 60), pos=(20, -84)), IMG("#00000088", "rounded", False)],
          [label("00:00", 40, "#FFFFFF", "Text")], active=False),
        # Below the corner where the ads service shows its no-internet picture.
        button("PauseButton", RT((1, 1), pivot=(1, 1), size=(76, 76), pos=(-16, -80)), "#263238", "II",
               [call(m, "gamePause")], 34),
        hints, objective,
        O("Halfway", [RT((0.5, 0.7), size=(420, 90)), C("HideAfterOneSec")], [label("HALFWAY!", 60, "#FFD54F")],
          active=False),
        O("Go", [RT((0.5, 0.6), size=(420, 90))], [label("GO!", 70, "#66BB6A")], active=False),
        O("Warning", [RT((0.5, 0.66), size=(640, 80))], [label("Mind the edges!", 44, "#FF7043")], active=False),
        O("Plus10", [RT((0.5, 0.7), size=(300, 90)), C("HideAfterOneSec")], [label("+10", 64, "#FFD54F")],
          active=False),
        O("Fog", [FULL(), IMG("#CFD8DC80", "", False)], active=False),
        O("Blood", [FULL(), IMG("#B71C1C90", "", False)], active=False),
        banner("LoseText", "MISSION FAILED", "#EF5350"),
        banner("AccomplishText", "MISSION COMPLETE!", "#66BB6A"),
    ] + voices + [pause, revive, lose, win, health,
                  O("FailRelay", [C("CallMissionFail", GamepLYA="@Canvas/Hud")], active=False)]
    return O("Mission", [FULL(), sound("Click", 0.8)], hud)


# ------------------------------------------------------------------------------------------------ missions

def coin(name, x, z):
    return O(name, [mesh("Cylinder", "#FFD54F", lit=False), sound("Coin", 0.6), C("Coins_Collect"),
                    C("SphereCollider", radius=0.9, isTrigger=True)],
             position=[x, 0.8, z], rotation=[90, 0, 0], scale=[0.5, 0.08, 0.5])


def coins(prefix, zs, xs=(0.0,)):
    return [coin("%s%d" % (prefix, i + 1), xs[i % len(xs)], z) for i, z in enumerate(zs)]


def edge_zone(path, name, z, length, side):
    """A fail zone along one edge of the course: red kerb, the revive offer when touched."""
    return O(name, [C("MissionFailed", RevivePannel=UI + "Revive"), trigger((0.7, 2.0, length), (0, 1.0, 0))],
             [O("Kerb", [mesh("Box", "#E53935", lit=False)], position=[0, 0.05, 0], scale=[0.7, 0.1, length])],
             position=[side * EDGE_X, 0, z + length / 2])


def mission1():
    """The first level teaches the automatic moves: nothing on it needs steering, and it pays its reward only."""
    p = "@Missions/M1/"
    return O("M1", [], [
        O("HintStart", [C("Trigger_Proxy", OnTrigger_Enter=[call(p + "Hints:SequentialObjectActivator", "MyStart")]),
                        trigger((COURSE_WIDTH, 3, 1), (0, 1.5, 0))], position=[0, 0, 2]),
        O("Hints", [C("SequentialObjectActivator", objects=[UI + "Hints/Hint%d" % i for i in (1, 2, 3)], delay=3.0)]),
    ], active=False)


def mission2():
    """Against the clock: coins in the side lanes, the heart and the plus pickups."""
    p = "@Missions/M2/"
    return O("M2", [C("DisAbleObj", Obj_=UI + "Go", Time_=2.0), C("Ena_", Objl=UI + "Go")], [
        O("Coins", [], coins("Coin", [12 + 9 * i for i in range(16)], xs=(-1.6, 1.6))),
        O("Heart", [mesh("Sphere", "#E91E63", lit=False), trigger((1.2, 1.2, 1.2)),
                    C("HeartPlus", Heart=p + "Heart", CameraSpwnParticlePosl=RUNNER, plus10text=UI + "Plus10",
                      HeartSound="Templates/Missions/HeartSound.json")],
          position=[0, 0.9, 120], scale=[0.7, 0.7, 0.7]),
        O("Plus", [mesh("Box", "#43A047", lit=False), trigger((1.2, 1.2, 1.2)),
                   C("HeartPlus", Plus=p + "Plus", healthpANEL=UI + "HealthPanel", CameraSpwnParticlePosl=RUNNER,
                     coinsSound="Templates/Missions/HeartSound.json")],
          position=[0, 0.9, 212], scale=[0.6, 0.6, 0.6]),
        O("Halfway", [C("OnTrigger_Enter", onTriggerEnter=[switch(UI + "Halfway", True)]),
                      trigger((COURSE_WIDTH, 3, 1), (0, 1.5, 0))], position=[0, 0, 330]),
    ], active=False)


def mission3():
    """Escape the chasing dog: it chases while the runner is in its zone and is gone once it leaves it."""
    p = "@Missions/M3/"
    return O("M3", [], [
        T("Templates/Animals/Dog.json", name="Dog", position=[0, 0, -7], comps=[
            C("Rigidbody", isKinematic=True),
            C("BoxCollider", size=[0.5, 0.8, 1.0], center=[0, 0.4, 0], isTrigger=True),
            C("DogBehavior", dogAnimator=p + "Dog:Animator", player=RUNNER, chaseSpeed=6.0, Player_=RUNNER,
              RealCam="@RaceCamera", DeathCutscene=p + "Death")]),
        # The chase starts once the runner is on its way: the dog comes from 12 m behind.
        O("DogZone", [C("ActiveDog", Dog=p + "Dog:DogBehavior"), trigger((COURSE_WIDTH, 4, 145), (0, 2, 0))],
          position=[0, 0, 77.5]),
        O("Death", [C("LevelFailCutScene")], [
            O("CutCamera", [C("Camera", fieldOfView=50, nearClipPlane=0.3, farClipPlane=200,
                              backgroundColor="#37474F")], position=[3, 3, -3], rotation=[25, -40, 0]),
            O("Relay", [C("CallMissionFail", GamepLYA="@Canvas/Hud")])], active=False),
        edge_zone(p, "LeftSpikes", 40, 20, -1), edge_zone(p, "RightSpikes", 40, 20, 1),
        O("Coins", [], coins("Coin", [160 + 6 * i for i in range(10)])),
    ], active=False)


def mission4():
    """Rescue the patient: the route line leads to the ambulance; a glass door is in the way."""
    p = "@Missions/M4/"
    return O("M4", [], [
        O("Route", [C("LineRenderer", width=0.35, color="#4FC3F7B0"), C("MapLine")], position=[0, 0.05, 1]),
        O("PatientCall", [C("OnTrigger_Enter", onTriggerEnter=[switch(p + "Patient", True)]),
                          trigger((COURSE_WIDTH, 3, 1), (0, 1.5, 0))], position=[0, 0, 300]),
        O("Patient", [C("OnPatient_")], active=False),
        O("Glass", [mesh("Box", "#B3E5FC80"), C("Breakable", piecesX=4, piecesY=3, piecesZ=1),
                    C("BrokeGlass", SoundBroke=p + "GlassSound"), trigger((COURSE_WIDTH, 2.6, 0.4), (0, 0, 0))],
          position=[0, 1.3, 252], scale=[1, 1, 1]),
        O("GlassSound", [sound("Whoosh", 0.9, play=True)], active=False),
        O("MissionCompleteCollider", [mesh("Box", "#FFFFFF")], [
            O("Cross", [mesh("Box", "#E53935", lit=False)], position=[0, 0.6, -1.05], scale=[0.2, 0.6, 0.02])],
          position=[COURSE_WIDTH / 2 + 2.5, 0.9, FINISH_Z + 6], scale=[2, 1.8, 4]),
    ], active=False)


def mission5():
    """Follow the car to the harbour: the car reaching the gate moves the cut-scene on."""
    p = "@Missions/M5/"
    return O("M5", [C("OffErathQuake", Cam_=p + "Quake")], [
        O("Quake", [C("EarthquakeEffect", amplitude=0.08, frequency=8)]),
        O("Car_1_LOD1", [mesh("Box", "#1565C0"), C("Rigidbody", isKinematic=True), C("BoxCollider", size=[1, 1, 1]),
                         C("TweenAnimation", kind="Position", **{"from": [-COURSE_WIDTH / 2 - 2.5, 0.6, 20]},
                           to=[-COURSE_WIDTH / 2 - 2.5, 0.6, 420], duration=55, ease="Linear")],
          position=[-COURSE_WIDTH / 2 - 2.5, 0.6, 20], scale=[1.6, 1.0, 3.2]),
        O("Gate", [C("CutScene_Level5", stPart_=p + "Chasing", SecondPart_=p + "Arrived", CameraOff_=p + "Quake"),
                   trigger((2, 3, 2), (0, 1.5, 0))], position=[-COURSE_WIDTH / 2 - 2.5, 0, 410]),
        O("Chasing", [], [O("Sign", [C("TextMesh", text="FOLLOW THE BLUE CAR", characterSize=0.4, color="#1565C0",
                                       bold=True)], position=[0, 3, 30], rotation=[30, 0, 0])]),
        O("Arrived", [], [O("Sign", [C("TextMesh", text="THE CAR IS SAFE!", characterSize=0.5, color="#2E7D32",
                                       bold=True)], position=[0, 3, 430], rotation=[30, 0, 0])], active=False),
        O("Offroad", [C("OfroadCube", Traffic_=p + "Traffic"), trigger((COURSE_WIDTH, 3, 60), (0, 1.5, 0))],
          position=[0, 0, 180]),
        O("Traffic", [], [O("Van%d" % i, [mesh("Box", "#FFB300")], position=[COURSE_WIDTH / 2 + 3, 0.8, 160 + 14 * i],
                            scale=[1.6, 1.6, 3.4]) for i in range(4)], active=False),
        O("Buoy", [mesh("Sphere", "#FF7043"), C("ApplyNegativeXForce")], position=[COURSE_WIDTH / 2 + 4, 0.5, 90]),
        O("Voices", [C("VoiceHandler", Voices=["Templates/Missions/Voice%d.json" % i for i in range(len(VOICES))],
                       TextOne=UI + "Voice1:Text", TextTwo=UI + "Voice2:Text")]),
        O("VoiceStart", [C("Trigger_Proxy", OnTrigger_Enter=[call(p + "Voices:VoiceHandler", "GenerateVoice")]),
                         trigger((COURSE_WIDTH, 3, 1), (0, 1.5, 0))], position=[0, 0, 3]),
    ], active=False)


def mission6():
    """Don't fall: the edges are fail zones all along, in the fog."""
    p = "@Missions/M6/"
    zones = []
    for i, z in enumerate([70, 170, 240, 370, 430, 560]):
        zones += [edge_zone(p, "Left%d" % (i + 1), z, 30, -1), edge_zone(p, "Right%d" % (i + 1), z, 30, 1)]
    return O("M6", [C("Ena_", Objl=UI + "Warning"), C("DesTime", Obj=UI + "Warning", Time_=4.0)], [
        O("Fog", [C("OnEnable_", Obj_=UI + "Fog"), C("ImageAlphaController", targetImage=UI + "Fog:Image")]),
        O("Bonus", [C("EnableDisable", Obj_=p + "BonusCoins"), C("OnDisable_Event")]),
        O("BonusCoins", [], coins("Coin", [100 + 3 * i for i in range(6)]), active=False),
        O("FogEnd", [C("OnTrigger_Exit", onTriggerExit=[switch(p + "Fog", False), switch(UI + "Fog", False)]),
                     trigger((COURSE_WIDTH, 4, 300), (0, 2, 0))], position=[0, 0, 150]),
        O("Wall", [C("MaterialChanger_", climbableMaterial={"friction": 0.0, "bounciness": 0.0}),
                   C("BoxCollider", size=[0.3, 2, 6], center=[0, 1, 0])], position=[COURSE_WIDTH / 2 + 1.2, 0, 330]),
        O("WallCall", [C("Trigger_Proxy", OnTrigger_Enter=[call(p + "Wall:MaterialChanger_", "OnCollisionEnterss")]),
                       trigger((COURSE_WIDTH, 3, 1), (0, 1.5, 0))], position=[0, 0, 325]),
        O("Dummy", [mesh("Capsule", "#8D6E63"), C("EnableRagdoll")], position=[-COURSE_WIDTH / 2 - 2, 0.9, 120]),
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
    return O("Missions", [], [mission1(), mission2(), mission3(), mission4(), mission5(), mission6()])


def patients():
    """One patient per mission, lying by the ambulance; only the current mission's shows."""
    return O("Patients", [C("PaitientActivate", Patient_=["@Patients/Patient%d" % (i + 1) for i in range(6)])], [
        O("Patient%d" % (i + 1), [], [
            O("Stretcher", [mesh("Box", "#ECEFF1")], position=[0, 0.4, 0], scale=[0.9, 0.15, 2.0]),
            O("Body", [mesh("Capsule", ["#EF9A9A", "#90CAF9", "#A5D6A7", "#FFE082", "#CE93D8", "#FFAB91"][i])],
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
        "gameCompleteRewardCoinsObj": UI + "Accomplish/Box/Coins", "gameCompleteRewardGemsObj": UI + "Accomplish/Box/Gems",
        "MissionAccomplishGem": UI + "Accomplish/Box/Gems/Amount:Text",
        "MissionAccomplishReward": UI + "Accomplish/Box/Coins/Amount:Text",
        "MissionLoseText": UI + "LoseText", "MissionLose": UI + "Lose",
        "MissionAccomplishText": UI + "AccomplishText", "MissionAccomplish": UI + "Accomplish",
        "DoubleYourReward": UI + "Accomplish/Box/Double", "PauseMenu": UI + "PauseMenu",
        "LoadingScreen": "@Canvas/Loading", "Timer": UI + "Timer", "Timer_txt": UI + "Timer/Text:Text",
        "objectivePanel": UI + "Objective", "objectiveText": UI + "Objective/Text:Text"}
    return O("MissionManager", [C("QV_GameManger", GameMenu="QV_GameMenu", MissionCanPlay=len(RECORDS),
                                  Missions=records, Game_Elements=elements, LevelNo=UI + "Level/Label:Text",
                                  RevivePanel=UI + "Revive", EnableBloodObj=UI + "Blood",
                                  Volume=UI + "PauseMenu/Box/Volume:Slider")])


def runner_levels_manager(players, levels):
    """The manager of the runner-levels scene ("Mode" 3): `players` are the paths of its characters in the
    order of the stored chosen character, `levels` (path, coin reward, gem reward) its levels in order."""
    m = manager()
    c = m["components"][0]
    c["players"] = list(players)
    c["MissionCanPlay"] = len(levels)
    c["Missions"] = [{"MissionObject": path, "isRewardBase": coins_ > 0 or gems > 0, "coinReward": coins_,
                      "gemReward": gems} for path, coins_, gems in levels]
    return m


def finish_trigger(position, size=(COURSE_WIDTH, 4, 1), tag="Animal"):
    """A runner level's finish: the character (tag "Animal") reaching it accomplishes the level."""
    return O("Finish", [C("OnTrigger_Enter", HitTag=tag, onTriggerEnter=[call(MANAGER, "MissionAccomplishd")]),
                        trigger(size, (0, size[1] / 2, 0))], position=list(position))


def place_runner_levels(scene, players, levels):
    """Adds the runner levels' manager and the mission screen to the runner-levels scene (its "Canvas"
    with "Hud" and "Loading" as in the mission course)."""
    objects = scene["objects"]
    objects.append(runner_levels_manager(players, levels))
    canvas = next(o for o in objects if o.get("name") == "Canvas")
    canvas.setdefault("children", []).append(interface())
    return scene


def place(scene):
    """Adds the missions, their manager and the mission screen to a mission course scene."""
    objects = scene["objects"]
    objects[:] = [o for o in objects if o.get("name") != "MissionManager"]
    objects += [missions(), patients(), manager()]
    canvas = next(o for o in objects if o.get("name") == "Canvas")
    canvas.setdefault("children", []).append(interface())
    # The mission screen shows the level where the race shows its own.
    try:
        find(canvas, "Hud/Level")["active"] = False
    except StopIteration:
        pass
    # The start button also starts the countdown and shows the objective.
    start = find(canvas, "StartScreen/StartButton")
    start_button = next(c for c in start["components"] if c["type"] == "Button")
    start_button.setdefault("onClick", []).extend([call(MANAGER, "StartTimer"), call(MANAGER, "GameObjective")])
    return scene


def find(obj, path):
    for name in path.split("/"):
        obj = next(c for c in obj.get("children", []) if c.get("name") == name)
    return obj


# ------------------------------------------------------------------------------------------------ writing

def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def voice_templates():
    for i, (text, clip) in enumerate(VOICES):
        write(os.path.join(SCENES, "Templates", "Missions", "Voice%d.json" % i),
              {"object": O(text, [sound(clip, 0.9, play=True), C("DesTime", Time_=3.0)])})
    write(os.path.join(SCENES, "Templates", "Missions", "HeartSound.json"),
          {"object": O("HeartSound", [sound("Coin", 0.9, play=True), C("DesTime", Time_=2.0)])})


def stand_in_course():
    """A flat stand-in for the mission course: what `place` expects of it, and a runner for the tests."""
    length = FINISH_Z + 40
    return {"objects": [
        {"template": "Templates/AdsService.json"},
        O("Main Camera", [C("Camera")], tag="MainCamera", position=[0, 5.5, -2.2], rotation=[42, 0, 0]),
        O("RaceCamera", [], position=[0, 5.5, -2.2]),
        O("Floor", [C("BoxCollider", size=[COURSE_WIDTH, 1, length])], position=[0, -0.5, length / 2 - 10]),
        O("Runners", [], [O("Runner", [C("MissionRunnerStub"), C("Rigidbody", isKinematic=True),
                                       C("CapsuleCollider", radius=0.25, height=1.04, center=[0, 0.52, 0])],
                            tag="Player", position=[0, 0.02, 0])]),
        O("Canvas", [C("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5), C("RectTransform")], [
            O("Hud", [FULL()]),
            O("StartScreen", [FULL()], [O("StartButton", [RT(size=(300, 100)), IMG("#43A047"), C("Button")])]),
            O("Loading", [FULL(), IMG("#0D1219EB"), C("ReadyNextScene")], active=False)]),
    ]}


def stand_in_runner_levels():
    """The stand-in course as a runner-levels scene: two characters (tag "Animal"), two levels, a finish."""
    scene = stand_in_course()
    scene["objects"] = [o for o in scene["objects"] if o.get("name") != "Runners"]
    scene["objects"] += [
        O("Characters", [], [O(name, [C("Rigidbody", isKinematic=True), C("CapsuleCollider", radius=0.3, height=1.6)],
                               tag="Animal", active=False) for name in ("Swiper", "Jumper")]),
        O("Levels", [], [O("Level%d" % i, [], coins("Coin", [10, 12, 14]), active=False) for i in (1, 2)]),
        finish_trigger([0, 0, 60])]
    return place_runner_levels(scene, ["@Characters/Swiper", "@Characters/Jumper"],
                               [("@Levels/Level1", 50, 0), ("@Levels/Level2", 60, 1)])


def main():
    voice_templates()
    write(os.path.join(FIXTURES, "MissionsCourse.json"), place(stand_in_course()))
    write(os.path.join(FIXTURES, "RunnerLevelsCourse.json"), stand_in_runner_levels())


if __name__ == "__main__":
    main()
