# The town's buildings, fences and signs. Facades are textures of one window
# bay tiled along each wall (UVs in bays), so a wall of any length stays a
# single quad and a street of houses stays cheap; doors, sills, awnings,
# chimneys and roofs are geometry for the silhouette.
#
# Every model stands on the ground with its origin in the middle of its
# footprint and its front (the door) towards -z.

import math

import numpy as np

import common as c

SCRIPT = "buildings.py"


# --- geometry that gathers quads per material -------------------------------


class Geo:
    """Quads and triangles of one material, with their UVs, made into one
    object at the end (one draw per material however many parts)."""

    def __init__(self, mat, place=None):
        self.mat = mat
        self.place = place  # where in an atlas its UVs land (see Place), or as they are
        self.v, self.f, self.uv = [], [], []

    def poly(self, pts, uvs, normal):
        a, b, d = (np.array(p, dtype=float) for p in pts[:3])
        if np.dot(np.cross(b - a, d - a), normal) < 0:
            pts, uvs = pts[::-1], uvs[::-1]
        if self.place:
            uvs = self.place.map(uvs)
        n = len(self.v)
        self.v += [tuple(p) for p in pts]
        self.uv += list(uvs)
        self.f.append(tuple(range(n, n + len(pts))))

    def wall(self, p0, p1, y0, y1, bay=(3.0, 3.0), whole=False, normal=None, base=0.0):
        """A vertical quad from p0 to p1 (x, z) between heights y0 and y1,
        facing away from the footprint's middle unless told. UVs count bays
        up from height base, or span the texture once when whole."""
        (x0, z0), (x1, z1) = p0, p1
        length = math.hypot(x1 - x0, z1 - z0)
        if normal is None:
            normal = (z1 - z0, 0.0, -(x1 - x0))
            mid = ((x0 + x1) / 2, 0.0, (z0 + z1) / 2)
            if np.dot(normal, mid) < 0:
                normal = tuple(-n for n in normal)
        if whole:
            u0, u1, v0, v1 = 0.0, 1.0, 0.0, 1.0
        else:
            u1 = max(1, round(length / bay[0]))
            u0, v0, v1 = 0.0, (y0 - base) / bay[1], (y1 - base) / bay[1]
        self.poly([(x0, y0, z0), (x1, y0, z1), (x1, y1, z1), (x0, y1, z0)],
                  [(u0, v0), (u1, v0), (u1, v1), (u0, v1)], normal)

    def box(self, size, center, top=True, bottom=False, scale=1.0):
        """A box with UVs in metres over scale; the bottom is left out when
        it sits on something."""
        sx, sy, sz = (s / 2 for s in size)
        cx, cy, cz = center
        k = 1.0 / scale
        for axis in range(3):
            for sign in (-1, 1):
                if axis == 1 and ((sign > 0 and not top) or (sign < 0 and not bottom)):
                    continue
                n = [0.0, 0.0, 0.0]
                n[axis] = sign
                # Two directions across the face, then its four corners.
                a, b = [i for i in range(3) if i != axis]
                half = (sx, sy, sz)
                pts, uvs = [], []
                for da, db in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    p = [cx, cy, cz]
                    p[axis] += sign * half[axis]
                    p[a] += da * half[a]
                    p[b] += db * half[b]
                    pts.append(tuple(p))
                    uvs.append((p[a if axis == 1 else (0 if axis == 2 else 2)] * k, p[2 if axis == 1 else 1] * k))
                self.poly(pts, uvs, n)

    def gable_roof(self, w, d, y0, rise, over=0.4, ridge="x", thick=0.2):
        """A pitched roof over a w x d block whose walls end at y0; the ridge
        runs along x or z. Returns the gable-end triangles' heights for the walls."""
        hw, hd = w / 2 + over, d / 2 + over
        for s in (-1, 1):
            if ridge == "x":
                pts = [(-hw, y0 - over * rise / (d / 2), s * hd), (hw, y0 - over * rise / (d / 2), s * hd),
                       (hw, y0 + rise, 0.0), (-hw, y0 + rise, 0.0)]
                slope = math.hypot(hd, rise)
                uvs = [(0, 0), (w / 1.0, 0), (w / 1.0, slope), (0, slope)]
                n = (0.0, hd, s * rise)
            else:
                pts = [(s * hw, y0 - over * rise / (w / 2), -hd), (s * hw, y0 - over * rise / (w / 2), hd),
                       (0.0, y0 + rise, hd), (0.0, y0 + rise, -hd)]
                slope = math.hypot(hw, rise)
                uvs = [(0, 0), (d / 1.0, 0), (d / 1.0, slope), (0, slope)]
                n = (s * rise, hw, 0.0)
            self.poly(pts, uvs, n)
            # The roof's edge thickness reads at a glance from the street.
            e0, e1 = pts[0], pts[1]
            self.poly([e0, e1, (e1[0], e1[1] - thick, e1[2]), (e0[0], e0[1] - thick, e0[2])],
                      [(0, 0), (1, 0), (1, 0.1), (0, 0.1)], (0.0, 0.0, s) if ridge == "x" else (s, 0.0, 0.0))

    def tri(self, pts, uvs, normal):
        self.poly(pts, uvs, normal)

    def make(self, name):
        if not self.f:
            return None
        ob = c.mesh(name, self.v, self.f, self.mat, uvs=self.uv)
        return ob


def finish(name, geos):
    c.join(name, [ob for ob in (g.make(name + str(i)) for i, g in enumerate(geos)) if ob is not None])


def gable_walls(geo, w, d, y0, rise, ridge="x", bay=(3.0, 3.0)):
    """The triangles that close a gable roof's ends, in the wall's texture."""
    if ridge == "x":
        for s in (-1, 1):
            x = s * w / 2
            geo.tri([(x, y0, -d / 2), (x, y0, d / 2), (x, y0 + rise, 0.0)],
                    [(0, y0 / bay[1]), (d / bay[0], y0 / bay[1]), (d / 2 / bay[0], (y0 + rise) / bay[1])], (s, 0, 0))
    else:
        for s in (-1, 1):
            z = s * d / 2
            geo.tri([(-w / 2, y0, z), (w / 2, y0, z), (0.0, y0 + rise, z)],
                    [(0, y0 / bay[1]), (w / bay[0], y0 / bay[1]), (w / 2 / bay[0], (y0 + rise) / bay[1])], (0, 0, s))


def block_walls(geo, w, d, y0, y1, bay=(3.0, 3.0), sides=(True, True, True, True)):
    """Four walls of a w x d block: front (-z), right, back, left."""
    hw, hd = w / 2, d / 2
    corners = [((-hw, -hd), (hw, -hd)), ((hw, -hd), (hw, hd)), ((hw, hd), (-hw, hd)), ((-hw, hd), (-hw, -hd))]
    for (p0, p1), keep in zip(corners, sides):
        if keep:
            geo.wall(p0, p1, y0, y1, bay)


def flat_top(geo, w, d, y, scale=2.0):
    geo.box((w, 0.001, d), (0, y, 0), top=True, scale=scale)


# --- textures ---------------------------------------------------------------


def rgba(h, w, colour):
    t = np.zeros((h, w, 4))
    t[..., :3] = colour
    t[..., 3] = 1.0
    return t


def rect(t, x0, y0, x1, y1, colour):
    """Fills a rectangle given in 0..1 of the texture (y from the top)."""
    h, w = t.shape[:2]
    t[int(y0 * h):int(y1 * h), int(x0 * w):int(x1 * w), :3] = colour


def glass(t, x0, y0, x1, y1, tint=(0.32, 0.45, 0.58)):
    """A window pane with the sky's gradient and a pale diagonal glint."""
    h, w = t.shape[:2]
    ya, yb, xa, xb = int(y0 * h), int(y1 * h), int(x0 * w), int(x1 * w)
    yy, xx = np.mgrid[ya:yb, xa:xb]
    f = (yy - ya) / max(1, yb - ya)
    col = np.array(tint)[None, None, :] * (1.25 - 0.55 * f[..., None])
    glint = np.abs((xx - xa) - (yy - ya) * 0.8 - (xb - xa) * 0.3) < (xb - xa) * 0.08
    col[glint] = col[glint] * 0.6 + 0.4 * np.array((0.85, 0.92, 1.0))
    t[ya:yb, xa:xb, :3] = col


def grain(t, seed, amount=0.06):
    n = c.noise(t.shape[0], t.shape[1], seed)
    t[..., :3] *= (1.0 - amount + amount * 2 * n)[..., None]


def bricks(t, seed, mortar=(0.78, 0.74, 0.68), rows=16):
    h, w = t.shape[:2]
    rng = np.random.default_rng(seed)
    bh = h // rows
    for r in range(rows):
        off = (bh * 2 if r % 2 else 0)
        for x in range(-off, w, bh * 4):
            shade = 0.88 + 0.24 * rng.random()
            t[r * bh:(r + 1) * bh, max(0, x):x + bh * 4, :3] *= shade
        t[r * bh:r * bh + 2, :, :3] = mortar
        for x in range(-off, w, bh * 4):
            if x >= 0:
                t[r * bh:(r + 1) * bh, x:x + 2, :3] = mortar


def window_bay(wall, seed, frame=(0.95, 0.95, 0.93), shape=(0.25, 0.2, 0.75, 0.72), brick=False, shutters=None):
    """One storey of one bay: wall around a framed window with a sill."""
    t = rgba(128, 128, wall)
    if brick:
        bricks(t, seed)
    grain(t, seed)
    x0, y0, x1, y1 = shape
    rect(t, x0 - 0.04, y0 - 0.04, x1 + 0.04, y1 + 0.04, frame)
    glass(t, x0, y0, x1, y1)
    rect(t, (x0 + x1) / 2 - 0.015, y0, (x0 + x1) / 2 + 0.015, y1, frame)
    rect(t, x0, (y0 + y1) / 2 - 0.015, x1, (y0 + y1) / 2 + 0.015, frame)
    rect(t, x0 - 0.07, y1 + 0.04, x1 + 0.07, y1 + 0.09, [v * 0.8 for v in frame])
    if shutters:
        rect(t, x0 - 0.16, y0 - 0.04, x0 - 0.05, y1 + 0.04, shutters)
        rect(t, x1 + 0.05, y0 - 0.04, x1 + 0.16, y1 + 0.04, shutters)
    return t


def tiles(colour, seed, rows=8):
    t = rgba(128, 128, colour)
    for r in range(rows):
        y = r * 128 // rows
        t[y:y + 3, :, :3] *= 0.65
        off = 8 if r % 2 else 0
        for x in range(off, 128, 16):
            t[y:y + 128 // rows, x:x + 2, :3] *= 0.8
    grain(t, seed, 0.1)
    return t


def corrugated(colour, seed, ribs=16):
    t = rgba(64, 128, colour)
    x = np.arange(128)
    t[..., :3] *= (0.82 + 0.18 * np.abs(np.sin(x * math.pi * ribs / 128)))[None, :, None]
    grain(t, seed, 0.05)
    return t


def concrete(colour, seed):
    t = rgba(128, 128, colour)
    grain(t, seed, 0.08)
    return t


# 5x7 letters of our own for the names painted on signs.
_LETTERS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    " ": ["00000"] * 7,
}


def lettering(text, back, ink, w=512, h=64, border=None):
    """A sign board's texture with text centred on it."""
    t = rgba(h, w, back)
    cell = max(1, min((h - 16) // 7, (w - 16) // max(1, 6 * len(text))))
    x0 = (w - (6 * len(text) - 1) * cell) // 2
    y0 = (h - 7 * cell) // 2
    for i, ch in enumerate(text):
        for r, row in enumerate(_LETTERS[ch]):
            for k, bit in enumerate(row):
                if bit == "1":
                    x, y = x0 + (i * 6 + k) * cell, y0 + r * cell
                    t[y:y + cell, x:x + cell, :3] = ink
    if border:
        t[:4, :, :3] = t[-4:, :, :3] = border
        t[:, :4, :3] = t[:, -4:, :3] = border
    return t


def board(geo, x0, x1, y0, y1, z, facing=-1):
    """A quad showing its whole texture, facing -z (or +z)."""
    geo.poly([(x0, y0, z), (x1, y0, z), (x1, y1, z), (x0, y1, z)], [(0, 0), (1, 0), (1, 1), (0, 1)], (0, 0, facing))


def door(geo, x, y, z, w, h, facing=-1):
    board(geo, x - w / 2, x + w / 2, y, y + h, z, facing)


def door_texture(colour, glazed=True):
    t = rgba(128, 64, colour)
    rect(t, 0.0, 0.0, 1.0, 0.05, (0.9, 0.9, 0.88))
    rect(t, 0.0, 0.0, 0.08, 1.0, (0.9, 0.9, 0.88))
    rect(t, 0.92, 0.0, 1.0, 1.0, (0.9, 0.9, 0.88))
    if glazed:
        glass(t, 0.25, 0.12, 0.75, 0.42)
    rect(t, 0.2, 0.55, 0.8, 0.9, [v * 0.85 for v in colour])
    rect(t, 0.74, 0.55, 0.82, 0.6, (0.85, 0.75, 0.35))
    return t


def roller_door(colour, rows=14, window=False):
    t = rgba(128, 128, colour)
    for r in range(rows):
        y = r * 128 // rows
        t[y:y + 2, :, :3] *= 0.7
    if window:
        for k in range(4):
            glass(t, 0.08 + k * 0.23, 0.3, 0.24 + k * 0.23, 0.4)
    t[:6, :, :3] = (0.25, 0.25, 0.27)
    t[:, :5, :3] = t[:, -5:, :3] = (0.25, 0.25, 0.27)
    grain(t, 7, 0.04)
    return t


def mat(name, colour=(1, 1, 1), rough=0.8, metal=0.0, tex=None, emit=None):
    return c.material(name, colour, rough=rough, metal=metal, image=None if tex is None else c.image(name, tex), emit=emit)


# --- one texture a model ------------------------------------------------------


class Atlas:
    """Pictures packed in rows into one texture, so that a model of many
    surfaces is one material and one draw."""

    def __init__(self, size=1024):
        self.t = rgba(size, size, (0.5, 0.5, 0.5))
        self.size = size
        self.x = self.y = self.row = 0

    def add(self, tex):
        """The region (u0, v0, u1, v1) the picture takes, pulled in by two
        texels so that the smaller mipmaps do not mix in its neighbours."""
        h, w = tex.shape[:2]
        if self.x + w > self.size:
            self.x, self.y, self.row = 0, self.y + self.row, 0
        assert self.y + h <= self.size, "atlas full"
        self.t[self.y:self.y + h, self.x:self.x + w] = tex
        k = 2.0 / self.size
        n = float(self.size)
        region = (self.x / n + k, 1 - (self.y + h) / n + k, (self.x + w) / n - k, 1 - self.y / n - k)
        self.x += w
        self.row = max(self.row, h)
        return region

    def swatch(self, colour, seed, amount=0.06):
        return self.add(concrete_swatch(colour, seed, amount))


class Place:
    """Where a surface's own UVs land in an atlas: scaled into a band that
    repeats across the atlas's width (UVs counting bays or metres keep
    counting them), stretched over a region, or all on one swatch's middle."""

    def __init__(self, scale, offset, up=None):
        self.scale, self.offset, self.up = scale, offset, up

    def map(self, uvs):
        vs = [v for _, v in uvs]
        lift = 0.0
        if self.up is not None:
            # The band holds `up` repeats: a face is moved by whole repeats
            # (which looks the same) to start in it, and must end in it too.
            lift = -math.floor(min(vs) + 1e-6)
            assert max(vs) + lift <= self.up + 1e-6, "a face spans more repeats than its band holds"
        return [(self.offset[0] + u * self.scale[0], self.offset[1] + (v + lift) * self.scale[1]) for u, v in uvs]


def band_of(atlas, tex, up):
    """Rows of the atlas holding tex repeated across its whole width and up
    times upwards, with a few texels of the pattern more above and below
    against the mipmaps' bleeding."""
    h, w = tex.shape[:2]
    pad = 8
    rows = np.tile(tex, (up + 2, atlas.size // w, 1))[h - pad:h * (up + 1) + pad]
    if atlas.x:
        atlas.x, atlas.y, atlas.row = 0, atlas.y + atlas.row, 0
    y = atlas.y
    atlas.add(rows)
    n = float(atlas.size)
    return Place((w / n, h / n), (0.0, 1 - (y + pad + up * h) / n), up)


def whole_of(region):
    u0, v0, u1, v1 = region
    return Place((u1 - u0, v1 - v0), (u0, v0))


def swatch_of(region):
    u0, v0, u1, v1 = region
    return Place((0.0, 0.0), ((u0 + u1) / 2, (v0 + v1) / 2))


def concrete_swatch(colour, seed, amount):
    t = rgba(32, 32, colour)
    grain(t, seed, amount)
    return t


def face(geo, region, pts, normal):
    """A quad showing its region whole; pts from the bottom left, anticlockwise seen from the front."""
    u0, v0, u1, v1 = region
    geo.poly(pts, [(u0, v0), (u1, v0), (u1, v1), (u0, v1)], normal)


def solid(geo, region, size, center, top=True):
    """A box all of one region (a swatch of colour), the bottom left out."""
    sx, sy, sz = (v / 2 for v in size)
    cx, cy, cz = center
    x0, x1, y0, y1, z0, z1 = cx - sx, cx + sx, cy - sy, cy + sy, cz - sz, cz + sz
    face(geo, region, [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)], (0, 0, -1))
    face(geo, region, [(x1, y0, z1), (x0, y0, z1), (x0, y1, z1), (x1, y1, z1)], (0, 0, 1))
    face(geo, region, [(x0, y0, z1), (x0, y0, z0), (x0, y1, z0), (x0, y1, z1)], (-1, 0, 0))
    face(geo, region, [(x1, y0, z0), (x1, y0, z1), (x1, y1, z1), (x1, y1, z0)], (1, 0, 0))
    if top:
        face(geo, region, [(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)], (0, 1, 0))


def walls_of(geo, w, d, y0, y1, front, side):
    """A block's four walls, each showing its picture once: the front (-z) and the others."""
    hw, hd = w / 2, d / 2
    face(geo, front, [(-hw, y0, -hd), (hw, y0, -hd), (hw, y1, -hd), (-hw, y1, -hd)], (0, 0, -1))
    face(geo, side, [(hw, y0, hd), (-hw, y0, hd), (-hw, y1, hd), (hw, y1, hd)], (0, 0, 1))
    face(geo, side, [(-hw, y0, hd), (-hw, y0, -hd), (-hw, y1, -hd), (-hw, y1, hd)], (-1, 0, 0))
    face(geo, side, [(hw, y0, -hd), (hw, y0, hd), (hw, y1, hd), (hw, y1, -hd)], (1, 0, 0))


def storeys_facade(w, h, storeys, wall, seed, entrance):
    """A block's wall as one picture: a glazed ground floor (with the
    entrance's doors or shop windows), then storeys of window bands between
    floor slabs, and a parapet at the top."""
    px = 32.0  # texels a metre
    tw, th = int(w * px), int(h * px)
    t = rgba(th, tw, wall)
    grain(t, seed, 0.07)
    ground = 4.5
    step = (h - ground - 1.0) / storeys
    for k in range(storeys):
        yb = ground + k * step  # metres from the ground
        y_top, y_bot = 1 - (yb + step * 0.85) / h, 1 - (yb + step * 0.2) / h
        glass(t, 0.04, y_top, 0.96, y_bot, tint=(0.3, 0.42, 0.56))
        for m in range(9):
            x = 0.04 + 0.92 * m / 8
            rect(t, x - 0.004, y_top, x + 0.004, y_bot, (0.42, 0.44, 0.48))
        rect(t, 0.0, y_bot, 1.0, y_bot + 0.012, [v * 0.78 for v in wall])  # the slab's edge
    glass(t, 0.03, 1 - 3.6 / h, 0.97, 1 - 0.3 / h, tint=(0.24, 0.34, 0.44))
    for m in range(7):
        x = 0.03 + 0.94 * m / 6
        rect(t, x - 0.005, 1 - 3.6 / h, x + 0.005, 1 - 0.3 / h, (0.25, 0.26, 0.28))
    if entrance:
        rect(t, 0.38, 1 - 3.0 / h, 0.62, 1 - 0.3 / h, (0.2, 0.22, 0.25))
        glass(t, 0.39, 1 - 2.9 / h, 0.495, 1 - 0.3 / h, tint=(0.35, 0.45, 0.5))
        glass(t, 0.505, 1 - 2.9 / h, 0.61, 1 - 0.3 / h, tint=(0.35, 0.45, 0.5))
    rect(t, 0.0, 1 - 0.3 / h, 1.0, 1.0, [v * 0.7 for v in wall])  # plinth
    rect(t, 0.0, 0.0, 1.0, 0.6 / h, [v * 0.85 for v in wall])  # parapet coping
    return t


def office_block(h, storeys, wall, seed):
    """A block of offices in the old centre: storeys of window bands, a
    glazed lobby with its doors and canopy, a parapet, plant on the roof."""
    w = d = 14.0
    atlas = Atlas()
    front = atlas.add(storeys_facade(w, h, storeys, wall, seed, True))
    side = atlas.add(storeys_facade(w, h, storeys, wall, seed + 1, False))
    roof = atlas.add(concrete_swatch((0.36, 0.36, 0.38), seed + 2, 0.12))
    coping = atlas.swatch([v * 0.8 for v in wall], seed + 3)
    steel = atlas.swatch((0.3, 0.32, 0.35), seed + 4)
    geo = Geo(mat("Office%d" % int(h), tex=atlas.t, rough=0.6))
    walls_of(geo, w, d, 0.0, h, front, side)
    face(geo, roof, [(-w / 2, h - 0.3, -d / 2), (w / 2, h - 0.3, -d / 2), (w / 2, h - 0.3, d / 2),
                     (-w / 2, h - 0.3, d / 2)], (0, 1, 0))
    for sx, sz, cx, cz in ((w + 0.4, 0.4, 0, -d / 2), (w + 0.4, 0.4, 0, d / 2), (0.4, d, -w / 2, 0), (0.4, d, w / 2, 0)):
        solid(geo, coping, (sx, 0.8, sz), (cx, h + 0.1, cz))
    solid(geo, coping, (w * 0.3, 0.25, 2.2), (0.0, 3.3, -d / 2 - 1.1))  # canopy over the doors
    solid(geo, steel, (4.0, 2.2, 3.0), (2.0, h + 0.8, 1.5))  # plant
    solid(geo, steel, (1.6, 1.4, 1.6), (-3.5, h + 0.4, -2.5))
    finish("Office", [geo])


def control_tower():
    """The airfield's tower: a shaft with a window each floor, a glazed cab
    with a deck round it, a flat roof and an aerial."""
    w, h = 8.0, 20.0
    atlas = Atlas()
    shaft = rgba(int(h * 32), int(w * 32), (0.85, 0.85, 0.88))
    grain(shaft, 91, 0.06)
    for k in range(4):
        y = 1 - (4.0 * (k + 1) + 0.7) / h
        rect(shaft, 0.08, y - 0.004, 0.92, y + 1.4 / h + 0.004, (0.6, 0.62, 0.66))
        glass(shaft, 0.1, y, 0.9, y + 1.4 / h, tint=(0.3, 0.45, 0.6))
    side = shaft.copy()
    rect(shaft, 0.35, 1 - 2.6 / h, 0.65, 1.0, (0.3, 0.34, 0.4))  # the door
    cab = rgba(96, 320, (0.2, 0.24, 0.28))
    glass(cab, 0.0, 0.12, 1.0, 0.9, tint=(0.35, 0.55, 0.72))
    for m in range(6):
        rect(cab, m / 5 - 0.008, 0.12, m / 5 + 0.008, 0.9, (0.2, 0.22, 0.25))
    regions = {"front": atlas.add(shaft), "side": atlas.add(side), "cab": atlas.add(cab),
               "roof": atlas.swatch((0.3, 0.3, 0.32), 92), "deck": atlas.swatch((0.75, 0.75, 0.78), 93)}
    geo = Geo(mat("ControlTower", tex=atlas.t))
    walls_of(geo, w, w, 0.0, h, regions["front"], regions["side"])
    solid(geo, regions["deck"], (w + 0.8, 0.4, w + 0.8), (0.0, h + 0.2, 0.0))
    walls_of(geo, 10.0, 10.0, h + 0.4, h + 3.0, regions["cab"], regions["cab"])
    solid(geo, regions["roof"], (10.6, 0.35, 10.6), (0.0, h + 3.17, 0.0))
    solid(geo, regions["roof"], (0.12, 4.0, 0.12), (2.5, h + 5.3, 2.5))
    finish("Tower", [geo])


def terminal():
    """The flying field's terminal: a glazed hall under a flat roof, its
    front and doors towards -x (the apron), a canopy over the doors."""
    w, d, h = 40.0, 60.0, 8.0  # across x, along z, high
    px = 16.0

    def hall(length, doors):
        t = rgba(int(h * px), int(length * px), (0.82, 0.84, 0.88))
        grain(t, 95, 0.05)
        glass(t, 0.04, 1 - 6.6 / h, 0.96, 1 - 3.8 / h, tint=(0.3, 0.45, 0.6))
        for m in range(int(length / 3) + 1):
            x = 0.04 + 0.92 * m / int(length / 3)
            rect(t, x - 0.002, 1 - 6.6 / h, x + 0.002, 1 - 3.8 / h, (0.5, 0.52, 0.56))
        glass(t, 0.04, 1 - 3.0 / h, 0.96, 1 - 0.3 / h, tint=(0.26, 0.36, 0.46))
        if doors:
            for k in range(3):
                x0 = 0.44 + k * 0.04
                rect(t, x0, 1 - 2.6 / h, x0 + 0.035, 1 - 0.3 / h, (0.2, 0.22, 0.25))
                glass(t, x0 + 0.003, 1 - 2.5 / h, x0 + 0.032, 1 - 0.3 / h, tint=(0.4, 0.5, 0.55))
        rect(t, 0.0, 1 - 0.3 / h, 1.0, 1.0, (0.55, 0.56, 0.6))
        rect(t, 0.0, 0.0, 1.0, 0.8 / h, (0.6, 0.62, 0.66))
        return t

    atlas = Atlas()
    front = atlas.add(hall(d, True))
    side = atlas.add(hall(w, False))
    roof = atlas.swatch((0.3, 0.32, 0.36), 96)
    geo = Geo(mat("Terminal", tex=atlas.t))
    hw, hd = w / 2, d / 2
    face(geo, front, [(-hw, 0.0, hd), (-hw, 0.0, -hd), (-hw, h, -hd), (-hw, h, hd)], (-1, 0, 0))
    face(geo, side, [(hw, 0.0, -hd), (hw, 0.0, hd), (hw, h, hd), (hw, h, -hd)], (1, 0, 0))
    face(geo, side, [(-hw, 0.0, -hd), (hw, 0.0, -hd), (hw, h, -hd), (-hw, h, -hd)], (0, 0, -1))
    face(geo, side, [(hw, 0.0, hd), (-hw, 0.0, hd), (-hw, h, hd), (hw, h, hd)], (0, 0, 1))
    solid(geo, roof, (w + 0.6, 0.6, d + 0.6), (0.0, h + 0.3, 0.0))
    solid(geo, roof, (3.0, 0.3, 14.0), (-hw - 1.5, 3.2, 0.0))  # canopy over the doors
    for z in (-6.5, 6.5):
        solid(geo, roof, (0.2, 3.1, 0.2), (-hw - 2.8, 1.55, z))
    finish("Terminal", [geo])


def kiosk():
    """A newspaper kiosk: a serving hatch under a striped awning, a side door, a sign board."""
    w, d, h = 5.0, 4.0, 3.0
    atlas = Atlas(512)
    wall = rgba(120, 200, (0.9, 0.6, 0.3))
    grain(wall, 51, 0.08)
    for k in range(0, 200, 20):
        wall[:, k:k + 2, :3] *= 0.8  # boards
    hatch = wall.copy()
    rect(hatch, 0.12, 0.25, 0.88, 0.62, (0.95, 0.94, 0.9))
    glass(hatch, 0.15, 0.28, 0.85, 0.6, tint=(0.4, 0.5, 0.55))
    rect(hatch, 0.08, 0.62, 0.92, 0.68, (0.55, 0.35, 0.2))  # the counter
    doorway = wall.copy()
    rect(doorway, 0.35, 0.3, 0.65, 1.0, (0.4, 0.28, 0.2))
    rect(doorway, 0.58, 0.62, 0.62, 0.66, (0.85, 0.75, 0.35))
    stripes = rgba(32, 256, (0.95, 0.95, 0.92))
    for k in range(0, 256, 32):
        stripes[:, k:k + 16, :3] = (0.75, 0.15, 0.15)
    regions = {"hatch": atlas.add(hatch), "door": atlas.add(doorway), "wall": atlas.add(wall),
               "awning": atlas.add(stripes), "sign": atlas.add(lettering("OPEN", (0.15, 0.3, 0.6), (1.0, 0.95, 0.8),
                                                                         w=256, h=48, border=(1, 1, 1))),
               "roof": atlas.swatch((0.3, 0.3, 0.32), 52)}
    geo = Geo(mat("Kiosk", tex=atlas.t))
    walls_of(geo, w, d, 0.0, h, regions["hatch"], regions["wall"])
    hw, hd = w / 2, d / 2
    face(geo, regions["door"], [(hw, 0.0, -hd), (hw, 0.0, hd), (hw, h, hd), (hw, h, -hd)], (1, 0, 0))
    solid(geo, regions["roof"], (w + 0.4, 0.25, d + 0.4), (0.0, h + 0.12, 0.0))
    geo.poly([(-hw, 2.4, -hd), (hw, 2.4, -hd), (hw, 2.0, -hd - 1.0), (-hw, 2.0, -hd - 1.0)],
             [(regions["awning"][0], regions["awning"][3]), (regions["awning"][2], regions["awning"][3]),
              (regions["awning"][2], regions["awning"][1]), (regions["awning"][0], regions["awning"][1])], (0, 1, -0.4))
    face(geo, regions["sign"], [(-1.6, h + 0.25, -hd - 0.22), (1.6, h + 0.25, -hd - 0.22), (1.6, h + 0.85, -hd - 0.22),
                                (-1.6, h + 0.85, -hd - 0.22)], (0, 0, -1))
    finish("Kiosk", [geo])


def market_shed():
    """The market's timber shed: planks, a double door, a small window, a corrugated roof."""
    w, d, h = 6.0, 4.0, 4.0
    atlas = Atlas(512)
    planks = rgba(160, 240, (0.55, 0.42, 0.3))
    grain(planks, 61, 0.12)
    for k in range(0, 240, 16):
        planks[:, k:k + 2, :3] *= 0.65
    front = planks.copy()
    rect(front, 0.3, 0.35, 0.7, 1.0, (0.42, 0.3, 0.2))
    rect(front, 0.495, 0.35, 0.505, 1.0, (0.25, 0.18, 0.12))
    rect(front, 0.3, 0.35, 0.7, 0.38, (0.3, 0.22, 0.15))
    side = planks.copy()
    rect(side, 0.38, 0.2, 0.62, 0.45, (0.85, 0.82, 0.75))
    glass(side, 0.4, 0.22, 0.6, 0.43, tint=(0.35, 0.42, 0.45))
    regions = {"front": atlas.add(front), "side": atlas.add(side),
               "roof": atlas.add(corrugated((0.5, 0.52, 0.55), 62, ribs=12))}
    geo = Geo(mat("MarketShed", tex=atlas.t))
    walls_of(geo, w, d, 0.0, h, regions["front"], regions["side"])
    hw, hd = w / 2 + 0.3, d / 2 + 0.3
    u0, v0, u1, v1 = regions["roof"]
    geo.poly([(-hw, h - 0.1, -hd), (hw, h - 0.1, -hd), (hw, h + 0.4, hd), (-hw, h + 0.4, hd)],
             [(u0, v0), (u1, v0), (u1, v1), (u0, v1)], (0, 1, -0.12))
    finish("Shed", [geo])


def market_stall():
    """A market stall: a counter of crates under a striped canopy on four posts."""
    w, d = 5.0, 4.0
    atlas = Atlas(512)
    counter = rgba(64, 160, (0.85, 0.75, 0.55))
    grain(counter, 71, 0.1)
    for k, col in enumerate(((0.9, 0.3, 0.2), (0.95, 0.75, 0.2), (0.35, 0.65, 0.25), (0.9, 0.5, 0.15))):
        rect(counter, 0.05 + k * 0.235, 0.08, 0.05 + k * 0.235 + 0.2, 0.3, col)  # fruit on show
    rect(counter, 0.0, 0.3, 1.0, 0.36, (0.55, 0.4, 0.25))
    stripes = rgba(32, 256, (0.95, 0.95, 0.92))
    for k in range(0, 256, 32):
        stripes[:, k:k + 16, :3] = (0.8, 0.2, 0.2)
    regions = {"counter": atlas.add(counter), "canopy": atlas.add(stripes),
               "post": atlas.swatch((0.4, 0.3, 0.22), 72)}
    geo = Geo(mat("MarketStall", tex=atlas.t))
    walls_of(geo, w, d, 0.0, 1.0, regions["counter"], regions["counter"])
    face(geo, regions["post"], [(-w / 2, 1.0, -d / 2), (w / 2, 1.0, -d / 2), (w / 2, 1.0, d / 2),
                                (-w / 2, 1.0, d / 2)], (0, 1, 0))
    for x in (-w / 2 + 0.1, w / 2 - 0.1):
        for z in (-d / 2 + 0.1, d / 2 - 0.1):
            solid(geo, regions["post"], (0.12, 2.3, 0.12), (x, 2.15, z))
    u0, v0, u1, v1 = regions["canopy"]
    for s in (-1, 1):
        geo.poly([(-w / 2 - 0.3, 2.2, s * (d / 2 + 0.3)), (w / 2 + 0.3, 2.2, s * (d / 2 + 0.3)), (w / 2 + 0.3, 3.0, 0.0),
                  (-w / 2 - 0.3, 3.0, 0.0)], [(u0, v0), (u1, v0), (u1, v1), (u0, v1)], (0, 0.8, s * 0.5))
    finish("Stall", [geo])


# --- houses -----------------------------------------------------------------


def house_parts(name, wall_tex, wall_up, second_tex, second_up, trim_colour, door_tex):
    """A house's four kinds of surface as Geos of one material: the walls'
    bay and a second tiled surface (roof tiles or cladding) in bands, the
    door's picture and a swatch of the trim's colour."""
    atlas = Atlas()
    wall = band_of(atlas, wall_tex, wall_up)
    second = band_of(atlas, second_tex, second_up)
    door = whole_of(atlas.add(door_tex))
    trim = swatch_of(atlas.add(rgba(16, 16, trim_colour)))
    m = mat(name, tex=atlas.t)
    return Geo(m, wall), Geo(m, second), Geo(m, trim), Geo(m, door)



def house_a():
    """Two storeys under a red gable roof, shutters, a porch and a chimney."""
    w, d, h = 10.0, 9.0, 6.0
    wall, roof, trim, front = house_parts(
        "HouseA", window_bay((0.93, 0.87, 0.72), 1, shutters=(0.25, 0.45, 0.35)), 3,
        tiles((0.72, 0.28, 0.2), 2)[::2, ::2], 7, (0.95, 0.94, 0.9), door_texture((0.3, 0.42, 0.32)))
    bay = (10.0 / 3, 3.0)
    block_walls(wall, w, d, 0.0, h, bay)
    gable_walls(wall, w, d, h, 2.4, "x", bay)
    roof.gable_roof(w, d, h, 2.4, over=0.5, ridge="x")
    roof.box((0.9, 2.6, 0.9), (2.8, h + 2.0, 1.2), scale=0.5)  # chimney
    trim.box((1.1, 0.25, 1.1), (2.8, h + 3.35, 1.2), scale=1.0)
    # Door in the middle bay with its porch roof on two posts.
    door(front, 0.0, 0.0, -d / 2 - 0.02, 1.3, 2.3)
    trim.box((2.6, 0.15, 1.6), (0.0, 2.75, -d / 2 - 0.8))
    for x in (-1.15, 1.15):
        trim.box((0.15, 2.7, 0.15), (x, 1.35, -d / 2 - 1.45))
    trim.box((2.2, 0.2, 1.4), (0.0, 0.1, -d / 2 - 0.7))
    trim.box((w + 0.1, 0.3, d + 0.1), (0.0, 0.15, 0.0), top=False)  # plinth
    trim.box((w + 0.06, 0.12, d + 0.06), (0.0, 3.0, 0.0), top=False)  # storey band
    finish("House", [wall, roof, trim, front])


def house_b():
    """One and a half storeys, gable end to the street, a bay window."""
    w, d, h = 10.0, 9.0, 4.2
    wall, roof, trim, front = house_parts(
        "HouseB", window_bay((0.62, 0.72, 0.8), 3, shape=(0.22, 0.22, 0.78, 0.7)), 3,
        tiles((0.3, 0.3, 0.34), 4)[::2, ::2], 7, (0.96, 0.96, 0.96), door_texture((0.7, 0.2, 0.18)))
    bay = (10.0 / 3, 2.8)
    block_walls(wall, w, d, 0.0, h, bay)
    gable_walls(wall, w, d, h, 3.6, "z", bay)
    roof.gable_roof(w, d, h, 3.6, over=0.45, ridge="z")
    door(front, 1.7, 0.0, -d / 2 - 0.02, 1.2, 2.3)
    # A bay window box out of the front, with its own little roof.
    trim.box((3.2, 2.2, 0.9), (-2.2, 1.6, -d / 2 - 0.45), top=False)
    board(wall, -3.6, -0.8, 0.8, 2.5, -d / 2 - 0.92)
    roof.box((3.5, 0.2, 1.2), (-2.2, 2.8, -d / 2 - 0.5), scale=1.0)
    trim.box((1.8, 0.25, 1.2), (1.7, 0.12, -d / 2 - 0.6))
    trim.box((w + 0.1, 0.35, d + 0.1), (0.0, 0.17, 0.0), top=False)
    roof.box((0.8, 2.6, 0.8), (-2.5, h + 2.6, 2.0), scale=0.5)
    finish("House", [wall, roof, trim, front])


def house_c():
    """Flat roofed and modern: white render, a timber panel, big glass."""
    w, d, h = 10.0, 9.0, 6.4
    wall, wood, trim, front = house_parts(
        "HouseC", window_bay((0.94, 0.94, 0.92), 5, frame=(0.2, 0.2, 0.22), shape=(0.12, 0.18, 0.88, 0.78)), 3,
        corrugated((0.62, 0.42, 0.26), 6, ribs=5), 5, (0.22, 0.22, 0.24), door_texture((0.2, 0.2, 0.22)))
    bay = (10.0 / 3, 3.2)
    block_walls(wall, w, d, 0.0, h, bay)
    flat_top(trim, w, d, h)
    trim.box((w + 0.3, 0.5, 0.3), (0.0, h + 0.25, -d / 2 - 0.0), top=True)
    trim.box((w + 0.3, 0.5, 0.3), (0.0, h + 0.25, d / 2), top=True)
    trim.box((0.3, 0.5, d), (-w / 2, h + 0.25, 0.0))
    trim.box((0.3, 0.5, d), (w / 2, h + 0.25, 0.0))
    # A timber-clad box stands out of the front and holds the door.
    wood.box((3.6, h + 0.4, 1.0), (-3.2, (h + 0.4) / 2, -d / 2 - 0.5), scale=1.5)
    door(front, 0.6, 0.0, -d / 2 - 0.02, 1.3, 2.4)
    trim.box((3.0, 0.15, 1.4), (0.6, 2.7, -d / 2 - 0.7))
    trim.box((w + 0.1, 0.25, d + 0.1), (0.0, 0.12, 0.0), top=False)
    finish("House", [wall, wood, trim, front])


# --- town centre ------------------------------------------------------------


def shop():
    """A corner shop: a glazed shop front under a striped awning and a sign."""
    w, d, h = 14.0, 10.0, 5.0
    upper = window_bay((0.78, 0.84, 0.9), 8, shape=(0.3, 0.2, 0.7, 0.7))
    front = window_bay((0.78, 0.84, 0.9), 9, frame=(0.2, 0.24, 0.3), shape=(0.06, 0.12, 0.94, 0.96))
    stripes = rgba(32, 256, (0.95, 0.95, 0.92))
    for k in range(0, 256, 32):
        stripes[:, k:k + 16, :3] = (0.12, 0.55, 0.35)
    # One texture for all but the sign, which glows and so keeps its own material.
    atlas = Atlas()
    walls, canvas = band_of(atlas, upper, 2), band_of(atlas, stripes, 1)
    glazing, paint = whole_of(atlas.add(front)), swatch_of(atlas.add(rgba(16, 16, (0.28, 0.32, 0.4))))
    m = mat("Shop", tex=atlas.t)
    wall, glassy, trim, awning = Geo(m, walls), Geo(m, glazing), Geo(m, paint), Geo(m, canvas)
    sign = Geo(mat("ShopSign", tex=lettering("SHOP", (0.12, 0.55, 0.35), (1.0, 0.95, 0.8), border=(1, 1, 1)),
                   emit=(0.15, 0.15, 0.12)))
    # Upper storey all round, the shop front only on the street side.
    wall.wall((-w / 2, -d / 2), (w / 2, -d / 2), 3.2, h, (w / 4, 1.8), normal=(0, 0, -1), base=3.2)
    block_walls(wall, w, d, 0.0, h, (w / 4, 2.5), sides=(False, True, True, True))
    glassy.wall((-w / 2, -d / 2), (w / 2, -d / 2), 0.0, 3.2, whole=True, normal=(0, 0, -1))
    trim.box((w + 0.4, 0.7, 0.4), (0.0, h + 0.35, -d / 2))
    trim.box((w + 0.4, 0.7, 0.4), (0.0, h + 0.35, d / 2))
    trim.box((0.4, 0.7, d), (-w / 2, h + 0.35, 0.0))
    trim.box((0.4, 0.7, d), (w / 2, h + 0.35, 0.0))
    flat_top(trim, w, d, h)
    for x in (-w / 2, -w / 6, w / 6, w / 2):
        trim.box((0.35, 3.2, 0.3), (x, 1.6, -d / 2 - 0.1))
    # The awning slopes out and down over the pavement.
    awning.poly([(-w / 2 + 0.3, 3.3, -d / 2), (w / 2 - 0.3, 3.3, -d / 2), (w / 2 - 0.3, 2.7, -d / 2 - 1.8),
                 (-w / 2 + 0.3, 2.7, -d / 2 - 1.8)], [(0, 1), (8, 1), (8, 0), (0, 0)], (0, 1, -0.3))
    awning.poly([(-w / 2 + 0.3, 2.7, -d / 2 - 1.8), (w / 2 - 0.3, 2.7, -d / 2 - 1.8), (w / 2 - 0.3, 2.4, -d / 2 - 1.8),
                 (-w / 2 + 0.3, 2.4, -d / 2 - 1.8)], [(0, 1), (8, 1), (8, 0), (0, 0)], (0, 0, -1))
    board(sign, -3.5, 3.5, 3.6, 4.7, -d / 2 - 0.05)
    finish("Shop", [wall, glassy, trim, awning, sign])


def office():
    """The office tower of the centre: a glass curtain wall between stone
    corners, a lobby, and plant and a mast on the roof."""
    w, d, h = 16.0, 16.0, 38.5
    bay = rgba(128, 128, (0.86, 0.84, 0.8))
    grain(bay, 11)
    glass(bay, 0.0, 0.0, 1.0, 0.72, tint=(0.3, 0.42, 0.55))
    rect(bay, 0.0, 0.0, 0.03, 0.72, (0.55, 0.58, 0.62))
    rect(bay, 0.97, 0.0, 1.0, 0.72, (0.55, 0.58, 0.62))
    rect(bay, 0.48, 0.0, 0.52, 0.72, (0.55, 0.58, 0.62))
    lobby_bay = window_bay((0.82, 0.8, 0.76), 13, frame=(0.3, 0.3, 0.32), shape=(0.04, 0.1, 0.96, 0.98))
    # Half the rows of each bay: ten storeys of curtain wall fit the atlas, the mullions keep their width.
    atlas = Atlas()
    curtain = band_of(atlas, bay[::2], 10)
    lobby_band = band_of(atlas, lobby_bay[::2], 1)
    stone_at = swatch_of(atlas.swatch((0.82, 0.8, 0.76), 12, 0.08))
    roof_at = swatch_of(atlas.swatch((0.32, 0.33, 0.36), 14, 0.1))
    m = mat("Office", tex=atlas.t, rough=0.5)
    wall, lobby, stone, dark = Geo(m, curtain), Geo(m, lobby_band), Geo(m, stone_at), Geo(m, roof_at)
    block_walls(wall, w - 1.6, d - 1.6, 4.5, h, (3.2, 3.5))
    block_walls(lobby, w - 1.6, d - 1.6, 0.0, 4.5, (3.2, 4.5))
    for x in (-w / 2 + 0.8, w / 2 - 0.8):
        for z in (-d / 2 + 0.8, d / 2 - 0.8):
            stone.box((1.6, h + 0.5, 1.6), (x, (h + 0.5) / 2, z))
    for y in (4.5, h):
        stone.box((w - 1.6, 0.6, d - 1.6), (0.0, y, 0.0), top=y == h)
    dark.box((7.0, 3.0, 6.0), (1.5, h + 1.8, 1.0))
    dark.box((2.5, 2.0, 2.5), (-4.5, h + 1.3, -4.0))
    dark.box((0.25, 9.0, 0.25), (-4.5, h + 6.5, -4.0))
    stone.box((6.0, 0.4, 3.0), (0.0, 4.0, -d / 2 - 1.5))  # canopy over the entrance
    finish("Office", [wall, stone, lobby, dark])


def town_hall():
    """Stone, tall windows, a portico of six columns under a pediment, and a
    clock tower on the ridge."""
    w, d, h = 50.0, 30.0, 12.0
    stone_col = (0.9, 0.86, 0.78)
    wall = Geo(mat("HallWall", tex=window_bay(stone_col, 21, frame=(0.96, 0.95, 0.92), shape=(0.3, 0.12, 0.7, 0.78))))
    stone = Geo(mat("HallStone", tex=concrete(stone_col, 22), rough=0.7))
    roof = Geo(mat("HallRoof", tex=tiles((0.5, 0.34, 0.3), 23)))
    copper = Geo(mat("HallCopper", (0.36, 0.62, 0.52), rough=0.45, metal=0.3))
    clock = np.ones((128, 128, 4))
    yy, xx = np.mgrid[0:128, 0:128]
    r = np.hypot(xx - 64, yy - 64)
    clock[..., :3] = (0.9, 0.86, 0.78)
    clock[r < 58, :3] = (0.98, 0.97, 0.92)
    clock[(r > 52) & (r < 58), :3] = (0.2, 0.2, 0.22)
    for k in range(12):
        a = k * math.pi / 6
        clock[(np.abs(xx - 64 - 46 * math.sin(a)) < 3) & (np.abs(yy - 64 + 46 * math.cos(a)) < 3), :3] = 0.2
    clock[(np.abs(xx - 64) < 3) & (yy > 26) & (yy < 66), :3] = 0.1
    clock[(np.abs(yy - 64) < 3) & (xx > 60) & (xx < 92), :3] = 0.1
    face = Geo(mat("HallClock", tex=clock))
    extra = []
    sign = Geo(mat("HallSign", tex=lettering("TOWN HALL", stone_col, (0.25, 0.22, 0.2), w=512, h=64)))
    bay = (50.0 / 12, 6.0)
    block_walls(wall, w, d, 0.0, h, bay)
    gable_walls(wall, w, d, h, 4.0, "x", bay)
    roof.gable_roof(w, d, h, 4.0, over=0.6, ridge="x")
    stone.box((w + 0.4, 0.8, d + 0.4), (0.0, 0.4, 0.0), top=False)
    stone.box((w + 0.3, 0.5, d + 0.3), (0.0, h - 0.25, 0.0), top=False)
    # Steps up to the portico, six columns, and the pediment over them.
    for k in range(3):
        stone.box((26.0 - k * 1.0, 0.3, 4.0 - k * 0.8), (0.0, 0.15 + k * 0.3, -d / 2 - 2.0 + k * 0.4))
    for x in (-20.0, -12.0, -4.0, 4.0, 12.0, 20.0):
        col = c.lathe("Column", [(0.75, 0.9), (0.6, 1.3), (0.55, 9.8), (0.75, 10.2)], 12, stone.mat,
                      center=(x, 0, -d / 2 - 1.2), axis="y")
        c.smooth(col, 50)
        extra.append(col)
    stone.box((44.0, 1.2, 3.0), (0.0, 10.8, -d / 2 - 1.2))
    stone.tri([(-22.5, 11.4, -d / 2 - 2.75), (22.5, 11.4, -d / 2 - 2.75), (0.0, 15.2, -d / 2 - 2.75)],
              [(0, 0), (22, 0), (11, 2)], (0, 0, -1))
    roof.poly([(-22.5, 11.4, -d / 2 - 2.75), (0.0, 15.2, -d / 2 - 2.75), (0.0, 15.2, -d / 2 + 0.5),
               (-22.5, 11.4, -d / 2 + 0.5)], [(0, 0), (22, 0), (22, 3), (0, 3)], (-3.8, 22.5, 0))
    roof.poly([(22.5, 11.4, -d / 2 - 2.75), (0.0, 15.2, -d / 2 - 2.75), (0.0, 15.2, -d / 2 + 0.5),
               (22.5, 11.4, -d / 2 + 0.5)], [(0, 0), (22, 0), (22, 3), (0, 3)], (3.8, 22.5, 0))
    board(sign, -8.0, 8.0, 10.4, 11.3, -d / 2 - 2.72)
    # The clock tower on the ridge with a copper cap.
    stone.box((6.0, 7.0, 6.0), (0.0, h + 5.5, 0.0), top=False, scale=2.0)
    for s in (-1, 1):
        board(face, -2.2, 2.2, h + 5.5, h + 8.4, s * 3.02, facing=s)
    copper.box((6.6, 0.4, 6.6), (0.0, h + 9.2, 0.0))
    cap = c.lathe("Cap", [(3.2, h + 9.4), (2.6, h + 11.0), (1.2, h + 12.6), (0.2, h + 14.5), (0.001, h + 14.6)], 12,
                  copper.mat, axis="y")
    c.smooth(cap, 60)
    extra.append(cap)
    c.join("TownHall", [ob for ob in (g.make("Hall%d" % i) for i, g in enumerate([wall, stone, roof, copper, face, sign]))
                        if ob is not None] + extra)



def fire_station():
    """Red brick, three bay doors for the fire trucks, a sign, and the
    hose-drying tower at the back left."""
    w, d, h = 30.0, 25.0, 8.0
    brick = (0.72, 0.22, 0.16)
    wall = Geo(mat("StationWall", tex=window_bay(brick, 31, brick=True, shape=(0.28, 0.25, 0.72, 0.7))))
    plain = rgba(128, 128, brick)
    bricks(plain, 32)
    solid = Geo(mat("StationBrick", tex=plain))
    bays = Geo(mat("BayDoor", tex=roller_door((0.92, 0.92, 0.9), window=True), rough=0.4, metal=0.3))
    trim = Geo(mat("StationTrim", (0.93, 0.92, 0.88)))
    roof = Geo(mat("StationRoof", (0.3, 0.3, 0.32)))
    sign = Geo(mat("StationSign", tex=lettering("FIRE STATION", (0.95, 0.95, 0.95), (0.75, 0.1, 0.08), w=512, h=64,
                                                 border=(0.75, 0.1, 0.08))))
    front = Geo(mat("StationDoor", tex=door_texture((0.75, 0.12, 0.1))))
    # Upper storey windows all round; the ground floor of the front holds the bays.
    block_walls(wall, w, d, 0.0, h, (30.0 / 8, 4.0), sides=(False, True, True, True))
    solid.wall((-w / 2, -d / 2), (w / 2, -d / 2), 0.0, 6.0, (3.0, 3.0), normal=(0, 0, -1))
    wall.wall((-w / 2, -d / 2), (w / 2, -d / 2), 6.0, h, (30.0 / 8, 3.0), normal=(0, 0, -1), base=5.0)
    for x in (-9.0, 0.0):
        board(bays, x - 3.2, x + 3.2, 0.0, 5.0, -d / 2 - 0.03)
        trim.box((7.0, 0.4, 0.3), (x, 5.2, -d / 2 - 0.1))
        for s in (-1, 1):
            trim.box((0.4, 5.0, 0.3), (x + s * 3.4, 2.5, -d / 2 - 0.1))
    door(front, 9.5, 0.0, -d / 2 - 0.03, 1.5, 2.5)
    trim.box((2.4, 0.2, 1.2), (9.5, 2.8, -d / 2 - 0.6))
    board(sign, -10.0, 4.0, 5.8, 7.0, -d / 2 - 0.05)
    flat_top(roof, w, d, h)
    trim.box((w + 0.4, 0.6, 0.4), (0.0, h + 0.3, -d / 2))
    trim.box((w + 0.4, 0.6, 0.4), (0.0, h + 0.3, d / 2))
    trim.box((0.4, 0.6, d), (-w / 2, h + 0.3, 0.0))
    trim.box((0.4, 0.6, d), (w / 2, h + 0.3, 0.0))
    # The tower: brick with slit windows, a white band and a flat cap.
    tx, tz = -11.0, 7.5
    tower = Geo(wall.mat)
    block_walls_at(tower, tx, tz, 8.0, 8.0, h, 14.0, (4.0, 4.0))
    trim.box((8.6, 0.6, 8.6), (tx, 14.3, tz))
    trim.box((8.2, 0.4, 8.2), (tx, 12.0, tz), top=False)
    finish("FireStation", [wall, solid, bays, trim, roof, sign, front, tower])


def block_walls_at(geo, x, z, w, d, y0, y1, bay):
    hw, hd = w / 2, d / 2
    pts = [((x - hw, z - hd), (x + hw, z - hd), (0, 0, -1)), ((x + hw, z - hd), (x + hw, z + hd), (1, 0, 0)),
           ((x + hw, z + hd), (x - hw, z + hd), (0, 0, 1)), ((x - hw, z + hd), (x - hw, z - hd), (-1, 0, 0))]
    for p0, p1, n in pts:
        geo.wall(p0, p1, y0, y1, bay, normal=n)


# --- industry ---------------------------------------------------------------


def factory():
    """Brick sheds under a saw-tooth roof of north lights, a tall chimney and
    a loading door."""
    w, d, h = 30.0, 20.0, 8.0
    brick = (0.62, 0.36, 0.26)
    wall = Geo(mat("FactoryWall", tex=window_bay(brick, 41, brick=True, frame=(0.3, 0.32, 0.34),
                                                 shape=(0.15, 0.2, 0.85, 0.55))))
    roof = Geo(mat("FactoryRoof", tex=corrugated((0.5, 0.52, 0.55), 42)))
    lights = Geo(mat("FactoryLights", tex=window_bay((0.3, 0.32, 0.34), 43, frame=(0.3, 0.32, 0.34),
                                                     shape=(0.04, 0.1, 0.96, 0.9))))
    stack = rgba(128, 128, brick)
    bricks(stack, 44)
    chimney = Geo(mat("FactoryStack", tex=stack))
    door_g = Geo(mat("FactoryDoor", tex=roller_door((0.85, 0.6, 0.15))))
    trim = Geo(mat("FactoryTrim", (0.3, 0.32, 0.34), rough=0.6))
    block_walls(wall, w, d, 0.0, h, (3.75, 4.0))
    # Four teeth across the depth: a steep glazed face and a long slope each.
    teeth, rise = 4, 3.0
    step = d / teeth
    for k in range(teeth):
        z0 = -d / 2 + k * step
        z1 = z0 + step
        lights.poly([(-w / 2, h, z0), (w / 2, h, z0), (w / 2, h + rise, z0), (-w / 2, h + rise, z0)],
                    [(0, 0), (8, 0), (8, 1), (0, 1)], (0, 0, -1))
        roof.poly([(-w / 2, h + rise, z0), (w / 2, h + rise, z0), (w / 2, h, z1), (-w / 2, h, z1)],
                  [(0, 0), (w / 2, 0), (w / 2, step / 2), (0, step / 2)], (0, step, rise))
        for s in (-1, 1):
            wall.tri([(s * w / 2, h, z0), (s * w / 2, h, z1), (s * w / 2, h + rise, z0)],
                     [(0, h / 4), (step / 3.75, h / 4), (0, (h + rise) / 4)], (s, 0, 0))
    ch = c.lathe("Chimney", [(1.3, 0.0), (1.1, 8.0), (0.8, 22.0)], 12, chimney.mat, center=(w / 2 - 3.0, 0, d / 2 - 3.0),
                 axis="y")
    band = c.lathe("Band", [(0.95, 20.5), (0.95, 21.2)], 12, trim.mat, center=(w / 2 - 3.0, 0, d / 2 - 3.0), axis="y")
    board(door_g, -11.0, -5.0, 0.0, 5.0, -d / 2 - 0.03)
    trim.box((6.6, 0.5, 1.5), (-8.0, 5.3, -d / 2 - 0.75))
    trim.box((w + 0.2, 0.4, d + 0.2), (0.0, 0.2, 0.0), top=False)
    c.join("Factory", [ob for ob in (g.make("Factory%d" % i) for i, g in
                                     enumerate([wall, roof, lights, chimney, door_g, trim])) if ob is not None] + [ch, band])


def warehouse():
    """A long steel shed with a curved roof, two roller doors and a strip of
    office windows."""
    w, d, h = 24.0, 36.0, 7.0
    wall = Geo(mat("WarehouseWall", tex=corrugated((0.55, 0.62, 0.68), 51), rough=0.5, metal=0.3))
    roof = Geo(mat("WarehouseRoof", tex=corrugated((0.7, 0.72, 0.74), 52), rough=0.45, metal=0.4))
    doors = Geo(mat("WarehouseDoor", tex=roller_door((0.8, 0.8, 0.78))))
    office_t = window_bay((0.55, 0.62, 0.68), 53, frame=(0.2, 0.22, 0.26), shape=(0.1, 0.3, 0.9, 0.7))
    strip = Geo(mat("WarehouseOffice", tex=office_t))
    trim = Geo(mat("WarehouseTrim", (0.18, 0.3, 0.5), rough=0.5))
    block_walls(wall, w, d, 0.0, h, (2.0, 2.0), sides=(True, True, True, True))
    # The curve: a shallow arc along the width, made of flat strips.
    n, rise = 8, 3.0
    arc = [(-w / 2 + w * i / n, h + rise * math.sin(math.pi * i / n)) for i in range(n + 1)]
    for (x0, y0), (x1, y1) in zip(arc, arc[1:]):
        nx, ny = -(y1 - y0), (x1 - x0)
        roof.poly([(x0, y0, -d / 2 - 0.3), (x1, y1, -d / 2 - 0.3), (x1, y1, d / 2 + 0.3), (x0, y0, d / 2 + 0.3)],
                  [(x0 / 2, 0), (x1 / 2, 0), (x1 / 2, d / 4), (x0 / 2, d / 4)], (nx, ny, 0))
    for s in (-1, 1):
        z = s * d / 2
        for (x0, y0), (x1, y1) in zip(arc, arc[1:]):
            wall.poly([(x0, h, z), (x1, h, z), (x1, y1, z), (x0, y0, z)],
                      [(x0 / 2, h / 2), (x1 / 2, h / 2), (x1 / 2, y1 / 2), (x0 / 2, y0 / 2)], (0, 0, s))
    for x in (-6.0, 5.0):
        board(doors, x - 2.8, x + 2.8, 0.0, 5.0, -d / 2 - 0.03)
        trim.box((6.2, 0.35, 0.3), (x, 5.15, -d / 2 - 0.1))
    strip.wall((w / 2 + 0.02, -d / 2), (w / 2 + 0.02, -d / 2 + 12.0), 1.0, 3.0, whole=False, bay=(2.0, 2.0),
               normal=(1, 0, 0))
    for x in (-w / 2, w / 2):
        for z in (-d / 2, d / 2):
            trim.box((0.3, h, 0.3), (x, h / 2, z))
    trim.box((w + 0.2, 0.3, d + 0.2), (0.0, 0.15, 0.0), top=False)
    finish("Warehouse", [wall, roof, doors, strip, trim])


def hangar():
    """An arched hangar open to the apron at the front, its doors slid back."""
    w, d, h = 30.0, 24.0, 10.0
    wall = Geo(mat("HangarWall", tex=corrugated((0.62, 0.64, 0.68), 61), rough=0.5, metal=0.3))
    roof = Geo(mat("HangarRoof", tex=corrugated((0.52, 0.55, 0.6), 62), rough=0.45, metal=0.4))
    doors = Geo(mat("HangarDoor", tex=roller_door((0.85, 0.45, 0.15), rows=6)))
    inside = Geo(mat("HangarInside", (0.35, 0.36, 0.38)))
    # Walls as slabs: 0.6 thick, the back one and the two sides, open front.
    wall.box((w, h, 0.6), (0.0, h / 2, d / 2), scale=2.0)
    wall.box((0.6, h, d), (-w / 2, h / 2, 0.0), scale=2.0)
    wall.box((0.6, h, d), (w / 2, h / 2, 0.0), scale=2.0)
    n, rise = 10, 3.5
    arc = [(-w / 2 - 0.5 + (w + 1) * i / n, h + rise * math.sin(math.pi * i / n)) for i in range(n + 1)]
    for (x0, y0), (x1, y1) in zip(arc, arc[1:]):
        nx, ny = -(y1 - y0), (x1 - x0)
        roof.poly([(x0, y0, -d / 2 - 0.5), (x1, y1, -d / 2 - 0.5), (x1, y1, d / 2 + 0.5), (x0, y0, d / 2 + 0.5)],
                  [(x0 / 2, 0), (x1 / 2, 0), (x1 / 2, d / 4), (x0 / 2, d / 4)], (nx, ny, 0))
        inside.poly([(x0, y0 - 0.1, -d / 2 - 0.5), (x1, y1 - 0.1, -d / 2 - 0.5), (x1, y1 - 0.1, d / 2),
                     (x0, y0 - 0.1, d / 2)], [(0, 0)] * 4, (-nx, -ny, 0))
    for s in (-1, 1):
        z = s * (d / 2 + 0.3) if s > 0 else -d / 2 - 0.5
        for (x0, y0), (x1, y1) in zip(arc, arc[1:]):
            wall.poly([(x0, h, z), (x1, h, z), (x1, y1, z), (x0, y0, z)],
                      [(x0 / 2, h / 2), (x1 / 2, h / 2), (x1 / 2, y1 / 2), (x0 / 2, y0 / 2)], (0, 0, s))
    wall.box((w + 1.0, 0.8, 0.6), (0.0, h + 0.4, -d / 2 - 0.2), scale=2.0)  # door header
    for s in (-1, 1):
        doors.box((5.0, h, 0.3), (s * (w / 2 - 2.8), h / 2, -d / 2 - 0.6), scale=h)
    finish("Hangar", [wall, roof, doors, inside])


# --- street furniture -------------------------------------------------------


def fence():
    """Eight metres of timber ranch fence along x: posts and three rails."""
    wood = Geo(mat("FenceWood", tex=corrugated((0.72, 0.6, 0.45), 71, ribs=6)))
    for k in range(5):
        wood.box((0.14, 1.4, 0.14), (-4.0 + k * 2.0, 0.7, 0.0), scale=1.0)
    for y in (0.4, 0.8, 1.2):
        wood.box((8.0, 0.16, 0.05), (0.0, y, -0.09), scale=2.0)
    finish("Fence", [wood])


def sign():
    """A direction sign on a post: blue, white border, an arrow."""
    t = rgba(128, 256, (0.12, 0.3, 0.7))
    t[:6, :, :3] = t[-6:, :, :3] = 1.0
    t[:, :6, :3] = t[:, -6:, :3] = 1.0
    yy, xx = np.mgrid[0:128, 0:256]
    shaft = (np.abs(yy - 64) < 12) & (xx > 50) & (xx < 160)
    head = (xx >= 160) & (xx < 210) & (np.abs(yy - 64) < (210 - xx) * 0.9)
    t[shaft | head, :3] = 1.0
    face = Geo(mat("SignFace", tex=t, emit=(0.05, 0.05, 0.05), rough=0.4))
    steel = Geo(mat("SignPost", (0.55, 0.57, 0.6), rough=0.4, metal=0.7))
    steel.box((0.1, 3.2, 0.1), (0.0, 1.6, 0.0), scale=1.0)
    steel.box((1.9, 0.95, 0.04), (0.0, 2.7, 0.0), scale=1.0)
    board(face, -0.92, 0.92, 2.25, 3.15, -0.03)
    board(face, 0.92, -0.92, 2.25, 3.15, 0.03, facing=1)
    finish("Sign", [face, steel])


def build():
    c.reset()
    for fn, path in ((house_a, "house_a"), (house_b, "house_b"), (house_c, "house_c"), (shop, "shop"),
                     (office, "office"), (town_hall, "town_hall"), (fire_station, "fire_station"),
                     (factory, "factory"), (warehouse, "warehouse"), (hangar, "hangar"), (fence, "fence"),
                     (sign, "sign"), (lambda: office_block(19.0, 4, (0.7, 0.72, 0.78), 81), "office_block"),
                     (lambda: office_block(28.0, 6, (0.8, 0.74, 0.62), 85), "office_tower"), (kiosk, "kiosk"), (control_tower, "control_tower"), (terminal, "terminal"),
                     (market_shed, "market_shed"), (market_stall, "market_stall")):
        fn()
        c.export("buildings/%s.glb" % path, SCRIPT)
