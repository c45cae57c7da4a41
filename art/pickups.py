# Pickups and course markers: the coin and gem boxes, the free-roaming coin,
# the checkpoint gate and the flying ring. The coin and the gem on top of a
# box are their own models so they can turn.

import math

import numpy as np

import common as c

SCRIPT = "pickups.py"


def gold():
    return c.material("Gold", (1.0, 0.78, 0.2), rough=0.25, metal=1.0)


def crate(name, colour, emblem):
    """A bevelled crate with a painted emblem on each side."""
    t = np.zeros((256, 256, 4))
    t[..., :3] = colour
    t[..., 3] = 1
    t[:18], t[-18:], t[:, :18], t[:, -18:] = 0.15, 0.15, 0.15, 0.15
    t[..., 3] = 1
    yy, xx = np.mgrid[0:256, 0:256]
    d = np.hypot(xx - 128, yy - 128)
    if emblem == "coin":
        t[d < 70, :3] = (1.0, 0.82, 0.25)
        t[(d < 52) & (d > 44), :3] = (0.8, 0.55, 0.1)
    else:
        diamond = np.abs(xx - 128) + np.abs(yy - 128) < 72
        t[diamond, :3] = (0.35, 0.9, 1.0)
        t[(np.abs(xx - 128) + np.abs(yy - 128) < 40), :3] = (0.75, 1.0, 1.0)
    mat = c.material("Crate", image=c.image(name, t), rough=0.6)
    h = 0.65
    parts = [c.box("Frame", (1.3, 1.3, 1.3), (0, 1.2, 0), c.material("Edge", (0.15, 0.15, 0.15), rough=0.7), bevel=0.06)]
    o = h + 0.006
    for corners in (
        [(-h, 1.2 - h, o), (h, 1.2 - h, o), (h, 1.2 + h, o), (-h, 1.2 + h, o)],
        [(h, 1.2 - h, -o), (-h, 1.2 - h, -o), (-h, 1.2 + h, -o), (h, 1.2 + h, -o)],
        [(o, 1.2 - h, h), (o, 1.2 - h, -h), (o, 1.2 + h, -h), (o, 1.2 + h, h)],
        [(-o, 1.2 - h, -h), (-o, 1.2 - h, h), (-o, 1.2 + h, h), (-o, 1.2 + h, -h)],
    ):
        s = 0.9  # the emblem panel sits inside the frame
        cx = sum(p[0] for p in corners) / 4
        cy = sum(p[1] for p in corners) / 4
        cz = sum(p[2] for p in corners) / 4
        parts.append(c.quad_uv("Side", [(cx + (p[0] - cx) * s, cy + (p[1] - cy) * s, cz + (p[2] - cz) * s) for p in corners], mat))
    c.join("Crate", parts)


def coin(radius, y):
    m = gold()
    rim = c.material("Rim", (0.85, 0.6, 0.12), rough=0.3, metal=1.0)
    p = [c.lathe("Coin", [(0.001, -0.06), (radius * 0.8, -0.06), (radius * 0.82, -0.08), (radius, -0.08), (radius, 0.08),
                          (radius * 0.82, 0.08), (radius * 0.8, 0.06), (0.001, 0.06)], 28, m, (0, y, 0), axis="z")]
    p.append(c.box("Star", (radius * 0.5, radius * 0.5, 0.14), (0, y, 0), rim))
    p[-1].rotation_euler = (0, math.pi / 4, 0)
    p[-1].location = c.g((0, 0, 0))
    for part in p:
        c.smooth(part, 40)
    c.join("Coin", p)


def gem(y):
    m = c.material("Gem", (0.3, 0.85, 1.0), rough=0.05, metal=0.2, emit=(0.05, 0.2, 0.3))
    prof = [(0.001, -0.45), (0.38, 0.05), (0.3, 0.22), (0.001, 0.25)]
    ob = c.lathe("Gem", prof, 8, m, (0, y, 0), axis="y", caps=False)
    c.join("Gem", [ob])


def gate():
    post = c.material("Post", (0.95, 0.95, 0.95), rough=0.4)
    band = c.material("Band", (0.95, 0.3, 0.1), rough=0.4, emit=(0.3, 0.08, 0.02))
    p = []
    for x in (-6.3, 6.3):
        p.append(c.cylinder("Post", 0.25, 5.5, (x, 2.75, 0), post, axis="y", segments=14))
        for y in (1.0, 2.5, 4.0):
            p.append(c.cylinder("Ring", 0.27, 0.4, (x, y, 0), band, axis="y", segments=14))
    t = np.ones((128, 1024, 4))
    for k in range(0, 1024, 128):
        t[:, k:k + 64, :3] = (0.1, 0.1, 0.12)
    chequer = c.material("Banner", image=c.image("gate", t), rough=0.5)
    p.append(c.box("Beam", (13.1, 0.8, 0.3), (0, 5.5, 0), post, bevel=0.05))
    for z in (0.156, -0.156):
        corners = [(-6.2, 5.15, z), (6.2, 5.15, z), (6.2, 5.85, z), (-6.2, 5.85, z)]
        if z < 0:
            corners = [corners[1], corners[0], corners[3], corners[2]]
        p.append(c.quad_uv("Banner", corners, chequer))
    p.append(c.quad_uv("Line", [(-6.0, 0.03, -0.6), (6.0, 0.03, -0.6), (6.0, 0.03, 0.6), (-6.0, 0.03, 0.6)], chequer))
    c.join("Gate", p)


def ring():
    """A solid, glowing ring, and a beam of light above it that finds it from far."""
    m = c.material("Ring", (1.0, 0.55, 0.1), rough=0.3, emit=(1.0, 0.5, 0.08))
    rim = c.material("Rim", (1.0, 0.95, 0.7), rough=0.3, emit=(0.9, 0.85, 0.6))
    beam = c.material("Beam", (1.0, 0.8, 0.3), rough=0.5, emit=(1.0, 0.75, 0.25))
    p = []
    n = 40
    for k in range(n):
        a = 2 * math.pi * (k + 0.5) / n
        for radius, thick, mat in ((20.0, 1.8, m), (18.0, 0.5, rim)):
            seg = c.cylinder("Seg", thick, 2 * math.pi * radius / n + 0.4, (0, 0, 0), mat, axis="x", segments=12)
            seg.location = c.g((radius * math.cos(a), radius * math.sin(a), 0))
            seg.rotation_euler = (0, -(a + math.pi / 2), 0)
            p.append(seg)
    p.append(c.cylinder("Beam", 2.0, 120.0, (0, 82.0, 0), beam, axis="y", segments=10))
    c.join("Ring", p)


def build():
    c.reset()
    crate("coinbox", (0.55, 0.36, 0.18), "coin")
    c.export("pickups/coin_box.glb", SCRIPT)
    crate("gembox", (0.25, 0.3, 0.5), "gem")
    c.export("pickups/gem_box.glb", SCRIPT)
    coin(0.45, 0.0)
    c.export("pickups/coin.glb", SCRIPT)
    coin(0.55, 0.0)
    c.export("pickups/big_coin.glb", SCRIPT)
    gem(0.0)
    c.export("pickups/gem.glb", SCRIPT)
    gate()
    c.export("pickups/checkpoint_gate.glb", SCRIPT)
    ring()
    c.export("pickups/flying_ring.glb", SCRIPT)
