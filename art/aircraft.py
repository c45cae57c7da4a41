# The seven aircraft of the flying mode: an airframe and a propeller each,
# within the size of the aircraft templates (7.5 m long, about 10 m span).

import math

import common as c

SCRIPT = "aircraft.py"

AXIS_Y = 1.35  # fuselage centre line height


def mats():
    return dict(
        paint=c.material("Paint", (0.8, 0.8, 0.8), rough=0.35, metal=0.1, role="paint"),
        white=c.material("Trim", (0.93, 0.93, 0.95), rough=0.4),
        glass=c.material("Glass", (0.12, 0.2, 0.28), rough=0.05, metal=0.5, role="glass"),
        dark=c.material("Dark", (0.08, 0.08, 0.09), rough=0.7),
        metal=c.material("Metal", (0.7, 0.71, 0.74), rough=0.3, metal=1.0),
        nav_red=c.material("NavRed", (1.0, 0.1, 0.1), emit=(0.9, 0.05, 0.05)),
        nav_green=c.material("NavGreen", (0.1, 1.0, 0.2), emit=(0.05, 0.8, 0.1)),
        glow=c.material("Exhaust", (1.0, 0.5, 0.15), emit=(1.0, 0.45, 0.1)),
    )


def place(ob, at, turn_z=0.0, lean=0.0):
    """Moves an object built at the origin; turn_z spins it about the forward
    axis, lean tilts it sideways (radians)."""
    ob.location = c.g(at)
    ob.rotation_euler = (0.0, lean - turn_z, 0.0)
    return ob


def airfoil(chord, thick):
    return [(chord * 0.5, 0.0), (chord * 0.38, thick * 0.5), (chord * 0.1, thick * 0.6), (-chord * 0.5, thick * 0.05),
            (-chord * 0.5, -thick * 0.05), (chord * 0.1, -thick * 0.3), (chord * 0.38, -thick * 0.3)]


def wing(name, mat, span, root, tip, z, y, sweep=0.0, dihedral=0.0, thick=0.14, vertical=False, x=0.0):
    """A tapered wing of three sections (tip, root, tip); vertical makes a fin
    rising from its root instead."""
    if vertical:
        stations = [(0.0, root, 0.0), (span, tip, sweep)]
    else:
        stations = [(-span / 2, tip, sweep), (0.0, root, 0.0), (span / 2, tip, sweep)]
    sections = []
    for s, chord, back in stations:
        pts = []
        for pz, py in airfoil(chord, thick * chord):
            if vertical:
                pts.append((x + py, y + s, z + pz - back))
            else:
                pts.append((x + s, y + py + abs(s) * dihedral, z + pz - back))
        sections.append(pts)
    n = len(sections[0])
    verts = [p for sec in sections for p in sec]
    faces = []
    for k in range(len(sections) - 1):
        for i in range(n):
            j = (i + 1) % n
            faces.append((k * n + i, k * n + j, (k + 1) * n + j, (k + 1) * n + i))
    faces.append(tuple(range(n)))
    last = (len(sections) - 1) * n
    faces.append(tuple(range(last + n - 1, last - 1, -1)))
    ob = c.mesh(name, verts, faces, mat)
    c.fix_normals(ob)
    c.smooth(ob, 30)
    return ob


def fuselage(m, length, radius, nose, tail_r=0.12, hump=0.0):
    """Round fuselage along z, nose at +length/2."""
    h = length / 2
    prof = [(0.02, -h), (tail_r, -h + 0.1), (radius * 0.55, -h * 0.5), (radius, -h * 0.05 + hump),
            (radius, h * 0.45), (radius * 0.85, h * 0.8), (nose, h)]
    ob = c.lathe("Fuselage", prof, 20, m["paint"], (0, AXIS_Y, 0), axis="z", caps=True)
    c.smooth(ob, 60)
    return ob


def canopy(m, z, length, width, height, y):
    prof = [(0.02, -length / 2), (width * 0.35, -length * 0.3), (width * 0.5, 0.0), (width * 0.42, length * 0.25),
            (0.02, length / 2)]
    ob = c.lathe("Canopy", prof, 16, m["glass"], (0, 0, 0), axis="z", caps=True)
    ob.scale = (1.0, 1.0, height / width * 2)
    c.smooth(ob, 60)
    return place(ob, (0, y, z))


def strut(m, a, b, r=0.035):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    ob = c.cylinder("Strut", r, length, (0, 0, 0), m["white"], axis="y", segments=8)
    return place(ob, ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2), lean=math.atan2(dx, dy))


def gear(m, z, x, leg, r=0.2, spats=False):
    out = [c.box("Leg", (0.07, leg, 0.09), (x, r + leg / 2, z), m["dark"])]
    out.append(c.cylinder("Wheel", r, 0.14, (x, r, z), m["dark"], axis="x", segments=14))
    out.append(c.cylinder("Hub", r * 0.45, 0.16, (x, r, z), m["metal"], axis="x", segments=10))
    if spats:
        sp = c.lathe("Spat", [(0.02, -0.35), (r * 0.9, -0.15), (r * 1.05, 0.05), (0.02, 0.35)], 12, m["paint"], (0, 0, 0), axis="z", caps=True)
        sp.scale = (0.6, 1.0, 1.0)
        c.smooth(sp, 60)
        out.append(place(sp, (x, r + 0.04, z)))
    return out


def nav_lights(m, span, y, z):
    return [c.box("NavL", (0.08, 0.06, 0.12), (-span / 2, y, z), m["nav_red"]),
            c.box("NavR", (0.08, 0.06, 0.12), (span / 2, y, z), m["nav_green"])]


def trainer(m):  # 0: high wing on struts, fixed gear
    p = [fuselage(m, 7.5, 0.62, 0.25), canopy(m, 1.2, 1.6, 1.05, 0.55, AXIS_Y + 0.45)]
    p.append(wing("Wing", m["paint"], 10.0, 1.9, 1.3, 0.6, AXIS_Y + 0.62, sweep=0.1, dihedral=0.02))
    for x in (-1.9, 1.9):
        p.append(strut(m, (x * 0.25, AXIS_Y - 0.4, 0.7), (x, AXIS_Y + 0.6, 0.7)))
    p.append(wing("Tail", m["white"], 3.6, 1.0, 0.7, -3.3, AXIS_Y + 0.25))
    p.append(wing("Fin", m["paint"], 1.4, 1.2, 0.7, -3.3, AXIS_Y + 0.3, sweep=0.45, vertical=True))
    p += gear(m, 2.5, 0, 0.6) + gear(m, -0.2, 1.4, 0.5) + gear(m, -0.2, -1.4, 0.5)
    p += nav_lights(m, 10.0, AXIS_Y + 0.62, 0.5)
    return p, 3.8


def sport(m):  # 1: low wing with a bubble canopy
    p = [fuselage(m, 7.4, 0.58, 0.22), canopy(m, 0.6, 2.0, 0.95, 0.6, AXIS_Y + 0.45)]
    p.append(wing("Wing", m["paint"], 10.4, 2.0, 1.1, 0.5, AXIS_Y - 0.4, sweep=0.2, dihedral=0.06))
    p.append(wing("Tail", m["paint"], 3.4, 1.0, 0.6, -3.3, AXIS_Y + 0.1, sweep=0.15))
    p.append(wing("Fin", m["white"], 1.3, 1.2, 0.6, -3.3, AXIS_Y + 0.2, sweep=0.5, vertical=True))
    p += gear(m, 1.4, 1.3, 0.4, spats=True) + gear(m, 1.4, -1.3, 0.4, spats=True) + gear(m, -3.2, 0, 0.3, r=0.12)
    p += nav_lights(m, 10.4, AXIS_Y - 0.32, 0.4)
    return p, 3.75


def biplane(m):  # 2: two wings and an open cockpit
    p = [fuselage(m, 7.2, 0.6, 0.35)]
    p.append(c.box("Cockpit", (0.6, 0.06, 0.8), (0, AXIS_Y + 0.6, -0.5), m["dark"]))
    p.append(c.box("Screen", (0.55, 0.3, 0.03), (0, AXIS_Y + 0.72, -0.05), m["glass"]))
    p.append(wing("Upper", m["paint"], 10.8, 1.6, 1.5, 0.9, AXIS_Y + 1.25))
    p.append(wing("Lower", m["paint"], 9.8, 1.5, 1.4, 0.6, AXIS_Y - 0.45))
    for x in (-3.8, -1.2, 1.2, 3.8):
        for dz in (-0.45, 0.45):
            p.append(c.cylinder("Strut", 0.04, 1.7, (x, AXIS_Y + 0.4, 0.75 + dz), m["white"], axis="y", segments=8))
    p.append(wing("Tail", m["paint"], 3.4, 1.0, 0.8, -3.2, AXIS_Y + 0.15))
    p.append(wing("Fin", m["white"], 1.2, 1.1, 0.8, -3.2, AXIS_Y + 0.2, sweep=0.3, vertical=True))
    p += gear(m, 1.6, 1.0, 0.55) + gear(m, 1.6, -1.0, 0.55) + gear(m, -3.3, 0, 0.3, r=0.1)
    return p, 3.65


def stunt(m):  # 3: short mid wing, big rudder, spats
    p = [fuselage(m, 7.0, 0.62, 0.3, hump=0.3), canopy(m, 0.1, 1.7, 0.9, 0.6, AXIS_Y + 0.45)]
    p.append(wing("Wing", m["paint"], 9.0, 2.2, 1.6, 0.6, AXIS_Y - 0.1))
    p.append(wing("Tail", m["paint"], 3.8, 1.2, 0.9, -3.1, AXIS_Y + 0.05))
    p.append(wing("Fin", m["paint"], 1.7, 1.5, 1.0, -3.1, AXIS_Y + 0.2, sweep=0.25, vertical=True))
    for x in (-3.2, -2.0, 2.0, 3.2):  # sunburst bands on the wing tops
        p.append(c.box("Band", (0.3, 0.02, 1.9), (x, AXIS_Y + 0.08, 0.6), m["white"]))
    p += gear(m, 1.5, 1.2, 0.5, spats=True) + gear(m, 1.5, -1.2, 0.5, spats=True) + gear(m, -3.0, 0, 0.3, r=0.1)
    p += nav_lights(m, 9.0, AXIS_Y - 0.05, 0.6)
    return p, 3.55


def blades(m, count, radius, at):
    out = []
    for k in range(count):
        a = 2 * math.pi * k / count
        b = c.box("Blade", (0.12, radius, 0.03), (0, radius / 2, 0), m["dark"], bevel=0.01)
        out.append(place(b, at, turn_z=a))
    return out


def twin(m):  # 4: two engines on the wing, twin fins
    p = [fuselage(m, 7.6, 0.66, 0.12), canopy(m, 2.3, 1.3, 1.0, 0.5, AXIS_Y + 0.38)]
    p.append(wing("Wing", m["paint"], 10.4, 2.0, 1.1, 0.4, AXIS_Y - 0.3, sweep=0.15, dihedral=0.05))
    for x in (-2.0, 2.0):
        n = c.lathe("Nacelle", [(0.02, -1.0), (0.3, -0.6), (0.34, 0.5), (0.25, 1.1)], 14, m["white"], (x, AXIS_Y - 0.2, 0.8), axis="z", caps=True)
        c.smooth(n, 60)
        p.append(n)
        p.append(c.cylinder("Spinner", 0.12, 0.25, (x, AXIS_Y - 0.2, 1.95), m["metal"], axis="z", segments=12))
        p += blades(m, 3, 0.75, (x, AXIS_Y - 0.2, 2.0))
    p.append(wing("Tail", m["paint"], 4.2, 1.0, 0.7, -3.3, AXIS_Y + 0.25))
    for x in (-2.0, 2.0):
        p.append(wing("Fin", m["white"], 1.0, 0.9, 0.6, -3.3, AXIS_Y + 0.28, sweep=0.3, vertical=True, x=x))
    p += gear(m, 2.7, 0, 0.6) + gear(m, 0.6, 2.0, 0.55) + gear(m, 0.6, -2.0, 0.55)
    p += nav_lights(m, 10.4, AXIS_Y - 0.22, 0.3)
    return p, None


def jet(m):  # 5: swept wings, intakes and a glowing exhaust
    p = [fuselage(m, 7.8, 0.6, 0.05, tail_r=0.3), canopy(m, 1.5, 2.2, 0.85, 0.55, AXIS_Y + 0.4)]
    p.append(wing("Wing", m["paint"], 9.6, 2.8, 0.8, -0.2, AXIS_Y - 0.2, sweep=1.6, dihedral=-0.02, thick=0.1))
    p.append(wing("Tail", m["paint"], 3.6, 1.3, 0.5, -3.2, AXIS_Y, sweep=0.8, thick=0.1))
    p.append(wing("Fin", m["paint"], 1.6, 1.7, 0.6, -3.0, AXIS_Y + 0.3, sweep=1.0, vertical=True, thick=0.1))
    for x in (-0.62, 0.62):
        p.append(c.box("Intake", (0.3, 0.45, 1.6), (x, AXIS_Y - 0.05, 0.6), m["white"], bevel=0.06))
        p.append(c.box("IntakeMouth", (0.24, 0.38, 0.02), (x, AXIS_Y - 0.05, 1.41), m["dark"]))
    p.append(c.cylinder("Nozzle", 0.3, 0.3, (0, AXIS_Y, -3.85), m["metal"], axis="z", segments=16))
    p.append(c.cylinder("Glow", 0.24, 0.02, (0, AXIS_Y, -4.01), m["glow"], axis="z", segments=16))
    p.append(c.cylinder("Probe", 0.03, 0.6, (0, AXIS_Y, 4.1), m["dark"], axis="z", segments=8))
    p += gear(m, 2.6, 0, 0.6, r=0.16) + gear(m, -0.6, 1.3, 0.55) + gear(m, -0.6, -1.3, 0.55)
    p += nav_lights(m, 9.6, AXIS_Y - 0.2, -1.8)
    return p, None


def racer(m):  # 6: long nose, small wing, T-tail
    p = [fuselage(m, 7.6, 0.55, 0.2), canopy(m, -0.6, 1.8, 0.8, 0.55, AXIS_Y + 0.4)]
    p.append(wing("Wing", m["paint"], 8.0, 1.9, 1.0, 0.2, AXIS_Y - 0.3, sweep=0.3, dihedral=0.04, thick=0.11))
    p.append(wing("Fin", m["paint"], 1.5, 1.3, 0.8, -3.2, AXIS_Y + 0.2, sweep=0.7, vertical=True))
    p.append(wing("Tail", m["white"], 3.0, 0.8, 0.5, -3.85, AXIS_Y + 1.6, sweep=0.2))
    p.append(c.box("Scoop", (0.3, 0.25, 0.8), (0, AXIS_Y - 0.6, 0.4), m["white"], bevel=0.05))
    p += gear(m, 1.0, 1.0, 0.55, r=0.18, spats=True) + gear(m, 1.0, -1.0, 0.55, r=0.18, spats=True) + gear(m, -3.3, 0, 0.3, r=0.1)
    p += nav_lights(m, 8.0, AXIS_Y - 0.24, 0.1)
    return p, 3.8


def propeller(m, count, radius):
    parts = [c.cylinder("Spinner", 0.16, 0.35, (0, 0, 0.05), m["metal"], axis="z", segments=14)]
    tip = c.material("Tip", (0.95, 0.8, 0.1), rough=0.4)
    for k in range(count):
        a = 2 * math.pi * k / count
        parts.append(place(c.box("Blade", (0.14, radius, 0.04), (0, radius / 2, 0), m["dark"], bevel=0.015), (0, 0, 0), turn_z=a))
        parts.append(place(c.box("Tip", (0.145, 0.12, 0.045), (0, radius - 0.06, 0), tip), (0, 0, 0), turn_z=a))
    c.join("Propeller", parts)


# key, airframe, propeller blades (none: the engines are part of the airframe)
PLANES = [("trainer", trainer, 2), ("sport", sport, 2), ("biplane", biplane, 2), ("stunt", stunt, 3),
          ("twin", twin, 0), ("jet", jet, 0), ("racer", racer, 3)]


def build():
    for key, make, count in PLANES:
        c.reset()
        parts, nose = make(mats())
        c.join("Airframe", parts)
        c.export("aircraft/%s/airframe.glb" % key, SCRIPT)
        if count:
            propeller(mats(), count, 0.95)
            c.export("aircraft/%s/propeller.glb" % key, SCRIPT)
