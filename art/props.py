# Street furniture of the town: trees, street lamps and traffic cones.

import math

import common as c

SCRIPT = "props.py"


def tree():
    bark = c.material("Bark", (0.4, 0.27, 0.16), rough=0.9)
    leaves = c.material("Leaves", (0.22, 0.5, 0.2), rough=0.8)
    dark = c.material("LeavesDark", (0.16, 0.4, 0.16), rough=0.8)
    p = [c.lathe("Trunk", [(0.3, 0.0), (0.22, 0.4), (0.18, 2.6)], 10, bark, axis="y")]
    # Three stacked, slightly turned crowns read as a tree from any side.
    for k, (y, r, h) in enumerate(((2.4, 1.7, 2.2), (3.9, 1.4, 2.0), (5.2, 0.95, 1.8))):
        crown = c.lathe("Crown", [(0.001, y + h), (r * 0.55, y + h * 0.75), (r, y + h * 0.3), (r * 0.85, y), (0.001, y - 0.05)], 9,
                        leaves if k % 2 == 0 else dark, axis="y", caps=False)
        crown.rotation_euler = (0, 0, 0.35 * k)
        p.append(crown)
    c.join("Tree", p)


def lamp():
    steel = c.material("Steel", (0.3, 0.32, 0.35), rough=0.4, metal=0.8)
    glow = c.material("LampGlow", (1.0, 0.95, 0.75), emit=(1.0, 0.9, 0.6))
    p = [c.lathe("Base", [(0.22, 0.0), (0.2, 0.35), (0.12, 0.45)], 12, steel, axis="y", caps=True)]
    p.append(c.lathe("Pole", [(0.1, 0.4), (0.07, 6.0)], 10, steel, axis="y"))
    # The arm curves out over the road.
    for k in range(6):
        a0, a1 = math.pi / 2 * k / 6, math.pi / 2 * (k + 1) / 6
        x0, y0 = 0.4 - 0.4 * math.cos(a0), 6.0 + 0.4 * math.sin(a0)
        x1, y1 = 0.4 - 0.4 * math.cos(a1), 6.0 + 0.4 * math.sin(a1)
        p.append(c.box("Arm", (abs(x1 - x0) + 0.08, abs(y1 - y0) + 0.08, 0.1), ((x0 + x1) / 2, (y0 + y1) / 2, 0), steel))
    p.append(c.box("ArmOut", (0.9, 0.09, 0.1), (0.85, 6.4, 0), steel))
    p.append(c.box("Head", (0.6, 0.14, 0.32), (1.15, 6.36, 0), steel, bevel=0.04))
    p.append(c.box("Light", (0.5, 0.03, 0.24), (1.15, 6.28, 0), glow))
    c.join("Lamp", p)


def cone():
    orange = c.material("Cone", (1.0, 0.45, 0.05), rough=0.5)
    white = c.material("Reflector", (0.95, 0.95, 0.95), rough=0.3, emit=(0.2, 0.2, 0.2))
    black = c.material("Foot", (0.1, 0.1, 0.1), rough=0.8)
    p = [c.box("Foot", (0.5, 0.05, 0.5), (0, 0.025, 0), black, bevel=0.02)]
    p.append(c.lathe("Cone", [(0.2, 0.05), (0.14, 0.3), (0.1, 0.45), (0.04, 0.8), (0.001, 0.8)], 14, orange, axis="y"))
    p.append(c.lathe("Stripe", [(0.115, 0.4), (0.085, 0.55)], 14, white, axis="y"))
    c.join("Cone", p)


def build():
    c.reset()
    tree()
    c.export("props/tree.glb", SCRIPT)
    lamp()
    c.export("props/street_lamp.glb", SCRIPT)
    cone()
    c.export("props/cone.glb", SCRIPT)
