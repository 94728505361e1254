"""The open world, Assets/Scenes/Tovin_Parkour.json, and the two effect templates it creates.

The world is a small city of climbable blocks on a 240 m square: four rows of four blocks with 16 m
streets between them, the north-south streets at x = -40, 0 and 40 kept free to run along. On and
between the blocks stand the parkour pieces: ramps and ledges up, ziplines from roof to roof, pole
jumps over hurdles and rope swings across the east-west streets onto platforms. The open-world manager
(GameManager) draws one of six start groups and one of five letter groups, shows the chosen one of nine
characters (Players, tag "Animal") and the change points of the others; birds wait to be released at
the cage; coins are the free-mode pickups. Respawn points at the crossings and in the plazas remember
where the character was last on safe ground: a granted revive, and the catch volume under the whole
world, put it back at the last one it passed. The interface holds the HUD (coins, letters, joystick, jump
and slide, pause, missions), the revive, fail, pause, change, move-to-missions and replay panels, the
loading pictures and the ad countdown.
"""

import math

from .kit import (CLIMBABLE, arc, bind, block, button, canvas_component, comp, follow_cameras, image, label,
                  label3d, loading_picture, obj, panel, place, rect, roster_customisation, shape, sorted_templates,
                  stretch, text, trigger_box)

MANAGER = "@GameManager:Zerk_GameManager"

# The open-world characters and the birds in roster order: roster entry i wears the look of the i-th
# template (by file name) of Templates/OpenWorld and Templates/Birds.
CHARACTERS = sorted_templates("OpenWorld")
BIRDS = sorted_templates("Birds")

BLOCK_X = [-60, -20, 20, 60]
BLOCK_Z = [-60, -20, 20, 60]
BLOCK = 24  # footprint of a block
# Heights of the blocks, row by row from the south.
HEIGHTS = [[6, 12, 7, 10],
           [9, 4, 11, 5],
           [5, 10, 6, 12],
           [11, 7, 9, 6]]


def roof(row, col, dx=0.0, dz=0.0, up=1.0):
    """A point above the roof of a block (rows from the south, columns from the west)."""
    return (BLOCK_X[col] + dx, HEIGHTS[row][col] + up, BLOCK_Z[row] + dz)


WALL_COLORS = ["#C0786A", "#B0A48E", "#8FA3B5", "#C9B07A", "#9C8AA5", "#A7B58F"]

# The six start points (x, z), all in the north-south streets, facing north along them.
STARTS = [(-40, -100), (0, -100), (40, -100), (-40, -40), (0, 0), (40, 40)]
# Five words of four letters, each cube at (x, y, z).
LETTER_GROUPS = [
    ("JUMP", [(-40, 1, -80), (0, 1, -56), roof(0, 1), (40, 1, 10)]),
    ("ROOF", [(0, 1, -80), roof(0, 0), (40, 1, -20), roof(3, 2)]),
    ("LEAP", [(40, 1, -80), roof(1, 2), (-40, 1, 30), (0, 1, 90)]),
    ("WALL", [(-40, 1, -10), roof(0, 3), (0, 1, 50), roof(3, 0)]),
    ("FLIP", [(0, 1, -30), (40, 1, 70), roof(2, 1), (-40, 1, 100)]),
]
# The change points, one for each character, in the east-west streets and the plazas.
CHANGE_POINTS = [(-84, -40), (-20, -40), (20, -40), (84, -40), (-84, 0), (84, 0), (-20, 40), (20, 40),
                 (84, 40)]


def character(name):
    """One open-world character: its template's rig and animator, the controller with its states and
    shared values, the player's input, the fall tuning, the bird's shoulder point and the pickup sensor
    (the free-mode pickups answer a "Player" tag), and the customisation of the same roster character."""
    me = "@Players/" + name
    holder, variants = roster_customisation(CHARACTERS.index(name), me)
    values = obj("Values", children=[
        obj("AirMovement", components=[comp("SharedFloat", Value=5.0)]),
        obj("AirControl", components=[comp("SharedFloat", Value=2.0)]),
        obj("GravityPower", components=[comp("SharedFloat", Value=1.0)]),
    ])
    states = obj("States", components=[
        comp("IdleState", ID="Idle", Priority=1),
        comp("LocomotionState", ID="Locomotion", Priority=2, Speed=6.5),
        comp("FallState", ID="Fall", Priority=3, AirSpeed=5, AirMovement=me + "/Values/AirMovement"),
        comp("JumpState", ID="Jump", Priority=4, Input="Jump", AnimatorTrigger="Jump", JumpHeight=1.6,
             AirSpeed=6.5, AirControl=3),
        comp("SlideState", ID="Slide", Priority=5, Input="Slide", StartsWhere="OnGround",
             AnimatorTrigger="Slide"),
        comp("ClimbState", ID="Climb", Priority=6, ExitInput="Jump", AnimatorBool="Climbing"),
        comp("PoleJump", ID="PoleJump", Priority=7, AnimatorTrigger="PoleJump", Launch=[0, 7.5, 6.5],
             AirSpeed=6.5, AirControl=1, MinTime=0.3, ExitOnGround=True, ExitStatus=1),
        comp("Zipline", ID="Zipline", Priority=8, AnimatorBool="Zipline", Gravity=False, PathSpeed=11,
             PathOffset=[0, -2.1, 0], StateExitStatus_=1),
        comp("SwingState", ID="SwingState", Priority=8, AnimatorBool="Swinging", Gravity=False, PathSpeed=8,
             PathOffset=[0, -2.0, 0]),
        comp("SwingBehaviour", ID="Swing", Priority=8, AnimatorBool="Swinging", Gravity=False, PathSpeed=7,
             PathOffset=[0, -2.0, 0]),
    ])
    return place("Templates/OpenWorld/%s.json" % name, name, position=(0, 0, -100), tag="Animal",
                 active=False, components=[
                   comp("Rigidbody", mass=60, sleepThreshold=0),
                   comp("CapsuleCollider", radius=0.35, height=1.8, center=[0, 0.9, 0],
                        material={"friction": 0}),
                   comp("CharacterMotor", AirControl=me + "/Values/AirControl",
                        GravityPower=me + "/Values/GravityPower", Tags=["Runner"]),
                   comp("CoreObject"),
                   comp("MotorInput", joystick="@Canvas/HUD/Joystick:Joystick",
                        Keys=[{"Input": "Jump", "Key": "Space"}, {"Input": "Slide", "Key": "Left Ctrl"}],
                        Buttons=[{"Input": "Jump", "Button": "@Canvas/HUD/Jump:Button"},
                                 {"Input": "Slide", "Button": "@Canvas/HUD/Slide:Button"}],
                        FollowCamera="@Follow Rig:CameraRig"),
                   comp("ProjectileFall", airControlVar=me + "/Values/AirControl",
                        gravityPowerVar=me + "/Values/GravityPower"),
               ] + ([holder] if holder else []), children=variants + [
                   states, values,
                   obj("shoulderPoint", position=(0.28, 1.62, -0.02)),
                   obj("PickupSensor", position=(0, 0.9, 0), tag="Player",
                       components=[comp("SphereCollider", radius=0.5, isTrigger=True)]),
               ])


def bird(index, name):
    return place("Templates/Birds/%s.json" % name, "Bird%d" % index, position=(0, 3, -100), active=False,
                 scale=(1.3, 1.3, 1.3), components=[comp("BirdFollower")])


# --- the environment -----------------------------------------------------------------------------------

def ground():
    return [
        block("Ground", (0, -0.5, 0), (240, 1, 240), "#7A8A6A", texture="noise", texture_scale=[24, 24]),
        block("Streets", (0, 0.01, 0), (236, 0.02, 236), "#8A9099", collider=False, texture="noise",
              texture_scale=[40, 40]),
        # A low wall around the world keeps the character in.
        block("WallNorth", (0, 1.5, 120.5), (242, 3, 1), "#8D8D8D"),
        block("WallSouth", (0, 1.5, -120.5), (242, 3, 1), "#8D8D8D"),
        block("WallEast", (120.5, 1.5, 0), (1, 3, 242), "#8D8D8D"),
        block("WallWest", (-120.5, 1.5, 0), (1, 3, 242), "#8D8D8D"),
    ]


def buildings():
    out = []
    for row, z in enumerate(BLOCK_Z):
        for col, x in enumerate(BLOCK_X):
            h = HEIGHTS[row][col]
            colour = WALL_COLORS[(row * 4 + col) % len(WALL_COLORS)]
            roof = [
                block("Vent", (0.3, 0.6 / h + 0.5, 0.25), (0.12, 1.2 / h, 0.1), "#B0BEC5"),
                block("Tank", (-0.3, 0.75 / h + 0.5, -0.3), (0.1, 1.5 / h, 0.1), "#6D4C41"),
            ]
            out.append(block("Block%d%d" % (row, col), (x, h / 2, z), (BLOCK, h, BLOCK), colour,
                             layer=CLIMBABLE, texture="bricks", texture_scale=[8, max(2, h // 2)],
                             children=roof))
            # The roof's rim, a coloured slab flush with the walls.
            out.append(block("Roof%d%d" % (row, col), (x, h + 0.05, z), (BLOCK, 0.1, BLOCK), "#455A64",
                             collider=False))
    return out


def ramps():
    """Ramps from the east-west streets up the south walls of the lower blocks (4 to 5 m high)."""
    out = []
    for i, (row, col, dx) in enumerate([(1, 1, 6), (1, 3, 6), (2, 0, 6)]):
        h = HEIGHTS[row][col]
        length = h / 0.39  # about 23 degrees
        run = length * 0.92
        wall = BLOCK_Z[row] - BLOCK / 2
        out.append(block("Ramp%d" % i, (BLOCK_X[col] + dx, h / 2 - 0.2, wall - run / 2 + 0.3), (4, 0.4, length),
                         "#A1887F", rotation=(-23, 0, 0), texture="stripes", texture_scale=[1, 6]))
    return out


def ledges():
    """Low climbable walls and the platforms behind them in the plazas at the crossings."""
    out = []
    spots = [(-80, -80), (80, -80), (-80, 80), (80, 80), (-80, -20), (80, 20)]
    for i, (x, z) in enumerate(spots):
        out.append(block("Ledge%d" % i, (x, 0.9, z), (6, 1.8, 1.2), "#BCAAA4", layer=CLIMBABLE,
                         texture="bricks"))
        out.append(block("Platform%d" % i, (x, 1.1, z + 3.6), (6, 2.2, 6), "#8D6E63", layer=CLIMBABLE))
    return out


def zipline(name, start, end):
    """A cable from a roof to a lower roof: the zone on the start roof starts the "Zipline" state, which
    carries the character along the cable's two points and lets go above the far roof."""
    posts = [shape("PostA", "Cylinder", (start[0], start[1] - 0.7, start[2]), (0.25, 1.4, 0.25), "#37474F"),
             shape("PostB", "Cylinder", (end[0], end[1] - 0.7, end[2]), (0.25, 1.4, 0.25), "#37474F")]
    return obj(name, children=posts + [
        obj("Cable", components=[comp("LineRenderer", positions=[list(start), list(end)], width=0.06,
                                      color="#263238", useWorldSpace=True)]),
        obj("Zone", position=(start[0], start[1] - 2.4, start[2]), components=[
            trigger_box([3, 2.4, 3]),
            comp("MotorZone", StateID="Zipline", Points=["@Environment/Ziplines/%s/Start" % name,
                                                         "@Environment/Ziplines/%s/End" % name]),
        ]),
        obj("Start", position=start),
        obj("End", position=end),
    ])


def ziplines():
    """Cables from a taller roof down to a lower one across a street: the cable starts 2.3 m above the
    taller roof 1.5 m from its edge and ends 2.6 m above the lower roof 7 m inside it."""
    lines = []
    pairs = [("ZipWest", (0, 1), (0, 0)), ("ZipSouth", (0, 1), (0, 2)), ("ZipEast", (1, 2), (1, 3)),
             ("ZipNorth", (2, 3), (2, 2)), ("ZipHigh", (3, 0), (3, 1)), ("ZipDown", (2, 1), (1, 1))]
    for name, (ra, ca), (rb, cb) in pairs:
        dx, dz = BLOCK_X[cb] - BLOCK_X[ca], BLOCK_Z[rb] - BLOCK_Z[ra]
        ux, uz = (dx > 0) - (dx < 0), (dz > 0) - (dz < 0)
        start = roof(ra, ca, ux * (BLOCK / 2 - 1.5), uz * (BLOCK / 2 - 1.5), 2.3)
        end = roof(rb, cb, -ux * (BLOCK / 2 - 7), -uz * (BLOCK / 2 - 7), 2.6)
        lines.append(zipline(name, start, end))
    return obj("Ziplines", children=lines)


def pole_jump(name, x, z, heading):
    """A hurdle with its vaulting pole: the zone before it starts the "PoleJump" state (a launch over
    the bar), re-armed two seconds later; the bar guides the character's body onto the landing."""
    side = "@Environment/PoleJumps/%s" % name
    rot = (0, 90 if heading == "x" else 0, 0)
    return obj(name, position=(x, 0, z), rotation=rot, children=[
        block("Bar", (0, 1.1, 0), (6, 0.25, 0.25), "#E53935", extra=[
            comp("PoleJump_", PlayerTag="Runner", TargetPosition=side + "/Landing")]),
        block("LegL", (-3, 0.55, 0), (0.2, 1.1, 0.2), "#EEEEEE"),
        block("LegR", (3, 0.55, 0), (0.2, 1.1, 0.2), "#EEEEEE"),
        shape("Pole", "Cylinder", (3.4, 1.6, -1.2), (0.12, 1.6, 0.12), "#FFCA28", rotation=(20, 0, 0)),
        obj("Zone", position=(0, 1, -2.4), components=[
            trigger_box([6, 2, 1.6]),
            comp("MotorZone", StateID="PoleJump", OnEnter=[bind(side + "/Zone:EnableZone", "ActivateZone")]),
            comp("EnableZone", _T=2.0),
        ]),
        obj("Landing", position=(0, 0, 4.5)),
    ])


def pole_jumps():
    spots = [("PoleSouth", -26, -40, "x"), ("PoleMiddle", 26, 0, "x"), ("PoleNorth", -26, 40, "x"),
             ("PoleEast", 86, -60, "z"), ("PoleWest", -86, 60, "z")]
    return obj("PoleJumps", children=[pole_jump(*s) for s in spots])


def swing(name, pivot, kind, platform_height):
    """A rope swing across an east-west street: the zone at the rope's foot starts the swing state,
    which carries the hands along the arc under the pivot and on to above the platform, where it lets
    go."""
    x, y, z = pivot
    # The arc, then across to above the platform, where the swing lets go.
    path = arc(pivot, 4.0, -35, 70, 7, heading=(1.0, 0.0, 0.0)) + [[x + 9, platform_height + 2.3, z]]
    here = "@Environment/Swings/" + name
    points = [obj("P%d" % i, position=p) for i, p in enumerate(path)]
    state = "SwingState" if kind == "state" else "Swing"
    return obj(name, children=[
        block("FrameL", (x, y / 2, z - 2), (0.3, y, 0.3), "#5D4037"),
        block("FrameR", (x, y / 2, z + 2), (0.3, y, 0.3), "#5D4037"),
        block("Beam", (x, y, z), (0.3, 0.3, 4.3), "#5D4037", collider=False),
        obj("Rope", components=[comp("LineRenderer", positions=[list(pivot), list(path[0])], width=0.05,
                                     color="#D7CCC8", useWorldSpace=True)]),
        obj("Zone", position=(path[0][0], 0, z), components=[
            trigger_box([2, 2.2, 3], [0, 1.1, 0]),
            comp("MotorZone", StateID=state, Points=["%s/Path/P%d" % (here, i) for i in range(len(path))]),
        ]),
        obj("Path", children=points),
        block("Platform", (x + 9, platform_height / 2, z), (6, platform_height, 6), "#8D6E63",
              layer=CLIMBABLE),
    ])


def swings():
    return obj("Swings", children=[
        swing("SwingSouth", (-70, 6.2, -40), "state", 2.4),
        swing("SwingCentre", (-70, 6.2, 0), "behaviour", 2.4),
        swing("SwingNorth", (66, 6.2, 40), "state", 2.4),
    ])


def bird_cage():
    """The cage of the companion bird: walking into it releases the chosen bird."""
    bars = [block("Bar%d" % i, (dx, 1.2, dz), (0.08, 2.4, 0.08), "#B0BEC5", collider=False)
            for i, (dx, dz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1), (0, -1), (0, 1), (-1, 0), (1, 0)])]
    return obj("BirdCage", position=(-28, 0, -100), children=bars + [
        block("Floor", (0, 0.05, 0), (2.2, 0.1, 2.2), "#78909C", collider=False),
        block("Top", (0, 2.45, 0), (2.2, 0.1, 2.2), "#78909C", collider=False),
        label3d("Sign", (0, 3.1, 0), "FREE YOUR BIRD", "#FFEB3B", 0.3),
        obj("Door", position=(0, 1.1, 0), components=[
            trigger_box([2.2, 2.2, 2.2]),
            comp("MotorZone", OnEnter=[bind("@BirdRelease", "SetActive", True)]),
        ]),
    ])


def pools():
    """Water in two plazas: falling in offers the revive."""
    out = []
    for i, (x, z) in enumerate([(-88, 100), (88, -100)]):
        out.append(obj("Pool%d" % i, position=(x, 0, z), children=[
            block("Water", (0, 0.03, 0), (10, 0.06, 10), "#1E88E5", collider=False),
            block("Rim", (0, 0.1, -5.2), (10.8, 0.2, 0.4), "#ECEFF1", collider=False),
            obj("Zone", position=(0, 0.6, 0), components=[
                trigger_box([9, 1.2, 9]),
                comp("MotorZone", OnEnter=[bind(MANAGER, "Revive")]),
            ]),
        ]))
    return out


def trees():
    out = []
    spots = [(x, z) for x in (-100, 100) for z in range(-100, 101, 25)] + \
            [(x, z) for z in (-108, 108) for x in range(-75, 76, 50)]
    for i, (x, z) in enumerate(spots):
        out.append(obj("Tree%d" % i, position=(x, 0, z), children=[
            shape("Trunk", "Cylinder", (0, 1.5, 0), (0.5, 1.5, 0.5), "#6D4C41",
                  collider=comp("CapsuleCollider", radius=0.5, height=3, center=[0, 0, 0])),
            shape("Crown", "Sphere", (0, 4, 0), (3.2, 3.2, 3.2), "#2E7D32"),
        ]))
    return out


def gates():
    """A state gate at the end of the west zipline (it logs how the character arrives)."""
    return obj("ZiplineGate", position=roof(0, 0, 5, 0, 1), components=[
        trigger_box([4, 2, 4]),
        comp("CheckState", TargetState="Zipline"),
    ])


def environment():
    return obj("Environment", children=ground() + buildings() + ramps() + ledges() + [
        ziplines(), pole_jumps(), swings(), bird_cage(), gates()] + pools() + trees())


# --- the tasks and the characters' places --------------------------------------------------------------

def start_groups():
    groups = []
    for i, (x, z) in enumerate(STARTS):
        groups.append(obj("Start%d" % i, position=(x, 0, z), active=False, children=[
            shape("Flag", "Cylinder", (2, 1.5, 0), (0.1, 1.5, 0.1), "#ECEFF1"),
            block("Cloth", (2.5, 2.6, 0), (1, 0.6, 0.05), "#43A047", collider=False),
            block("Mat", (0, 0.03, 0), (2.4, 0.04, 2.4), "#66BB6A", collider=False),
            obj("RespawnPoint", position=(0, 0.05, 0), components=[comp("Respawn_Player")]),
        ]))
    return obj("StartGroups", children=groups)


# The respawn points the character passes, at the street crossings and in the plazas, clear of the pools:
# a granted revive and a fall out of the world put it back at the last one it reached.
RESPAWN_POINTS = [(x, z) for z in (-92, -40, 0, 40, 92) for x in (-92, -40, 0, 40, 92)
                  if (x, z) not in ((-92, 92), (92, -92))] + [(-92, 80), (92, -80)]


def respawn_points():
    points = []
    for i, (x, z) in enumerate(RESPAWN_POINTS):
        facing = math.degrees(math.atan2(-x, -z)) if (x, z) != (0, 0) else 0  # toward the middle
        points.append(obj("Point%d" % i, position=(x, 0.05, z), rotation=(0, facing, 0), components=[
            trigger_box([12, 4, 12], [0, 2, 0]),
            # Named so that enabling it places nobody; the character passing it takes the name's place.
            comp("Respawn_Player", Player="@Players/%s:CharacterMotor" % CHARACTERS[0]),
        ], children=[shape("Mark", "Cylinder", (0, 0.02, 0), (1.6, 0.02, 1.6), "#4DD0E1")]))
    return obj("RespawnPoints", children=points)


def fall_catcher():
    """Under and around the whole world: whatever way the character leaves it, it comes back at the last
    respawn point it reached a second or so later."""
    return obj("FallCatcher", position=(0, -13, 0), components=[trigger_box([1000, 20, 1000]),
                                                                comp("FallCatcher")])


def letter_groups():
    groups = []
    for g, (word, spots) in enumerate(LETTER_GROUPS):
        cubes = []
        for k, (letter, (x, y, z)) in enumerate(zip(word, spots)):
            cubes.append(obj("Letter%d" % k, position=(x, y, z), rotation=(0, 30, 0), components=[
                comp("MeshRenderer", shape="Box", color="#FFB300"),
                trigger_box([1.6, 2, 1.6]),
                comp("LetterCube", ImageTrue="@Canvas/HUD/Letters/Slot%d/Found" % k,
                     BlastParticle="Templates/LetterBlast.json"),
            ], children=[label3d("Face", (0, 0, -0.52), letter, "#3E2723", 0.6)]))
        groups.append(obj("Group%d" % g, active=False, children=cubes))
    return obj("LetterGroups", children=groups)


def change_points():
    points = []
    for i, (x, z) in enumerate(CHANGE_POINTS):
        points.append(obj("Point%d" % i, position=(x, 0, z), components=[
            trigger_box([2.6, 2, 2.6], [0, 1, 0]),
            comp("EnableChangePanel", CHnageCVharcterPanel="@Canvas/ChangePanel", Number_=i),
        ], children=[
            shape("Pad", "Cylinder", (0, 0.08, 0), (2.4, 0.08, 2.4), "#AB47BC"),
            label3d("Name", (0, 2.4, 0), CHARACTERS[i].upper(), "#F3E5F5", 0.32),
        ]))
    return obj("ChangePoints", children=points)


def pickups():
    """Coins along the streets and on some roofs; each comes back ten seconds after it is taken."""
    spots = [(x, 1, z) for x in (-40, 0, 40) for z in range(-90, 111, 20)]
    spots += [roof(r, c, 5, -5) for r in range(4) for c in range(4)]
    coins = []
    for i, p in enumerate(spots):
        coins.append(obj("Coin%d" % i, position=p, components=[
            comp("MeshRenderer", shape="Cylinder", color="#FFD54F"),
            comp("SphereCollider", radius=1.2, isTrigger=True),
            comp("Free_Mode_", Particle_Instantiate="Templates/CoinSpark.json",
                 Particle_Spawn_Point="@Pickups/Coin%d/Spark" % i),
        ], rotation=(90, 0, 0), scale=(0.7, 0.06, 0.7), children=[obj("Spark")]))
    return obj("Pickups", children=coins)


# --- the interface -------------------------------------------------------------------------------------

def hud():
    """The playing interface, laid out around the ads' banners (320 x 50 in the top corners, 300 x 250 in the
    bottom-left corner while a panel is up). The top right corner's first 80 pixels stay free for the ads
    service's no-internet picture."""
    slots = [obj("Slot%d" % k, components=[rect((0, 1), (56, 56), (20 + 62 * k, -200)),
                                           image("#00000080")],
                 children=[label("?", 30, "#90A4AE", name="Mark", rect=rect((0.5, 0.5), (56, 56))),
                           obj("Found", active=False, components=[stretch(), image("#FFB300")],
                               children=[label("OK", 24, "#3E2723", name="Tick", rect=rect((0.5, 0.5), (56, 56)))])])
             for k in range(4)]
    return obj("HUD", components=[stretch()], children=[
        obj("Coins", components=[rect((0, 1), (200, 60), (20, -60)), image("#00000080")], children=[
            obj("Icon", components=[rect((0, 0.5), (44, 44), (8, 0), (0, 0.5)), image("#FFFFFF", "coin", False)]),
            obj("Value", components=[rect((0, 0), (140, 60), (60, 0), (0, 0)), text("0", 34, align="MiddleLeft"),
                                     comp("Increase_Text", Coin="@Canvas/HUD/Coins/Value:Text")]),
        ]),
        button("Pause", rect((1, 1), (76, 76), (-20, -84)), "#455A64", "II", [bind(MANAGER, "PauseGame")], 34),
        button("Missions", rect((1, 1), (170, 60), (-110, -92)), "#8E44AD", "MISSIONS",
               [bind(MANAGER, "PlayButtonSound"), bind("@Canvas/AskMoveLevel", "SetActive", True)], 24),
        obj("Letters", components=[stretch()], children=slots),
        obj("Joystick", components=[rect((0, 0), (200, 200), (40, 256)), image("#FFFFFF50", "circle"),
                                    comp("Joystick", handle="@Canvas/HUD/Joystick/Handle:RectTransform")],
            children=[obj("Handle", components=[rect((0.5, 0.5), (90, 90)),
                                                image("#FF8C1A", "circle", False)])]),
        button("Jump", rect((1, 0), (150, 150), (-40, 150)), "#2E86DEC0", "JUMP", [], 28),
        button("Slide", rect((1, 0), (120, 120), (-200, 40)), "#16A085C0", "SLIDE", [], 24),
    ])


def objective():
    return obj("Objective", active=False, components=[rect((0, 1), (380, 56), (20, -134)), image("#000000A0")],
               children=[label("Find the four letter cubes", 24, name="Text", rect=rect((0.5, 0.5), (360, 56)))])


def panels():
    def two_buttons(yes_label, yes_click, no_label, no_click, yes_colour="#27AE60"):
        return [button("Yes", rect((0.5, 0), (220, 80), (-125, 40)), yes_colour, yes_label, yes_click, 28),
                button("No", rect((0.5, 0), (220, 80), (125, 40)), "#C0392B", no_label, no_click, 28)]

    def message(value):
        return label(value, 28, "#ECEFF1", False, name="Message", rect=rect((0.5, 0.5), (560, 120), (0, 20)))

    volume = obj("Volume", components=[
        rect((0.5, 0.5), (360, 30), (0, 70)),
        comp("Slider", value=0.7, fillRect="@Canvas/PausePannel/Box/Volume/Fill:RectTransform",
             handleRect="@Canvas/PausePannel/Box/Volume/Handle:RectTransform",
             onValueChanged=[bind(MANAGER, "Game_Volume")])],
        children=[obj("Background", components=[stretch(), image("#C8C8C8")]),
                  obj("Fill", components=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[0.7, 1],
                                               sizeDelta=[0, 0]), image("#F5C542")]),
                  obj("Handle", components=[rect((0.7, 0.5), (40, 40)), image("#FFFFFF", "circle")])])
    leave = [button("Restart", rect((0.5, 0), (190, 76), (-105, 36)), "#E67E22", "RESTART", [bind(MANAGER, "Restart")],
                    26),
             button("Menu", rect((0.5, 0), (190, 76), (105, 36)), "#7F8C8D", "MENU", [bind(MANAGER, "MainMenu")], 26)]
    return [
        panel("RevivePannel", (620, 380), "REVIVE?", [message("Watch a video and play on"), *two_buttons(
            "WATCH AD", [], "NO", [])]),
        obj("LevelFailedText", active=False, components=[rect((0.5, 0.5), (640, 120)), image("#000000B0")],
            children=[label("LEVEL FAILED", 60, "#E74C3C", name="Text", rect=rect((0.5, 0.5), (640, 120)))]),
        panel("LevelFailedPannel", (620, 360), "YOU FAILED", [message("Try the city again")] + leave),
        panel("PausePannel", (620, 440), "PAUSED", [
            label("Music volume", 24, "#ECEFF1", False, name="VolumeLabel", rect=rect((0.5, 0.5), (360, 40), (0, 115))),
            volume,
            button("Resume", rect((0.5, 0.5), (400, 76), (0, -10)), "#27AE60", "RESUME", [bind(MANAGER, "ResumeGame")],
                   30)] + leave),
        panel("ChangePanel", (620, 380), "CHANGE CHARACTER", [message("Watch a video to play this character")] +
              two_buttons("WATCH AD", [bind(MANAGER, "VideoChangeCharacter")], "CLOSE",
                          [bind("@Canvas/ChangePanel", "SetActive", False)]), dim="#00000060"),
        panel("AskMoveLevel", (640, 380), "MISSIONS", [message("Watch a video and move on to the missions")] +
              two_buttons("WATCH AD", [bind(MANAGER, "YesMoveLeves")], "NO", [bind(MANAGER, "NoMoveLevels")])),
        panel("AskPanel", (640, 380), "ALL LETTERS FOUND!", [message("Play the city again?")] +
              two_buttons("REPLAY", [bind(MANAGER, "YesWord")], "LATER", [bind(MANAGER, "NowORED")])),
        loading_picture("LoadingScreen"),
        loading_picture("FakeLoading", "PLEASE WAIT..."),
    ]


def canvas():
    return obj("Canvas", components=[canvas_component(),
                                     comp("RectTransform")],
               children=[hud(), objective()] + panels())


def manager():
    return obj("GameManager", components=[comp(
        "Zerk_GameManager",
        CurrentSceneName="Tovin_Parkour", PreviousSceneName="QV_MissionSelectionData",
        LevelFailedText="@Canvas/LevelFailedText", LevelFailedPannel="@Canvas/LevelFailedPannel",
        RevivePannel="@Canvas/RevivePannel", Yes="@Canvas/RevivePannel/Box/Yes:Button",
        No="@Canvas/RevivePannel/Box/No:Button", PausePannel="@Canvas/PausePannel",
        LoadingScreen="@Canvas/LoadingScreen", Objective="@Canvas/Objective",
        AskMoveLevel="@Canvas/AskMoveLevel", CharacterPanel_="@Canvas/ChangePanel",
        FakeLoading_="@Canvas/FakeLoading", AskPanel="@Canvas/AskPanel", Environment="@Environment",
        Respawner_Player=["@StartGroups/Start%d" % i for i in range(len(STARTS))],
        players=["@Players/" + c for c in CHARACTERS],
        Birds=["@Birds/Bird%d" % i for i in range(len(BIRDS))],
        AlphaCube=["@LetterGroups/Group%d" % i for i in range(len(LETTER_GROUPS))],
        ChacrtaterCubes=["@ChangePoints/Point%d" % i for i in range(len(CHANGE_POINTS))],
        Volume="@Canvas/PausePannel/Box/Volume:Slider")])


def scene():
    return [
        # The camera is drawn after the character on a lead (it comes round behind it after a turn),
        # looks at its chest and is pulled in front of the buildings, walls and trees that would hide it.
        *follow_cameras((0, 4, -108), 55, 320, "#8CC2F2", 0.5, (0, 3.4, -7.0),
                        {"xDamping": 0.4, "yDamping": 0.6, "zDamping": 0.4, "binding": "Lazy"},
                        {"lookaheadTime": 0.2, "horizontalDamping": 0.2, "verticalDamping": 0.3,
                         "trackedObjectOffset": [0, 1.2, 0]}, [
            {"state": "PoleJump", "effect": "Vault", "duration": 0.6},
            {"state": "PoleJump", "onExit": True, "effect": "Shake", "intensity": 0.8, "duration": 0.3},
            {"state": "Jump", "effect": "Jump", "duration": 0.6},
            {"state": "Climb", "onExit": True, "exitStatus": 1, "effect": "ClimbUp", "duration": 1.0},
            {"state": "Zipline", "effect": "Booster", "duration": 2.0, "intensity": 0.6},
            {"state": "Slide", "effect": "Zoom", "intensity": 62, "duration": 0.25, "hold": 0.4}],
                        collider={"layers": ["Default", "ClimbableWalls"], "trackedObjectOffset": [0, 1.4, 0],
                                  "clearance": 0.35, "minimumDistance": 0.6, "riseHeight": 1.4,
                                  "riseDamping": 0.4}),
        obj("Sun", rotation=(50, -30, 0), components=[comp("Light", intensity=1.0)]),
        manager(),
        obj("LetterTask", components=[
            comp("CountValue", TaskCompleted=[bind("@Canvas/AskPanel", "SetActive", True)]),
            comp("LetterCollector")]),
        environment(),
        obj("Players", children=[character(c) for c in CHARACTERS]),
        obj("Birds", children=[bird(i, c) for i, c in enumerate(BIRDS)]),
        obj("BirdRelease", active=False, components=[comp("EnableBird")]),
        start_groups(),
        respawn_points(),
        fall_catcher(),
        letter_groups(),
        change_points(),
        pickups(),
        canvas(),
        place("Templates/AdCountdown.json"),
        obj("Analytics", components=[comp("eventcall")]),
    ]


def effect_templates(out):
    out.template("LetterBlast", obj("LetterBlast", [comp(
        "ParticleSystem", looping=False, duration=1.0, emissionRate=0, bursts=[{"time": 0, "count": 30}],
        startLifetime=0.8, startSpeed=4, startSize=0.18, startColor="#FFB300", gravityModifier=0.5,
        coneAngle=80, simulateInWorldSpace=True)]))
    out.template("CoinSpark", obj("CoinSpark", [comp(
        "ParticleSystem", looping=False, duration=0.6, emissionRate=0, bursts=[{"time": 0, "count": 16}],
        startLifetime=0.5, startSpeed=3, startSize=0.12, startColor="#FFF176", gravityModifier=0.2,
        coneAngle=60, simulateInWorldSpace=True, additive=True)]))


def write(out):
    effect_templates(out)
    out.scene("Tovin_Parkour", scene())
