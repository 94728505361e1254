"""The race: the race menu, the four courses of the race build, the race's interface (the template
Templates/Race/Canvas.json that every course places), the runner model templates (Templates/RaceModels)
and the tests' small course (tests/fixtures/Scenes/RaceCourseFixture.json).

The courses are laid out below as lists of course pieces, in the order the runner meets them; each
list becomes a scene (Assets/Scenes/<name>.json) with the runner, the rivals, the cameras, the race
manager and the race interface around it. The mission course (QV_PlayGame) is laid out here too and
written by the missions module, which puts the missions on it.
"""

from .kit import (CENTRE, bind, box_collider, button, canvas_component, comp, image, label, merged, mesh, obj,
                  override, place, rect, roster_customisation, sound, stretch, switch, text)
from .writer import SCENES, read_json

# The race roster in the order of the stored "ChoosenCharacter": stored unlock key, rig template, name on
# the roster card, price in gold, pedestal animation number.
ROSTER = [
    ("Amazon", "Amazon", "Amazon", 300, 1),
    ("Baseball", "Baseball", "Baseball", 400, 6),
    ("BioHaz", "BioHazzard", "BioHazzard", 500, 2),
    ("Boxer", "Boxer", "Boxer", 600, 5),
    ("Clown", "Clown", "Clown", 700, 3),
    ("FlatyBoss", "FlatyBoss", "Flaty Boss", 800, 4),
    ("Footballer", "Footballer", "Footballer", 900, 1),
    ("Goalkeeper", "Goalkeeper", "Goalkeeper", 1000, 6),
    ("Hero", "Hero", "Hero", 1200, 4),
    ("Hockey", "Hockey", "Hockey", 1400, 5),
    ("Karate", "Karate", "Karate", 1600, 2),
    ("Repairer", "Repairer", "Repairer", 0, 3),
    ("Roller", "Roller", "Roller", 1800, 1),
    ("Skater", "Skater", "Skater", 2000, 6),
    ("Skier", "Skier", "Skier", 2200, 3),
    ("Tennis", "Tennis", "Tennis", 2400, 5),
    ("Volleyball", "Volley", "Volleyball", 2600, 2),
]
SELECT_OPS = ["ChangeToAmazon", "ChangeToBaseball", "ChangeToBioHaz", "ChangeToBoxer", "ChangeToClown",
              "ChangeToFlatyBoss", "ChangeToFootballer", "ChangeToGoalKeeper", "ChangeToHero", "ChangeToHockey",
              "ChangeToKarate", "ChangeToRepairer", "ChangeToRoller", "ChangeToSkater", "ChangeToSkier",
              "ChangeToTennis", "ChangeToVolleyBall"]
RIVAL_NAMES = ["Max", "Zoe", "Leo", "Mia", "Kai", "Ivy", "Sam", "Nia", "Rex", "Ada", "Tom", "Eve"]


def model_template(i):
    return "Templates/RaceModels/%s.json" % ROSTER[i][1]


def puff(color, count=14, speed=2.2, size=0.22, life=0.45):
    return comp("ParticleSystem", playOnAwake=False, looping=False, duration=0.3, maxParticles=40, emissionRate=0,
                bursts=[{"time": 0, "count": count}], startLifetime=life, startSpeed=speed, startSize=size,
                startColor=color, gravityModifier=0.3, coneAngle=70, shapeRadius=0.2)


# ------------------------------------------------------------------------------------------------ interface

# The interface is laid out around the ads' banners: 320 x 50 in the top corners, 300 x 250 in the bottom-left
# corner while a panel is up. Its top row lies below them.
TOP_ROW = -60


def window(name, size, children, color="#1B2631", active=False, controller="Animation/Window.controller.json",
           dim=True):
    """A centred window over a dimmed screen, shown by its animator's "In" and closed by "Out"; its box hides
    the game's interface beneath it."""
    box_ = obj("Box", [rect((0.5, 0.5), size), image(color, "rounded")], children)
    comps = [stretch()]
    if dim:
        comps.append(image("#00000088", ""))
    comps.append(comp("Animator", controller=controller))
    return obj(name, comps, [box_], active=active)


# ------------------------------------------------------------------------------------------------ runners

LANES = [0.0, -1.2, 1.2, -2.4, 2.4]
# Course pieces begin this far ahead of the start line, past the front of the runner's body.
START_CLEAR = 0.6
# The start area ends here: the runner is running, and has read the first hint, before the first piece.
START_LENGTH = 26.0
# The width of a booster pad that lies in one lane only.
LANE_PAD = 1.6
# The starting grid: the player's runner on the centre line at z 0, the rivals in the side lanes a little
# ahead of it, so the start shot shows the player's runner in front of the camera and the rivals ahead.
GRID = [(-1.2, 1.0), (1.2, 1.0), (-2.4, 2.0), (2.4, 2.0), (-1.8, 3.0)]
PITCH = 42  # the race camera looks down this many degrees
ENVIRONMENT = ["Default", "ClimbableWalls"]
RUNNER_HEIGHT = 1.04


def runner_body(mass=1.0):
    return [comp("Rigidbody", mass=mass, constraints=["FreezeRotation"], sleepThreshold=0, angularDrag=0.05),
            comp("CapsuleCollider", radius=0.25, height=RUNNER_HEIGHT, center=[0, RUNNER_HEIGHT / 2, 0],
                 material={"friction": 0.5, "bounciness": 0})]


def player_runner(speed):
    p = "@Runners/Runner/"
    comps = runner_body() + [
        comp("PlayerScript", forwardMoveSpeed=speed, upMoveSpeed=4.0, raycastMaxDistance=0.6, environment=ENVIRONMENT,
             edges="CourseEdge", strafeSpeed=5.0, jumpStrength=5.5, obstaclesJumpStrength=5.0, rotationSmoothing=0.2,
             raycastPositionBottom=p + "ProbeBottom", raycastPositionTop=p + "ProbeTop",
             jumpPuff=p + "JumpPuff:ParticleSystem", landPuff=p + "LandPuff:ParticleSystem",
             speedEffect=p + "SpeedLines:ParticleSystem", speedUpEffect=p + "SpeedUp:ParticleSystem",
             trailEffect=p + "Trail:TrailRenderer", IdleCam="@IdleCam", RunningSound=p + "RunningSound",
             RunerCam="@RaceCamera/RunerCam", ChangeOffset="@RaceCamera:CameraControls"),
        comp("DistanceMeter")]
    children = [
        obj("ProbeBottom", position=[0, 0.2, 0]),
        obj("ProbeTop", position=[0, 0.95, 0]),
        obj("JumpPuff", [puff("#E8DCC8")], position=[0, 0.05, 0], rotation=[-90, 0, 0]),
        obj("LandPuff", [puff("#D9CBB3", 18, 2.8, 0.26)], position=[0, 0.05, 0], rotation=[-90, 0, 0]),
        obj("SpeedLines", [comp("ParticleSystem", playOnAwake=False, looping=True, duration=1, maxParticles=0,
                           emissionRate=70, startLifetime=0.35, startSpeed=-14, startSize=0.05,
                           startColor="#FFFFFFB0", coneAngle=8, shapeRadius=1.6, additive=True)],
            position=[0, 0.9, 4.0]),
        obj("SpeedUp", [comp("ParticleSystem", playOnAwake=False, looping=False, duration=0.2, maxParticles=40,
                        emissionRate=0, bursts=[{"time": 0, "count": 24}], startLifetime=0.5, startSpeed=4,
                        startSize=0.12, startColor="#FFD54F", coneAngle=180, shapeRadius=0.3, additive=True)],
            position=[0, 0.6, 0]),
        obj("Trail", [comp("TrailRenderer", time=0.3, width=0.16, color="#4FC3F760", minVertexDistance=0.2,
                      additive=True)], position=[0, 0.55, -0.1], active=False),
        obj("RunningSound", [sound("Footsteps", 0.5, loop=True, play=True)]),
        obj("Confetti", [comp("ParticleSystem", playOnAwake=True, looping=False, duration=0.4, maxParticles=120,
                         emissionRate=0, bursts=[{"time": 0, "count": 90}], startLifetime=1.6, startSpeed=7,
                         startSize=0.14, startColor="#FF4081", gravityModifier=0.6, coneAngle=35,
                         shapeRadius=0.4, randomSeed=5)],
            position=[0, 1.0, 0], rotation=[-90, 0, 0], active=False),
    ]
    return obj("Runner", comps, children, tag="Player", layer="Runner", position=[0, 0.02, 0])


def rival(index, model, lane, z, speed):
    name = "Rival%d" % index
    p = "@Runners/%s/" % name
    comps = runner_body() + [
        comp("Enemy", forwardMoveSpeed=speed, upMoveSpeed=4.0, raycastMaxDistance=0.6, environment=ENVIRONMENT,
             jumpStrength=5.5, obstaclesJumpStrength=5.0, rotationSmoothing=0.2, smoothTranslation=1.5,
             forwarRaycastPosition=p + "ProbeLow", raycastPositionTop=p + "ProbeTop",
             playerAnimator=p + "Model:Animator", playerBody=p + "Model",
             jumpPuff=p + "JumpPuff:ParticleSystem", landPuff=p + "LandPuff:ParticleSystem"),
        comp("DistanceMeter", playerName="@Canvas/NameTags/%s/Label:Text" % name, playerNames=RIVAL_NAMES)]
    children = [
        obj("ProbeLow", position=[0, 0.2, 0]),
        obj("ProbeTop", position=[0, 0.95, 0]),
        obj("JumpPuff", [puff("#E8DCC8", 10)], position=[0, 0.05, 0], rotation=[-90, 0, 0]),
        obj("LandPuff", [puff("#D9CBB3", 12)], position=[0, 0.05, 0], rotation=[-90, 0, 0]),
        place(model_template(model), name="Model", scale=[0.56, 0.56, 0.56]),
    ]
    return obj(name, comps, children, tag="Enemy", layer="Runner", position=[lane, 0.02, z])


# ------------------------------------------------------------------------------------------------ course

class Theme:
    def __init__(self, floor, floor2, texture, wall, accent, sky, scenery, pit, ground):
        self.floor, self.floor2, self.texture = floor, floor2, texture
        self.wall, self.accent, self.sky, self.scenery, self.pit = wall, accent, sky, scenery, pit
        self.ground = ground  # colour and texture of the land around the course


THEMES = {
    "park": Theme("#7CB342", "#689F38", "grid", "#ECEFF1", "#FF7043", "#87CEEB",
                  ["#2E7D32", "#388E3C", "#43A047"], "#29B6F6", ("#558B2F", "noise")),
    "city": Theme("#90A4AE", "#78909C", "grid", "#B3E5FC80", "#FFCA28", "#9FB8D6",
                  ["#5C6BC0", "#7986CB", "#546E7A", "#8D6E63"], "#4DD0E1", ("#5D6D7E", "bricks")),
    "desert": Theme("#E0B872", "#D4A55E", "noise", "#C7864B", "#00ACC1", "#F6D7A7",
                    ["#C58B4A", "#B9783A", "#A86A2F"], "#FF7043", ("#A9703E", "noise")),
    "night": Theme("#5C6BC0", "#4E5DB0", "grid", "#80DEEA90", "#FF4081", "#1A2340",
                   ["#283593", "#303F9F", "#1A237E", "#4A148C"], "#E040FB", ("#232B52", "grid")),
    "harbour": Theme("#A1887F", "#8D6E63", "bricks", "#FFFFFF", "#F4511E", "#8EC9E8",
                     ["#455A64", "#546E7A", "#E64A19", "#1976D2"], "#1E88E5", ("#78909C", "noise")),
}

# The drawn edges of a course with walls, by kind: their height above the floor.
WALL_HEIGHTS = {"kerb": 0.45, "wall": 2.4, "high": 3.2}
# A pit's floor lies this far below its rims.
PIT_DEPTH = 1.6
# The land the courses stand on: the top of the ground, below the floors of the course.
GROUND_Y = -2.0
# Course edges hold a runner up to this height above the floor (a booster met in the air throws it up to
# about 15): above the drawn kerb or wall an undrawn guard goes on up.
EDGE_HEIGHT = 40.0
# Where a fall ends: the triggers on the ground around a course reach this high above the ground (a pit's
# floor lies 0.4 above the ground, out of their reach).
CATCH_HEIGHT = 0.2
CATCH_GAP = 0.2
# The land reaches this far beside the course and beyond the end of its run-out.
LAND_MARGIN = 90.0


class Course:
    """A course built piece by piece along +Z from the start line."""

    def __init__(self, name, title, width, walls, theme, speed, rival_speeds, rival_models, trial):
        self.name, self.title, self.W, self.walls = name, title, width, walls
        self.t = THEMES[theme]
        self.speed, self.rival_speeds, self.rival_models, self.trial = speed, rival_speeds, rival_models, trial
        self.z = self.z0 = -14.0
        self.y = 0.0
        self.track, self.pieces, self.scenery, self.platforms, self.hints = [], [], [], [], []
        self.count = {}
        self.stripe = 0
        self.ahead = None  # the platform list of the last checkpoint that hands targets out
        self.checkpoints = []
        self.hint_end = START_CLEAR
        self.edge_runs = []  # stretches of the course at one floor height: [height, start z, end z]

    def id(self, kind):
        self.count[kind] = self.count.get(kind, 0) + 1
        return "%s%d" % (kind, self.count[kind])

    # -- floor and walls

    def floor(self, length, texture=None):
        """Plain floor from here on at the current height."""
        z0 = self.z
        self.stripe += 1
        color = self.t.floor if self.stripe % 2 else self.t.floor2
        tex = texture or self.t.texture
        height = self.y - GROUND_Y  # down to the ground, so no part of the course floats
        self.track.append(obj(self.id("Floor"),
                              [mesh("Box", color, texture=tex, textureScale=[self.W / 1.2, length / 1.2]),
                                               box_collider(), comp("Ground")],
                              position=[0, self.y - height / 2, z0 + length / 2], scale=[self.W, height, length]))
        self.side_walls(z0, length)
        self.z += length

    def side_walls(self, z0, length):
        """Edges along this stretch of floor: they run on along every stretch at one height (edges)."""
        if self.edge_runs and self.edge_runs[-1][0] == self.y and abs(self.edge_runs[-1][2] - z0) < 1e-6:
            self.edge_runs[-1][2] = z0 + length
        else:
            self.edge_runs.append([self.y, z0, z0 + length])

    def edges(self):
        """Along both edges of each stretch at one height: the drawn kerb or wall from the ground up and above it
        the undrawn guard, up to EDGE_HEIGHT above the floor. The runners' probes see the drawn wall (they run
        along it) but not the guard, which stops the player's steering (its edge probes see it) and the rivals'
        bodies: no wall run high in the air along a wall that is not there."""
        objects = []
        for y, z0, z1 in self.edge_runs:
            if self.walls == "none":  # an open course: painted lines mark where its floor ends
                for side in (-1, 1):
                    objects.append(obj(self.id("EdgeLine"), [mesh("Box", "#FFFFFF", lit=False)],
                                       position=[side * (self.W / 2 - 0.12), y + 0.006, (z0 + z1) / 2],
                                       scale=[0.16, 0.01, z1 - z0]))
                continue
            top = y + WALL_HEIGHTS[self.walls]
            for side in (-1, 1):
                x = side * (self.W / 2 + 0.15)
                objects.append(obj(self.id("SideWall"), [mesh("Box", self.t.wall), box_collider()],
                                   position=[x, (GROUND_Y + top) / 2, (z0 + z1) / 2], scale=[0.3, top - GROUND_Y, z1 - z0]))
                objects.append(obj(self.id("EdgeGuard"), [box_collider()],
                                   position=[x, (top + y + EDGE_HEIGHT) / 2, (z0 + z1) / 2],
                                   scale=[0.3, y + EDGE_HEIGHT - top, z1 - z0], layer="CourseEdge"))
        return objects

    def pit(self, length, moving=True):
        """A gap in the floor over a pit that a fallen runner climbs out of."""
        z0 = self.z
        bottom = self.y - PIT_DEPTH
        comps = [mesh("Box", self.t.pit, texture="noise", textureScale=[self.W / 2, length / 2]), box_collider(),
                 comp("Ground")]
        if moving:
            comps.append(comp("MovingTexture", moveDirection=[0.05, 0.25]))
        self.track.append(obj(self.id("Pit"), comps, position=[0, (GROUND_Y + bottom) / 2, z0 + length / 2],
                              scale=[self.W, bottom - GROUND_Y, length]))
        self.side_walls(z0, length)
        self.z += length

    def scenery_line(self, z0, z1):
        """Trees and blocks standing on the ground along both sides, near and farther out by turns."""
        z = z0
        k = 0
        while z < z1:
            for side in (-1, 1):
                k += 1
                x = side * (self.W / 2 + 3.5 + (k * 7 % 5) * 1.4 + (6.0 if k % 4 == 1 else 0.0))
                col = self.t.scenery[k % len(self.t.scenery)]
                if k % 3 == 0:
                    h = 2.0 + (k * 13 % 5)
                    self.scenery.append(obj(self.id("Block"), [mesh("Box", col, texture="bricks" if k % 2 else "",
                                                                    textureScale=[2, h / 2])],
                                            position=[x + side * 2.5, GROUND_Y + h / 2, z], scale=[3, h, 3]))
                else:
                    size = 1.3 + (k * 5 % 3) * 0.25
                    self.scenery.append(obj(self.id("Tree"), [], [
                        obj("Trunk", [mesh("Cylinder", "#6D4C41")], position=[0, 0.8, 0], scale=[0.3, 1.6, 0.3]),
                        obj("Crown", [mesh("Sphere", col)], position=[0, 2.1, 0], scale=[1.6, 1.6, 1.6])],
                        position=[x, GROUND_Y, z], scale=[size, size, size]))
            z += 9.0

    def surroundings(self, catch_extra=()):
        """The ground under and around the course, from behind its start to beyond the end of its run-out,
        and on it the triggers that end a fall (FallCatcher, with `catch_extra` beside it): along both sides
        of the course and beyond its end. A course without walls is open: its edges are where the side
        triggers begin."""
        z0, z1 = self.z0 - 30.0, self.z + LAND_MARGIN
        half = self.W / 2 + LAND_MARGIN
        colour, texture = self.t.ground
        objects = [obj("Ground", [mesh("Box", colour, texture=texture, textureScale=[half / 3, (z1 - z0) / 6]),
                                  box_collider(), comp("Ground")],
                       position=[0, GROUND_Y - 0.5, (z0 + z1) / 2], scale=[2 * half, 1.0, z1 - z0])]
        # The triggers keep clear of the course's floors and walls (CATCH_GAP), so they touch none of them.
        edge = self.W / 2 + (0.3 if self.walls != "none" else 0.0) + CATCH_GAP
        width = half - edge
        catch = [comp("FallCatcher")] + list(catch_extra) + [box_collider(trigger=True)]
        for side, name in ((-1, "FallLeft"), (1, "FallRight")):
            objects.append(obj(name, catch, position=[side * (edge + width / 2), GROUND_Y, (z0 + self.z) / 2],
                               scale=[width, 2 * CATCH_HEIGHT, self.z - z0]))
        beyond = self.z + CATCH_GAP
        objects.append(obj("FallBeyond", catch, position=[0, GROUND_Y, (beyond + z1) / 2],
                           scale=[2 * half, 2 * CATCH_HEIGHT, z1 - beyond]))
        return objects

    # -- course pieces (each starts at the current z)

    def trigger(self, name, depth, comps, z, height=3.0, x=0.0, width=None, y=None):
        w = width or self.W
        self.pieces.append(obj(name, comps + [box_collider(trigger=True)],
                               position=[x, (self.y if y is None else y) + height / 2, z + depth / 2],
                               scale=[w, height, depth]))

    def obstacle(self, kind, z, clip="Whoosh"):
        name = self.id(kind)
        self.trigger(name, 0.6, [comp("Obstacles", obstaclesType=kind), sound(clip, 0.6)], z)
        return name

    def hint(self, number, ahead=7.0):
        """A hint shown from `ahead` units before the piece that follows until the runner reaches it; never
        behind the start line nor over the previous hint."""
        z0 = max(self.z - ahead, START_CLEAR, self.hint_end)
        self.hint_end = self.z
        self.trigger(self.id("Hint"), self.z - z0, [comp("TutorialLevels", tutorialNo=number,
                                                         textAnimator="@Canvas/Hud/Hint:Animator",
                                                         text="@Canvas/Hud/Hint/Label:Text")], z0, height=4.0)

    def run(self, length):
        self.floor(length)

    def hurdle(self, n=1):
        """JumpOver: the runner jumps the hurdle bar."""
        for _ in range(n):
            self.obstacle("JumpOver", self.z, "Jump")
            zh = self.z + 2.6
            self.pieces.append(obj(self.id("Hurdle"), [], [
                obj("Bar", [mesh("Box", self.t.accent, texture="stripes", textureScale=[6, 1]), box_collider()],
                    position=[0, 0.45, 0], scale=[self.W, 0.18, 0.25]),
                obj("PostL", [mesh("Cylinder", "#FAFAFA"), box_collider()], position=[-self.W / 2 + 0.1, 0.25, 0],
                    scale=[0.12, 0.5, 0.12]),
                obj("PostR", [mesh("Cylinder", "#FAFAFA"), box_collider()], position=[self.W / 2 - 0.1, 0.25, 0],
                    scale=[0.12, 0.5, 0.12])], position=[0, self.y, zh]))
            self.floor(11.0)

    def slide(self):
        """GoUnder: a bar overhead; the runner rolls under it in slow motion."""
        self.obstacle("GoUnder", self.z, "Whoosh")
        zb = self.z + 3.2
        self.pieces.append(obj(self.id("SlideBar"), [], [
            obj("Bar", [mesh("Box", "#E53935", texture="stripes", textureScale=[8, 1]), box_collider()],
                position=[0, 1.45, 0], scale=[self.W, 0.3, 0.35]),
            obj("PostL", [mesh("Box", "#424242"), box_collider()], position=[-self.W / 2 - 0.1, 0.8, 0],
                scale=[0.2, 1.6, 0.3]),
            obj("PostR", [mesh("Box", "#424242"), box_collider()], position=[self.W / 2 + 0.1, 0.8, 0],
                scale=[0.2, 1.6, 0.3])],
            position=[0, self.y, zb]))
        self.floor(12.0)

    def vault(self):
        """Vaultable: a low block the runner vaults."""
        self.obstacle("Vaultable", self.z, "Jump")
        zb = self.z + 2.7
        self.pieces.append(obj(self.id("VaultBox"), [mesh("Box", "#8D6E63", texture="bricks", textureScale=[6, 1]),
                                                     box_collider()],
                               position=[0, self.y + 0.15, zb], scale=[self.W, 0.3, 0.8]))
        self.floor(11.0)

    def long_slide(self, length=14.0):
        """LongSlide: a low tunnel the runner slides through."""
        z0 = self.z
        self.trigger(self.id("LongSlide"), length + 1.2, [comp("Obstacles", obstaclesType="LongSlide"),
                                                          sound("Whoosh", 0.5)], z0 - 0.6, height=1.1)
        self.pieces.append(obj(self.id("Tunnel"), [], [
            obj("Roof", [mesh("Box", "#546E7A80", texture="stripes", textureScale=[4, length / 2]), box_collider()],
                position=[0, 1.55, length / 2], scale=[self.W + 0.6, 0.5, length]),
            obj("Lamp", [mesh("Box", "#FFF59D", lit=False)], position=[0, 1.29, length / 2],
                scale=[0.3, 0.02, length - 1])],
            position=[0, self.y, z0 + 1.0]))
        self.floor(length + 6.0)

    def booster_gap(self, gap=6.0, small=False):
        """Booster (or smallbooster): a pad that launches the runner over a pit."""
        kind = "smallbooster" if small else "Booster"
        zp = self.z + 1.0
        self.obstacle(kind, zp, "Boost")
        if small:
            # A small pad lifts only the player; for the rivals its start is an edge that they jump from (the
            # player, jumping from the pad already, is still within its jump's guard when it leaves this edge).
            self.trigger(self.id("EdgeWall"), 2.5, [comp("EdgeWall"), sound("Jump", 0.5)], zp - 2.2, height=4.0)
        self.pieces.append(obj(self.id("Pad"), [mesh("Box", "#FFEB3B" if not small else "#FFA726", texture="arrow",
                                                     textureScale=[self.W / 1.5, 1], lit=False),
                                                comp("MovingTexture", moveDirection=[0, -1.2])],
                               position=[0, self.y + 0.01, zp + 0.5], scale=[self.W - 0.2, 0.02, 1.6]))
        self.floor(zp + 1.3 - self.z)
        self.pit(gap)
        self.land()

    def lane_booster(self, lane, gap=6.0):
        """Booster in one lane only: a runner steered onto its pad is launched over the pit at a boosted speed
        that lasts until its next climb; every other runner jumps the pit from its edge (so does the boosted
        one, still within its jump's guard there)."""
        zp = self.z + 1.0
        self.trigger(self.id("Booster"), 0.6, [comp("Obstacles", obstaclesType="Booster"), sound("Boost", 0.6)], zp,
                     x=lane, width=LANE_PAD)
        self.pieces.append(obj(self.id("Pad"), [mesh("Box", "#FFEB3B", texture="arrow", textureScale=[1, 1], lit=False),
                                                comp("MovingTexture", moveDirection=[0, -1.2])],
                               position=[lane, self.y + 0.01, zp + 0.5], scale=[LANE_PAD, 0.02, 1.6]))
        # Arrows on the floor ahead of the pad lead the eye to its lane.
        self.pieces.append(obj(self.id("PadLead"), [mesh("Box", "#FFF59D", texture="arrow", textureScale=[1, 4],
                                                         lit=False)],
                               position=[lane, self.y + 0.01, zp - 5.0], scale=[LANE_PAD * 0.6, 0.02, 8.0]))
        self.floor(zp + 1.3 - self.z)
        self.trigger(self.id("EdgeWall"), 2.5, [comp("EdgeWall"), sound("Jump", 0.5)], self.z - 2.8, height=4.0)
        self.pit(gap)
        self.land()

    def side_booster(self, length=8.0):
        """SideBooster: a strip of arrows that speeds the runner up."""
        self.obstacle("SideBooster", self.z + 0.5, "Boost")
        self.pieces.append(obj(self.id("SpeedStrip"), [mesh("Box", "#00E5FF", texture="arrow",
                                                            textureScale=[self.W / 1.2, length / 1.2], lit=False),
                                                       comp("MovingTexture", moveDirection=[0, -1.5])],
                               position=[0, self.y + 0.01, self.z + length / 2], scale=[self.W - 0.4, 0.02, length]))
        self.floor(length + 4.0)

    def edge_gap(self, gap=4.0):
        """EdgeWall at a platform's edge: the runner leaving it jumps the gap."""
        self.floor(3.0)
        self.trigger(self.id("EdgeWall"), 2.5, [comp("EdgeWall"), sound("Jump", 0.5)], self.z - 2.8, height=4.0)
        self.pit(gap)
        self.land()

    def land(self, length=8.0):
        """A landing platform after a gap, with steering targets for the rivals in the three middle lanes (a
        rival overshoots its target's lane by up to 1.5 units, so an outer lane would steer it off the course),
        handed out by the last checkpoint before the gap."""
        for lane in LANES[:3]:
            name = self.id("Platform")
            self.platforms.append(obj(name, position=[lane, self.y, self.z + 2.0]))
            if self.ahead is not None:
                self.ahead.append("@Course/Platforms/" + name)
        self.floor(length)

    def climb(self, height=2.0, top_length=26.0, drop=True):
        """A wall up to a raised platform; the runner climbs it (and runs off the far end)."""
        self.floor(2.0)
        self.y += height
        z0 = self.z
        self.track.append(obj(self.id("ClimbWall"), [mesh("Box", self.t.wall if self.walls != "wall" else "#B0BEC5",
                                                          texture="bricks", textureScale=[self.W, height])],
                              position=[0, self.y - height / 2, z0 + 0.05], scale=[self.W, height, 0.1],
                              layer="ClimbableWalls"))
        self.floor(top_length)
        if drop:
            self.y -= height
            self.floor(8.0)

    def wall_run(self, length=12.0):
        """A pit with a wall beside every lane: the runners run along the walls across it.

        A rival sinks along a wall by up to 3 units a second (the player by 1), so the walls are at most 12 long
        and the runners jump off them 4 units before their end: a rival is then still above the far floor."""
        assert length <= 12.0, "a wall run longer than 12 drops the rivals into its pit"
        self.floor(3.0)
        self.trigger(self.id("EdgeWall"), 2.5, [comp("EdgeWall"), sound("Jump", 0.5)], self.z - 2.8, height=4.0)
        z0 = self.z
        bottom = self.y - 1.6
        top = self.y + 2.6
        for k, x in enumerate([-3.0, -1.8, -0.6, 0.6, 1.8, 3.0]):
            if abs(x) > self.W / 2:
                continue
            self.track.append(obj(self.id("RunWall"), [mesh("Box", "#ECEFF1" if k % 2 else "#CFD8DC", texture="stripes",
                                                            textureScale=[1, length / 2]), box_collider()],
                                  position=[x, (bottom + top) / 2, z0 + length / 2], scale=[0.2, top - bottom, length],
                                  layer="ClimbableWalls"))
        # Near the walls' far end: leaving this, the runners jump off the wall onto the far floor.
        self.trigger(self.id("EdgeWall"), 3.0, [comp("EdgeWall"), sound("Jump", 0.5)], z0 + length - 7.0, height=5.0,
                     y=bottom)
        self.pit(length)
        self.land()

    def checkpoint(self, platforms=True):
        """A checkpoint arch: the runner's revive point, and for the rivals new steering targets: the landings
        ahead of it, up to the next checkpoint."""
        name = self.id("Checkpoint")
        plats = []
        self.ahead = plats if platforms else None
        comps = [comp("Checkpoint", correspondingPlatform=plats)]
        if platforms:
            comps.append(sound("Coin", 0.6))
        h = 2.3
        arch = obj("Arch", [], [
            obj("PostL", [mesh("Box", "#FAFAFA")], position=[-self.W / 2 - 0.25, h / 2, 0], scale=[0.3, h, 0.3]),
            obj("PostR", [mesh("Box", "#FAFAFA")], position=[self.W / 2 + 0.25, h / 2, 0], scale=[0.3, h, 0.3]),
            obj("Banner", [mesh("Box", "#1E88E5", texture="stripes", textureScale=[6, 1])], position=[0, h, 0],
                scale=[self.W + 0.8, 0.3, 0.12])])
        beacon = obj("Beacon", [], [obj("Light%d" % i, [mesh("Sphere", "#76FF03", lit=False)],
                                        position=[-self.W / 2 + 0.5 + i * (self.W - 1) / 5, h - 0.45, 0],
                                        scale=[0.22, 0.22, 0.22]) for i in range(6)])
        self.pieces.append(obj(name, comps + [box_collider(trigger=True, center=[0, 0.5, 0])], [arch, beacon],
                               position=[0, self.y, self.z + 0.5], scale=[1, 1, 1]))
        # The trigger: a box across the course in the checkpoint's own frame.
        self.pieces[-1]["components"][-1] = comp("BoxCollider", size=[self.W, 4.0, 0.6], center=[0, 2.0, 0],
                                                 isTrigger=True)
        self.checkpoints.append(name)
        self.floor(4.0)

    def trial_point(self, character, lane=2.4):
        """A character-trial point in a side lane: steer into it to race as another character."""
        z = self.z + 3.0
        self.pieces.append(obj(self.id("TrialPoint"), [comp("EnableCharacterTryPanel", TryPanel="@Canvas/TryPanel",
                                                       charactervalue=character),
                                                       comp("BoxCollider", size=[1.0, 2.0, 1.0], center=[0, 1.0, 0],
                                                       isTrigger=True)],
                               [obj("Disc", [mesh("Cylinder", "#FFD600", lit=False)], position=[0, 0.02, 0],
                                    scale=[1.0, 0.02, 1.0]),
                                place(model_template(character), name="Statue", position=[0, 0.03, 0],
                                      rotation=[0, 180, 0],
                                scale=[0.5, 0.5, 0.5]),
                                obj("Sign", [comp("TextMesh", text="TRY ME!", characterSize=0.3, color="#FFD600",
                                           anchor="LowerCenter", bold=True)], position=[0, 1.25, 0],
                                    rotation=[PITCH, 0, 0])],
                               position=[lane, self.y, z]))
        self.floor(8.0)

    def finish(self):
        self.floor(6.0)
        zf = self.z
        self.finish_z, self.finish_y = zf, self.y
        h = 2.6
        self.pieces.append(obj("FinishArch", [], [
            obj("PostL", [mesh("Box", "#212121")], position=[-self.W / 2 - 0.3, h / 2, 0], scale=[0.35, h, 0.35]),
            obj("PostR", [mesh("Box", "#212121")], position=[self.W / 2 + 0.3, h / 2, 0], scale=[0.35, h, 0.35]),
            obj("Banner", [mesh("Box", "#FFFFFF", texture="checker", textureScale=[8, 1])], position=[0, h, 0],
                scale=[self.W + 1, 0.7, 0.2]),
            obj("Line", [mesh("Box", "#FFFFFF", texture="checker", textureScale=[10, 1], lit=False)],
                position=[0, 0.01, 0], scale=[self.W, 0.02, 0.6]),
            obj("Flag", [mesh("Box", "#E53935")], position=[self.W / 2 + 0.6, h - 0.4, 0.3], scale=[0.8, 0.5, 0.04]),
            obj("Label", [comp("TextMesh", text="FINISH", characterSize=0.5, color="#212121", bold=True)],
                position=[0, h, -0.12])], position=[0, self.y, zf]))
        # The runners keep running after the finish: a long lane to run out on.
        self.floor(600.0)


# ------------------------------------------------------------------------------------------------ scene parts

def cameras(course):
    sky = course.t.sky
    return [
        obj("Main Camera", [comp("Camera", fieldOfView=60, nearClipPlane=0.3, farClipPlane=260, backgroundColor=sky)],
            tag="MainCamera", position=[0, 5.5, -2.2], rotation=[PITCH, 0, 0]),
        obj("RaceCamera", [comp("CameraControls", offset=[0, 5.5, -2.2], player="@Runners/Runner:PlayerScript",
                           cameraSmoothing=0.2),
                           comp("CameraRig", priority=10, lens={"fieldOfView": 60}, blendTime=0.5),
                           comp("SetCamOffset", ChangeOffset="@RaceCamera:CameraControls")],
            [obj("RunerCam", [comp("CameraRig", priority=11, lens={"fieldOfView": 64}, blendTime=0.6,
                            noise={"amplitudeGain": 0.25, "frequencyGain": 0.8})], active=False)],
            position=[0, 5.5, -2.2], rotation=[PITCH, 0, 0]),
        # The start shot from just behind the runner, which stands above the start button and hint (at the
        # top of the screen's middle band, held upright or flat), the rivals on the grid ahead of it.
        obj("IdleCam", [comp("CameraRig", priority=20, lens={"fieldOfView": 55}, blendTime=1.4)],
            position=[0.0, 2.2, -5.0], rotation=[31, 0, 0]),
    ]


def lights(course):
    night = course.t is THEMES["night"]
    return [obj("Sun", [comp("Light", lightType="Directional", color="#FFF4E0" if not night else "#B0C4FF",
                        intensity=1.0), comp("LightSettings")], rotation=[55, -25, 0])]


def race_manager(course, scene_name, rivals):
    return obj("RaceManager", [comp("GameManager", enemies=["@Runners/%s:Enemy" % r["name"] for r in rivals],
                               availableModels=[model_template(i) for i in range(len(ROSTER))],
                               enemiesAnimatorSpeed=[1.2] * len(rivals),
                               lightAmount=0.75 if course.t is THEMES["night"] else 1.1,
                               TryPanel="@Canvas/TryPanel", Confeti="@Runners/Runner/Confetti",
                               YourSceneName=scene_name)])


def name_tags(count):
    """The rivals' name tags (their meters write the names), beneath the rest of the interface: NameTags
    holds each just above its rival's head and clear of the interface."""
    tags = [obj("Rival%d" % (i + 1), [rect((0, 0), (84, 34), pivot=(0, 0)), image("#00000080", "rounded", False)],
                [label("", 24, "#FFFFFF", fit=14)], active=False) for i in range(count)]
    return obj("NameTags", [stretch(), comp("NameTags", runners=["@Runners/Rival%d" % (i + 1) for i in range(count)])],
               tags)


CANVAS = "Templates/Race/Canvas.json"
UI = "@Canvas:UIManager"
CLICK = bind("@Canvas/Sounds:SoundManager", "PlayButtonPressedSound")
# What the start button does on every course (the missions add their own bindings after these).
START_CLICK = [CLICK, bind(UI, "StartGamePressed")]


def canvas_template():
    """The race interface every course places (Templates/Race/Canvas.json): the HUD with the level, the
    progress bar, the standing, the joystick and the hints, the start screen, the pause menu, the leave
    pop-up, the character-trial panel and the sounds. A course gives the progress bar its accent colour,
    and the courses of the race build add the gold, the end window and the way back to the menu
    (`canvas`)."""
    race = "@RaceManager:GameManager"
    hud_children = [
        obj("Level", [rect((0, 1), (220, 56), (20, TOP_ROW)), image("#00000066", "rounded", False)], [
            label("LEVEL", 26, "#FFFFFF", name="Caption", rect=rect((0, 0.5), (110, 40), (16, 0)),
                  align="MiddleLeft"),
            label("", 32, "#FFD54F", name="Value", rect=rect((1, 0.5), (90, 40), (-16, 0)),
                  align="MiddleRight")]),
        obj("Progress", [rect((0.5, 1), (380, 26), (0, -130)),
                         comp("Slider", interactable=False, minValue=0, maxValue=100, value=0,
                              fillRect="@Canvas/Hud/Progress/Fill:RectTransform",
                              handleRect="@Canvas/Hud/Progress/Handle:RectTransform")], [
            obj("Background", [stretch(), image("#00000066", "rounded", False)]),
            obj("Fill", [stretch(anchor_max=(0, 1)), image("#FFFFFF", "rounded", False)]),
            obj("Handle", [rect((0, 0.5), (40, 40), pivot=CENTRE), image("#FFFFFF", "circle", False)], [
                obj("Dot", [rect(CENTRE, (24, 24)), image("#FFFFFF", "circle", False)])]),
            obj("Flag", [rect((1, 0.5), (34, 34), (24, 0), pivot=CENTRE), image("#FFFFFF", "star", False)])]),
        obj("Standing", [rect((0.5, 1), (260, 70), (0, -164)), text("1st", 60, "#FFFFFF", True)]),
        # Right of the rectangle banner's corner.
        obj("Joystick", [rect((0, 0), (200, 200), (420, 130), pivot=CENTRE), image("#FFFFFF40", "circle"),
                         comp("Joystick", handle="@Canvas/Hud/Joystick/Handle:RectTransform", deadZone=0.1)], [
            obj("Arrows", [rect(CENTRE, (200, 40)), text("<        >", 34, "#FFFFFF90", True)]),
            obj("Handle", [rect(CENTRE, (88, 88)), image("#FFFFFFD0", "circle", False)])]),
        # Below the standing and the mission screen's cue row (305 to 365 pixels from the top at 720 high);
        # placed by its anchor, since it slides in to its anchored position 0.
        obj("Hint", [rect((0.5, 0.535), (560, 60), pivot=CENTRE),
                     comp("Animator", controller="Animation/HintLabel.controller.json")], [
            obj("Back", [stretch(), image("#000000A0", "rounded", False)]),
            label("", 40, "#FFEB3B", name="Label", fit=20)]),
    ]
    start_screen = obj("StartScreen", [stretch()], [
        obj("Hand", [rect((0.5, 0), (680, 64), (0, 400), pivot=CENTRE), image("#00000080", "rounded", False)], [
            label("Steer with the stick. It runs by itself!", 28, "#FFFFFF", name="Text")]),
        button("StartButton", rect((0.5, 0), (320, 104), (0, 300), pivot=CENTRE), "#43A047", "START", START_CLICK,
               size=48),
    ])
    pause = window("PauseMenu", (460, 400), [
        label("PAUSED", 52, rect=rect((0.5, 1), (400, 90), (0, -20))),
        button("Resume", rect(CENTRE, (300, 84), (0, 10)), "#43A047", "RESUME", [CLICK, bind(UI, "ResumeGame")])])
    popup = window("PopUp", (560, 320), [
        label("", 32, "#FFFFFF", name="Text", rect=rect((0.5, 1), (500, 140), (0, -20))),
        button("Yes", rect((0.5, 0), (220, 80), (-125, 60), pivot=CENTRE), "#E53935", "LEAVE",
               [CLICK, bind(UI, "GoToMainMenu")]),
        button("No", rect((0.5, 0), (220, 80), (125, 60), pivot=CENTRE), "#43A047", "STAY",
               [CLICK, bind(UI, "ClosePopUp")])])
    try_panel = window("TryPanel", (600, 380), [
        label("TRY A NEW RUNNER!", 44, "#FFD54F", rect=rect((0.5, 1), (560, 80), (0, -24))),
        label("Watch a video to race the rest of this course as this character.", 28, "#FFFFFF", bold=False,
              name="Text", rect=rect((0.5, 1), (540, 110), (0, -104))),
        button("Watch", rect((0.5, 0), (250, 86), (-135, 50), pivot=CENTRE), "#43A047", "WATCH",
               [CLICK, bind(race, "WatchVideoTryplayer")]),
        button("NoThanks", rect((0.5, 0), (250, 86), (135, 50), pivot=CENTRE), "#78909C", "NO THANKS",
               [CLICK, bind(race, "NoTryplayer"), switch("@Canvas/TryPanel", False)], size=30)])
    sounds = obj("Sounds", [comp("SoundManager", audioSource=[
        "@Canvas/Sounds/MusicOne:AudioSource", "@Canvas/Sounds/MusicTwo:AudioSource",
        "@Canvas/Sounds/End:AudioSource", "@Canvas/Sounds/Button:AudioSource", "@Canvas/Sounds/Boost:AudioSource"])], [
        obj("MusicOne", [sound("GameplayMusic", 0.45, loop=True, play=True)]),
        obj("MusicTwo", [sound("MenuMusic", 0.35, loop=True)]),
        obj("End", [sound("Win", 0.2)]),
        obj("Button", [sound("Click", 0.8)]),
        obj("Boost", [sound("Boost", 0.7)])])
    fields = dict(handUI="@Canvas/StartScreen/Hand", gameStartButton="@Canvas/StartScreen/StartButton",
                  joystick="@Canvas/Hud/Joystick:Joystick", playerPos="@Canvas/Hud/Standing:Text",
                  pauseMenu="@Canvas/PauseMenu", popUpText="@Canvas/PopUp/Box/Text:Text",
                  popUpMessageWindow="@Canvas/PopUp", levelInfo="@Canvas/Hud/Level/Value:Text")
    return obj("Canvas", [canvas_component(), comp("RectTransform"), comp("UIManager", **fields),
                          comp("Animator", controller="Animation/RaceInterface.controller.json")],
               [name_tags(len(GRID)), obj("Hud", [stretch()], hud_children), start_screen, pause, popup, try_panel,
                sounds])


def gold():
    """The player's gold in the top right corner."""
    return obj("Gold", [rect((1, 1), (200, 56), (-20, TOP_ROW)), image("#00000066", "rounded", False)], [
        obj("Coin", [rect((0, 0.5), (44, 44), (30, 0), pivot=CENTRE), image("#FFFFFF", "coin", False)]),
        label("0", 32, "#FFD54F", name="Value", rect=rect((0, 0), (-60, 0), (24, 0), pivot=CENTRE, anchor_max=(1, 1)))])


def end_window():
    return window("EndWindow", (600, 560), [
        label("FINISH!", 50, "#FFD54F", rect=rect((0.5, 1), (500, 80), (0, -20))),
        label("", 110, "#FFFFFF", name="Position", rect=rect((0.5, 1), (400, 140), (0, -100))),
        label("Finish 1st to open the next level!", 28, "#FFFFFF", bold=False, name="Info",
              rect=rect((0.5, 1), (540, 60), (0, -250))),
        button("Next", rect((0.5, 0), (300, 96), (0, 60), pivot=CENTRE), "#43A047", "NEXT LEVEL",
               [CLICK, bind(UI, "LoadLevel")], size=40),
        button("Retry", rect((0.5, 0), (300, 96), (0, 60), pivot=CENTRE), "#E67E22", "RETRY",
               [CLICK, bind(UI, "LoadLevel")], size=40)])


def coin_layer():
    """The coins that fly to the gold at the end of a won race."""
    burst = obj("CoinBurst", [rect(CENTRE, (10, 10)),
                              comp("ParticleSystem", playOnAwake=False, looping=False, duration=0.5, maxParticles=80,
                                   emissionRate=0, startLifetime=3.5, startSpeed=420, startSize=46,
                                   startColor="#FFFFFF", coneAngle=180, shapeRadius=20, fadeOut=False,
                                   simulateInWorldSpace=True, texture="coin", randomSeed=3),
                              comp("UIParticleSystem"),
                              comp("ParticleControlScript", pTime=0.7, reachPos="@Canvas/Hud/Gold/Coin:RectTransform")],
                active=False)
    return obj("CoinLayer", [stretch()], [burst])


def canvas(course, end_window_=True, overrides=(), children=()):
    """The race interface placed on a course: the progress bar in the course's accent colour and, on the
    courses of the race build (`end_window_`), the gold, the end window and the pause menu's way back to
    the main menu; then the given overrides and children."""
    changes = [override("Hud/Progress/Fill", components=[comp("Image", color=course.t.accent)]),
               override("Hud/Progress/Handle/Dot", components=[comp("Image", color=course.t.accent)])]
    extra = []
    if end_window_:
        changes += [
            override(components=[comp("UIManager", endGameWindow="@Canvas/EndWindow",
                                      nextButton="@Canvas/EndWindow/Box/Next",
                                      retryButton="@Canvas/EndWindow/Box/Retry",
                                      infoTextWindow="@Canvas/EndWindow/Box/Info:Text",
                                      endPlayerPosition="@Canvas/EndWindow/Box/Position:Text",
                                      coinInfo="@Canvas/Hud/Gold/Value:Text",
                                      coinExplosion="@Canvas/CoinLayer/CoinBurst:ParticleSystem",
                                      coinExplosionSettings="@Canvas/CoinLayer/CoinBurst:ParticleControlScript")]),
            override("Hud", children=[gold()]),
            override("PauseMenu/Box", children=[
                button("MainMenu", rect(CENTRE, (300, 84), (0, -94)), "#E67E22", "MAIN MENU",
                       [CLICK, bind(UI, "ShowPopUp")])])]
        extra = [end_window(), coin_layer()]
    return place(CANVAS, overrides=changes + list(overrides), children=extra + list(children))


def course_scene(course, build_name, interface=None, catch_extra=()):
    """A course's scene: cameras, light, the race manager, the runners, the course and its finish line,
    and the race interface (`canvas`, or the given one); `catch_extra`: more components on the triggers
    that end a fall."""
    with_end_window = interface is None
    rivals = [rival(i + 1, course.rival_models[i], lane, z, course.rival_speeds[i]) for i, (lane, z) in enumerate(GRID)]
    runners = obj("Runners", [], [player_runner(course.speed)] + rivals)
    course.scenery_line(-10.0, course.finish_z + 50.0)
    on_finish = [bind("@Canvas/Sounds:SoundManager", "PlayEndSound"), bind(UI, "EnableEndWindowUI")]
    finish_line = obj("FinishLine", [
        comp("EndFlag", playerParent="@Runners", onPlayerFinish=on_finish if with_end_window else []),
        comp("BoxCollider", size=[course.W, 6.0, 1.0], center=[0, 3.0, 0], isTrigger=True)],
        position=[0, course.finish_y, course.finish_z])
    world = obj("Course", [], [obj("Track", [], course.track), obj("Pieces", [], course.pieces),
                               obj("Platforms", [], course.platforms), obj("Scenery", [], course.scenery),
                               obj("Land", [], course.surroundings(catch_extra))])
    return cameras(course) + lights(course) + [race_manager(course, build_name, rivals), runners, world,
                                               finish_line, interface or canvas(course)]


# ------------------------------------------------------------------------------------------------ courses

def lay_out(course, pieces):
    """Builds a course from its list of pieces: (name, arguments...) in the order the runner meets them."""
    course.floor(START_LENGTH)  # the start area
    for piece in pieces:
        kind, args = piece[0], piece[1:]
        if kind == "hint":
            course.hint(*args)
        else:
            getattr(course, kind)(*args)
    course.finish()
    course.track += course.edges()
    return course


def level0():
    """Training: every piece after its hint, on a park course with kerbs."""
    c = Course("RaceLevel0", "Training", 6.4, "kerb", "park", 7.5, [7.95, 7.6, 7.4, 7.5, 7.2], [4, 8, 2, 13, 5],
               trial=9)
    return lay_out(c, [
        ("hint", 2), ("hurdle",), ("run", 6), ("hurdle",), ("run", 4),
        ("hint", 1), ("slide",), ("run", 6), ("slide",),
        ("vault",), ("run", 4), ("vault",), ("checkpoint", False),
        ("hint", 0), ("edge_gap", 4.0), ("run", 6), ("edge_gap", 4.0), ("checkpoint", True),
        ("hint", 7), ("booster_gap", 6.0), ("run", 8),
        ("hint", 3), ("long_slide", 12.0), ("run", 4),
        ("hint", 5), ("climb", 2.0, 20.0), ("run", 8),
        ("hint", 4), ("wall_run", 12.0), ("hint", 6, 18.0), ("checkpoint", True),
        ("side_booster", 8.0), ("trial_point", 9), ("booster_gap", 4.0, True), ("run", 6),
        ("hurdle", 2), ("slide",), ("vault",), ("checkpoint", False), ("run", 10),
    ])


def level1():
    """Glass walls along a city course: hurdles and slides, wall runs and climbs; its boosters lie in one lane,
    so a win needs the stick."""
    c = Course("RaceLevel1", "City Run", 6.4, "wall", "city", 7.6, [8.6, 8.4, 8.2, 8.0, 7.8], [0, 3, 6, 10, 14],
               trial=16)
    block = [("hurdle", 2), ("slide",), ("vault",), ("run", 6), ("checkpoint", False),
             ("edge_gap", 4.0), ("hurdle",), ("checkpoint", True),
             ("lane_booster", -1.5, 6.0), ("side_booster", 8.0), ("slide",), ("run", 6),
             ("long_slide", 16.0), ("hurdle",), ("vault",),
             ("climb", 2.0, 30.0), ("run", 6), ("checkpoint", False),
             ("wall_run", 12.0), ("hurdle",), ("checkpoint", True)]
    first = [("hint", 2), ("hurdle", 2), ("hint", 1), ("slide",), ("vault",), ("run", 6), ("checkpoint", False),
             ("hint", 0), ("edge_gap", 4.0), ("hurdle",), ("checkpoint", True),
             ("hint", 7), ("lane_booster", 1.5, 6.0), ("side_booster", 8.0), ("slide",), ("run", 6),
             ("hint", 3), ("long_slide", 16.0), ("hurdle",), ("vault",),
             ("hint", 5), ("climb", 2.0, 30.0), ("run", 6), ("checkpoint", False),
             ("hint", 4), ("wall_run", 12.0), ("hint", 6, 18.0), ("hurdle",), ("checkpoint", True)]
    return lay_out(c, first + [
        ("trial_point", 16), ("slide",), ("hurdle", 2), ("lane_booster", -1.5, 5.0), ("vault",),
        ("edge_gap", 4.5), ("checkpoint", True),
        ("long_slide", 12.0), ("side_booster", 8.0), ("climb", 2.0, 24.0), ("run", 4),
        ("wall_run", 12.0), ("checkpoint", True)] + block + [
        ("vault",), ("hurdle",), ("lane_booster", 1.5, 7.0), ("hurdle", 2), ("run", 12),
    ])


def level2():
    """An open desert course without side walls: wider, with long gaps and a double climb; its boosters lie in
    the outer lanes, near the open edges."""
    c = Course("RaceLevel2", "Dune Dash", 7.6, "none", "desert", 7.6, [8.8, 8.6, 8.4, 8.2, 8.0], [12, 1, 7, 11, 15],
               trial=2)
    block = [("edge_gap", 4.0), ("hurdle", 2), ("checkpoint", True),
             ("lane_booster", -1.5, 7.0), ("slide",), ("vault",), ("run", 8),
             ("climb", 2.0, 16.0, False), ("climb", 2.0, 24.0), ("run", 10),
             ("checkpoint", False), ("long_slide", 18.0), ("side_booster", 10.0),
             ("edge_gap", 5.0), ("checkpoint", True), ("slide",), ("hurdle",),
             ("wall_run", 12.0), ("checkpoint", True)]
    return lay_out(c, [
        ("hint", 0), ("edge_gap", 4.0), ("hint", 2), ("hurdle", 2), ("hint", 1), ("slide",), ("checkpoint", True),
        ("hint", 7), ("lane_booster", 1.5, 7.0), ("vault",), ("run", 8),
        ("hint", 5), ("climb", 2.0, 16.0, False), ("climb", 2.0, 24.0), ("run", 10),
        ("checkpoint", False), ("hint", 3), ("long_slide", 18.0), ("side_booster", 10.0),
        ("edge_gap", 5.0), ("checkpoint", True), ("slide",),
        ("hint", 4), ("wall_run", 12.0), ("hint", 6, 20.0), ("checkpoint", True),
        ("vault",), ("run", 8), ("lane_booster", 1.5, 5.0), ("vault",), ("trial_point", 2, -2.4), ("slide",),
        ("edge_gap", 4.0), ("hurdle", 3), ("checkpoint", True),
        ("long_slide", 14.0), ("edge_gap", 5.0), ("run", 6), ("climb", 2.0, 30.0), ("run", 4),
        ("wall_run", 12.0), ("checkpoint", True), ("side_booster", 8.0), ("hurdle",), ("slide",),
    ] + block + [
        ("vault",), ("run", 8), ("lane_booster", 1.5, 6.0), ("edge_gap", 4.5), ("hurdle", 2), ("checkpoint", False),
        ("slide",), ("hurdle",), ("run", 14),
    ])


def level3():
    """The long night course with high walls: everything, faster and more often; boosters in one lane."""
    c = Course("RaceLevel3", "Neon Night", 6.4, "high", "night", 7.8, [8.7, 8.6, 8.4, 8.2, 8.0], [9, 12, 4, 8, 13],
               trial=8)
    block = [("hurdle", 2), ("slide",), ("edge_gap", 5.0),
             ("long_slide", 12.0), ("run", 6), ("climb", 2.0, 28.0), ("run", 4), ("wall_run", 12.0),
             ("checkpoint", True), ("vault",), ("hurdle",), ("slide",), ("lane_booster", 1.5, 7.0),
             ("side_booster", 8.0), ("hurdle", 2), ("checkpoint", False), ("edge_gap", 4.0), ("slide",), ("vault",),
             ("climb", 2.0, 22.0), ("run", 4), ("wall_run", 12.0), ("checkpoint", True)]
    return lay_out(c, [
        ("hint", 2), ("hurdle", 2), ("hint", 1), ("slide",), ("hurdle",), ("vault",), ("checkpoint", False),
        ("hint", 7), ("lane_booster", -1.5, 6.0), ("hint", 0), ("edge_gap", 4.5), ("checkpoint", True),
        ("hint", 3), ("long_slide", 16.0), ("run", 6), ("hint", 5), ("climb", 2.0, 20.0), ("run", 4),
        ("hint", 4), ("wall_run", 12.0), ("hint", 6, 20.0), ("checkpoint", True),
        ("side_booster", 8.0), ("hurdle",), ("slide",), ("vault",), ("lane_booster", -1.5, 5.0),
        ("trial_point", 8), ("checkpoint", True)] + block + block + [
        ("long_slide", 14.0), ("hurdle",), ("slide",), ("lane_booster", -1.5, 6.0),
        ("hurdle",), ("vault",), ("edge_gap", 4.5), ("checkpoint", True), ("hurdle", 2),
        ("side_booster", 8.0), ("slide",), ("run", 14),
    ])


def mission_course():
    """The course of the missions: a harbour run that the missions place their content on."""
    c = Course("QV_PlayGame", "Harbour", 6.4, "kerb", "harbour", 7.6, [8.05, 7.8, 7.6, 7.7, 7.4], [3, 6, 10, 1, 15],
               trial=14)
    return lay_out(c, [
        ("hint", 2), ("hurdle", 2), ("hint", 1), ("slide",), ("checkpoint", False), ("hint", 0), ("edge_gap", 4.0),
        ("vault",), ("checkpoint", True), ("hint", 7), ("booster_gap", 6.0), ("hint", 3), ("long_slide", 14.0),
        ("hint", 5), ("climb", 2.0, 24.0), ("run", 4), ("hint", 4), ("wall_run", 12.0), ("hint", 6, 18.0),
        ("checkpoint", True), ("side_booster", 8.0), ("trial_point", 14), ("hurdle",), ("slide",),
        ("booster_gap", 5.0, True), ("checkpoint", True), ("vault",), ("hurdle", 2), ("edge_gap", 4.5),
        ("long_slide", 12.0), ("climb", 2.0, 26.0), ("run", 4), ("wall_run", 12.0), ("checkpoint", True),
        ("hurdle",), ("slide",), ("booster_gap", 7.0), ("vault",), ("side_booster", 8.0), ("hurdle", 2),
        ("checkpoint", False), ("edge_gap", 4.0), ("slide",), ("vault",), ("climb", 2.0, 22.0), ("run", 6),
        ("wall_run", 12.0), ("checkpoint", True), ("hurdle", 2), ("long_slide", 12.0), ("booster_gap", 6.0),
        ("slide",), ("hurdle",), ("run", 4),  # the missions' finish at 660.7, after the longer start area
    ])


# ------------------------------------------------------------------------------------------------ test course

FIXTURE_LANES = ["Jump", "JumpOver", "Vault", "Slide", "LongSlide", "Climb", "WallRun", "Booster", "Finish"]
FIXTURE_LANE_SPACING = 12.0


def fixture_course():
    """The tests' small course (tests/fixtures/Scenes/RaceCourseFixture.json): one short lane per automatic
    move, side by side FIXTURE_LANE_SPACING apart along X, each with its course piece 4 units after the
    lane's start at z 0; the runner and one rival stand in the first lane and a test moves them."""
    lanes = []
    finish = None
    for k, name in enumerate(FIXTURE_LANES):
        c = Course("Lane" + name, name, 3.0, "none", "park", 7.0, [], [], trial=None)
        c.z = -2.0
        c.floor(6.0)
        if name == "Jump":
            c.pieces.append(obj("Block", [mesh("Box", "#8D6E63"), box_collider()], position=[0, 0.3, 5.0],
                                scale=[3.0, 0.6, 0.6]))
            c.floor(8.0)
        elif name == "JumpOver":
            c.hurdle()
        elif name == "Vault":
            c.vault()
        elif name == "Slide":
            c.slide()
        elif name == "LongSlide":
            c.long_slide(6.0)
        elif name == "Climb":
            c.climb(2.0, 10.0, drop=False)
        elif name == "WallRun":
            c.z = -2.0
            c.track, c.pieces = [], []
            c.floor(3.0)
            c.wall_run(8.0)
        elif name == "Booster":
            c.booster_gap(4.0)
        else:
            c.floor(12.0)
            finish = obj("FinishLine", [comp("EndFlag", playerParent="@Runners"),
                                        comp("BoxCollider", size=[3.0, 6.0, 1.0], center=[0, 3.0, 0], isTrigger=True)],
                         position=[k * FIXTURE_LANE_SPACING, 0, 6.0])
        lanes.append(obj(name, [], c.track + c.pieces + c.platforms, position=[k * FIXTURE_LANE_SPACING, 0, 0]))
    lane0 = Course("Lane", "Lane", 3.0, "none", "park", 7.0, [], [], trial=None)
    race = obj("RaceManager", [comp("GameManager", enemies=["@Runners/Rival1:Enemy"],
                               availableModels=[model_template(0), model_template(1)], enemiesAnimatorSpeed=[1.2],
                               YourSceneName="RaceCourseFixture")])
    runners = obj("Runners", [], [player_runner(7.0), rival(1, 2, 0.0, -3.0, 7.0)])
    slider = obj("Canvas", [comp("Canvas", referenceResolution=[1280, 720]), comp("RectTransform")], [
        name_tags(1),
        obj("Progress",
            [rect((0.5, 0.5), (300, 20)), comp("Slider", interactable=False, minValue=0, maxValue=100, value=0)])])
    return cameras(lane0) + [race, runners, obj("Lanes", [], lanes), finish, slider]


# ------------------------------------------------------------------------------------------------ models

def race_models(out):
    """One runner model per roster entry: the character's rig with its hand trails and roster values, and the
    customisation of the character screen's character of the same index (the first nine)."""
    for i, (key, rig, shown, price, animation) in enumerate(ROSTER):
        hand = "Hips/Spine/Chest/%sUpperArm/%sLowerArm/%sHand"
        trail = comp("TrailRenderer", time=0.25, width=0.06, color="#FFFFFFA0", minVertexDistance=0.05, additive=True)

        def arm(side):
            return obj(side + "UpperArm", [], [obj(side + "LowerArm", [], [obj(side + "Hand", [], [
                obj("Trail", [trail], position=[0, -0.08, 0])])])])
        bones = obj("Hips", [], [obj("Spine", [], [obj("Chest", [], [arm("Left"), arm("Right")])])])
        left = "@%s/%s/Trail:TrailRenderer" % (rig, hand % ("Left", "Left", "Left"))
        right = "@%s/%s/Trail:TrailRenderer" % (rig, hand % ("Right", "Right", "Right"))
        holder, variants = roster_customisation(i, "@" + rig)
        out.template("RaceModels/" + rig, place("Templates/Characters/%s.json" % rig, name=rig, components=[
            comp("ChangeAnimator", mainMenuAnimator="Animation/RaceMenu.controller.json", animationID=animation,
                 leftHandTrail=left, rightHandTrail=right, costToUnlock=price)] + ([holder] if holder else []),
            children=merged([bones] + variants)))


# ------------------------------------------------------------------------------------------------ race menu

def race_menu():
    menu = "@Menu:MainMenu"
    click = bind("@Menu:SoundManager", "PlayButtonPressedSound")
    cards = []
    for i, (key, rig, shown, price, animation) in enumerate(ROSTER):
        col, row = i % 6, i // 6
        colour = read_json("%s/Templates/Characters/%s.json" % (SCENES, rig))["object"]["components"][0]
        shirt = colour.get("shirt", "#607D8B")
        base = "@Canvas/CharacterWindow/Roster/%s/" % key
        cards.append(obj(key, [
            comp("RectTransform", anchorMin=[col / 6 + 0.006, 1 - (row + 1) / 3 + 0.02],
                 anchorMax=[(col + 1) / 6 - 0.006, 1 - row / 3 - 0.02], sizeDelta=[0, 0]),
            image("#263238", "rounded"),
            comp("Button", onClick=[click, bind(menu, SELECT_OPS[i])]),
            comp("ChangeAnimator", locker=base + "Lock:Image", unlockedBanner=base + "Banner", costToUnlock=price)], [
            # Bands from the top: the shirt's colour, the name, the price (or, once owned, the banner over it);
            # texts shrink to their band on short tiles.
            obj("Swatch", [comp("RectTransform", anchorMin=[0.08, 0.48], anchorMax=[0.92, 0.92], sizeDelta=[0, 0]),
                           image(shirt, "rounded", False)]),
            label(shown, 17, "#FFFFFF", name="Name", fit=8,
                  rect=comp("RectTransform", anchorMin=[0.04, 0.25], anchorMax=[0.96, 0.46], sizeDelta=[0, 0])),
            obj("Price", [comp("RectTransform", anchorMin=[0, 0.02], anchorMax=[1, 0.24], sizeDelta=[0, 0])], [
                obj("Coin", [rect((0.5, 0.5), (16, 16), (-34, 0)), image("#FFFFFF", "coin", False)]),
                label(str(price), 16, "#FFD54F", name="Value", fit=8, rect=rect((0.5, 0.5), (70, 20), (12, 0)))]),
            obj("Lock", [comp("RectTransform", anchorMin=[0.5, 0.7], anchorMax=[0.5, 0.7], sizeDelta=[32, 32]),
                         image("#FFFFFF", "lock", False)]),
            obj("Banner", [comp("RectTransform", anchorMin=[0, 0.02], anchorMax=[1, 0.24], sizeDelta=[0, 0]),
                           image("#43A047", "rounded", False)], [label("OWNED", 16, "#FFFFFF", fit=8)],
                active=False)]))
    roster = obj("Roster", [comp("RectTransform", anchorMin=[0.02, 0.02], anchorMax=[0.98, 0.36], sizeDelta=[0, 0])],
                 cards)
    character_window = obj("CharacterWindow", [stretch(), comp("Animator",
                                                       controller="Animation/MenuWindowAway.controller.json")], [
        roster,
        button("Back", rect((0, 1), (170, 70), (20, TOP_ROW)), "#546E7A", "BACK",
               [click, bind(menu, "GoBackToMainMenu")], size=30),
        button("Unlock", rect((0.5, 0.36), (300, 80), (0, 14), pivot=(0.5, 0)), "#FB8C00", "UNLOCK",
               [click, bind(menu, "ToggleAcknowledgement")], size=36)])
    main_window = obj("MainWindow", [stretch(), comp("Animator", controller="Animation/MenuWindow.controller.json")], [
        button("Play", rect((0.5, 0), (340, 110), (0, 190), pivot=CENTRE), "#43A047", "PLAY",
               [click, bind(menu, "LoadLevel")], size=54),
        button("Characters", rect((0.5, 0), (164, 66), (-261, 70), pivot=CENTRE), "#1E88E5", "RUNNERS",
               [click, bind(menu, "EnableCharacterSelectionWindow")], size=24),
        button("Reset", rect((0.5, 0), (164, 66), (-87, 70), pivot=CENTRE), "#8E24AA", "RESTART",
               [click, bind(menu, "ResertLevelProgression")], size=24),
        button("Privacy", rect((0.5, 0), (164, 66), (87, 70), pivot=CENTRE), "#546E7A", "PRIVACY",
               [click, bind(menu, "PP")], size=24),
        button("Quit", rect((0.5, 0), (164, 66), (261, 70), pivot=CENTRE), "#E53935", "QUIT",
               [click, bind(menu, "QuitGame")], size=24)])
    confirm = window("Confirm", (560, 300), [
        label("", 38, "#FFFFFF", name="Question", rect=rect((0.5, 1), (520, 120), (0, -24))),
        button("Yes", rect((0.5, 0), (220, 80), (-125, 50), pivot=CENTRE), "#43A047", "UNLOCK",
               [click, bind(menu, "Unlock")]),
        button("No", rect((0.5, 0), (220, 80), (125, 50), pivot=CENTRE), "#78909C", "CANCEL",
               [click, bind(menu, "ToggleAcknowledgement")])])
    no_gold = window("NoGold", (520, 200), [label("Not enough gold! Win races to earn more.", 32, "#FFD54F",
                                                  rect=rect((0.5, 0.5), (480, 160)))], dim=False)
    bought = window("Bought", (560, 200), [label("", 34, "#FFFFFF", name="Text", rect=rect((0.5, 0.5), (520, 160)))],
                    dim=False)
    canvas = obj("Canvas",
                 [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5), comp("RectTransform")], [
        # In the top row, between the runners' back button and the gold, above the runner on show.
        label("PARKOUR RACE", 56, "#FFD54F", name="Title", fit=24,
              rect=comp("RectTransform", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[-460, 70],
                        anchoredPosition=[-20, TOP_ROW])),
        obj("Gold", [rect((1, 1), (200, 56), (-20, TOP_ROW)), image("#00000066", "rounded", False)], [
            obj("Coin", [rect((0, 0.5), (44, 44), (30, 0), pivot=CENTRE), image("#FFFFFF", "coin", False)]),
            label("0", 32, "#FFD54F", name="Value",
                  rect=rect((0, 0), (-60, 0), (24, 0), pivot=CENTRE, anchor_max=(1, 1)))]),
        main_window, character_window, confirm, no_gold, bought])
    fields = dict(spawnLocation="@Stage/Pedestal/SpawnLocation",
                  modelsToSpawn=[model_template(i) for i in range(len(ROSTER))],
                  CharacterSelectionWindow="@Canvas/CharacterWindow:Animator",
                  mainMenuWindow="@Canvas/MainWindow:Animator", unlockButton="@Canvas/CharacterWindow/Unlock",
                  allModels=["@Canvas/CharacterWindow/Roster/%s:ChangeAnimator" % e[0] for e in ROSTER],
                  acknowledgementAnimator="@Canvas/Confirm:Animator", acknowledgementWindow="@Canvas/Confirm",
                  popUpMessage="@Canvas/NoGold", popUpMessage2="@Canvas/Bought",
                  popUpMessage2Text="@Canvas/Bought/Box/Text:Text", coinInfo="@Canvas/Gold/Value:Text",
                  unlockInfo="@Canvas/Confirm/Box/Question:Text", privacyPolicyUrl="https://example.com/privacy")
    objects = [
        place("Templates/AdsService.json"),
        obj("Main Camera", [comp("Camera", fieldOfView=50, backgroundColor="#7EC8E3")], tag="MainCamera",
            position=[0, 1.75, -4.6], rotation=[7, 0, 0]),
        obj("Sun", [comp("Light", lightType="Directional", intensity=1.05)], rotation=[45, -30, 0]),
        obj("Menu", [comp("MainMenu", **fields),
                     comp("SoundManager", audioSource=["@Menu/Music:AudioSource", "@Menu/Music:AudioSource",
                                                  "@Menu/Click:AudioSource", "@Menu/Click:AudioSource",
                                                  "@Menu/Click:AudioSource"])],
            [obj("Click", [sound("Click", 0.8)]), obj("Music", [sound("MenuMusic", 0.35, loop=True, play=True)])]),
        obj("Stage", [], [
            obj("Ground", [mesh("Plane", "#7CB342", texture="checker", textureScale=[10, 10])], scale=[3, 1, 3]),
            obj("Backdrop", [mesh("Box", "#4FC3F7", texture="grid", textureScale=[12, 4])], position=[0, 3, 6],
                scale=[24, 6, 0.2]),
            obj("Pedestal", [], [
                obj("Column", [mesh("Cylinder", "#ECEFF1")], position=[0, 0.25, 0], scale=[1.6, 0.5, 1.6]),
                obj("Ring", [mesh("Cylinder", "#FFB300", lit=False)], position=[0, 0.47, 0], scale=[1.72, 0.06, 1.72]),
                obj("SpawnLocation", [], [place(model_template(11), name="Repairer")], position=[0, 0.5, 0],
                    rotation=[0, 180, 0])])]),
        canvas,
    ]
    return objects


# ------------------------------------------------------------------------------------------------ main

def write(out):
    race_models(out)
    out.template("Race/Canvas", canvas_template())
    courses = [level0(), level1(), level2(), level3()]
    for c in courses:
        out.scene(c.name, course_scene(c, c.name))
    out.scene("RaceMenu", race_menu())
    out.write(SCENES + "/race-build.json", {"scenes": ["RaceMenu"] + [c.name for c in courses]})
    out.fixture("RaceCourseFixture", fixture_course())
