# The showroom and garage: one room seen from the selection camera (polished
# floor, panelled walls with light strips) and from the garage poses (a
# pegboard of tools, a bench, stacked tyres, roller doors), and the
# turntable the vehicles stand on, its own model so that it can turn.
#
# The room spans x and z from -20 to 20; the walls stand at z = 12 (back),
# x = -12 (left), x = 12 (garage) and z = -12 (doors); the table is 8 m across.

import math

import numpy as np

import common as c

SCRIPT = "rooms.py"


def rgba(h, w, colour):
    t = np.zeros((h, w, 4))
    t[..., :3] = colour
    t[..., 3] = 1.0
    return t


def floor_texture():
    """Two metres of polished tiles: four big tiles with fine grout."""
    t = rgba(256, 256, (0.2, 0.21, 0.24))
    t[..., :3] *= (0.92 + 0.16 * c.noise(256, 256, 3))[..., None]
    for k in (0, 128):
        t[k:k + 3, :, :3] = (0.32, 0.33, 0.36)
        t[:, k:k + 3, :3] = (0.32, 0.33, 0.36)
    return t


def panel_texture():
    """Four metres of wall: two tall panels, a seam, and a light strip."""
    t = rgba(256, 256, (0.22, 0.25, 0.33))
    t[..., :3] *= (0.95 + 0.1 * c.noise(256, 256, 5))[..., None]
    t[:, 126:130, :3] = (0.14, 0.16, 0.22)
    t[:, :4, :3] = (0.14, 0.16, 0.22)
    t[150:170, :, :3] = (0.96, 0.55, 0.13)  # the orange band of the brand
    return t


def pegboard_texture():
    """Two metres of pegboard with the outlines of tools hung on it."""
    t = rgba(256, 256, (0.62, 0.52, 0.38))
    yy, xx = np.mgrid[0:256, 0:256]
    holes = ((xx % 16) - 8) ** 2 + ((yy % 16) - 8) ** 2 < 5
    t[holes, :3] *= 0.55
    ink = (0.22, 0.24, 0.28)
    red = (0.75, 0.15, 0.12)
    # A spanner, a hammer, a saw and a row of screwdrivers, each in flat colour.
    t[(np.abs(xx - yy * 0.35 - 30) < 6) & (yy > 30) & (yy < 150), :3] = ink
    t[(np.hypot(xx - 82, yy - 28) < 14), :3] = ink
    t[(np.abs(xx - 140) < 5) & (yy > 50) & (yy < 170), :3] = (0.45, 0.3, 0.18)
    t[(np.abs(xx - 140) < 22) & (yy > 40) & (yy < 60), :3] = ink
    saw = (xx > 170) & (xx < 240) & (yy > 40) & (yy < 40 + (xx - 170) * 0.6 + 20)
    t[saw, :3] = (0.7, 0.72, 0.75)
    t[(xx > 228) & (xx < 246) & (yy > 40) & (yy < 90), :3] = red
    for k in range(5):
        x = 30 + k * 40
        t[(np.abs(xx - x) < 5) & (yy > 190) & (yy < 215), :3] = red if k % 2 else (0.95, 0.75, 0.15)
        t[(np.abs(xx - x) < 2) & (yy >= 215) & (yy < 245), :3] = (0.75, 0.77, 0.8)
    return t


def door_texture():
    t = rgba(128, 128, (0.72, 0.74, 0.78))
    for r in range(0, 128, 10):
        t[r:r + 2, :, :3] *= 0.7
    t[:, :4, :3] = t[:, -4:, :3] = (0.3, 0.3, 0.32)
    return t


def wall(name, p0, p1, y0, y1, mat, tile, normal):
    """A wall quad from p0 to p1 (x, z) with its texture every tile metres."""
    (x0, z0), (x1, z1) = p0, p1
    length = math.hypot(x1 - x0, z1 - z0)
    pts = [(x0, y0, z0), (x1, y0, z1), (x1, y1, z1), (x0, y1, z0)]
    uv = [(0, 0), (length / tile[0], 0), (length / tile[0], (y1 - y0) / tile[1]), (0, (y1 - y0) / tile[1])]
    a, b, d = (np.array(p) for p in pts[:3])
    if np.dot(np.cross(b - a, d - a), normal) < 0:
        pts, uv = pts[::-1], uv[::-1]
    return c.quad_uv(name, pts, mat, uv=uv)


def room():
    floor = c.material("Floor", image=c.image("floor", floor_texture()), rough=0.25, metal=0.1)
    panels = c.material("Panels", image=c.image("panels", panel_texture()), rough=0.6)
    peg = c.material("Pegboard", image=c.image("pegboard", pegboard_texture()), rough=0.8)
    door = c.material("Door", image=c.image("roller", door_texture()), rough=0.4, metal=0.5)
    glow = c.material("LightStrip", (1.0, 0.97, 0.9), emit=(1.0, 0.95, 0.85))
    steel = c.material("Steel", (0.35, 0.37, 0.4), rough=0.4, metal=0.8)
    rubber = c.material("Rubber", (0.08, 0.08, 0.09), rough=0.85)
    bench = c.material("Bench", (0.75, 0.2, 0.15), rough=0.5, metal=0.3)
    h = 8.0
    p = [c.quad_uv("Floor", [(-20, 0, 20), (20, 0, 20), (20, 0, -20), (-20, 0, -20)], floor,
                   uv=((0, 20), (20, 20), (20, 0), (0, 0)))]
    p.append(wall("Back", (-20, 12), (20, 12), 0, h, panels, (4.0, h), (0, 0, -1)))
    p.append(wall("Left", (-12, -20), (-12, 12), 0, h, panels, (4.0, h), (1, 0, 0)))
    p.append(wall("Garage", (12, -20), (12, 12), 0, h, peg, (2.0, 2.0), (-1, 0, 0)))
    p.append(wall("Front", (-20, -12), (20, -12), 0, h, panels, (4.0, h), (0, 0, 1)))
    # Light strips down the showroom walls, between the panels.
    for x in range(-18, 20, 4):
        p.append(c.box("Strip", (0.25, 5.0, 0.06), (x + 2.0, 4.6, 11.95), glow))
    for z in range(-10, 12, 4):
        p.append(c.box("Strip", (0.06, 5.0, 0.25), (-11.95, 4.6, z), glow))
    # The garage side: roller doors, a bench with a vice, stacked tyres.
    for z in (-6.0, 4.0):
        p.append(wall("Roller", (11.9, z - 2.5), (11.9, z + 2.5), 0, 4.5, door, (5.0, 4.5), (-1, 0, 0)))
        p.append(c.box("Header", (0.3, 0.3, 5.4), (11.85, 4.65, z), steel))
    p.append(wall("Roller", (-4.0, -11.9), (4.0, -11.9), 0, 5.0, door, (8.0, 5.0), (0, 0, 1)))
    p.append(c.box("Bench", (1.0, 0.9, 3.0), (11.3, 0.45, -0.5), bench, bevel=0.03))
    p.append(c.box("Top", (1.1, 0.08, 3.1), (11.3, 0.94, -0.5), steel))
    p.append(c.box("Vice", (0.3, 0.25, 0.2), (11.0, 1.1, -1.4), steel, bevel=0.02))
    for k, (x, z) in enumerate(((10.6, 8.8), (10.6, -9.6), (9.4, -9.6))):
        for level in range(4 - k):
            t = c.lathe("Tyre", [(0.25, -0.14), (0.36, -0.14), (0.4, -0.08), (0.4, 0.08), (0.36, 0.14), (0.25, 0.14),
                                 (0.25, -0.14)], 14, rubber, center=(x, 0.14 + level * 0.29, z), axis="y")
            c.smooth(t, 50)
            p.append(t)
    # Light panels over the table; they glow, so they cast no shadow on it.
    for x, z in ((3.0, 2.0), (-3.0, 2.0), (0.0, -3.0)):
        p.append(c.box("Lamp", (1.6, 0.12, 0.5), (x, 7.8, z), glow, bevel=0.02))
    # A plinth ring under the table.
    ring = c.lathe("Plinth", [(4.05, 0.0), (4.2, 0.0), (4.2, 0.06), (4.05, 0.06)], 48, steel, axis="y")
    p.append(ring)
    c.join("Room", p)


def turntable():
    t = rgba(256, 256, (0.55, 0.57, 0.62))
    yy, xx = np.mgrid[0:256, 0:256]
    a = np.arctan2(yy - 128, xx - 128)
    r = np.hypot(xx - 128, yy - 128)
    t[..., :3] *= (0.9 + 0.1 * np.cos(a * 48))[..., None]  # brushed sectors show the turn
    t[(r > 96) & (r < 100), :3] = (0.3, 0.31, 0.34)
    t[(r > 40) & (r < 43), :3] = (0.3, 0.31, 0.34)
    deck = c.material("Deck", image=c.image("table", t), rough=0.35, metal=0.6)
    rim = c.material("Rim", (0.96, 0.55, 0.13), rough=0.4, emit=(0.35, 0.18, 0.03))
    n = 48
    verts = [(0.0, 0.1, 0.0)] + [(4.0 * math.cos(2 * math.pi * k / n), 0.1, 4.0 * math.sin(2 * math.pi * k / n))
                                 for k in range(n)]
    uvs = [(0.5, 0.5)] + [(0.5 + 0.5 * math.cos(2 * math.pi * k / n), 0.5 + 0.5 * math.sin(2 * math.pi * k / n))
                          for k in range(n)]
    faces = [(0, (k + 1) % n + 1, k + 1) for k in range(n)]
    top = c.mesh("Top", verts, faces, deck, uvs=uvs)
    edge = c.lathe("Edge", [(4.0, 0.1), (4.15, 0.07), (4.15, 0.0)], n, rim, axis="y")
    c.smooth(edge, 50)
    c.join("Turntable", [top, edge])


def build():
    c.reset()
    room()
    c.export("rooms/showroom.glb", SCRIPT)
    turntable()
    c.export("rooms/turntable.glb", SCRIPT)
