# Street furniture of the town: trees, street lamps, traffic cones and the
# stunt ramp.

import math

import numpy as np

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


def ramp():
    """The stunt ramp: a steel deck tilted 10 degrees on a frame, chevrons
    on the deck and a yellow lip at the top. Matches the template's slope
    (6 x 0.5 x 14, centre 0.969 up) and its support at the high end."""
    t = np.zeros((256, 128, 4))
    t[..., :3] = (0.85, 0.45, 0.15)
    t[..., 3] = 1
    yy, xx = np.mgrid[0:256, 0:128]
    chevron = ((yy + np.abs(xx - 64) * 0.8) % 64) < 14
    t[chevron, :3] = (0.98, 0.9, 0.3)
    t[:, :8, :3] = t[:, -8:, :3] = (0.2, 0.2, 0.22)
    deck = c.material("Deck", image=c.image("ramp_deck", t), rough=0.6)
    orange = c.material("RampSide", (0.8, 0.42, 0.14), rough=0.6)
    steel = c.material("RampFrame", (0.35, 0.36, 0.4), rough=0.45, metal=0.7)
    lip = c.material("RampLip", (0.98, 0.92, 0.2), rough=0.5, emit=(0.1, 0.09, 0.0))
    a = math.radians(10)

    def tilt(p):
        x, y, z = p
        return (x, 0.969 + y * math.cos(a) + z * math.sin(a), -y * math.sin(a) + z * math.cos(a))

    slab = c.box("Slab", (6.0, 0.5, 14.0), (0, 0, 0), orange, bevel=0.04)
    for v in slab.data.vertices:
        v.co = c.g(tilt((v.co[0], v.co[2], -v.co[1])))
    top = [tilt(p) for p in ((-2.9, 0.252, 6.4), (2.9, 0.252, 6.4), (2.9, 0.252, -7.0), (-2.9, 0.252, -7.0))]
    p = [slab, c.quad_uv("Deck", top, deck, uv=((0, 0), (1, 0), (1, 3), (0, 3)))]
    p.append(c.box("Lip", (6.05, 0.06, 1.0), (0, 0, 0), lip))
    for v in p[-1].data.vertices:
        v.co = c.g(tilt((v.co[0], v.co[2] + 0.26, -v.co[1] + 6.5)))
    # The frame under the high end: legs, a cross bar and diagonal braces.
    for x in (-2.8, 2.8):
        p.append(c.box("Leg", (0.25, 2.45, 0.25), (x, 1.22, 6.7), steel))
        p.append(c.box("Leg", (0.2, 1.3, 0.2), (x, 0.65, 0.5), steel))
    p.append(c.box("Bar", (5.8, 0.2, 0.2), (0, 1.8, 6.7), steel))
    p.append(c.box("Bar", (5.8, 0.2, 0.2), (0, 0.6, 6.7), steel))
    c.join("Ramp", p)


def build():
    c.reset()
    tree()
    c.export("props/tree.glb", SCRIPT)
    lamp()
    c.export("props/street_lamp.glb", SCRIPT)
    cone()
    c.export("props/cone.glb", SCRIPT)
    ramp()
    c.export("props/ramp.glb", SCRIPT)
