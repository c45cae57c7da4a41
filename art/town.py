# The town: one description of its streets, districts and landmarks.
#
#   python3 art/town.py                      writes the town into content/scenes/GamePlay.json
#                                            (and FlyingMode.json), and the menu's backdrop
#   blender -b --python art/build.py -- town  makes the road, bridge, runway and parking models
#
# Both read the same streets, so the drawn roads, the road network that
# traffic and the autopilot follow, the buildings beside the roads and the
# colliders agree. Coordinates are the game's: x east, y up, z north.

import json
import math
import os
import random

SCRIPT = "town.py"
ART = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(ART)
CONTENT = os.path.join(ROOT, "content")

HALF = 800.0  # the town's walls stand this far from the centre
TILE = 400.0  # ground tiles: one huge box makes the wheel rays miss
PAVEMENT = 3.0
KERB = 0.12
ASPHALT_Y = 0.015
MARK_Y = 0.03

# ---- streets ---------------------------------------------------------------


class Street:
    def __init__(self, name, points, width=12.0, lanes=2, main=False, bridge=False):
        self.name = name
        self.points = [tuple(float(v) for v in p) for p in points]
        self.width = width
        self.lanes = lanes
        self.main = main
        self.bridge = bridge


def flat(x, z, y=0.0):
    return (x, y, z)


def line(name, a, b, **kw):
    return Street(name, [flat(*a), flat(*b)], **kw)


def catmull(control, step=12.0):
    """A smooth curve through the control points, sampled about every step metres."""
    pts = [control[0]] + list(control) + [control[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        n = max(2, int(math.dist(p1, p2) / step))
        for k in range(n):
            t = k / n
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2 +
                                    (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in range(2)))
    out.append(control[-1])
    return [flat(x, z) for x, z in out]


def ring(name, half, radius, step_deg=10, **kw):
    """A rounded square: straight sides and quarter-circle bends at the corners."""
    pts = []
    for cx, cz, a0 in ((half - radius, half - radius, 0), (-(half - radius), half - radius, 90),
                       (-(half - radius), -(half - radius), 180), (half - radius, -(half - radius), 270)):
        for k in range(0, 91, step_deg):
            a = math.radians(a0 + k)
            pts.append(flat(round(cx + radius * math.cos(a), 2), round(cz + radius * math.sin(a), 2)))
    pts.append(pts[0])
    return Street(name, pts, **kw)


RING = 650.0
CANAL_Z = -420.0
CANAL_X = 300.0  # the canal runs from -CANAL_X to CANAL_X
CANAL_WIDTH = 16.0
BRIDGE_RISE = 3.0
BRIDGE_DECK = 24.0  # along the road, over the canal
BRIDGE_RAMP = 30.0

STREETS = [
    ring("Ring", RING, 120.0, width=14.0, main=True),
    # The old centre's grid.
    line("CentreAvenue", (0, -250), (0, 650), main=True),
    line("WestAvenue", (-90, -250), (-90, 250)),
    line("EastAvenue", (90, -250), (90, 650)),
    line("MarketStreet", (-650, 0), (250, 0), main=True),
    line("HallStreet", (-250, 100), (90, 100)),
    line("StationStreet", (-250, -100), (90, -100)),
    line("NorthRoad", (-650, 250), (650, 250), main=True),
    line("SouthRoad", (-650, -250), (650, -250), main=True),
    # The avenue crosses the canal on a bridge.
    line("BridgeNorth", (0, -250), (0, CANAL_Z + BRIDGE_DECK / 2 + BRIDGE_RAMP), main=True),
    Street("Bridge", [flat(0, CANAL_Z + BRIDGE_DECK / 2 + BRIDGE_RAMP), flat(0, CANAL_Z + BRIDGE_DECK / 2, BRIDGE_RISE),
                      flat(0, CANAL_Z - BRIDGE_DECK / 2, BRIDGE_RISE), flat(0, CANAL_Z - BRIDGE_DECK / 2 - BRIDGE_RAMP)],
           main=True, bridge=True),
    line("BridgeSouth", (0, CANAL_Z - BRIDGE_DECK / 2 - BRIDGE_RAMP), (0, -650), main=True),
    # Houses, west and north-west.
    line("ElmStreet", (-250, -250), (-250, 650)),
    line("OakStreet", (-450, -650), (-450, 650)),
    line("BirchRoad", (-650, 450), (90, 450)),
    line("WillowLane", (-650, -100), (-250, -100)),
    line("AshLane", (-650, 100), (-250, 100)),
    # Shops and offices, north-east.
    line("HighStreet", (90, 450), (650, 450)),
    line("ParadeRoad", (300, 250), (300, 650)),
    # The works, east and south-east.
    line("MillRoad", (400, -650), (400, 250)),
    line("ForgeRoad", (550, -250), (550, 250)),
    line("DockRoad", (400, 0), (650, 0)),
    line("YardRoad", (400, -450), (650, -450)),
    # Park drives, round the ends of the canal.
    Street("ParkWest", catmull([(-90, -250), (-110, -310), (-200, -340), (-320, -370), (-360, -440), (-330, -520),
                                (-250, -570), (-200, -650)])),
    Street("ParkEast", catmull([(90, -250), (120, -320), (230, -350), (330, -380), (360, -450), (320, -530),
                                (250, -580), (200, -650)])),
]

# ---- the network: streets split where they meet --------------------------------


def _key(p):
    return (round(p[0], 2), round(p[1], 2), round(p[2], 2))


def _cross(a, b, c, d):
    """Where segments ab and cd cross on the ground plane: (t, u) or None."""
    rx, rz = b[0] - a[0], b[2] - a[2]
    sx, sz = d[0] - c[0], d[2] - c[2]
    den = rx * sz - rz * sx
    if abs(den) < 1e-9:
        return None
    qx, qz = c[0] - a[0], c[2] - a[2]
    t = (qx * sz - qz * sx) / den
    u = (qx * rz - qz * rx) / den
    eps = 1e-6
    if -eps <= t <= 1 + eps and -eps <= u <= 1 + eps:
        return min(max(t, 0.0), 1.0), min(max(u, 0.0), 1.0)
    return None


def split_streets(streets):
    """Each street's points with a point added wherever another street meets
    or crosses it at the same height."""
    cuts = {id(s): [[] for _ in range(len(s.points) - 1)] for s in streets}
    for i, s in enumerate(streets):
        for j, o in enumerate(streets):
            if j <= i:
                continue
            for a in range(len(s.points) - 1):
                for b in range(len(o.points) - 1):
                    p0, p1 = s.points[a], s.points[a + 1]
                    q0, q1 = o.points[b], o.points[b + 1]
                    hit = _cross(p0, p1, q0, q1)
                    if hit is None:
                        continue
                    t, u = hit
                    pt = tuple(p0[k] + t * (p1[k] - p0[k]) for k in range(3))
                    qt = tuple(q0[k] + u * (q1[k] - q0[k]) for k in range(3))
                    if abs(pt[1] - qt[1]) > 0.5:
                        continue  # one passes over the other
                    cuts[id(s)][a].append(t)
                    cuts[id(o)][b].append(u)
    out = []
    for s in streets:
        pts = [s.points[0]]
        for a in range(len(s.points) - 1):
            p0, p1 = s.points[a], s.points[a + 1]
            for t in sorted(set(round(t, 6) for t in cuts[id(s)][a])):
                if 1e-4 < t < 1 - 1e-4:
                    pts.append(tuple(p0[k] + t * (p1[k] - p0[k]) for k in range(3)))
            pts.append(p1)
        # Snap nearly equal points so that the junctions share exact coordinates.
        snapped = []
        for p in pts:
            p = _key(p)
            if not snapped or math.dist(p, snapped[-1]) > 0.05:
                snapped.append(p)
        out.append((s, snapped))
    return out


class Network:
    def __init__(self, streets):
        self.streets = split_streets(streets)
        self.segments = []  # (a, b, street)
        for s, pts in self.streets:
            for a, b in zip(pts, pts[1:]):
                self.segments.append((a, b, s))
        self.links = {}  # point -> [(other end, street)]
        for a, b, s in self.segments:
            self.links.setdefault(a, []).append((b, s))
            self.links.setdefault(b, []).append((a, s))

    def degree(self, p):
        return len(self.links.get(p, []))

    def is_junction(self, p):
        return self.degree(p) >= 3

    def runs(self):
        """Each street cut at its junctions: (street, points)."""
        out = []
        for s, pts in self.streets:
            run = [pts[0]]
            for p in pts[1:]:
                run.append(p)
                if self.is_junction(p) and p != pts[-1]:
                    out.append((s, run))
                    run = [p]
            out.append((s, run))
        return out

    def distance(self, x, z):
        """Ground distance from (x, z) to the nearest kerb (negative on the road)."""
        best = 1e9
        for a, b, s in self.segments:
            dx, dz = b[0] - a[0], b[2] - a[2]
            L2 = dx * dx + dz * dz
            t = max(0.0, min(1.0, ((x - a[0]) * dx + (z - a[2]) * dz) / L2))
            px, pz = a[0] + t * dx, a[2] + t * dz
            best = min(best, math.hypot(x - px, z - pz) - s.width / 2)
        return best


# ---- polyline helpers ----------------------------------------------------------


def _length(pts):
    return sum(math.dist((a[0], a[2]), (b[0], b[2])) for a, b in zip(pts, pts[1:]))


def _at(pts, s):
    """The point and unit direction s metres along a polyline."""
    for i, (a, b) in enumerate(zip(pts, pts[1:])):
        L = math.dist((a[0], a[2]), (b[0], b[2]))
        if L < 1e-9:
            continue
        if s <= L or i == len(pts) - 2:
            t = 0.0 if L == 0 else min(max(s / L, 0.0), 1.0)
            d = ((b[0] - a[0]) / L, (b[2] - a[2]) / L)
            return (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])), d
        s -= L
    raise ValueError("empty polyline")


def cut(pts, s0, s1):
    """The part of a polyline from s0 to s1 metres along it."""
    if s1 - s0 < 0.05:
        return []
    out = [_at(pts, s0)[0]]
    acc = 0.0
    for a, b in zip(pts, pts[1:]):
        acc += math.dist((a[0], a[2]), (b[0], b[2]))
        if s0 < acc < s1:
            out.append(b)
    out.append(_at(pts, s1)[0])
    return out


def right(d):
    return (d[1], -d[0])


def offsets(pts, lateral):
    """The polyline moved sideways (positive: right of travel), mitred at the bends."""
    dirs = []
    for a, b in zip(pts, pts[1:]):
        L = math.dist((a[0], a[2]), (b[0], b[2])) or 1.0
        dirs.append(((b[0] - a[0]) / L, (b[2] - a[2]) / L))
    out = []
    for i, p in enumerate(pts):
        d0 = dirs[max(i - 1, 0)]
        d1 = dirs[min(i, len(dirs) - 1)]
        n0, n1 = right(d0), right(d1)
        nx, nz = n0[0] + n1[0], n0[1] + n1[1]
        L = math.hypot(nx, nz) or 1.0
        nx, nz = nx / L, nz / L
        scale = 1.0 / max(0.5, nx * n1[0] + nz * n1[1])
        out.append((p[0] + nx * lateral * scale, p[1], p[2] + nz * lateral * scale))
    return out


# ---- the road surfaces, as quads per tile and material --------------------------


def tile_of(x, z):
    i = min(3, max(0, int((x + HALF) // TILE)))
    j = min(3, max(0, int((z + HALF) // TILE)))
    return i, j


class Quads:
    """Quads by tile (or all in one when not tiled) and material, each with
    its UVs, or None for UVs in metres from above."""

    def __init__(self, tiled=True):
        self.tiled = tiled
        self.by_tile = {}

    def add(self, mat, quad, uv=None):
        cx = sum(v[0] for v in quad) / 4
        cz = sum(v[2] for v in quad) / 4
        key = tile_of(cx, cz) if self.tiled else None
        self.by_tile.setdefault(key, {}).setdefault(mat, []).append((quad, uv))

    def whole(self):
        return self.by_tile.get(None, {})


# The road surfaces share one texture in bands across it (see _surface_atlas):
# each band runs the texture's whole width, so a band repeats along a road
# while across it the band is spanned once. Per material: the band's v range
# and the metres along the road that one repeat covers.
BANDS = {"Asphalt": (0.03, 0.6, 24.0), "Pavement": (0.66, 0.83, 9.0), "Kerb": (0.89, 0.97, 6.0)}
WIDEST_BAND = 14.0  # metres across: a wider strip (the menu's square) is cut into narrower ones


def _along(pts):
    out = [0.0]
    for a, b in zip(pts, pts[1:]):
        out.append(out[-1] + math.dist((a[0], a[2]), (b[0], b[2])))
    return out


def _band_uvs(mat, s0, s1, t0, t1):
    """UVs of a quad in its material's band: s along in metres, t across in 0..1 of the band."""
    if mat not in BANDS:
        return None
    lo, hi, repeat = BANDS[mat]
    v0, v1 = lo + (hi - lo) * t0, lo + (hi - lo) * t1
    return ((s0 / repeat, v0), (s0 / repeat, v1), (s1 / repeat, v1), (s1 / repeat, v0))


def strip(q, mat, pts, a, b, y, widest=WIDEST_BAND):
    """A flat band from lateral a to lateral b (a < b) along pts at height y
    above the road, cut along into bands no wider than widest."""
    if len(pts) < 2:
        return
    pieces = max(1, math.ceil((b - a) / widest - 1e-6))
    along = _along(pts)
    for k in range(pieces):
        la, lb = a + (b - a) * k / pieces, a + (b - a) * (k + 1) / pieces
        left, rightside = offsets(pts, la), offsets(pts, lb)
        for i in range(len(pts) - 1):
            l0, l1, r0, r1 = left[i], left[i + 1], rightside[i], rightside[i + 1]
            q.add(mat, ((l0[0], l0[1] + y, l0[2]), (r0[0], r0[1] + y, r0[2]), (r1[0], r1[1] + y, r1[2]),
                        (l1[0], l1[1] + y, l1[2])), _band_uvs(mat, along[i], along[i + 1], 0.0, 1.0))


def wall(q, mat, pts, lateral, y0, y1, facing):
    """A vertical band along pts at lateral, from y0 to y1; facing +1 looks right."""
    if len(pts) < 2:
        return
    side = offsets(pts, lateral)
    along = _along(pts)
    for i in range(len(pts) - 1):
        a, b = side[i], side[i + 1]
        quad = ((a[0], a[1] + y0, a[2]), (b[0], b[1] + y0, b[2]), (b[0], b[1] + y1, b[2]), (a[0], a[1] + y1, a[2]))
        lo, hi, repeat = BANDS[mat]
        s0, s1 = along[i] / repeat, along[i + 1] / repeat
        uv = ((s0, lo), (s1, lo), (s1, hi), (s0, hi))
        if facing > 0:
            q.add(mat, quad, uv)
        else:
            q.add(mat, tuple(reversed(quad)), tuple(reversed(uv)))


def bar(q, mat, p, d, along0, along1, lat0, lat1, y=MARK_Y):
    """A painted rectangle in the frame of direction d at p."""
    r = right(d)

    def at(s, l):
        return (p[0] + d[0] * s + r[0] * l, p[1] + y, p[2] + d[1] * s + r[1] * l)

    q.add(mat, (at(along0, lat0), at(along0, lat1), at(along1, lat1), at(along1, lat0)))


def side_trims(net, run, at_start):
    """How far the pavement on the right and on the left of the run stops short
    of a junction at one of its ends: clear of the streets leaving that way."""
    node = run[0] if at_start else run[-1]
    if not net.is_junction(node):
        return 0.0, 0.0, 0.0
    nxt = run[1] if at_start else run[-2]
    L = math.dist((node[0], node[2]), (nxt[0], nxt[2]))
    u = ((nxt[0] - node[0]) / L, (nxt[2] - node[2]) / L)
    ru = right(u)
    trims = {1: 0.0, -1: 0.0}
    widest = 0.0
    for other, s in net.links[node]:
        if other == nxt:
            continue
        Lo = math.dist((node[0], node[2]), (other[0], other[2]))
        e = ((other[0] - node[0]) / Lo, (other[2] - node[2]) / Lo)
        widest = max(widest, s.width / 2)
        if e[0] * u[0] + e[1] * u[1] < -0.9:
            continue  # the street goes on straight ahead
        side = 1 if e[0] * ru[0] + e[1] * ru[1] > 0 else -1
        trims[side] = max(trims[side], s.width / 2 + PAVEMENT)
    # In the run's own frame the right of u is the right at the start and the left at the end.
    if at_start:
        return trims[1], trims[-1], widest
    return trims[-1], trims[1], widest


def road_quads(net):
    q = Quads()
    for s, run in net.runs():
        if s.bridge:
            continue
        L = _length(run)
        w = s.width / 2
        strip(q, "Asphalt", run, -w, w, ASPHALT_Y)
        r0, l0, wide0 = side_trims(net, run, True)
        r1, l1, wide1 = side_trims(net, run, False)
        for side, t0, t1 in ((1, r0, r1), (-1, l0, l1)):
            part = cut(run, t0, L - t1)
            if side > 0:
                strip(q, "Pavement", part, w, w + PAVEMENT, KERB)
                wall(q, "Kerb", part, w, ASPHALT_Y, KERB, -1)
                wall(q, "Kerb", part, w + PAVEMENT, 0.0, KERB, 1)
            else:
                strip(q, "Pavement", part, -w - PAVEMENT, -w, KERB)
                wall(q, "Kerb", part, -w, ASPHALT_Y, KERB, 1)
                wall(q, "Kerb", part, -w - PAVEMENT, 0.0, KERB, -1)
        # Markings stop before the crossings at the junctions.
        m0 = wide0 + 7.0 if wide0 else 0.0
        m1 = wide1 + 7.0 if wide1 else 0.0
        marked = cut(run, m0, L - m1)
        if marked:
            strip(q, "Marking", marked, -w + 0.35, -w + 0.5, MARK_Y)
            strip(q, "Marking", marked, w - 0.5, w - 0.35, MARK_Y)
            ML = _length(marked)
            if s.main:
                strip(q, "Marking", marked, -0.3, -0.15, MARK_Y)
                strip(q, "Marking", marked, 0.15, 0.3, MARK_Y)
            else:
                k = 0.0
                while k + 3.0 < ML:
                    strip(q, "Marking", cut(marked, k, k + 3.0), -0.08, 0.08, MARK_Y)
                    k += 9.0
        # A zebra crossing and a stop line where the road meets a junction.
        for at_start, wide in ((True, wide0), (False, wide1)):
            if not wide:
                continue
            node = run[0] if at_start else run[-1]
            p, d = _at(run, 0.0) if at_start else _at(run, L)
            if not at_start:
                d = (-d[0], -d[1])  # from the junction into the road
            y = node[1]
            p = (node[0], y, node[2])
            a0 = wide + 1.0
            lat = -w + 0.8
            while lat + 0.5 <= w - 0.8:
                bar(q, "Marking", p, d, a0, a0 + 3.0, lat, lat + 0.5)
                lat += 1.0
            # Traffic coming in drives on its right, which is the left seen from the junction.
            bar(q, "Marking", p, d, a0 + 4.0, a0 + 4.4, -w + 0.5, -0.3)
    return q


# ---- the districts ----------------------------------------------------------------

# Rectangles (x0, z0, x1, z1), what stands in them, the front yard and the gaps between.
DISTRICTS = [
    ("Houses", (-780, -240, -260, 780), ["TownHouse", "TownHouse2", "TownHouse3"], 4.0, (14.0, 30.0)),
    ("HousesSouth", (-780, -780, -380, -260), ["TownHouse", "TownHouse2", "TownHouse3"], 4.0, (14.0, 30.0)),
    ("Offices", (100, 260, 780, 780), ["TownOffice", "TownShop", "TownShop"], 5.0, (8.0, 20.0)),
    ("Works", (270, -780, 780, 240), ["TownFactory", "TownWarehouse", "TownHangar"], 8.0, (14.0, 30.0)),
]
# Painted parking bays stand among the shops and the works, opening to the street.
PARKING = "Parking"
PARKING_DISTRICTS = ("Offices", "Works")
PARKING_SIZE = (17.8, 7.6)
# Where nothing is placed: the old centre, the airfield, the park and the canal.
CENTRE = (-182, -182, 262, 182)
PARK = (-380, -780, 380, -260)


def inside(rect, x, z, margin=0.0):
    return rect[0] - margin <= x <= rect[2] + margin and rect[1] - margin <= z <= rect[3] + margin


def footprint(template):
    """The template's collider bounds on the ground: (width along x, depth along z)."""
    path = os.path.join(CONTENT, "templates", template + ".json")
    with open(path) as f:
        data = json.load(f)
    xs, zs = [], []

    def walk(o, ox, oz):
        px, _, pz = o.get("position", [0, 0, 0])
        ox, oz = ox + px, oz + pz
        for c in o.get("components", []):
            if c["type"] == "Collider" and c.get("shape", "Box") == "Box":
                sx, _, sz = c["size"]
                cx, _, cz = c.get("center", [0, 0, 0])
                xs.extend([ox + cx - sx / 2, ox + cx + sx / 2])
                zs.extend([oz + cz - sz / 2, oz + cz + sz / 2])
        for ch in o.get("children", []):
            walk(ch, ox, oz)

    walk(data, 0.0, 0.0)
    if not xs:
        return 2.0, 2.0
    return max(xs) - min(xs), max(zs) - min(zs)


def available(template):
    return os.path.exists(os.path.join(CONTENT, "templates", template + ".json"))


def rect_corners(x, z, yaw, w, d):
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    out = []
    for lx, lz in ((-w / 2, -d / 2), (w / 2, -d / 2), (w / 2, d / 2), (-w / 2, d / 2)):
        out.append((x + lx * c + lz * s, z - lx * s + lz * c))
    return out


def overlaps(a, b):
    """Separating axes of two convex quads on the ground."""
    for poly in (a, b):
        for i in range(4):
            p, q = poly[i], poly[(i + 1) % 4]
            n = (q[1] - p[1], p[0] - q[0])
            pa = [n[0] * v[0] + n[1] * v[1] for v in a]
            pb = [n[0] * v[0] + n[1] * v[1] for v in b]
            if max(pa) < min(pb) or max(pb) < min(pa):
                return False
    return True


class Placer:
    def __init__(self, net):
        self.net = net
        self.taken = []  # ground quads of everything placed

    def free(self, corners, clearance):
        xs = [c[0] for c in corners]
        zs = [c[1] for c in corners]
        for fx in (0.0, 0.25, 0.5, 0.75, 1.0):
            for fz in (0.0, 0.25, 0.5, 0.75, 1.0):
                x = min(xs) + fx * (max(xs) - min(xs))
                z = min(zs) + fz * (max(zs) - min(zs))
                if self.net.distance(x, z) < clearance:
                    return False
                if inside(CENTRE, x, z, 4) or inside(PARK, x, z, 4) or abs(x) > HALF - 8 or abs(z) > HALF - 8:
                    return False
        return not any(overlaps(corners, t) for t in self.taken)

    def take(self, corners):
        self.taken.append(corners)


def place_buildings(net, placer):
    """Buildings face the streets of their district, a front yard back from the pavement."""
    rng = random.Random(19)
    out = {}
    for name, rect, choices, yard, gaps in DISTRICTS:
        templates = [t for t in choices if available(t)] or ["TownShop"]
        items = []
        for s, run in net.runs():
            L = _length(run)
            if L < 30:
                continue
            mid, _ = _at(run, L / 2)
            if not inside(rect, mid[0], mid[2]):
                continue
            for side in (1, -1):
                k = 14.0
                while k < L - 14.0:
                    t = templates[rng.randrange(len(templates))]
                    if name in PARKING_DISTRICTS and rng.random() < 0.15:
                        t = PARKING
                    w, d = PARKING_SIZE if t == PARKING else footprint(t)
                    p, dirn = _at(run, k + w / 2)
                    r = right(dirn)
                    lat = s.width / 2 + PAVEMENT + yard + d / 2
                    x, z = p[0] + side * r[0] * lat, p[2] + side * r[1] * lat
                    # The front (-z of the template) looks back at the street.
                    fx, fz = side * r[0], side * r[1]
                    yaw = math.degrees(math.atan2(fx, fz))
                    corners = rect_corners(x, z, yaw, w + 1.0, d + 1.0)
                    if inside(rect, x, z) and placer.free(corners, PAVEMENT + 1.0):
                        placer.take(corners)
                        items.append((t, x, z, yaw))
                        k += w + rng.uniform(*gaps)
                    else:
                        k += 6.0
        out[name] = items
    return out


def place_trees(net, placer):
    """The park's trees, in loose rows away from the drives and the canal."""
    rng = random.Random(7)
    trees = []
    x = PARK[0] + 12
    while x < PARK[2] - 12:
        z = PARK[1] + 12
        while z < PARK[3] - 12:
            tx, tz = x + rng.uniform(-6, 6), z + rng.uniform(-6, 6)
            if abs(tz - CANAL_Z) > CANAL_WIDTH / 2 + 6 and net.distance(tx, tz) > PAVEMENT + 3:
                corners = rect_corners(tx, tz, 0, 2.0, 2.0)
                if not any(overlaps(corners, t) for t in placer.taken):
                    placer.take(corners)
                    trees.append((tx, tz))
            z += 38.0
        x += 38.0
    return trees


def place_lamps(net):
    """Street lamps along the main roads, on alternate sides."""
    lamps = []
    for s, run in net.runs():
        if not s.main or s.bridge:
            continue
        L = _length(run)
        k, side = 20.0, 1
        while k < L - 20.0:
            p, d = _at(run, k)
            r = right(d)
            lat = s.width / 2 + 1.2
            # The lamp's arm reaches out over the road along its own +x.
            yaw = math.degrees(math.atan2(side * r[1], -side * r[0]))
            lamps.append((p[0] + side * r[0] * lat, p[2] + side * r[1] * lat, yaw))
            k += 80.0
            side = -side
    return lamps


# ---- the scene ------------------------------------------------------------------------


def r2(v):
    return round(v, 2)


def box_object(name, position, size, color, collider=True, rotation=None, center=None):
    o = {"name": name, "position": [r2(v) for v in position]}
    if rotation:
        o["rotation"] = [r2(v) for v in rotation]
    center = center or [0.0, 0.0, 0.0]
    o["components"] = [{"type": "Shape", "form": "Box", "size": [r2(v) for v in size],
                        "offset": [r2(v) for v in center], "color": color}]
    if collider:
        o["components"].append({"type": "Collider", "shape": "Box", "size": [r2(v) for v in size],
                                "center": [r2(v) for v in center]})
    return o


def placed(name, template, x, z, yaw=0.0, y=0.0):
    o = {"name": name, "template": template, "position": [r2(x), r2(y), r2(z)]}
    if abs(yaw) > 1e-3:
        o["rotation"] = [0.0, r2(yaw), 0.0]
    return o


def parking_lot(name, x, z, yaw):
    # The bays' model is drawn around its middle; its open side is its -z, the front.
    return {"name": name, "position": [r2(x), 0.0, r2(z)], "rotation": [0.0, r2(yaw), 0.0],
            "components": [{"type": "Model", "file": "town/parking_6.glb"}]}


# The ground's models: (model, colour of its grass, seed, how much bare earth shows).
GROUNDS = [("ground_grass", (0.42, 0.62, 0.32), 31, 0.0), ("ground_park", (0.34, 0.6, 0.26), 37, 0.0),
           ("ground_works", (0.5, 0.55, 0.4), 41, 0.18)]


def ground_tile(name, cx, cz, model):
    """A tile of ground: solid as a box, drawn as its textured top."""
    o = box_object(name, (cx, -0.5, cz), (TILE, 1.0, TILE), None)
    o["components"] = [{"type": "Model", "file": "town/%s.glb" % model}] + \
        [c for c in o["components"] if c["type"] == "Collider"]
    return o


def ground():
    tiles = []
    for i in range(4):
        for j in range(4):
            cx, cz = -HALF + TILE * (i + 0.5), -HALF + TILE * (j + 0.5)
            model = "ground_grass"
            if inside(PARK, cx, cz):
                model = "ground_park"
            elif cx > 300 and abs(cz) < 400:
                model = "ground_works"
            tiles.append(ground_tile("Tile%d_%d" % (i, j), cx, cz, model))
    return {"name": "Ground", "children": tiles}


def walls():
    stone = [0.55, 0.5, 0.45, 1]
    length = 2 * HALF + 2
    return [
        box_object("WallWest", (-HALF - 0.5, 0, 0), (1.0, 3.0, length), stone, center=[0, 1.5, 0]),
        box_object("WallEast", (HALF + 0.5, 0, 0), (1.0, 3.0, length), stone, center=[0, 1.5, 0]),
        box_object("WallSouth", (0, 0, -HALF - 0.5), (length, 3.0, 1.0), stone, center=[0, 1.5, 0]),
        box_object("WallNorth", (0, 0, HALF + 0.5), (length, 3.0, 1.0), stone, center=[0, 1.5, 0]),
    ]


def airfield_fences():
    """The airfield's outer fences, where the old town's walls stood."""
    wire = [0.62, 0.64, 0.66, 1]
    return [
        box_object("AirfieldFenceNorth", (180, 0, 178), (158, 2.0, 0.6), wire, center=[0, 1.0, 0]),
        box_object("AirfieldFenceSouth", (180, 0, -178), (158, 2.0, 0.6), wire, center=[0, 1.0, 0]),
        box_object("AirfieldFenceEast", (259, 0, 0), (0.6, 2.0, 356), wire, center=[0, 1.0, 0]),
    ]


def canal():
    water = [0.25, 0.48, 0.7, 1]
    stone = [0.6, 0.58, 0.52, 1]
    length = 2 * CANAL_X
    half = CANAL_WIDTH / 2
    return {"name": "Canal", "position": [0.0, 0.0, CANAL_Z], "children": [
        box_object("Water", (0, 0, 0), (length, 0.04, CANAL_WIDTH), water, collider=False, center=[0, 0.02, 0]),
        box_object("BankNorth", (0, 0, half + 0.4), (length + 1.6, 0.8, 0.8), stone, center=[0, 0.4, 0]),
        box_object("BankSouth", (0, 0, -half - 0.4), (length + 1.6, 0.8, 0.8), stone, center=[0, 0.4, 0]),
        box_object("BankWest", (-CANAL_X - 0.4, 0, 0), (0.8, 0.8, CANAL_WIDTH), stone, center=[0, 0.4, 0]),
        box_object("BankEast", (CANAL_X + 0.4, 0, 0), (0.8, 0.8, CANAL_WIDTH), stone, center=[0, 0.4, 0]),
    ]}


def bridge():
    """The avenue's bridge: ramps and deck to drive on, rails to keep to it."""
    slope = math.degrees(math.atan2(BRIDGE_RISE, BRIDGE_RAMP))
    ramp = math.hypot(BRIDGE_RISE, BRIDGE_RAMP)
    w = 12.0
    thick = 1.0

    # Each ramp's top face runs from the ground to the deck; its box hangs below.
    ramp_collider = {"type": "Collider", "shape": "Box", "size": [w, thick, r2(ramp)], "center": [0.0, -thick / 2, 0.0]}

    zr = BRIDGE_DECK / 2 + BRIDGE_RAMP / 2
    deck = {"type": "Collider", "shape": "Box", "size": [w, thick, BRIDGE_DECK],
            "center": [0.0, BRIDGE_RISE - thick / 2, 0.0]}
    rails = [{"type": "Collider", "shape": "Box", "size": [0.4, 1.0, BRIDGE_DECK + 2],
              "center": [side * (w / 2 + 0.2), BRIDGE_RISE + 0.5, 0.0]} for side in (-1, 1)]
    return {"name": "Bridge", "position": [0.0, 0.0, CANAL_Z], "components": [
        {"type": "Model", "file": "town/bridge.glb"}, deck] + rails, "children": [
        {"name": "RampNorth", "position": [0.0, BRIDGE_RISE / 2, r2(zr)], "rotation": [r2(slope), 0.0, 0.0],
         "components": [ramp_collider]},
        {"name": "RampSouth", "position": [0.0, BRIDGE_RISE / 2, r2(-zr)], "rotation": [r2(-slope), 0.0, 0.0],
         "components": [dict(ramp_collider)]},
    ]}


def network_component(net):
    segs = []
    for a, b, s in net.segments:
        segs.append({"From": [r2(a[0]), r2(a[1]), r2(a[2])], "To": [r2(b[0]), r2(b[1]), r2(b[2])],
                     "Width": s.width, "Lanes": s.lanes, "Main": s.main})
    return {"type": "RoadNetwork", "Segments": segs}


def roads(net):
    q = road_quads(net)
    children = [{"name": "Tile%d_%d" % t, "components": [{"type": "Model", "file": "town/roads_%d_%d.glb" % t}]}
                for t in sorted(q.by_tile)]
    return {"name": "Roads", "components": [network_component(net)], "children": children}


# The paved squares before the landmarks of the old centre: (surface, x0, z0, x1, z1).
# Paving comes in strips one pavement wide, so its slabs are the pavements' size.
FORECOURTS = [("Asphalt", 9.0, 9.0, 81.0, 91.0),  # the car park
              ("Pavement", -81.0, -91.0, -9.0, -9.0),  # the market
              ("Pavement", -170.0, -90.0, -100.0, -10.0),  # the stunt park
              ("Pavement", -79.0, 12.0, -11.0, 58.0),  # before the fire station
              ("Pavement", 20.0, 109.0, 70.0, 135.0)]  # before the town hall
FORECOURT_Y = 0.035
FORECOURTS_OBJECT = {"name": "Forecourts", "components": [{"type": "Model", "file": "town/forecourts.glb"}]}


def forecourt_quads():
    q = Quads(tiled=False)
    for mat, x0, z0, x1, z1 in FORECOURTS:
        widest = PAVEMENT if mat == "Pavement" else WIDEST_BAND
        strip(q, mat, [(0.0, 0.0, z0), (0.0, 0.0, z1)], x0, x1, FORECOURT_Y, widest)
    return q


# The airfield's runway in the town, along z through x = TOWN_RUNWAY_X.
TOWN_RUNWAY_X = 180.0
TOWN_RUNWAY_LENGTH = 300.0
TOWN_RUNWAY_WIDTH = 24.0


def town_runway(z):
    """The town's runway as the minimap draws it, the town moved z up its axis."""
    h = TOWN_RUNWAY_LENGTH / 2
    return {"From": [TOWN_RUNWAY_X, 0.0, r2(z - h)], "To": [TOWN_RUNWAY_X, 0.0, r2(z + h)], "Width": TOWN_RUNWAY_WIDTH}


def minimap(scene):
    """The Minimap component of a play scene's HUD."""
    o = next(o for o in scene["objects"] if o["name"] == "Canvas")
    for name in ("HUD", "Minimap", "Map"):
        o = next(c for c in o["children"] if c["name"] == name)
    return next(c for c in o["components"] if c["type"] == "Minimap")


# Children of /Town that this script writes; the others are authored by hand.
GENERATED = ["Ground", "Roads", "Forecourts", "Markings", "WallWest", "WallEast", "WallSouth", "WallNorth", "AirfieldFenceNorth",
             "AirfieldFenceSouth", "AirfieldFenceEast", "Canal", "Bridge", "Park", "StreetLamps", "Traffic"] + \
            [d[0] for d in DISTRICTS]


def town_children(net):
    placer = Placer(net)
    buildings = place_buildings(net, placer)
    trees = place_trees(net, placer)
    out = [ground(), roads(net), FORECOURTS_OBJECT] + walls() + airfield_fences() + [canal(), bridge()]
    for name, items in buildings.items():
        out.append({"name": name, "children": [parking_lot("%s%d" % (t, i), x, z, yaw) if t == PARKING else
                                               placed("%s%d" % (t, i), t, x, z, yaw)
                                               for i, (t, x, z, yaw) in enumerate(items)]})
    out.append({"name": "Park", "children": [placed("Tree%d" % i, "TownTree", x, z) for i, (x, z) in enumerate(trees)]})
    out.append({"name": "StreetLamps", "children": [placed("Lamp%d" % i, "TownLamp", x, z, yaw)
                                                     for i, (x, z, yaw) in enumerate(place_lamps(net))]})
    out.append(traffic())
    return out


def write_scene(net):
    path = os.path.join(CONTENT, "scenes", "GamePlay.json")
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    town = next(o for o in scene["objects"] if o["name"] == "Town")
    kept = [c for c in town["children"] if c["name"] not in GENERATED]
    for c in kept:
        if c["name"] == "Airfield":
            runway = next(o for o in c["children"] if o["name"] == "Runway")
            runway["position"] = [TOWN_RUNWAY_X, 0.0, 0.0]
            runway["components"] = [{"type": "Model", "file": "town/runway_short.glb"}]
    minimap(scene)["Runways"] = [town_runway(0.0)]
    generated = town_children(net)
    town["children"] = generated[:2] + kept + generated[2:]
    for line in place_missions(scene, net):
        print("town:", line)
    place_free_roam(scene, net)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(scene, indent=1, ensure_ascii=False) + "\n")
    print("town: wrote", path)
    for line in write_flying(town):
        print("town:", line)


# ---- the career missions ---------------------------------------------------------------

# The stages that a mission's goal waits for: its checkpoints and boxes, but
# for the boxes that a mission leaves on its way as a bonus (BONUS).
STAGE_PREFIXES = ("CheckPoint", "Coin Collectable", "Gems Box")
BONUS = ("Coin Collectable", "Gems Box")
# Each mission's way through the town: the spawn and the road points it passes
# (the shortest way along the roads between them), the stages placed along it
# at fractions of its length, and where the goal stands (the end of the way
# when not given). Missions whose site is a landmark (a parking bay, the stunt
# park) only move their spawn out across the town, where the shortest way to
# the site has its turns.
MISSIONS = {
    0: dict(via=[(0, -240), (0, -100), (-90, -100), (-90, 100), (0, 100), (0, 125)],
            stages={"CheckPoint 1": 0.3, "CheckPoint 2": 0.6},
            text="Follow the arrow through the checkpoints and round the old town to the town hall."),
    1: dict(via=[(-250, -200), (-250, -100), (-450, -100), (-450, 100), (-250, 100), (-250, 160)],
            stages={"Coin Collectable 1": 0.22, "Coin Collectable 2": 0.45, "Coin Collectable 3": 0.6,
                    "Gems Box 1": 0.8},
            text="Collect the coin boxes round the houses on the west side and reach the flag."),
    2: dict(via=[(-250, 400), (-250, 250), (-90, 250), (-90, 100), (0, 100), (0, 45), (30, 45)],
            stages={"CheckPoint 1": 0.3, "CheckPoint 2": 0.62},
            text="Race through the checkpoints to the car park before the time runs out."),
    3: dict(via=[(-400, -250), (0, 30)], site="ParkingBay"),
    4: dict(via=[(-250, 400), (-60, 0)], site="ParkingBay"),
    5: dict(via=[(300, 250), (0, 30)], site="ParkingBay", fire=((-250, 180), (0, 1)),
            text="A car is burning on the west side. Park at the fire station, take the truck, put it out."),
    6: dict(via=[(-90, -150), (-90, -250), (-200, -650), (0, -650), (0, -480)],
            stages={"Gems Box 1": 0.2, "Gems Box 2": 0.38, "Gems Box 3": 0.56},
            text="Grab the gem boxes on the park drive and cross the bridge within the time limit."),
    7: dict(via=[(-330, -520), (-135, -100)], site="Approach",
            text="Through the stunt park's checkpoint and land at the flag."),
    8: dict(via=[(-300, 450), (0, 450), (0, 0), (250, 0)], goal=(225, 52),
            stages={"CheckPoint 1": 0.35, "CheckPoint 2": 0.6, "CheckPoint 3": 0.85},
            text="Through the checkpoints from the north houses to the airfield hangar in time."),
    9: dict(via=[(550, -150), (0, 30)], site="ParkingBay"),
    10: dict(via=[(400, -600), (400, -250), (550, -250), (550, 0), (400, 0), (400, 250), (350, 250)],
             stages={"CheckPoint 1": 0.17, "CheckPoint 2": 0.45, "CheckPoint 3": 0.8},
             text="Patrol the works through every checkpoint before the time is up."),
    11: dict(via=[(90, 280), (90, 450), (300, 450), (300, 650), (90, 650), (90, 520)],
             stages={"Coin Collectable 1": 0.28, "Coin Collectable 2": 0.5, "Coin Collectable 3": 0.72,
                     "Gems Box 1": 0.88},
             text="Coin rush: every coin box round the offices, then the flag, against the clock."),
    12: dict(via=[(-450, -300), (205, 0)], site="ParkingBay"),
    13: dict(via=[(-450, 500), (0, 30)], site="ParkingBay"),
    14: dict(via=[(400, -400), (0, 52)], site="ParkingBay"),
    15: dict(via=[(-360, -440), (-150, 0)], site="Approach",
             text="Stunt run: through the stunt park's checkpoint and land at the flag in time."),
    16: dict(via=[(230, 0), (90, 0), (90, -250), (0, -250), (0, 100), (35, 100)], goal=(35, 122),
             stages={"CheckPoint 1": 0.1, "CheckPoint 2": 0.4, "CheckPoint 3": 0.62, "CheckPoint 4": 0.85},
             text="Through the checkpoints from the airfield round the south to the town hall in time."),
    17: dict(via=[(300, 560), (300, 650), (650, 650), (650, 0), (480, 0)],
             stages={"Coin Collectable 1": 0.06, "CheckPoint 1": 0.14, "Gems Box 1": 0.22, "CheckPoint 2": 0.32,
                     "CheckPoint 3": 0.44, "Coin Collectable 2": 0.52, "CheckPoint 4": 0.6, "Gems Box 2": 0.68,
                     "CheckPoint 5": 0.76, "Coin Collectable 3": 0.84, "CheckPoint 6": 0.92},
             text="Grand tour: round the ring road through all six checkpoints to the docks.", bonus=BONUS),
    18: dict(via=[(250, 100), (0, 30)], site="ParkingBay"),
    19: dict(via=[(-450, -550), (-450, -250), (-90, -250), (-90, 0), (0, 0), (0, 100), (35, 100)], goal=(85, 125),
             stages={"CheckPoint 1": 0.18, "Coin Collectable 1": 0.28, "CheckPoint 2": 0.4, "Gems Box 1": 0.5,
                     "CheckPoint 3": 0.62, "Coin Collectable 2": 0.72, "CheckPoint 4": 0.84, "Gems Box 2": 0.92},
             text="Final exam: every checkpoint from the south-west to the town hall, in time.", bonus=BONUS),
}
# Timed missions give a first-time player this average speed, and a little more.
TIMER_SPEED = 8.5
TIMER_SPARE = 10.0
# What stands at a burning wreck; its approach is where the truck stops to spray it.
FIRE_PARTS = ("Fire", "Wreck", "Flames", "Smoke", "FireMarker", "FireArea")
# Off-road approaches: the stunt runs start at the end of the road and jump the ramps.
APPROACH = {7: (-135, -96), 15: (-150, -6)}


def _route(net, a, b):
    """The shortest way along the roads from road point a to road point b, as points."""
    import heapq

    def nearest(p):
        best = None
        for sa, sb, s in net.segments:
            dx, dz = sb[0] - sa[0], sb[2] - sa[2]
            L2 = dx * dx + dz * dz
            t = max(0.0, min(1.0, ((p[0] - sa[0]) * dx + (p[1] - sa[2]) * dz) / L2))
            q = (sa[0] + t * dx, sa[1] + t * (sb[1] - sa[1]), sa[2] + t * dz)
            d = math.hypot(p[0] - q[0], p[1] - q[2])
            if best is None or d < best[0]:
                best = (d, q, sa, sb)
        return best

    _, qa, a0, a1 = nearest(a)
    _, qb, b0, b1 = nearest(b)
    if {a0, a1} == {b0, b1}:
        return [qa, qb]
    dist = {"A": 0.0}
    prev = {}
    heap = [(0.0, 0, "A")]
    pushed = 0

    def edges(n):
        if n == "A":
            return [(a0, math.dist(qa, a0)), (a1, math.dist(qa, a1))]
        out = [(o, math.dist(n, o)) for o, _ in net.links[n]]
        if n in (b0, b1):
            out.append(("B", math.dist(n, qb)))
        return out

    while heap:
        d, _, n = heapq.heappop(heap)
        if n == "B":
            break
        if d > dist.get(n, 1e18):
            continue
        for o, w in edges(n):
            if d + w < dist.get(o, 1e18):
                dist[o] = d + w
                prev[o] = n
                pushed += 1
                heapq.heappush(heap, (d + w, pushed, o))
    pts = [qb]
    n = prev["B"]
    while n != "A":
        pts.append(n)
        n = prev[n]
    pts.append(qa)
    return list(reversed(pts))


def mission_way(net, via):
    pts = []
    for a, b in zip(via, via[1:]):
        leg = _route(net, a, b)
        pts.extend(leg if not pts else leg[1:])
    clean = [pts[0]]
    for p in pts[1:]:
        if math.dist((p[0], p[2]), (clean[-1][0], clean[-1][2])) > 0.5:
            clean.append(p)
    return clean


def turns(pts):
    total = 0.0
    for a, b, c in zip(pts, pts[1:], pts[2:]):
        h0 = math.atan2(b[0] - a[0], b[2] - a[2])
        h1 = math.atan2(c[0] - b[0], c[2] - b[2])
        total += abs((math.degrees(h1 - h0) + 180) % 360 - 180)
    return total


def lane_point(net, pts, s):
    """The right-hand lane s metres along the way, the heading there and the road's width."""
    p, d = _at(pts, s)
    width = min((seg[2].width for seg in net.segments if _on(seg, p)), default=12.0)
    r = right(d)
    return (p[0] + r[0] * width / 4, p[1], p[2] + r[1] * width / 4), d, p


def _on(seg, p):
    a, b, _ = seg
    dx, dz = b[0] - a[0], b[2] - a[2]
    L2 = dx * dx + dz * dz
    t = max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[2] - a[2]) * dz) / L2))
    return math.hypot(p[0] - a[0] - t * dx, p[2] - a[2] - t * dz) < 0.5


def yaw_of(d):
    return math.degrees(math.atan2(d[0], d[1]))


def gate_stages(root, bonus):
    """The goal opens once every stage is taken, and the arrow leads through them in order."""
    path = "/Missions/" + root["name"] + "/"
    stages = [c for c in root["children"] if c["name"].startswith(STAGE_PREFIXES)
              and not c["name"].startswith(bonus)]
    goal = next((c for c in root["children"] if c["name"] == "Goal"), None)
    components = [c for c in root.get("components", []) if c["type"] != "StageGate"]
    root.pop("components", None)
    if stages and goal is not None:
        for c in stages:
            c["tag"] = "Finish"
        goal["active"] = False
        components.append({"type": "StageGate", "Stages": [path + c["name"] for c in stages], "Goal": path + "Goal"})
    if components:
        root["components"] = components


def place_missions(scene, net):
    """Spawns, stages, goals and timers of the career missions from MISSIONS."""
    missions = next(o for o in scene["objects"] if o["name"] == "Missions")
    handler = next(o for o in scene["objects"] if o["name"] == "GameController")["components"][0]
    report = []
    for index, m in MISSIONS.items():
        root = next(o for o in missions["children"] if o["name"] == "Mission%d" % index)
        kids = {c["name"]: c for c in root["children"]}
        way = mission_way(net, m["via"])
        L = _length(way)
        spawn, d, _ = lane_point(net, way, 2.0)
        kids["Spawn"]["position"] = [r2(spawn[0]), r2(spawn[1] + 0.3), r2(spawn[2])]
        kids["Spawn"]["rotation"] = [0.0, r2(yaw_of(d)), 0.0]
        for name, frac in m.get("stages", {}).items():
            lane, d, centre = lane_point(net, way, frac * L)
            obj = kids[name]
            if name.startswith("CheckPoint"):
                obj["position"] = [r2(centre[0]), r2(centre[1]), r2(centre[2])]
                obj["rotation"] = [0.0, r2(yaw_of(d)), 0.0]
            else:
                obj["position"] = [r2(lane[0]), r2(lane[1]), r2(lane[2])]
        extra = 0.0
        if "site" not in m:
            goal = m.get("goal")
            if goal is None:
                end, _, _ = lane_point(net, way, L)
                goal = (end[0], end[2])
            extra = math.dist((way[-1][0], way[-1][2]), goal)
            for name in ("Goal", "Celebration"):
                kids[name]["position"] = [r2(goal[0]), 0.0, r2(goal[1])]
        if "fire" in m:
            # The burning wreck and everything round it, moved as one; the
            # truck comes up to it along arrive.
            (fx, fz), (dx, dz) = m["fire"]
            for name in FIRE_PARTS:
                kids[name]["position"][0] = r2(fx)
                kids[name]["position"][2] = r2(fz)
            kids["FireApproach"]["position"] = [r2(fx - 9 * dx), 1.0, r2(fz - 9 * dz)]
            kids["Wreck"]["rotation"] = [0.0, r2(yaw_of((dx, dz)) + 180.0), 0.0]
        if index in APPROACH:
            ax, az = APPROACH[index]
            approach = {"name": "Approach", "position": [ax, 0.0, az]}
            root["children"] = [c for c in root["children"] if c["name"] != "Approach"]
            root["children"].insert(1, approach)
        gate_stages(root, m.get("bonus", ()))
        data = handler["Missions"][index]
        if "text" in m:
            data["Objectives"] = m["text"]
        if data["isTimeBased"]:
            seconds = int(math.ceil((L + extra) / TIMER_SPEED + TIMER_SPARE))
            data["Minutes"], data["Seconds"] = seconds // 60, seconds % 60
        report.append("mission %2d: %5.0f m, turns %4.0f degrees%s" %
                      (index + 1, L + extra, turns(way), ", timer %d:%02d" % (data["Minutes"], data["Seconds"])
                       if data["isTimeBased"] else ""))
    return report


def place_free_roam(scene, net):
    """Free roaming's coins: the first few up the avenue from the start, the
    rest spread over every street of the town, each in a lane to drive through."""
    missions = next(o for o in scene["objects"] if o["name"] == "Missions")
    roam = next(o for o in missions["children"] if o["name"] == "FreeRoam")
    coins = next(o for o in roam["children"] if o["name"] == "Coins")["children"]
    # The start stands in the avenue's northbound lane, like the coins ahead of it.
    next(o for o in roam["children"] if o["name"] == "Spawn")["position"][0] = 3.0
    avenue = [c for c in coins if c["position"][0] in (0.0, 3.0) and abs(c["position"][2]) < 172][:8]
    for c in avenue:
        c["position"] = [3.0, 0.0, c["position"][2]]
    rest = [c for c in coins if c not in avenue]
    runs = [(s, run) for s, run in net.runs() if not s.bridge and _length(run) > 60]
    total = sum(_length(run) for _, run in runs)
    step = total / len(rest)
    k = step / 2
    acc = 0.0
    placed = 0
    for s, run in runs:
        L = _length(run)
        while placed < len(rest) and k < acc + L:
            at = min(max(k - acc, 20.0), L - 20.0)
            p, d = _at(run, at)
            r = right(d)
            lat = s.width / 4
            spot = [r2(p[0] + r[0] * lat), r2(p[1]), r2(p[2] + r[1] * lat)]
            if any(math.dist(spot, c["position"]) < 40 for c in avenue + rest[:placed]):
                k += 30.0  # a little further on, clear of a coin already there
                continue
            rest[placed]["position"] = spot
            placed += 1
            k += step
        acc += L


# ---- traffic ---------------------------------------------------------------------------

# The traffic's looks: the bodies and tyres of four of the player's vehicles,
# in colours of their own (the player's paint materials follow the garage).
TRAFFIC_LOOKS = [(0, "TrafficPaint0"), (4, "TrafficPaint1"), (2, "TrafficPaint2"), (3, "TrafficPaint3")]
TRAFFIC_COUNT = 14


def traffic_template(index, vehicle, paint):
    with open(os.path.join(CONTENT, "templates", "VehicleModel%d.json" % vehicle)) as f:
        look = json.load(f)
    body = next(c for c in look["children"] if c["name"] == "Body")["components"][0]["file"]
    wheels = []
    for w in next(c for c in look["children"] if c["name"] == "Wheels")["children"]:
        tyre = w["children"][0]
        wheels.append({"name": w["name"], "position": w["position"], "children": [
            {"name": "Tyre", "rotation": tyre["rotation"], "components": [tyre["components"][0]]}]})
    return {"name": "TrafficCar%d" % index, "tag": "Traffic", "components": [
        {"type": "RigidBody", "mass": 1200.0, "kinematic": True, "useGravity": False},
        {"type": "Collider", "shape": "Box", "size": [1.8, 1.4, 4.2], "center": [0.0, 0.8, 0.0]},
    ], "children": [{"name": "Body", "components": [{"type": "Model", "file": body, "paint": paint}]},
                    {"name": "Wheels", "children": wheels}]}


def write_traffic_templates():
    for i, (vehicle, paint) in enumerate(TRAFFIC_LOOKS):
        path = os.path.join(CONTENT, "templates", "TrafficCar%d.json" % i)
        with open(path, "w", encoding="utf-8") as f:
            f.write(json.dumps(traffic_template(i, vehicle, paint), indent=1) + "\n")


def traffic():
    return {"name": "Traffic", "components": [{"type": "Traffic", "Roads": "/Town/Roads",
                                               "Cars": ["TrafficCar%d" % i for i in range(len(TRAFFIC_LOOKS))],
                                               "Count": TRAFFIC_COUNT}]}


# ---- the flying scene -----------------------------------------------------------------

# The town stands north of the flying field's runway, this far up the z axis.
FLYING_TOWN_Z = 1250.0
FLYING_TILES_X = (-1600.0, 1600.0)
FLYING_TILES_Z = (-1600.0, 2400.0)
# Every course takes off northward, passes a first ring over the runway's end,
# flies its rings over the town (town coordinates: x, height, z) and comes back
# south through a last ring lined up with the runway, to land.
FLYING_FIRST = (0.0, 30.0, 250.0)
FLYING_LAST = (0.0, 35.0, 650.0)
COURSES = [
    [(0, 55, 0), (45, 60, 180)],
    [(-250, 55, -200), (-450, 60, 250), (-90, 55, 150)],
    [(300, 55, -250), (500, 65, 200), (90, 60, 350)],
    [(0, 40, -420), (0, 45, 150), (-450, 55, 450), (-450, 50, -300)],
    [(400, 55, -450), (600, 65, 250), (90, 55, -100)],
    [(-450, 60, -450), (-650, 70, 300), (0, 75, 600), (-90, 55, -100)],
    [(-100, 50, -350), (100, 55, 0), (-100, 60, 350), (250, 55, -150)],
    [(450, 60, -550), (700, 70, 350), (0, 70, 700), (-300, 55, 0)],
    [(-200, 50, -400), (200, 55, -100), (-200, 60, 250), (150, 55, 450)],
    [(600, 60, -550), (650, 75, 450), (-100, 80, 700), (-650, 70, 300), (-450, 55, -450)],
]
FLYING_TEXTS = [
    "Take off, fly through the rings and land on the runway.",
    "Loop the west side through five rings, then land before the time runs out.",
    "Fly over the works and the offices and come back to land.",
    "Low pass over the bridge and a long loop round the houses, against the clock.",
    "Follow the rings over the docks and land on the runway.",
    "High circuit round the ring road in six rings, in time.",
    "Slalom north between six rings over the old town, then return to land.",
    "Long flight to the far east of town and back before the time is up.",
    "Zig-zag over the town through the rings and put the aircraft down on the runway.",
    "Grand flight: seven rings round the town and a clean landing, in time.",
]
# The timed courses give a first-time pilot this average speed, and time to take off and land.
FLYING_TIMER_SPEED = 30.0
FLYING_TIMER_SPARE = 60.0


def flying_ground():
    tiles = []
    x0, x1 = FLYING_TILES_X
    z0, z1 = FLYING_TILES_Z
    nx, nz = int((x1 - x0) // TILE), int((z1 - z0) // TILE)
    for i in range(nx):
        for j in range(nz):
            cx, cz = x0 + TILE * (i + 0.5), z0 + TILE * (j + 0.5)
            tiles.append(ground_tile("Tile%d_%d" % (i, j), cx, cz, "ground_grass"))
    return {"name": "Ground", "children": tiles}


def write_flying(gameplay_town):
    """The flying scene: tiled ground, the town north of the runway (drawn and
    solid, with its traffic, without its walls), and courses of rings over it."""
    path = os.path.join(CONTENT, "scenes", "FlyingMode.json")
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    area = (-HALF - 60, FLYING_TOWN_Z - HALF - 60, HALF + 60, FLYING_TOWN_Z + HALF + 60)
    m = next(o for o in scene["objects"] if o["name"] == "Map")
    kept = []
    for c in m["children"]:
        if c["name"] == "Ground":
            continue
        if c["name"] == "Woods":
            c["children"] = [t for t in c["children"] if not inside(area, t["position"][0], t["position"][2])]
        elif "position" in c and inside(area, c["position"][0], c["position"][2]):
            continue  # a hill where the town now stands
        kept.append(c)
    m["children"] = [flying_ground()] + kept
    skip = {"Ground", "WallWest", "WallEast", "WallSouth", "WallNorth"}
    town = {"name": "Town", "position": [0.0, 0.0, FLYING_TOWN_Z], "children": []}
    for c in gameplay_town["children"]:
        if c["name"] in skip:
            continue
        c = json.loads(json.dumps(c))
        if c["name"] == "Roads":
            # The network's points are in world space: they move with the town.
            for seg in c["components"][0]["Segments"]:
                seg["From"][2] = r2(seg["From"][2] + FLYING_TOWN_Z)
                seg["To"][2] = r2(seg["To"][2] + FLYING_TOWN_Z)
        town["children"].append(c)
    scene["objects"] = [o for o in scene["objects"] if o["name"] != "Town"]
    at = next(i for i, o in enumerate(scene["objects"]) if o["name"] == "Map") + 1
    scene["objects"].insert(at, town)
    # The map draws the town's roads, but the way to a ring goes straight through the air.
    field = next(c for c in m["children"] if c["name"] == "Runway")["components"][0]
    h = field["size"][2] / 2
    main_runway = {"From": [0.0, 0.0, r2(field["offset"][2] - h)], "To": [0.0, 0.0, r2(field["offset"][2] + h)],
                   "Width": field["size"][0]}
    mm = minimap(scene)
    mm["Roads"] = "/Town/Roads"
    mm["FollowRoads"] = False
    mm["Runways"] = [main_runway, town_runway(FLYING_TOWN_Z)]

    missions = next(o for o in scene["objects"] if o["name"] == "Missions")
    handler = next(o for o in scene["objects"] if o["name"] == "GameController")["components"][0]
    report = []
    for index, course in enumerate(COURSES):
        root = next(o for o in missions["children"] if o["name"] == "Flight%d" % index)
        rings = sorted((c for c in root["children"] if c["name"].startswith("Ring")), key=lambda c: int(c["name"][4:]))
        points = [FLYING_FIRST] + [(x, y, z + FLYING_TOWN_Z) for x, y, z in course] + [FLYING_LAST]
        assert len(points) == len(rings), "Flight%d has %d rings" % (index, len(rings))
        spawn = next(c for c in root["children"] if c["name"] == "Spawn")["position"]
        prev = spawn
        length = 0.0
        for ring, p in zip(rings, points):
            yaw = math.degrees(math.atan2(p[0] - prev[0], p[2] - prev[2]))
            ring["position"] = [r2(v) for v in p]
            ring["rotation"] = [0.0, r2(yaw), 0.0]
            length += math.dist(prev, p)
            prev = p
        landing = next(c for c in root["children"] if c["name"] == "LandingZone")["position"]
        length += math.dist(prev, landing)
        data = handler["MissionsFlying"][index]
        data["Objectives"] = FLYING_TEXTS[index]
        if data["isTimeBased"]:
            seconds = int(math.ceil(length / FLYING_TIMER_SPEED + FLYING_TIMER_SPARE))
            data["Minutes"], data["Seconds"] = seconds // 60, seconds % 60
        report.append("flight %2d: %5.0f m%s" % (index + 1, length, ", timer %d:%02d" % (
            data["Minutes"], data["Seconds"]) if data["isTimeBased"] else ""))
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(scene, indent=1, ensure_ascii=False) + "\n")
    return report


# ---- the menu's backdrop -------------------------------------------------------------

# A corner of the town behind the main menu: the camera stands on a paved
# square where the shown car waits, a main street runs across the view with
# traffic on it, and a street of shops and houses leads north to the town
# hall. Few enough models for a weak phone: one street model, some twenty
# buildings, trees and lamps, a handful of cars.
MENU_SQUARE = (-40.0, -30.0, 40.0, 17.0)  # x0, z0, x1, z1: the paved square, up to the pavement
MENU_STREETS = [
    Street("Front", [flat(x, 26) for x in (-160, -110, -55, 0, 55, 110, 160)], main=True),
    Street("North", [flat(0, z) for z in (26, 76, 126, 176, 230)], main=True),
    line("Back", (-160, 230), (160, 230), main=True),
    line("West", (-160, 26), (-160, 230), main=True),
    line("East", (160, 26), (160, 230), main=True),
]
MENU_BAYS = (8.0, 11.2, 5.6, 8)  # x, z of the first bay's front corner, depth, number of bays
# Two of the traffic's looks, drawn together, cost a phone less than four.
MENU_LOOKS = ["TrafficCar0", "TrafficCar1"]
MENU_TRAFFIC = 4
# Rows of buildings: the street side they face, from where to where along it, what stands there.
MENU_ROWS = [
    ("north of Front", (0, 1), (-150.0, -16.0), ["TownShop", "TownOffice", "TownShop", "TownHouse2"]),
    ("north of Front", (0, 1), (16.0, 150.0), ["TownShop", "TownShop", "TownOffice", "TownShop"]),
    ("west of North", (-1, 0), (48.0, 214.0), ["TownHouse", "TownHouse3", "TownHouse2", "TownShop"]),
    ("east of North", (1, 0), (48.0, 214.0), ["TownHouse2", "TownShop", "TownHouse", "TownHouse3"]),
]
MENU_YARD = 3.0
MENU_GAP = 5.0


def menu_buildings():
    """(template, x, z, yaw): the rows along the streets, the town hall at the north street's end."""
    out = []
    half = 6.0 + PAVEMENT + MENU_YARD
    for _, (fx, fz), (a, b), templates in MENU_ROWS:
        k, i = a, 0
        while True:
            t = templates[i % len(templates)]
            w, d = footprint(t)
            if k + w > b:
                break
            mid = k + w / 2
            if fz:  # along the front street, facing south
                x, z = mid, 26.0 + fz * (half + d / 2)
            else:  # along the north street, facing it across
                x, z = fx * (half + d / 2), mid
            out.append((t, x, z, math.degrees(math.atan2(fx, fz))))
            k += w + MENU_GAP
            i += 1
    w, d = footprint("TownHall")
    out.append(("TownHall", 0.0, 230.0 + half + d / 2, 0.0))
    return out


def menu_trees():
    """Trees round the square and, far off, rows of them and the towers of the centre on the skyline."""
    trees = [(-34.0, 12.0, 0.0), (34.0, 12.0, 0.0)]
    rng = random.Random(5)
    for i in range(14):
        trees.append((-330.0 + i * 48.0 + rng.uniform(-8, 8), 300.0 + rng.uniform(-20, 20), 0.0))
    return trees


def menu_backdrop():
    net = Network(MENU_STREETS)
    # The menu's ground is one tile's model stretched over it.
    lawn = {"name": "Ground", "position": [0.0, -0.5, 100.0], "scale": [r2(900.0 / TILE), 1.0, r2(800.0 / TILE)],
            "components": [{"type": "Model", "file": "town/ground_grass.glb"}]}
    children = [lawn,
                {"name": "Street", "components": [{"type": "Model", "file": "town/menu_street.glb"},
                                                  network_component(net)]}]
    children.append({"name": "Buildings", "children": [
        placed("%s%d" % (t, i), t, x, z, yaw) for i, (t, x, z, yaw) in enumerate(menu_buildings())] + [
        placed("Skyline%d" % i, "TownOffice", x, z, 180.0) for i, (x, z) in enumerate(
            [(-210.0, 340.0), (-120.0, 360.0), (140.0, 350.0), (250.0, 330.0)])]})
    children.append({"name": "Trees", "children": [placed("Tree%d" % i, "TownTree", x, z, y=y)
                                                   for i, (x, z, y) in enumerate(menu_trees())]})
    # Lamps only where the camera looks: along the front street before it and up the north street.
    lamps = [(x, z, yaw) for x, z, yaw in place_lamps(net) if abs(x) < 100.0 and z < 200.0]
    children.append({"name": "StreetLamps", "children": [placed("Lamp%d" % i, "TownLamp", x, z, yaw)
                                                         for i, (x, z, yaw) in enumerate(lamps)]})
    children.append({"name": "Traffic", "components": [{"type": "Traffic", "Roads": "/Backdrop/Street",
                                                        "Cars": MENU_LOOKS, "Count": MENU_TRAFFIC}]})
    return children


def compact(value, indent):
    """JSON as the hand-written scenes lay it out: short values on one line, the rest opened up."""
    inline = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(inline) + indent <= 118 or not isinstance(value, (dict, list)) or not value:
        return inline
    pad, inner = " " * indent, " " * (indent + 2)
    if isinstance(value, dict):
        items = ["%s%s: %s" % (inner, json.dumps(k), compact(v, indent + 2)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    return "[\n" + ",\n".join(inner + compact(v, indent + 2) for v in value) + "\n" + pad + "]"


def write_menu():
    """The menu scene's Backdrop object, written in place; the rest of the file stays as authored."""
    path = os.path.join(CONTENT, "scenes", "Qor_Menu.json")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    start = text.rindex("{", 0, text.index('"name": "Backdrop"'))
    backdrop, end = json.JSONDecoder().raw_decode(text, start)
    indent = start - text.rindex("\n", 0, start) - 1
    car = next(c for c in backdrop["children"] if c["name"] == "Car")
    backdrop["children"] = menu_backdrop() + [car]
    with open(path, "w", encoding="utf-8") as f:
        f.write(text[:start] + compact(backdrop, indent) + text[end:])
    print("town: wrote", path)


def menu_street_quads():
    """The menu's streets, as the town's are made, and the paved square before them."""
    q = Quads(tiled=False)
    for by_mat in road_quads(Network(MENU_STREETS)).by_tile.values():
        for mat, quads in by_mat.items():
            q.by_tile.setdefault(None, {}).setdefault(mat, []).extend(quads)
    x0, z0, x1, z1 = MENU_SQUARE
    strip(q, "Asphalt", [(0, 0, z0), (0, 0, z1)], x0, x1, ASPHALT_Y)
    # Painted bays along the kerb, behind the shown car.
    bx0, bz0, depth, count = MENU_BAYS
    for i in range(count + 1):
        bar(q, "Marking", (bx0 + i * 2.8, 0, bz0), (0, 1), 0, depth, -0.07, 0.07)
    bar(q, "Marking", (bx0, 0, bz0), (1, 0), 0, count * 2.8, -0.07, 0.07)
    return q


# ---- the models (in Blender) ------------------------------------------------------------


def _tiling_noise(np, h, w, seed, cells=4, octaves=4):
    """Smooth value noise that wraps at its edges, so a repeated texture shows no seam."""
    rng = np.random.default_rng(seed)
    out = np.zeros((h, w))
    for octave in range(octaves):
        n = cells * 2 ** octave
        grid = rng.random((n, n))
        ys = np.linspace(0, n, h, endpoint=False)
        xs = np.linspace(0, n, w, endpoint=False)
        y0, x0 = ys.astype(int), xs.astype(int)
        fy, fx = (ys - y0)[:, None], (xs - x0)[None, :]
        fy, fx = fy * fy * (3 - 2 * fy), fx * fx * (3 - 2 * fx)
        y1, x1 = (y0 + 1) % n, (x0 + 1) % n
        a, b = grid[y0][:, x0], grid[y0][:, x1]
        cc, d = grid[y1][:, x0], grid[y1][:, x1]
        out += ((a * (1 - fx) + b * fx) * (1 - fy) + (cc * (1 - fx) + d * fx) * fy) / 2 ** octave
    return out / (2 - 2 ** (1 - octaves))


def _fill(np, t, rows, colour, shade):
    """Colour times shade (an array of the band's size) into rows r0:r1 of t."""
    r0, r1 = rows
    t[r0:r1, :, :3] = np.array(colour)[None, None, :] * shade[..., None]


def _surface_atlas(np):
    """The road surfaces in bands (rows from the top; v runs up): kerb stone,
    paving slabs, asphalt. Each band's texels run a little past the range its
    UVs use, so the smaller mipmaps do not bleed one band into the next."""
    size = 1024
    t = np.ones((size, size, 4))

    def rows(lo, hi, pad=0.025):
        return int((1 - min(1.0, hi + pad)) * size), int((1 - max(0.0, lo - pad)) * size)

    # Asphalt: fine grain, patches, darker tyre tracks along the lanes and grime by the kerbs.
    r0, r1 = rows(*BANDS["Asphalt"][:2])
    h = r1 - r0
    grain = _tiling_noise(np, h, size, 11, cells=32, octaves=3)
    patches = _tiling_noise(np, h, size, 12, cells=3, octaves=3)
    rng = np.random.default_rng(13)
    speck = rng.random((h, size))
    lo, hi = BANDS["Asphalt"][:2]
    across = np.clip(((1 - (np.arange(r0, r1) + 0.5) / size) - lo) / (hi - lo), 0, 1)[:, None]
    tracks = sum(np.exp(-((across - c0) / 0.045) ** 2) for c0 in (0.15, 0.35, 0.65, 0.85))
    grime = np.exp(-(across / 0.05) ** 2) + np.exp(-((1 - across) / 0.05) ** 2)
    shade = 0.82 + 0.22 * grain + 0.16 * (patches - 0.5) - 0.1 * tracks - 0.12 * grime
    shade = shade + np.where(speck > 0.985, 0.35, 0.0) - np.where(speck < 0.01, 0.15, 0.0)
    _fill(np, t, (r0, r1), (0.25, 0.25, 0.27), shade)

    # Paving slabs: two rows of slabs across, joints, each slab its own shade.
    r0, r1 = rows(*BANDS["Pavement"][:2])
    h = r1 - r0
    lo, hi = BANDS["Pavement"][:2]
    across = np.clip(((1 - (np.arange(r0, r1) + 0.5) / size) - lo) / (hi - lo), 0, 1)
    along = np.arange(size) / size * BANDS["Pavement"][2]  # metres
    row = np.minimum((across * 3).astype(int), 2)
    slab = (np.floor(along[None, :] / 0.75 + row[:, None] * 0.5)).astype(int)
    tone = np.random.default_rng(5).random((3, 64))
    shade = 0.9 + 0.12 * tone[row[:, None], slab % 64] + 0.08 * _tiling_noise(np, h, size, 6, cells=16, octaves=3)
    joint_x = np.abs((along[None, :] / 0.75 + row[:, None] * 0.5) % 1.0 - 0.5) > 0.485
    joint_y = np.abs((across * 3) % 1.0 - 0.5)[:, None] > 0.47
    shade = np.where(joint_x | joint_y, shade * 0.72, shade)
    _fill(np, t, (r0, r1), (0.7, 0.68, 0.64), shade)

    # Kerb stones: granite speckle, a joint every metre, the worn top edge lighter.
    r0, r1 = rows(*BANDS["Kerb"][:2])
    h = r1 - r0
    lo, hi = BANDS["Kerb"][:2]
    up = np.clip(((1 - (np.arange(r0, r1) + 0.5) / size) - lo) / (hi - lo), 0, 1)[:, None]
    along = np.arange(size) / size * BANDS["Kerb"][2]
    speck = np.random.default_rng(7).random((h, size))
    shade = 0.88 + 0.1 * _tiling_noise(np, h, size, 8, cells=24, octaves=2) + 0.12 * (speck > 0.9) - 0.1 * (speck < 0.08)
    shade = shade * (0.86 + 0.18 * up)
    shade = np.where((np.abs(along % 1.0 - 0.5) > 0.49)[None, :], shade * 0.6, shade)
    _fill(np, t, (r0, r1), (0.74, 0.73, 0.7), shade)
    return t


def _marking_texture(np):
    """Road paint: near white, worn thin in places where the asphalt shows through."""
    wear = _tiling_noise(np, 256, 256, 21, cells=8, octaves=4)
    t = np.ones((256, 256, 4))
    shade = np.clip(1.0 - 0.35 * np.clip((wear - 0.55) * 4, 0, 1), 0.6, 1.0)
    speck = np.random.default_rng(22).random((256, 256))
    shade = shade - 0.12 * (speck > 0.97)
    t[..., :3] = np.array((0.96, 0.96, 0.93))[None, None, :] * shade[..., None]
    return t


def _ground_texture(np, colour, seed, dry):
    """Grass seen from a car: clumps of lighter and darker green, blades in
    speckle, and bare patches; dry ground (the works) shows more earth."""
    size = 512
    clumps = _tiling_noise(np, size, size, seed, cells=6, octaves=4)
    blades = np.random.default_rng(seed + 1).random((size, size))
    fine = _tiling_noise(np, size, size, seed + 2, cells=48, octaves=2)
    earth = np.clip((_tiling_noise(np, size, size, seed + 3, cells=4, octaves=3) - (0.68 - dry)) * 4, 0, 1) * 0.6
    green = np.array(colour)[None, None, :] * (0.78 + 0.34 * clumps + 0.14 * fine + 0.1 * (blades - 0.5))[..., None]
    soil = np.array((0.5, 0.42, 0.3))[None, None, :] * (0.85 + 0.25 * fine)[..., None]
    t = np.ones((size, size, 4))
    t[..., :3] = green * (1 - earth[..., None] * 0.8) + soil * earth[..., None] * 0.8
    return t


def _materials(c, np):
    return {
        "Surface": c.material("Surface", rough=0.88, image=c.image("surface", _surface_atlas(np))),
        "Marking": c.material("Marking", (0.95, 0.95, 0.92), rough=0.5, role="marking",
                              image=c.image("marking", _marking_texture(np))),
        "Yellow": c.material("Yellow", (0.95, 0.78, 0.15), rough=0.5),
    }


# The road's parts that are drawn from the one surface texture.
SURFACE_OF = {"Asphalt": "Surface", "Pavement": "Surface", "Kerb": "Surface"}
METRES_UV = 0.25  # UVs in metres for the markings' paint


def _quads_mesh(c, name, mat, items):
    verts, faces, uvs = [], [], []
    for quad, uv in items:
        base = len(verts)
        uv = uv or tuple((v[0] * METRES_UV, v[2] * METRES_UV) for v in quad)
        # Blender faces wind counter-clockwise seen from their front; ours are
        # counter-clockwise seen from above in x-east, z-north, which is
        # clockwise after the axis swap, so reverse them.
        for v, t in zip(reversed(quad), reversed(uv)):
            verts.append(v)
            uvs.append(t)
        faces.append((base, base + 1, base + 2, base + 3))
    return c.mesh(name, verts, faces, mat, uvs=uvs)


def _by_material(q):
    """The quads of each drawn material: the road's surfaces together."""
    out = {}
    for mat_name, items in q.items():
        out.setdefault(SURFACE_OF.get(mat_name, mat_name), []).extend(items)
    return out


def _export_quads(c, q, mats, relpath):
    for mat_name, items in _by_material(q).items():
        _quads_mesh(c, mat_name, mats[mat_name], items)
    c.export(relpath, SCRIPT)


GROUND_REPEAT = 10.0  # metres; the tile's 400 m hold it 40 times


def ground_model(c, np, name, colour, seed, dry=0.0):
    """One ground tile's top: a quad the size of the tile, its middle at the
    tile's origin half a metre below the top, the texture repeating a whole
    number of times across it so that neighbouring tiles meet without a seam."""
    h = TILE / 2
    mat = c.material("Ground", rough=0.95, image=c.image(name, _ground_texture(np, colour, seed, dry)))
    quad = ((-h, 0.5, -h), (h, 0.5, -h), (h, 0.5, h), (-h, 0.5, h))
    _quads_mesh(c, "Ground", mat, [(quad, tuple((v[0] / GROUND_REPEAT, v[2] / GROUND_REPEAT) for v in quad))])
    c.export("town/%s.glb" % name, SCRIPT)


def bridge_model(c, mats):
    """The deck and ramps with their markings, rails, piers and arches."""
    q = Quads(tiled=False)
    w = 6.0
    pts = [(0, 0, BRIDGE_DECK / 2 + BRIDGE_RAMP), (0, BRIDGE_RISE, BRIDGE_DECK / 2),
           (0, BRIDGE_RISE, -BRIDGE_DECK / 2), (0, 0, -BRIDGE_DECK / 2 - BRIDGE_RAMP)]
    strip(q, "Asphalt", pts, -w, w, 0.02)
    strip(q, "Marking", pts, -w + 0.35, -w + 0.5, 0.035)
    strip(q, "Marking", pts, w - 0.5, w - 0.35, 0.035)
    strip(q, "Marking", pts, -0.3, -0.15, 0.035)
    strip(q, "Marking", pts, 0.15, 0.3, 0.035)
    for side in (-1, 1):
        wall(q, "Kerb", pts, side * w, -0.9, 0.02, side)
    parts = [_quads_mesh(c, mat_name, mats[mat_name], items) for mat_name, items in _by_material(q.whole()).items()]
    stone = c.material("Stone", (0.66, 0.62, 0.55), rough=0.85)
    steel = c.material("Rail", (0.35, 0.4, 0.45), rough=0.4, metal=0.7)
    for side in (-1, 1):
        parts.append(c.box("Rail", (0.25, 0.12, BRIDGE_DECK + 2), (side * (w + 0.2), BRIDGE_RISE + 1.0, 0), steel))
        for k in range(9):
            z = -BRIDGE_DECK / 2 - 1 + k * (BRIDGE_DECK + 2) / 8
            parts.append(c.box("Post", (0.14, 1.0, 0.14), (side * (w + 0.2), BRIDGE_RISE + 0.5, z), steel))
        # A stone arch under each edge of the deck.
        for k in range(12):
            a0, a1 = math.pi * k / 12, math.pi * (k + 1) / 12
            z0, z1 = -BRIDGE_DECK / 2 * math.cos(a0), -BRIDGE_DECK / 2 * math.cos(a1)
            y0 = BRIDGE_RISE - 1.0 - 1.6 * math.sin((a0 + a1) / 2)
            parts.append(c.box("Arch", (1.0, 0.6, abs(z1 - z0) + 0.2), (side * (w - 0.6), y0, (z0 + z1) / 2), stone))
    for z in (-BRIDGE_DECK / 2 - 1, BRIDGE_DECK / 2 + 1):
        parts.append(c.box("Pier", (2 * w + 1, BRIDGE_RISE, 2.0), (0, BRIDGE_RISE / 2 - 0.2, z), stone, bevel=0.1))
    parts.append(c.box("Deck", (2 * w, 0.8, BRIDGE_DECK + 2), (0, BRIDGE_RISE - 0.45, 0), stone))
    c.join("Bridge", parts)
    c.export("town/bridge.glb", SCRIPT)


def _digit_quads(q, text, x0, z0, cell, mat):
    """Digits painted flat, read from the south: 5x7 dots a digit."""
    import common as c

    for i, ch in enumerate(text):
        for r, row in enumerate(c._DIGITS[ch]):
            for k, bit in enumerate(row):
                if bit == "1":
                    x = x0 + (i * 6 + k) * cell
                    z = z0 - r * cell
                    q.add(mat, ((x, MARK_Y, z - cell), (x + cell, MARK_Y, z - cell), (x + cell, MARK_Y, z),
                                (x, MARK_Y, z)))


def runway_model(c, mats, length, width, relpath):
    """A runway along z: edge lines, centre dashes, threshold stripes and numbers."""
    q = Quads(tiled=False)
    h = length / 2
    pts = [(0, 0, -h), (0, 0, h)]
    strip(q, "Asphalt", pts, -width / 2, width / 2, ASPHALT_Y)
    strip(q, "Marking", pts, -width / 2 + 0.5, -width / 2 + 1.0, MARK_Y)
    strip(q, "Marking", pts, width / 2 - 1.0, width / 2 - 0.5, MARK_Y)
    k = -h + 40
    while k < h - 40:
        strip(q, "Marking", [(0, 0, k), (0, 0, k + 12)], -0.4, 0.4, MARK_Y)
        k += 24
    for end in (-1, 1):
        zt = end * (h - 6)
        lat = -width / 2 + 2.0
        while lat + 1.2 <= width / 2 - 2.0:
            bar(q, "Marking", (0, 0, zt), (0, -end), 0, 18, lat, lat + 1.2)
            lat += 2.4
        for side in (-1, 1):
            bar(q, "Marking", (0, 0, end * (h - 110)), (0, -end), 0, 20, side * 3 - 1.2, side * 3 + 1.2)
    cell = 0.9
    _digit_quads(q, "18", -5.5 * cell, -h + 40, cell, "Marking")
    # The far end's number, turned to read from the north.
    q2 = Quads(tiled=False)
    _digit_quads(q2, "36", -5.5 * cell, -h + 40, cell, "Marking")
    for quad, uv in q2.whole()["Marking"]:
        q.add("Marking", tuple((-v[0], v[1], -v[2]) for v in quad), uv)
    _export_quads(c, q.whole(), mats, relpath)


def parking_model(c, mats, bays):
    """A row of painted bays on a tarmac apron, the bays opening to -z."""
    q = Quads(tiled=False)
    bw, depth = 2.8, 5.6
    width = bays * bw
    strip(q, "Asphalt", [(0, 0, -depth / 2 - 1.5), (0, 0, depth / 2)], -width / 2 - 0.5, width / 2 + 0.5, ASPHALT_Y)
    for i in range(bays + 1):
        x = -width / 2 + i * bw
        bar(q, "Marking", (x, 0, -depth / 2), (0, 1), 0, depth, -0.07, 0.07)
    bar(q, "Marking", (0, 0, depth / 2 - 0.15), (1, 0), -width / 2, width / 2, -0.07, 0.07)
    for i in range(bays):
        x = -width / 2 + (i + 0.5) * bw
        bar(q, "Yellow", (x, 0, -depth / 2 + 0.6), (0, 1), 0, 0.2, -0.6, 0.6)
    _export_quads(c, q.whole(), mats, "town/parking_%d.glb" % bays)


def build():
    import common as c
    import numpy as np

    net = Network(STREETS)
    c.reset()
    for t, by_mat in sorted(road_quads(net).by_tile.items()):
        mats = _materials(c, np)
        _export_quads(c, by_mat, mats, "town/roads_%d_%d.glb" % t)
    mats = _materials(c, np)
    bridge_model(c, mats)
    mats = _materials(c, np)
    runway_model(c, mats, TOWN_RUNWAY_LENGTH, TOWN_RUNWAY_WIDTH, "town/runway_short.glb")
    mats = _materials(c, np)
    parking_model(c, mats, 6)
    mats = _materials(c, np)
    _export_quads(c, menu_street_quads().whole(), mats, "town/menu_street.glb")
    mats = _materials(c, np)
    _export_quads(c, forecourt_quads().whole(), mats, "town/forecourts.glb")
    for name, colour, seed, dry in GROUNDS:
        ground_model(c, np, name, colour, seed, dry)


if __name__ == "__main__":
    write_traffic_templates()
    write_scene(Network(STREETS))
    write_menu()
