# Fire: a tongue of flame (a see-through glowing skin round a bright core,
# yellow at the root, red at the tip) and the burning heap under it. The
# templates flicker the tongues and add sparks and smoke as particles.

import math

import numpy as np

import common as c

SCRIPT = "effects.py"


def tongue(name, mat, height, radius, lobes, twist, segments=10, rings=7):
    """A flame tongue round the y axis: lobed like a star, twisting as it
    rises, pinched to a point; v runs from the root (0) to the tip (1)."""
    verts, uvs, faces = [], [], []
    for r in range(rings + 1):
        t = r / rings
        # Swells just above the root, then tapers to the tip.
        width = radius * math.sin(math.pi * min(1.0, 0.15 + t * 0.95)) ** 0.8 * (1.0 - t) ** 0.6
        turn = twist * t
        for s in range(segments + 1):
            a = 2 * math.pi * s / segments
            k = width * (1.0 + 0.28 * math.cos(lobes * a + turn * 2.0))
            verts.append((k * math.cos(a + turn), height * t, k * math.sin(a + turn)))
            uvs.append((s / segments, t))
    for r in range(rings):
        for s in range(segments):
            i = r * (segments + 1) + s
            j = i + segments + 1
            faces.append((i, j, j + 1, i + 1))
    ob = c.mesh(name, verts, faces, mat, uvs=uvs)
    c.fix_normals(ob)
    c.smooth(ob, 80)
    return ob


def flame():
    h = 128
    t = np.zeros((h, 8, 4))
    # Rows from the top: the tip first.
    for y in range(h):
        v = 1.0 - y / (h - 1)
        hot = np.array((1.0, 0.92, 0.55))
        warm = np.array((1.0, 0.5, 0.08))
        tip = np.array((0.85, 0.15, 0.03))
        col = hot + (warm - hot) * min(1.0, v / 0.45) if v < 0.45 else warm + (tip - warm) * (v - 0.45) / 0.55
        t[y, :, :3] = col
        t[y, :, 3] = 0.92 - 0.55 * v ** 2
    skin = c.material("Flame", image=c.image("flame", t), rough=1.0, emit=(0.95, 0.42, 0.08), blend=True)
    core = c.material("FlameCore", (1.0, 0.85, 0.4), rough=1.0, emit=(1.0, 0.78, 0.3))
    outer = tongue("Outer", skin, 3.2, 0.7, 3, 1.4)
    inner = tongue("Core", core, 1.9, 0.38, 2, -1.0, segments=8, rings=5)
    c.join("Flame", [outer, inner])


def embers():
    """Charred timbers crossed over a glowing bed."""
    char = c.material("Char", (0.12, 0.09, 0.07), rough=0.95)
    glow = c.material("Embers", (0.6, 0.12, 0.02), rough=1.0, emit=(0.9, 0.25, 0.04))
    p = [c.lathe("Bed", [(0.001, 0.12), (1.1, 0.06), (1.4, 0.0)], 12, glow, axis="y")]
    for k in range(5):
        a = k * math.pi / 5 + 0.3
        log = c.cylinder("Log", 0.16, 2.4, (0, 0.22 + 0.07 * (k % 2), 0), char, axis="x", segments=7)
        log.rotation_euler = (0, 0, a)
        p.append(log)
    for part in p:
        c.smooth(part, 50)
    c.join("Embers", p)


def build():
    c.reset()
    flame()
    c.export("effects/flame.glb", SCRIPT)
    embers()
    c.export("effects/embers.glb", SCRIPT)
