# The on-foot character: a firefighter in a jacket and helmet. The legs and
# arms are their own models with their origin at the hip and the shoulder,
# so the game can swing them as the character walks.

import common as c

SCRIPT = "character.py"

HIP_Y = 0.68
SHOULDER_Y = 1.38


def mats():
    return dict(
        jacket=c.material("Jacket", (0.85, 0.35, 0.1), rough=0.8),
        stripe=c.material("Reflective", (0.95, 0.9, 0.35), rough=0.3, emit=(0.25, 0.24, 0.08)),
        trousers=c.material("Trousers", (0.2, 0.25, 0.45), rough=0.85),
        boot=c.material("Boot", (0.08, 0.07, 0.07), rough=0.6),
        skin=c.material("Skin", (0.93, 0.75, 0.6), rough=0.7),
        helmet=c.material("Helmet", (0.95, 0.8, 0.1), rough=0.3, metal=0.1),
        dark=c.material("Eyes", (0.05, 0.05, 0.06), rough=0.4),
        glove=c.material("Glove", (0.15, 0.14, 0.12), rough=0.8),
    )


def torso():
    m = mats()
    p = [c.lathe("Jacket", [(0.2, 0.66), (0.27, 0.72), (0.29, 1.0), (0.28, 1.3), (0.22, 1.42), (0.08, 1.47)], 18, m["jacket"], axis="y", caps=True)]
    for y in (0.82, 1.12):
        p.append(c.lathe("Band", [(0.292, y - 0.03), (0.292, y + 0.03)], 18, m["stripe"], axis="y"))
    p.append(c.cylinder("Neck", 0.07, 0.12, (0, 1.5, 0), m["skin"], axis="y", segments=10))
    head = c.lathe("Head", [(0.01, 1.49), (0.12, 1.52), (0.17, 1.62), (0.16, 1.72), (0.1, 1.8), (0.01, 1.82)], 16, m["skin"], axis="y", caps=True)
    p.append(head)
    for x in (-0.06, 0.06):
        p.append(c.box("Eye", (0.035, 0.045, 0.02), (x, 1.67, 0.165), m["dark"]))
    p.append(c.box("Nose", (0.04, 0.05, 0.04), (0, 1.63, 0.175), m["skin"], bevel=0.01))
    p.append(c.lathe("Helmet", [(0.01, 1.9), (0.12, 1.88), (0.18, 1.8), (0.19, 1.74)], 18, m["helmet"], axis="y", caps=True))
    brim = c.lathe("Brim", [(0.19, 1.74), (0.25, 1.72), (0.25, 1.7), (0.18, 1.72)], 18, m["helmet"], axis="y")
    brim.scale = (1.0, 1.25, 1.0)  # longer at the back, as fire helmets are
    brim.location = (0, 0.04, 0)
    p.append(brim)
    p.append(c.box("Badge", (0.08, 0.06, 0.02), (0, 1.82, 0.18), m["stripe"]))
    for part in p:
        c.smooth(part, 50)
    c.join("Torso", p)
    c.export("character/torso.glb", SCRIPT)


def leg():
    m = mats()
    p = [c.lathe("Leg", [(0.1, -HIP_Y + 0.14), (0.095, -0.35), (0.11, -0.05), (0.1, 0.02)], 12, m["trousers"], axis="y", caps=True)]
    p.append(c.lathe("Band", [(0.1, -0.33), (0.1, -0.28)], 12, m["stripe"], axis="y"))
    p.append(c.box("Boot", (0.17, 0.16, 0.3), (0, -HIP_Y + 0.08, 0.04), m["boot"], bevel=0.04))
    for part in p:
        c.smooth(part, 50)
    c.join("Leg", p)
    c.export("character/leg.glb", SCRIPT)


def arm():
    m = mats()
    p = [c.lathe("Sleeve", [(0.075, -0.55), (0.08, -0.3), (0.09, -0.05), (0.06, 0.04)], 12, m["jacket"], axis="y", caps=True)]
    p.append(c.lathe("Cuff", [(0.081, -0.5), (0.081, -0.45)], 12, m["stripe"], axis="y"))
    p.append(c.box("Glove", (0.1, 0.14, 0.11), (0, -0.62, 0.01), m["glove"], bevel=0.035))
    for part in p:
        c.smooth(part, 50)
    c.join("Arm", p)
    c.export("character/arm.glb", SCRIPT)


def build():
    c.reset()
    torso()
    leg()
    arm()
