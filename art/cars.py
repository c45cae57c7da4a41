# The seven cars: a body per car, four wheel models per tyre set, four
# spoilers and four decals, each its own file so the garage can swap them.
# Sizes follow the vehicle templates (wheel places, body boxes, mount points).

import math

import numpy as np

import common as c

SCRIPT = "cars.py"

# z, y profiles run clockwise seen from the right side (+x), front first.
CARS = [
    dict(  # 0: city hatch, short nose and an upright tailgate
        key="hatch", width=1.7, y0=0.3, y1=1.0, length=3.8,
        body=[(1.9, 0.4), (1.93, 0.66), (1.72, 0.93), (0.72, 1.0), (-1.45, 1.02), (-1.9, 0.98), (-1.93, 0.5), (-1.86, 0.3), (1.8, 0.3)],
        cabin=[(0.72, 1.0), (0.02, 1.58), (-1.2, 1.62), (-1.5, 1.52), (-1.62, 1.0)], cabin_width=1.46,
        screens=[(0, 1), (3, 4)], pillar=-0.45,
        wheel=(0.83, 0.32, 1.13), radius=0.32, tyre_width=0.26,
        head=[(0.55, 0.8, 1.88, 0.36, 0.14)], tail=[(0.62, 0.82, -1.92, 0.14, 0.24)],
        spoiler=dict(z=-1.58, y=1.0, width=1.36), stripe_y=0.8, number="12",
    ),
    dict(  # 1: roadster, open two-seater with a long bonnet
        key="roadster", width=1.75, y0=0.25, y1=0.8, length=4.0,
        body=[(2.0, 0.34), (2.03, 0.58), (1.8, 0.75), (0.45, 0.83), (-1.6, 0.84), (-2.0, 0.78), (-2.03, 0.45), (-1.92, 0.25), (1.9, 0.25)],
        cabin=None, open_top=True,
        wheel=(0.855, 0.32, 1.23), radius=0.32, tyre_width=0.26,
        head=[(0.6, 0.62, 1.96, 0.34, 0.1)], tail=[(0.62, 0.66, -2.01, 0.3, 0.1)],
        spoiler=dict(z=-1.7, y=0.83, width=1.4), stripe_y=0.6, number="7",
    ),
    dict(  # 2: pickup, tall cab and an open bed
        key="pickup", width=1.9, y0=0.45, y1=1.25, length=5.0,
        body=[(2.5, 0.55), (2.53, 1.12), (2.36, 1.27), (0.5, 1.3), (-2.5, 1.3), (-2.53, 0.5), (-2.4, 0.45), (2.4, 0.45)],
        cabin=[(2.1, 1.28), (1.7, 1.98), (0.62, 2.0), (0.5, 1.28)], cabin_width=1.64,
        screens=[(0, 1), (2, 3)], pillar=None,
        wheel=(0.93, 0.4, 1.65), radius=0.4, tyre_width=0.26,
        head=[(0.62, 1.05, 2.5, 0.4, 0.16)], tail=[(0.82, 1.05, -2.52, 0.14, 0.32)],
        spoiler=dict(z=-2.3, y=1.66, width=1.7), stripe_y=1.05, number="33", bed=(-2.48, 0.4, 1.66),
    ),
    dict(  # 3: rally car, a three-box saloon with lamps and a roof scoop
        key="rally", width=1.8, y0=0.35, y1=1.0, length=4.1,
        body=[(2.05, 0.42), (2.08, 0.7), (1.9, 0.88), (0.85, 1.0), (-1.3, 1.0), (-2.0, 0.98), (-2.07, 0.55), (-1.96, 0.35), (1.95, 0.35)],
        cabin=[(0.85, 1.0), (0.18, 1.55), (-0.85, 1.58), (-1.32, 1.0)], cabin_width=1.55,
        screens=[(0, 1), (2, 3)], pillar=-0.3,
        wheel=(0.88, 0.34, 1.26), radius=0.34, tyre_width=0.26,
        head=[(0.6, 0.8, 2.04, 0.34, 0.14)], tail=[(0.62, 0.86, -2.04, 0.34, 0.12)],
        spoiler=dict(z=-1.78, y=1.0, width=1.44), stripe_y=0.8, number="21", rally=True,
    ),
    dict(  # 4: off-roader, upright and square with a spare on the back
        key="suv", width=1.9, y0=0.5, y1=1.4, length=4.5,
        body=[(2.25, 0.62), (2.28, 1.22), (2.12, 1.39), (1.0, 1.42), (-2.2, 1.42), (-2.27, 1.36), (-2.27, 0.6), (-2.15, 0.5), (2.15, 0.5)],
        cabin=[(1.0, 1.42), (0.42, 2.12), (-1.55, 2.15), (-1.66, 1.42)], cabin_width=1.66,
        screens=[(0, 1), (2, 3)], pillar=-0.3,
        wheel=(0.93, 0.45, 1.35), radius=0.45, tyre_width=0.26,
        head=[(0.62, 1.15, 2.26, 0.36, 0.2)], tail=[(0.82, 1.2, -2.28, 0.14, 0.36)],
        spoiler=dict(z=-1.95, y=2.15, width=1.52), stripe_y=1.1, number="4", suv=True,
    ),
    dict(  # 5: fire engine, long with a crew cab, lockers, ladder and water cannon
        key="firetruck", width=2.2, y0=0.5, y1=1.7, length=6.5,
        body=[(3.25, 0.6), (3.28, 1.68), (3.2, 1.72), (-3.2, 1.72), (-3.27, 1.66), (-3.27, 0.55), (-3.1, 0.5), (3.1, 0.5)],
        cabin=[(3.22, 1.7), (3.1, 2.58), (1.3, 2.62), (1.25, 1.7)], cabin_width=2.1,
        screens=[(0, 1)], pillar=2.1,
        wheel=(1.08, 0.5, 2.3), radius=0.5, tyre_width=0.26,
        head=[(0.75, 1.2, 3.27, 0.36, 0.2)], tail=[(0.95, 1.2, -3.27, 0.14, 0.34)],
        spoiler=dict(z=-2.95, y=2.42, width=1.76), stripe_y=1.3, number="5", fire=True,
    ),
    dict(  # 6: supercar, a low wedge with the cabin far forward
        key="supercar", width=1.95, y0=0.18, y1=0.8, length=4.4,
        # Wings rise over the wheels, so that no tyre set stands above the body.
        body=[(2.2, 0.24), (2.27, 0.44), (1.95, 0.7), (1.42, 0.84), (0.75, 0.82), (-0.9, 0.8), (-1.42, 0.86), (-2.0, 0.82),
              (-2.16, 0.76), (-2.22, 0.42), (-2.1, 0.18), (2.1, 0.18)],
        cabin=[(0.75, 0.8), (0.08, 1.12), (-0.65, 1.12), (-1.55, 0.74)], cabin_width=1.6,
        screens=[(0, 1), (2, 3)], pillar=None, taper=0.12,
        wheel=(0.955, 0.33, 1.42), radius=0.33, tyre_width=0.3,
        head=[(0.62, 0.46, 2.16, 0.42, 0.07)], tail=[(0.7, 0.62, -2.2, 0.4, 0.07)],
        spoiler=dict(z=-1.9, y=0.83, width=1.56), stripe_y=0.5, number="88", supercar=True,
    ),
]

# Tyre sets, the same four for every car: (diameter scale, width scale, tyre colour, rim).
TYRES = [
    (1.0, 1.0, (0.06, 0.06, 0.07), "silver"),
    (1.0, 0.85, (0.06, 0.06, 0.07), "red"),
    (1.12, 1.3, (0.13, 0.12, 0.1), "offroad"),
    (0.96, 1.08, (0.06, 0.06, 0.07), "gold"),
]


def mats():
    return dict(
        paint=c.material("Paint", (0.8, 0.8, 0.8), rough=0.3, metal=0.2, role="paint"),
        glass=c.material("Glass", (0.08, 0.12, 0.16), rough=0.05, metal=0.4, role="glass"),
        trim=c.material("Trim", (0.07, 0.07, 0.08), rough=0.7),
        chrome=c.material("Chrome", (0.85, 0.86, 0.88), rough=0.15, metal=1.0),
        head=c.material("Headlight", (1.0, 0.97, 0.85), rough=0.1, emit=(0.9, 0.88, 0.7)),
        brake=c.material("Brake", (0.75, 0.04, 0.04), rough=0.2, role="brake"),
        amber=c.material("Indicator", (1.0, 0.55, 0.05), rough=0.2),
        interior=c.material("Interior", (0.12, 0.11, 0.1), rough=0.9),
    )


# --- profile helpers --------------------------------------------------------


def upper_y(profile, z):
    """Highest point of a closed profile at z, or None outside it."""
    best = None
    n = len(profile)
    for i in range(n):
        (za, ya), (zb, yb) = profile[i], profile[(i + 1) % n]
        if min(za, zb) <= z <= max(za, zb) and za != zb:
            y = ya + (yb - ya) * (z - za) / (zb - za)
            best = y if best is None else max(best, y)
    return best


def inset(poly, m):
    """Shrinks a convex polygon by m on every edge."""
    n = len(poly)
    cz = sum(p[0] for p in poly) / n
    cy = sum(p[1] for p in poly) / n
    lines = []
    for i in range(n):
        a, b = np.array(poly[i]), np.array(poly[(i + 1) % n])
        d = b - a
        nrm = np.array([-d[1], d[0]]) / np.linalg.norm(d)
        if np.dot(nrm, np.array([cz, cy]) - a) < 0:
            nrm = -nrm
        lines.append((a + nrm * m, d))
    out = []
    for i in range(n):
        (p1, d1), (p2, d2) = lines[i - 1], lines[i]
        mat = np.array([[d1[0], -d2[0]], [d1[1], -d2[1]]])
        t = np.linalg.solve(mat, p2 - p1)
        q = p1 + d1 * t[0]
        out.append((float(q[0]), float(q[1])))
    return out


def clip(poly, z, keep_front):
    """Sutherland-Hodgman against the line z = const."""
    out = []
    n = len(poly)
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        ina = (a[0] >= z) == keep_front
        inb = (b[0] >= z) == keep_front
        if ina:
            out.append(a)
        if ina != inb:
            t = (z - a[0]) / (b[0] - a[0])
            out.append((z, a[1] + (b[1] - a[1]) * t))
    return out


def side_x(car, y):
    """Half width of the cabin's side at height y (tumblehome)."""
    cab = car["cabin"]
    yb = min(p[1] for p in cab)
    yt = max(p[1] for p in cab)
    return car["cabin_width"] / 2 - car.get("taper", 0.08) * (y - yb) / (yt - yb)


def side_window(name, car, poly, m, sign):
    verts = [(sign * (side_x(car, y) + 0.004), y, z) for z, y in poly]
    if sign < 0:
        verts.reverse()
    return c.mesh(name, verts, [tuple(range(len(verts)))], m["glass"])


def screen(name, car, a, b, m):
    """Glass on the cabin face between profile points a and b."""
    (za, ya), (zb, yb) = a, b
    d = np.array([zb - za, yb - ya])
    length = np.linalg.norm(d)
    u = d / length
    pa = np.array([za, ya]) + u * 0.05
    pb = np.array([zb, yb]) - u * 0.05
    nrm = np.array([-u[1], u[0]])
    cab = car["cabin"]
    centre = np.array([sum(p[0] for p in cab), sum(p[1] for p in cab)]) / len(cab)
    if np.dot(nrm, centre - pa) > 0:
        nrm = -nrm
    pa, pb = pa + nrm * 0.004, pb + nrm * 0.004
    xa, xb = side_x(car, pa[1]) - 0.07, side_x(car, pb[1]) - 0.07
    v = [(-xa, pa[1], pa[0]), (xa, pa[1], pa[0]), (xb, pb[1], pb[0]), (-xb, pb[1], pb[0])]
    ob = c.mesh(name, v, [(0, 1, 2, 3)], m["glass"])
    c.fix_normals(ob)
    return ob


# --- the body ---------------------------------------------------------------


def body(car):
    m = mats()
    w, y0, y1 = car["width"], car["y0"], car["y1"]
    hw = w / 2
    wx, wy, wz = car["wheel"]
    # Room for the biggest set, the off-road tyres with their tread blocks.
    r = car["radius"] * TYRES[2][0] + 0.03
    parts = []

    lower = c.extrude_profile("Lower", car["body"], -hw, hw, m["paint"])
    for z in (wz, -wz):
        cut = c.cylinder("Arch", r + 0.05, w + 0.4, (0, wy, z), m["trim"], axis="x", segments=24)
        mod = lower.modifiers.new("Arch", "BOOLEAN")
        mod.object = cut
        mod.operation = "DIFFERENCE"
        mod.solver = "EXACT"
        cut.hide_set(True)
    c.add_bevel(lower, 0.05, 2)
    c.smooth(lower)
    parts.append(lower)
    # What shows through the arches: a dark floor pan between the wheels.
    inner = hw - car["tyre_width"] * 1.35 - 0.05
    top = min(wy + r + 0.05, min(upper_y(car["body"], z) for z in (wz, -wz)) - 0.06)
    parts.append(c.box("Pan", (2 * inner, top - y0, car["length"] - 0.3), (0, (y0 + top) / 2, 0), m["trim"]))

    cab = car.get("cabin")
    if cab:
        top = c.extrude_profile("Cabin", cab, -car["cabin_width"] / 2, car["cabin_width"] / 2, m["paint"], bevel=0.04,
                                taper=lambda y: car.get("taper", 0.08) * (y - cab[-1][1]) / (max(p[1] for p in cab) - cab[-1][1]))
        c.smooth(top)
        parts.append(top)
        glass = inset(cab, 0.07)
        pieces = [glass]
        if car.get("pillar") is not None:
            zb = car["pillar"]
            pieces = [clip(glass, zb + 0.05, True), clip(glass, zb - 0.05, False)]
        for p in pieces:
            for sign in (1, -1):
                parts.append(side_window("SideGlass", car, p, m, sign))
        for i, j in car["screens"]:
            parts.append(screen("Screen", car, cab[i], cab[j], m))
        for sign in (1, -1):  # door mirrors
            zc, yc = cab[0]
            parts.append(c.box("Mirror", (0.1, 0.09, 0.16), (sign * (car["cabin_width"] / 2 + 0.06), yc + 0.12, zc - 0.12), m["paint"], bevel=0.02))

    zf = max(p[0] for p in car["body"])
    zr = min(p[0] for p in car["body"])
    for x, y, z, sw, sh in car["head"]:
        for sign in (1, -1):
            parts.append(c.box("Head", (sw, sh, 0.06), (sign * x, y, z), m["head"], bevel=0.015))
            parts.append(c.box("Indicator", (0.1, 0.06, 0.05), (sign * (x + sw / 2 + 0.05), y - sh / 2 + 0.03, z - 0.02), m["amber"]))
    for x, y, z, sw, sh in car["tail"]:
        for sign in (1, -1):
            parts.append(c.box("Tail", (sw, sh, 0.06), (sign * x, y, z), m["brake"], bevel=0.015))
    grille_y = car["head"][0][1] - 0.02
    parts.append(c.box("Grille", (car["head"][0][0] * 2 - 0.45, 0.16, 0.05), (0, grille_y, zf - 0.01), m["trim"]))
    # Bumpers wrap the ends just above the floor.
    for z, s in ((zf, 1), (zr, -1)):
        parts.append(c.box("Bumper", (w + 0.04, 0.16, 0.22), (0, y0 + 0.12, z - s * 0.05), m["trim"], bevel=0.05))
    # Number plates.
    for z in (zf + 0.01, zr - 0.01):
        parts.append(c.box("Plate", (0.5, 0.12, 0.02), (0, y0 + 0.3, z), c.material("Plate", (0.95, 0.95, 0.9), rough=0.4)))
    # Exhaust.
    parts.append(c.cylinder("Exhaust", 0.045, 0.2, (hw * 0.55, y0 + 0.08, zr + 0.02), m["chrome"], axis="z", segments=10))

    if car.get("open_top"):
        parts += roadster_cockpit(car, m)
    if car.get("bed"):
        parts += pickup_bed(car, m)
    if car.get("rally"):
        parts += rally_kit(car, m)
    if car.get("suv"):
        parts += suv_kit(car, m)
    if car.get("fire"):
        parts += fire_kit(car, m)
    if car.get("supercar"):
        parts += supercar_kit(car, m)

    for p in parts:
        if p.name.startswith(("Head", "Tail", "Mirror", "Bumper")):
            c.smooth(p)
    ob = c.join("Body", parts)
    ob.data.use_auto_smooth = True
    ob.data.auto_smooth_angle = math.radians(40)
    for o in list(c.bpy.data.objects):
        if o.name.startswith("Arch"):
            c.bpy.data.objects.remove(o, do_unlink=True)
    c.export("cars/%s/body.glb" % car["key"], SCRIPT)


def roadster_cockpit(car, m):
    hw = car["width"] / 2
    y1 = 0.82
    out = [c.box("Tub", (car["width"] - 0.3, 0.1, 1.2), (0, y1 - 0.03, -0.2), m["interior"])]
    for x in (-0.38, 0.38):
        out.append(c.box("Seat", (0.45, 0.35, 0.12), (x, y1 + 0.15, -0.62), m["interior"], bevel=0.04))
        out.append(c.box("Headrest", (0.26, 0.18, 0.1), (x, y1 + 0.4, -0.66), m["interior"], bevel=0.04))
        out.append(c.lathe("Hoop", [(0.05, -0.15), (0.05, 0.15)], 12, m["chrome"], (x, y1 + 0.1, -0.78), axis="y"))
    # Raked windscreen in a thin frame.
    za, ya, zb, yb = 0.45, y1, 0.15, y1 + 0.38
    out.append(c.mesh("Screen", [(-hw + 0.18, ya, za), (hw - 0.18, ya, za), (hw - 0.22, yb, zb), (-hw + 0.22, yb, zb)], [(0, 1, 2, 3)], m["glass"]))
    out.append(c.box("Frame", (car["width"] - 0.4, 0.04, 0.05), (0, yb, zb), m["trim"]))
    out.append(c.box("Wheel", (0.34, 0.3, 0.04), (0.38, y1 + 0.12, 0.05), m["trim"]))
    return out


def pickup_bed(car, m):
    z0, z1, top = car["bed"]
    hw = car["width"] / 2
    y = car["y1"] + 0.05
    out = [c.box("BedFloor", (car["width"] - 0.2, 0.04, z1 - z0), (0, y + 0.02, (z0 + z1) / 2), m["interior"])]
    for x in (-hw + 0.05, hw - 0.05):
        out.append(c.box("BedSide", (0.1, top - y, z1 - z0), (x, (y + top) / 2, (z0 + z1) / 2), m["paint"], bevel=0.02))
    out.append(c.box("Tailgate", (car["width"], top - y, 0.08), (0, (y + top) / 2, z0), m["paint"], bevel=0.02))
    out.append(c.box("Headboard", (car["width"] - 0.1, top - y + 0.1, 0.08), (0, (y + top + 0.1) / 2, z1), m["paint"], bevel=0.02))
    # Roll bar behind the cab.
    for x in (-0.7, 0.7):
        out.append(c.cylinder("Bar", 0.04, 0.55, (x, top + 0.25, z1 - 0.15), m["chrome"], axis="y", segments=10))
    out.append(c.cylinder("Bar", 0.04, 1.44, (0, top + 0.52, z1 - 0.15), m["chrome"], axis="x", segments=10))
    return out


def rally_kit(car, m):
    out = [c.box("Scoop", (0.45, 0.1, 0.4), (0, 1.6, -0.2), m["trim"], bevel=0.03)]
    for x in (-0.55, -0.2, 0.2, 0.55):
        out.append(c.cylinder("Lamp", 0.09, 0.08, (x, 0.62, 2.12), m["head"], axis="z", segments=14))
        out.append(c.cylinder("LampBack", 0.1, 0.06, (x, 0.62, 2.07), m["trim"], axis="z", segments=14))
    for z in (car["wheel"][2] + 0.45, -car["wheel"][2] - 0.45):
        for x in (-car["wheel"][0], car["wheel"][0]):
            out.append(c.box("Flap", (0.26, 0.28, 0.02), (x, car["y0"] + 0.06, z), m["interior"]))
    out.append(c.box("Vent", (0.5, 0.02, 0.3), (0, 1.005, 1.35), m["trim"]))
    return out


def suv_kit(car, m):
    out = []
    for x in (-0.7, 0.7):
        out.append(c.box("Rail", (0.06, 0.06, 1.9), (x, 2.2, -0.55), m["trim"]))
    for z in (-1.3, -0.55, 0.2):
        out.append(c.box("CrossBar", (1.48, 0.04, 0.06), (0, 2.22, z), m["trim"]))
    spare = c.lathe("Spare", tyre_profile(0.4, 0.25), 20, m["trim"], (0, 1.04, -2.4), axis="z")
    out.append(spare)
    out.append(c.cylinder("SpareHub", 0.2, 0.24, (0, 1.04, -2.4), m["chrome"], axis="z", segments=16))
    # Bull bar and side steps.
    for x in (-0.5, 0.5):
        out.append(c.cylinder("BullBar", 0.04, 0.6, (x, 0.95, 2.38), m["chrome"], axis="y", segments=10))
    out.append(c.cylinder("BullBar", 0.04, 1.1, (0, 1.25, 2.38), m["chrome"], axis="x", segments=10))
    for x in (-0.98, 0.98):
        out.append(c.box("Step", (0.16, 0.05, 1.3), (x, 0.55, 0), m["chrome"]))
    # Black cladding along the sills.
    for x in (-0.955, 0.955):
        out.append(c.box("Cladding", (0.02, 0.14, 1.4), (x, 0.62, 0), m["trim"]))
    return out


def fire_kit(car, m):
    out = []
    # Equipment body behind the cab, with roller-shutter lockers.
    shutter = np.ones((256, 256, 4))
    shutter[..., :3] = 0.78
    for row in range(0, 256, 16):
        shutter[row:row + 3, :, :3] = 0.45
    shutter[:, :6, :3] = shutter[:, -6:, :3] = 0.3
    shutter[230:246, 100:156, :3] = 0.2
    locker = c.material("Locker", image=c.image("locker", shutter), rough=0.4, metal=0.6)
    out.append(c.box("Equipment", (2.16, 0.7, 4.3), (0, 2.07, -1.0), m["paint"], bevel=0.04))
    for sign in (1, -1):
        for z0 in (-3.0, -1.6, -0.2):
            z1 = z0 + 1.2
            x = sign * 1.101
            y0, y1 = 0.85, 2.3
            verts = [(x, y0, z1), (x, y0, z0), (x, y1, z0), (x, y1, z1)] if sign > 0 else [(x, y0, z0), (x, y0, z1), (x, y1, z1), (x, y1, z0)]
            uv = [(0, 0), (1, 0), (1, 1), (0, 1)]
            out.append(c.quad_uv("Locker", verts, locker, uv))
        out.append(c.box("Stripe", (0.01, 0.1, 6.3), (sign * 1.112, 0.72, 0), c.material("Reflective", (0.95, 0.85, 0.2), rough=0.3)))
    # Ladder on the roof.
    for x in (-0.3, 0.3):
        out.append(c.box("LadderRail", (0.06, 0.1, 4.6), (x, 2.5, -0.9), m["chrome"]))
    for i in range(14):
        out.append(c.cylinder("Rung", 0.02, 0.6, (0, 2.5, -3.1 + i * 0.33), m["chrome"], axis="x", segments=6))
    out.append(c.box("LadderMount", (0.8, 0.1, 0.3), (0, 2.45, -2.9), m["trim"]))
    # Light bar, hose reel and the water cannon on the cab roof.
    blue = c.material("Beacon", (0.1, 0.3, 1.0), rough=0.2, emit=(0.1, 0.25, 0.9))
    out.append(c.box("LightBar", (1.3, 0.12, 0.26), (0, 2.68, 1.7), m["trim"], bevel=0.02))
    for x in (-0.45, -0.15, 0.15, 0.45):
        out.append(c.box("Beacon", (0.26, 0.1, 0.22), (x, 2.76, 1.7), blue, bevel=0.03))
    out.append(c.lathe("Reel", [(0.12, -0.22), (0.32, -0.22), (0.32, -0.2), (0.26, -0.2), (0.26, 0.2), (0.32, 0.2), (0.32, 0.22), (0.12, 0.22)], 20, c.material("Hose", (0.85, 0.8, 0.7), rough=0.7), (0, 1.25, -3.2), axis="x"))
    out.append(c.cylinder("Turret", 0.16, 0.12, (0, 2.68, 2.6), m["chrome"], axis="y", segments=16))
    out.append(c.cylinder("TurretNeck", 0.06, 0.2, (0, 2.8, 2.6), m["chrome"], axis="y", segments=10))
    barrel = c.lathe("Barrel", [(0.07, -0.3), (0.06, 0.1), (0.045, 0.3), (0.06, 0.33)], 14, m["chrome"], (0, 2.87, 2.88), axis="z")
    out.append(barrel)
    out.append(c.box("Grab", (0.04, 0.04, 1.4), (1.08, 1.9, 2.2), m["chrome"]))
    return out


def supercar_kit(car, m):
    out = []
    for sign in (1, -1):
        out.append(c.box("Intake", (0.03, 0.18, 0.5), (sign * 0.975, 0.48, -0.75), m["trim"]))
    out.append(c.box("Diffuser", (1.6, 0.1, 0.3), (0, 0.22, -2.15), m["trim"]))
    out.append(c.box("Splitter", (1.8, 0.03, 0.2), (0, 0.2, 2.18), m["trim"]))
    for x in (-0.18, -0.06, 0.06, 0.18):
        out.append(c.cylinder("Pipe", 0.04, 0.12, (x, 0.3, -2.22), m["chrome"], axis="z", segments=10))
    out.append(c.box("Louvre", (0.9, 0.02, 0.5), (0, 0.85, -1.6), m["trim"]))
    return out


# --- wheels -----------------------------------------------------------------


def tyre_profile(r, w):
    h = w / 2
    rim = r * 0.62
    return [(rim, h - 0.01), (r * 0.9, h), (r * 0.98, h - 0.02), (r, h - 0.05), (r, -h + 0.05), (r * 0.98, -h + 0.02),
            (r * 0.9, -h), (rim, -h + 0.01)]


def spokes(name, n, r0, r1, w0, w1, t0, t1, mat, phase=0.0):
    """n spokes from radius r0 to r1 in the wheel plane (axle along y)."""
    verts, faces = [], []
    for k in range(n):
        a = phase + 2 * math.pi * k / n
        ca, sa = math.cos(a), math.sin(a)
        pts = [(r0, -w0 / 2), (r1, -w1 / 2), (r1, w1 / 2), (r0, w0 / 2)]
        base = len(verts)
        for t in (t0, t1):
            for rr, ss in pts:
                verts.append((rr * ca - ss * sa, t, rr * sa + ss * ca))
        faces += [(base, base + 1, base + 2, base + 3), (base + 7, base + 6, base + 5, base + 4)]
        for i in range(4):
            j = (i + 1) % 4
            faces.append((base + i, base + 4 + i, base + 4 + j, base + j))
    ob = c.mesh(name, verts, faces, mat)
    c.fix_normals(ob)
    return ob


def wheel(car, index):
    dscale, wscale, colour, rim = TYRES[index]
    r = car["radius"] * dscale
    w = car["tyre_width"] * wscale
    h = w / 2
    rubber = c.material("Tyre", colour, rough=0.9)
    parts = [c.lathe("Tyre", tyre_profile(r, w), 32, rubber, axis="y")]
    rr = r * 0.62
    if rim == "silver":
        metal = c.material("Rim", (0.75, 0.76, 0.78), rough=0.25, metal=1.0)
        parts.append(c.lathe("Barrel", [(rr, h - 0.01), (rr * 0.92, h - 0.03), (rr * 0.92, -h + 0.02), (rr, -h + 0.01)], 24, metal, axis="y"))
        parts.append(spokes("Spokes", 5, rr * 0.25, rr * 0.95, 0.09 * rr / 0.2, 0.05 * rr / 0.2, h - 0.06, h - 0.02, metal))
        parts.append(c.cylinder("Hub", rr * 0.28, 0.06, (0, h - 0.04, 0), metal, axis="y", segments=12))
    elif rim == "red":
        metal = c.material("Rim", (0.85, 0.12, 0.12), rough=0.3, metal=0.6)
        parts.append(c.lathe("Barrel", [(rr, h - 0.01), (rr * 0.95, h - 0.02), (rr * 0.95, -h + 0.02), (rr, -h + 0.01)], 24, metal, axis="y"))
        parts.append(spokes("Spokes", 10, rr * 0.22, rr * 0.96, 0.035, 0.025, h - 0.05, h - 0.02, metal))
        parts.append(c.cylinder("Hub", rr * 0.24, 0.05, (0, h - 0.035, 0), c.material("Cap", (0.1, 0.1, 0.1), rough=0.4), axis="y", segments=12))
    elif rim == "offroad":
        metal = c.material("Rim", (0.62, 0.45, 0.22), rough=0.5, metal=0.5)
        parts.append(c.lathe("Disc", [(rr, h - 0.02), (rr * 0.8, h - 0.05), (rr * 0.3, h - 0.05), (rr * 0.2, h - 0.02), (0.001, h - 0.02)], 18, metal, axis="y"))
        dark = c.material("Holes", (0.05, 0.04, 0.03), rough=0.9)
        for k in range(6):
            a = 2 * math.pi * k / 6
            parts.append(c.cylinder("Hole", rr * 0.12, 0.012, (math.cos(a) * rr * 0.56, h - 0.045, math.sin(a) * rr * 0.56), dark, axis="y", segments=8))
        # Chunky tread blocks round the crown.
        blocks = []
        for k in range(20):
            a = 2 * math.pi * k / 20
            for side in (-1, 1):
                ca, sa = math.cos(a), math.sin(a)
                zc = side * w * 0.22 + (0.02 if k % 2 else -0.02)
                blocks.append(c.box("Block", (0.06, 0.04, 0.001), (0, 0, 0), rubber))
                ob = blocks[-1]
                ob.data.clear_geometry()
                bw, bl, bh = 0.09, w * 0.36, 0.035
                pts = []
                for dr in (0, bh):
                    for dt in (-bl / 2, bl / 2):
                        for ds in (-bw / 2, bw / 2):
                            rad = r - 0.01 + dr
                            pts.append(c.g(((rad * ca - ds * sa), zc + dt, (rad * sa + ds * ca))))
                ob.data.from_pydata(pts, [], [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)])
                c.fix_normals(ob)
        parts += blocks
    else:
        metal = c.material("Rim", (0.95, 0.78, 0.2), rough=0.2, metal=1.0)
        lip = c.material("Lip", (0.9, 0.9, 0.92), rough=0.1, metal=1.0)
        parts.append(c.lathe("Lip", [(rr * 1.02, h), (rr * 0.88, h - 0.005), (rr * 0.86, h - 0.08)], 28, lip, axis="y"))
        parts.append(c.lathe("Barrel", [(rr * 0.86, h - 0.08), (rr * 0.86, -h + 0.02), (rr, -h + 0.01)], 24, metal, axis="y"))
        parts.append(spokes("Spokes", 7, rr * 0.25, rr * 0.87, 0.07, 0.1, h - 0.1, h - 0.07, metal))
        parts.append(c.cylinder("Hub", rr * 0.26, 0.06, (0, h - 0.08, 0), lip, axis="y", segments=12))
    for p in parts:
        c.smooth(p, 50)
    c.join("Wheel", parts)
    c.export("cars/%s/tyre%d.glb" % (car["key"], index), SCRIPT)


# --- spoilers ---------------------------------------------------------------


def airfoil(chord, thick):
    """A wing section, leading edge first (toward +z), in (z, y)."""
    return [(chord * 0.5, 0.0), (chord * 0.35, thick * 0.55), (0.0, thick * 0.5), (-chord * 0.5, thick * 0.15),
            (-chord * 0.5, -thick * 0.05), (0.0, -thick * 0.3), (chord * 0.35, -thick * 0.35)]


def spoiler(car, index):
    m = mats()
    s = car["spoiler"]
    zc, yb, width = s["z"], s["y"], s["width"]
    dark = m["trim"]
    parts = []

    def wing(y, chord, thick, span, mat):
        prof = [(zc + z, y + yy) for z, yy in airfoil(chord, thick)]
        ob = c.extrude_profile("Wing", prof, -span / 2, span / 2, mat, bevel=0.01, segments=1)
        return ob

    if index == 0:  # lip on the boot lid
        prof = [(zc + 0.18, yb), (zc - 0.17, yb + 0.1), (zc - 0.2, yb + 0.08), (zc - 0.2, yb)]
        parts.append(c.extrude_profile("Lip", prof, -width / 2, width / 2, m["paint"], bevel=0.015))
    elif index == 1:  # small wing on two posts
        parts.append(wing(yb + 0.32, 0.36, 0.06, width * 1.06, dark))
        for x in (-width * 0.37, width * 0.37):
            parts.append(c.box("Post", (0.05, 0.3, 0.12), (x, yb + 0.15, zc), dark, bevel=0.01))
    elif index == 2:  # tall wing with end plates
        parts.append(wing(yb + 0.56, 0.46, 0.07, width * 1.22, m["paint"]))
        for x in (-width * 0.4, width * 0.4):
            parts.append(c.box("Post", (0.05, 0.55, 0.14), (x, yb + 0.27, zc + 0.05), dark, bevel=0.01))
        for x in (-width * 0.61, width * 0.61):
            parts.append(c.box("Plate", (0.03, 0.25, 0.55), (x, yb + 0.56, zc - 0.05), dark, bevel=0.01))
    else:  # ducktail, kicked up across the whole rear
        prof = [(zc + 0.25, yb), (zc - 0.2, yb + 0.22), (zc - 0.27, yb + 0.2), (zc - 0.25, yb)]
        parts.append(c.extrude_profile("Duck", prof, -width * 0.56, width * 0.56, dark, bevel=0.02))
    for p in parts:
        c.smooth(p)
    c.join("Spoiler", parts)
    c.export("cars/%s/spoiler%d.glb" % (car["key"], index), SCRIPT)


# --- decals -----------------------------------------------------------------


def top_line(car, z0, z1, steps=40):
    """The car's upper surface along its length, skipping glass."""
    pts = []
    cab = car.get("cabin")
    glass = []
    if cab:
        for i, j in car["screens"]:
            glass.append((min(cab[i][0], cab[j][0]), max(cab[i][0], cab[j][0])))
    for k in range(steps + 1):
        z = z0 + (z1 - z0) * k / steps
        y = upper_y(car["body"], z)
        if cab:
            yc = upper_y(cab, z)
            if yc is not None:
                y = max(y or 0, yc)
        on_glass = any(a - 0.02 < z < b + 0.02 for a, b in glass)
        pts.append((z, y, on_glass))
    return pts


def strip_mesh(name, car, pts, x0, x1, mat, lift=0.012):
    """A ribbon over the top line between x0 and x1, broken over glass;
    v runs along the car so one texture row spans it."""
    verts, faces, uvs = [], [], []
    zs = [p[0] for p in pts]
    zmin, zmax = min(zs), max(zs)
    run = []
    for z, y, glass in pts + [(0, 0, True)]:
        if y is None or glass:
            if len(run) >= 2:
                base = len(verts)
                for zz, yy in run:
                    v = (zz - zmin) / (zmax - zmin)
                    verts += [(x0, yy + lift, zz), (x1, yy + lift, zz)]
                    uvs += [(0, v), (1, v)]
                for i in range(len(run) - 1):
                    a = base + 2 * i
                    faces.append((a, a + 1, a + 3, a + 2))
            run = []
        else:
            run.append((z, y))
    ob = c.mesh(name, verts, faces, mat, uvs=uvs)
    for f in ob.data.polygons:
        f.use_smooth = True
    return ob


def stripe_texture():
    t = np.zeros((64, 256, 4))
    t[..., :3] = 0.96
    t[..., 3] = 1
    t[:, :12, :3] = t[:, -12:, :3] = 0.1
    t[:, 18:24, :3] = t[:, -24:-18, :3] = 0.1
    return t


def speed_texture():
    t = np.zeros((128, 1024, 4))
    xs = np.linspace(0, 1, 1024)
    for band, (y0, y1) in enumerate(((10, 50), (62, 88), (98, 114))):
        reach = 1.0 - band * 0.18
        t[y0:y1, :, :3] = (0.08, 0.08, 0.09)
        alpha = np.clip((reach - xs) * 12, 0, 1)
        t[y0:y1, :, 3] = alpha
    return t


def number_texture(text):
    t = np.zeros((256, 256, 4))
    yy, xx = np.mgrid[0:256, 0:256]
    d = np.hypot(xx - 127.5, yy - 127.5)
    t[d < 124] = (0.08, 0.08, 0.09, 1)
    t[d < 112] = (0.97, 0.97, 0.97, 1)
    cell = 14 if len(text) == 1 else 12
    wpx = (len(text) * 6 - 1) * cell
    c.stamp_text(t, text, 128 - wpx // 2, 128 - 7 * cell // 2, cell, (0.08, 0.08, 0.09, 1))
    return t


def flame_texture():
    h, w = 256, 512
    t = np.zeros((h, w, 4))
    n = c.noise(h, w, 7)
    ys = np.linspace(-1, 1, h)[:, None]
    xs = np.linspace(0, 1, w)[None, :]
    # Tongues reach further back in the middle and flicker with the noise.
    reach = 0.35 + 0.55 * (1 - np.abs(ys) ** 1.5) + 0.25 * np.sin(ys * 11 + n * 4)
    heat = np.clip((reach - xs) * 3 + (n - 0.5), 0, 1)
    fire = np.stack([np.ones_like(heat), 0.15 + 0.85 * heat ** 1.5, 0.05 + 0.6 * heat ** 4], axis=-1)
    t[..., :3] = fire
    t[..., 3] = np.clip(heat * 4, 0, 1)
    return t


def side_quads(name, car, z0, z1, y0, y1, mat, off=0.006, readable=False):
    """The same picture on both flanks, running from z0 to z1. The pictures
    that run along the car are mirrored on one flank; readable keeps text the
    right way round and upright on both."""
    hw = car["width"] / 2 + off
    parts = []
    for sign in (1, -1):
        if readable:
            v = [(sign * hw, y0, z0), (sign * hw, y0, z1), (sign * hw, y1, z1), (sign * hw, y1, z0)]
            if sign < 0:
                v = [v[1], v[0], v[3], v[2]]
            uv = [(1, 0), (0, 0), (0, 1), (1, 1)]
        elif sign > 0:
            v = [(hw, y0, z0), (hw, y0, z1), (hw, y1, z1), (hw, y1, z0)]
            uv = [(1, 0), (0, 0), (0, 1), (1, 1)]
        else:
            v = [(-hw, y0, z1), (-hw, y0, z0), (-hw, y1, z0), (-hw, y1, z1)]
            uv = [(0, 0), (1, 0), (1, 1), (0, 1)]
        parts.append(c.quad_uv(name, v, mat, uv))
    return parts


def decal(car, index, cid):
    zf = max(p[0] for p in car["body"]) - 0.08
    zr = min(p[0] for p in car["body"]) + 0.08
    wx, wy, wz = car["wheel"]
    arch_top = wy + car["radius"] * TYRES[2][0] + 0.11
    if index == 0:
        mat = c.material("Decal", image=c.image("stripes%d" % cid, stripe_texture()), rough=0.3)
        pts = top_line(car, zf, zr)
        parts = [strip_mesh("Stripe", car, pts, 0.08, 0.3, mat), strip_mesh("Stripe", car, pts, -0.3, -0.08, mat)]
    elif index == 1:
        mat = c.material("Decal", image=c.image("speed%d" % cid, speed_texture()), rough=0.3, blend=True)
        y0 = max(arch_top, car["y0"] + 0.15)
        y1 = min(y0 + 0.16, car["y1"] - 0.05)
        parts = side_quads("Speed", car, zf - 0.1, zr + 0.2, y0, y1, mat)
    elif index == 2:
        mat = c.material("Decal", image=c.image("number%d" % cid, number_texture(car["number"])), rough=0.3, blend=True)
        size = min(0.55, car["y1"] - car["y0"] - 0.08)
        yc = (car["y0"] + car["y1"]) / 2 + 0.02
        zc = 0.0 if not car.get("fire") else -0.6
        parts = side_quads("Number", car, zc + size / 2, zc - size / 2, yc - size / 2, yc + size / 2, mat, readable=True)
    else:
        mat = c.material("Decal", image=c.image("flames%d" % cid, flame_texture()), rough=0.3, blend=True)
        pts = [p for p in top_line(car, zf, zr, 60)]
        # Flames lick back from the nose over the bonnet.
        stop = next((i for i, p in enumerate(pts) if p[2]), len(pts))
        pts = pts[:stop]
        if len(pts) >= 4:
            hw = car["width"] / 2 - 0.15
            parts = [strip_mesh("Flames", car, pts, -hw, hw, mat, lift=0.015)]
            # The texture runs along the car: swap u and v so flames point back.
            for loop in parts[0].data.uv_layers[0].data:
                u, v = loop.uv
                loop.uv = (v, u)
        else:  # a flat-fronted cab has no bonnet: the flames go on the flanks
            y0, y1 = car["y0"] + 0.15, car["y1"] - 0.05
            parts = side_quads("Flames", car, zf, zf - (y1 - y0) * 2.2, y0, y1, mat)
    c.join("Decal", parts)
    c.export("cars/%s/decal%d.glb" % (car["key"], index), SCRIPT)


def build(only=None):
    for cid, car in enumerate(CARS):
        if only is not None and car["key"] not in only:
            continue
        c.reset()
        body(car)
        for i in range(4):
            wheel(car, i)
            spoiler(car, i)
            decal(car, i, cid)
