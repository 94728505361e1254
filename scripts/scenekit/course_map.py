"""What the missions read of a course laid out by the race module: the height of its running surface
along it, the stretches where nothing makes the runner jump, slide, climb or fly, and the height a
trigger zone must cover. The missions place their content from these, so a course that changes keeps
its missions' pickups on its floor and their zones around its runners.
"""

# Zones span from below the pit floors (a runner that dropped into a pit is still inside) down into the
# ground a fall ends on, and up to above the highest booster jump.
ZONE_BOTTOM = -4.5
ZONE_TOP = 25.0
ZONE_MARGIN = 4.0  # zones reach this far beside the course, so a runner falling beside it is still in

# Pieces that move the runner on their own (jumps, slides, vaults, boosts) and the stretch they take:
# from this far before the piece (where the runner takes off) to this far after it (where it lands).
BEFORE = 3.0
AFTER = 5.0
# After a booster pad the runner flies this far.
FLIGHT = 45.0
# Pieces that do not move the runner.
PASSIVE = ("Hint", "Checkpoint", "SpeedStrip", "SideBooster")


def _extent(o):
    """The z range an object of the course takes, from its own scale and its children's."""
    z = o["position"][2]
    depth = o.get("scale", [1, 1, 1])[2]
    lo, hi = z - depth / 2, z + depth / 2
    for child in o.get("children", []):
        cz = z + child.get("position", [0, 0, 0])[2]
        cd = child.get("scale", [1, 1, 1])[2]
        lo, hi = min(lo, cz - cd / 2), max(hi, cz + cd / 2)
    return lo, hi


def floors(course):
    """The floor and pit boxes of the course: (z from, z to, top height, is a pit)."""
    out = []
    for o in course.track:
        name = o["name"]
        if name.startswith("Floor") or name.startswith("Pit"):
            lo, hi = _extent(o)
            out.append((lo, hi, o["position"][1] + o["scale"][1] / 2, name.startswith("Pit")))
    return out


def surface(course, z):
    """The height of the running surface at z: the highest floor there (a pit's bottom over a gap)."""
    tops = [top for lo, hi, top, _ in floors(course) if lo <= z <= hi]
    if not tops:
        raise ValueError("no floor of %s at z %.1f" % (course.name, z))
    return max(tops)


def end(course):
    """Where the course's last floor ends."""
    return max(hi for _, hi, _, _ in floors(course))


def lowest(course):
    return min(top for _, _, top, _ in floors(course))


def busy(course):
    """The z ranges where the runner is moved by the course: pits, climbs, wall runs and the pieces that
    start a move, each with the run-up and the landing around it."""
    spans = []
    for lo, hi, _, pit in floors(course):
        if pit:
            spans.append((lo - BEFORE, hi + AFTER))
    for o in course.track:
        if o["name"].startswith(("ClimbWall", "RunWall")):
            lo, hi = _extent(o)
            spans.append((lo - BEFORE, hi + AFTER))
    for o in course.pieces:
        name = o["name"]
        if name.startswith(PASSIVE) or name == "FinishArch":
            continue
        lo, hi = _extent(o)
        if name.startswith("Pad"):
            hi += FLIGHT
        spans.append((lo - BEFORE, hi + AFTER))
    return sorted(spans)


def _level(course, lo, hi):
    """True when the floor keeps one height, without a pit, from lo to hi."""
    parts = [(a, b, top) for a, b, top, pit in floors(course) if not pit and b > lo and a < hi]
    return bool(parts) and len({round(top, 3) for _, _, top in parts}) == 1 and \
        min(a for a, _, _ in parts) <= lo and max(b for _, b, _ in parts) >= hi


def clear_stretches(course, start=0.0, stop=None, shortest=8.0):
    """The stretches between start and stop (the finish line when not given) where the runner just runs
    on a level floor: (z from, z to), in order, each at least `shortest` long."""
    stop = course.finish_z if stop is None else stop
    out = []
    z = start
    for lo, hi in busy(course) + [(stop, stop)]:
        if lo > z:
            a, b = z, min(lo, stop)
            # Split where the floor changes height.
            for piece in _level_runs(course, a, b):
                if piece[1] - piece[0] >= shortest:
                    out.append(piece)
        z = max(z, hi)
        if z >= stop:
            break
    return out


def _level_runs(course, a, b):
    cuts = sorted({a, b} | {x for lo, hi, _, _ in floors(course) for x in (lo, hi) if a < x < b})
    runs = []
    for x0, x1 in zip(cuts, cuts[1:]):
        if runs and runs[-1][1] == x0 and _level(course, runs[-1][0], x1):
            runs[-1] = (runs[-1][0], x1)
        elif _level(course, x0, x1):
            runs.append((x0, x1))
    return runs


def longest_stretch(course, start=0.0, stop=None):
    return max(clear_stretches(course, start, stop), key=lambda s: s[1] - s[0])
