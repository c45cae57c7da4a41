#!/usr/bin/env python3
"""Draws the game's interface pictures (icons, the on-screen driving controls,
emoji faces, the menu's tile for another game) into
content/pictures/ as PNG files. Plain Python only: shapes are tested per
pixel with 4x4 supersampling and written with zlib, so the pictures come out
the same on every machine.

    python3 art/ui/make_pictures.py
"""
import math
import multiprocessing
import os
import struct
import zlib

SIZE = 128
SAMPLES = 4
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "pictures")


def write_png(path, pixels, width, height):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def render(layers, width=SIZE, height=SIZE):
    """layers: list of (test(x, y) -> bool, (r, g, b, a)); later layers paint over earlier ones.
    Coordinates run from -1 to 1 across and up, whatever the picture's shape."""
    pixels = [0] * (width * height * 4)
    for py in range(height):
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = ((px + (sx + 0.5) / SAMPLES) / width) * 2 - 1
                    y = 1 - ((py + (sy + 0.5) / SAMPLES) / height) * 2
                    colour = (0, 0, 0, 0)
                    for test, c in reversed(layers):
                        if test(x, y):
                            colour = c
                            break
                    a = colour[3] / 255
                    for i in range(3):
                        acc[i] += colour[i] * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            i = (py * width + px) * 4
            alpha = acc[3] / n
            for k in range(3):
                pixels[i + k] = int(round(acc[k] / acc[3])) if acc[3] > 0 else 0
            pixels[i + 3] = int(round(alpha * 255))
    return pixels


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def arc(cx, cy, r, width, start, end):
    """A stroke along the circle of radius r between the angles start..end (degrees)."""
    def test(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > width / 2:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return start <= a <= end if start <= end else (a >= start or a <= end)
    return test


def polygon(points):
    def test(x, y):
        inside = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return inside
    return test


GOLD, GOLD_DARK = (250, 196, 40, 255), (196, 138, 20, 255)
INK = (35, 30, 40, 255)
WHITE = (255, 255, 255, 255)


def coin():
    return [(disc(0, 0, 0.92), GOLD_DARK), (disc(0, 0, 0.8), GOLD), (ring(0, 0, 0.55, 0.63), GOLD_DARK),
            (box(-0.1, -0.35, 0.1, 0.35), GOLD_DARK)]


def gem():
    outline = [(0, -0.9), (0.85, 0.25), (0.5, 0.7), (-0.5, 0.7), (-0.85, 0.25)]
    top = [(-0.5, 0.7), (0.5, 0.7), (0.85, 0.25), (-0.85, 0.25)]
    return [(polygon(outline), (40, 120, 230, 255)), (polygon(top), (110, 185, 255, 255)),
            (polygon([(-0.2, 0.25), (0.2, 0.25), (0, -0.75)]), (80, 160, 245, 255))]


def lock():
    return [(arc(0, 0.2, 0.42, 0.16, 0, 180), (200, 205, 215, 255)), (box(-0.42, 0.05, -0.26, 0.2), (200, 205, 215, 255)),
            (box(0.26, 0.05, 0.42, 0.2), (200, 205, 215, 255)), (box(-0.62, -0.85, 0.62, 0.1), GOLD),
            (disc(0, -0.3, 0.14), INK), (box(-0.05, -0.62, 0.05, -0.3), INK)]


def settings():
    def gear(x, y):
        d = math.hypot(x, y)
        a = math.atan2(y, x)
        teeth = 0.72 + 0.16 * (1 if math.cos(8 * a) > 0.2 else 0)
        return d <= teeth
    return [(gear, (200, 205, 215, 255)), (disc(0, 0, 0.3), (0, 0, 0, 0))]


def face(colour, mouth, eyes, extra=None):
    layers = [(disc(0, 0, 0.94), (max(colour[0] - 50, 0), max(colour[1] - 50, 0), max(colour[2] - 50, 0), 255)),
              (disc(0, 0, 0.86), colour)]
    layers += eyes
    layers += mouth
    if extra:
        layers += extra
    return layers


YELLOW = (255, 214, 60, 255)
BLUE = (140, 170, 230, 255)
dots = [(disc(-0.32, 0.25, 0.11), INK), (disc(0.32, 0.25, 0.11), INK)]
wide = [(disc(-0.32, 0.25, 0.16), WHITE), (disc(0.32, 0.25, 0.16), WHITE), (disc(-0.3, 0.22, 0.08), INK),
        (disc(0.3, 0.22, 0.08), INK)]
closed = [(arc(-0.32, 0.18, 0.14, 0.07, 20, 160), INK), (arc(0.32, 0.18, 0.14, 0.07, 20, 160), INK)]
wink = [(disc(-0.32, 0.25, 0.11), INK), (arc(0.32, 0.18, 0.14, 0.07, 20, 160), INK)]
shades = [(box(-0.62, 0.12, -0.08, 0.38), INK), (box(0.08, 0.12, 0.62, 0.38), INK), (box(-0.1, 0.28, 0.1, 0.34), INK)]
stars = [(polygon([(-0.32 + 0.16 * math.cos(math.radians(90 + 72 * k)) * (1 if k % 2 == 0 else 1),
                    0.25 + 0.16 * math.sin(math.radians(90 + 72 * k))) for k in (0, 2, 4, 1, 3)]), (230, 60, 60, 255)),
         (polygon([(0.32 + 0.16 * math.cos(math.radians(90 + 72 * k)),
                    0.25 + 0.16 * math.sin(math.radians(90 + 72 * k))) for k in (0, 2, 4, 1, 3)]), (230, 60, 60, 255))]
smile = [(arc(0, -0.05, 0.5, 0.1, 200, 340), INK)]
grin = [(polygon([(-0.5, -0.2), (0.5, -0.2), (0.3, -0.55), (-0.3, -0.55)]), INK),
        (box(-0.42, -0.3, 0.42, -0.2), WHITE)]
open_smile = [(lambda x, y: y <= -0.2 and x * x + (y + 0.2) ** 2 <= 0.2, INK),
              (lambda x, y: y <= -0.45 and x * x / 0.08 + (y + 0.55) ** 2 / 0.02 <= 1, (230, 90, 100, 255))]
frown = [(arc(0, -0.75, 0.42, 0.1, 35, 145), INK)]
flat = [(box(-0.3, -0.45, 0.3, -0.36), INK)]
oh = [(ring(0, -0.42, 0.1, 0.19), INK)]
tear = [(polygon([(0.32, 0.05), (0.42, -0.2), (0.22, -0.2)]), (90, 160, 240, 255)), (disc(0.32, -0.22, 0.1), (90, 160, 240, 255))]
brows = [(polygon([(-0.55, 0.55), (-0.15, 0.42), (-0.15, 0.5), (-0.55, 0.62)]), INK),
         (polygon([(0.55, 0.55), (0.15, 0.42), (0.15, 0.5), (0.55, 0.62)]), INK)]
blush = [(disc(-0.55, -0.12, 0.12), (245, 140, 120, 200)), (disc(0.55, -0.12, 0.12), (245, 140, 120, 200))]

HAPPY = [
    face(YELLOW, smile, dots),
    face(YELLOW, grin, dots),
    face(YELLOW, open_smile, wide),
    face(YELLOW, smile, closed, blush),
    face(YELLOW, smile, wink),
    face(YELLOW, grin, shades),
    face(YELLOW, open_smile, stars),
    face(YELLOW, open_smile, closed),
    face((255, 190, 70, 255), grin, wide),
    face(YELLOW, smile, dots, blush),
    face((255, 225, 110, 255), open_smile, wink, blush),
]
SAD = [
    face(BLUE, frown, dots),
    face(BLUE, frown, dots, tear),
    face(BLUE, flat, dots),
    face(BLUE, oh, wide),
    face((230, 120, 100, 255), frown, dots, brows),
    face(BLUE, frown, closed, tear),
    face((200, 200, 210, 255), flat, closed),
]


# The menu's tile for another game (250 x 150 on the reference screen): a harbour
# with a crane, stacked containers and a tug; the bottom stays dark for the caption.
PROMO_W, PROMO_H = 250, 150


def promo_harbour():
    sea = (40, 96, 150, 255)
    return [(box(-1, -1, 1, 1), (150, 196, 230, 255)), (disc(0.62, 0.62, 0.14), (255, 226, 120, 255)),
            (box(-1, -1, 1, -0.05), sea), (box(-1, -0.12, 0.05, 0.02), (120, 124, 130, 255)),
            (box(-0.92, 0.02, -0.62, 0.3), (214, 84, 60, 255)), (box(-0.6, 0.02, -0.3, 0.3), (60, 150, 110, 255)),
            (box(-0.92, 0.3, -0.62, 0.58), (60, 110, 190, 255)), (box(-0.28, 0.02, 0.02, 0.3), (235, 180, 50, 255)),
            (box(-0.12, 0.02, -0.05, 0.92), (240, 190, 40, 255)), (box(-0.5, 0.82, 0.45, 0.9), (240, 190, 40, 255)),
            (box(0.3, 0.45, 0.32, 0.82), (60, 60, 70, 255)), (box(0.24, 0.36, 0.38, 0.46), (214, 84, 60, 255)),
            (polygon([(0.2, -0.38), (0.95, -0.38), (0.85, -0.62), (0.28, -0.62)]), (214, 84, 60, 255)),
            (box(0.4, -0.38, 0.72, -0.12), WHITE), (box(0.5, -0.12, 0.6, 0.02), INK),
            (box(-1, -1, 1, -0.55), (22, 30, 44, 230))]


# The on-screen driving controls. Each is drawn at twice the size it has on the
# reference screen and in its shape, so that nothing is stretched. Coordinates
# of the drawings below run -1..1 up the picture and as far across as its shape
# makes them (a picture twice as wide as high: -2..2), so a disc stays round.
# Each control has a held look: a brighter backing lit in its own colour.
CONTROL_SCALE = 2
GLASS, GLASS_HELD = (18, 22, 30, 140), (235, 240, 250, 120)
RIM = (255, 255, 255, 150)
SYMBOL, SYMBOL_EDGE = (246, 247, 250, 255), (18, 22, 30, 235)
GREEN, RED, AMBER, WATER = (70, 210, 110, 255), (235, 70, 60, 255), (250, 190, 40, 255), (70, 160, 250, 255)


def aspect(layers, a):
    """The layers drawn in true proportions on a picture a times as wide as high."""
    return [((lambda t: lambda x, y: t(x * a, y))(t), c) for t, c in layers]


def moved(test, dx, dy, k=1.0):
    return lambda x, y: test((x - dx) / k, (y - dy) / k)


def turned(test, degrees, cx=0.0, cy=0.0):
    cs, sn = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return lambda x, y: test(cx + (x - cx) * cs + (y - cy) * sn, cy - (x - cx) * sn + (y - cy) * cs)


def rounded(x0, y0, x1, y1, r):
    def test(x, y):
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return x0 <= x <= x1 and y0 <= y <= y1 and dx * dx + dy * dy <= r * r
    return test


def segment(ax, ay, bx, by, width):
    """A stroke from a to b with round ends."""
    def test(x, y):
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        return (x - ax - t * vx) ** 2 + (y - ay - t * vy) ** 2 <= width * width / 4
    return test


def union(*tests):
    return lambda x, y: any(t(x, y) for t in tests)


def outlined(test, grow=0.06):
    """The symbol in light over a dark edge, so it reads on sky and asphalt alike."""
    around = [(grow * math.cos(k * math.pi / 8), grow * math.sin(k * math.pi / 8)) for k in range(16)]

    def edge(x, y):
        return any(test(x + dx, y + dy) for dx, dy in around)
    return [(edge, SYMBOL_EDGE), (test, SYMBOL)]


def backing(a, held, accent):
    """The translucent plate under a symbol: glass with a light rim, lit in the accent when held."""
    shape = rounded(-a + 0.04, -0.96, a - 0.04, 0.96, min(a, 1.0) * 0.9)
    inner = rounded(-a + 0.11, -0.89, a - 0.11, 0.89, min(a, 1.0) * 0.83)
    rim = (accent[0], accent[1], accent[2], 255) if held else RIM
    glass = (accent[0], accent[1], accent[2], 150) if held else GLASS
    return [(shape, rim), (inner, glass)]


def arrow(direction):
    tip = 0.62 * direction
    head = polygon([(tip, 0), (tip - 0.62 * direction, 0.55), (tip - 0.62 * direction, -0.55)])
    return union(head, box(min(-0.55 * direction, 0.05 * direction), -0.2, max(-0.55 * direction, 0.05 * direction), 0.2))


def pedal_symbol(width, height, cy, accent, ridges):
    """A pedal seen from the seat: a plate wider at the top, ridged, on its arm."""
    top, bottom = cy + height, cy - height
    plate = polygon([(-width * 0.82, bottom), (width * 0.82, bottom), (width, top), (-width, top)])
    arm = box(-0.07, bottom - 0.2, 0.07, bottom)
    lines = [box(-width * 0.62, y - 0.035, width * 0.62, y + 0.035)
             for y in [cy + height * (2 * k / (ridges + 1) - 1) for k in range(1, ridges + 1)]]
    return outlined(union(plate, arm), 0.07) + [(union(*lines), (96, 102, 114, 255)),
                                                (box(-width * 0.82, bottom, width * 0.82, bottom + 0.09), accent)]


def handbrake_symbol():
    lever = segment(-0.5, -0.45, 0.35, 0.4, 0.28)
    grip = segment(0.15, 0.2, 0.5, 0.55, 0.42)
    pivot = disc(-0.5, -0.45, 0.28)
    return outlined(union(lever, grip, pivot)) + [(disc(-0.5, -0.45, 0.12), RED), (disc(0.56, 0.61, 0.1), RED)]


def horn_symbol():
    bell = polygon([(-0.5, -0.18), (-0.5, 0.18), (0.15, 0.5), (0.15, -0.5)])
    body = union(bell, box(-0.72, -0.16, -0.45, 0.16))
    waves = union(arc(0.15, 0, 0.42, 0.1, 320, 40), arc(0.15, 0, 0.64, 0.1, 325, 35))
    return outlined(union(body, waves))


def spray_symbol(nozzle_angle, hose):
    """A nozzle (on a hose, or the truck's cannon on its mount) with a fan of water from its mouth."""
    nozzle = union(box(-0.55, -0.13, 0.2, 0.13), polygon([(0.2, -0.2), (0.2, 0.2), (0.42, 0.12), (0.42, -0.12)]))
    mount = segment(-0.75, -0.45, -0.45, -0.45, 0.16) if hose else box(-0.5, -0.75, -0.2, -0.1)
    body = moved(turned(nozzle, nozzle_angle), -0.25, -0.3)
    mouth_a = math.radians(nozzle_angle)
    mx, my = -0.25 + 0.42 * math.cos(mouth_a), -0.3 + 0.42 * math.sin(mouth_a)
    jets = union(*[segment(mx + 0.1 * math.cos(mouth_a + d), my + 0.1 * math.sin(mouth_a + d),
                           mx + 0.62 * math.cos(mouth_a + d), my + 0.62 * math.sin(mouth_a + d), 0.1)
                   for d in (-0.35, 0.0, 0.35)])
    water = outlined(jets, 0.05)
    water[-1] = (jets, WATER)
    return outlined(union(body, mount)) + water


def figure(stride, lean):
    """A walking or running figure: head, body and limbs as strokes."""
    hip = (0.0, -0.15)
    neck = (hip[0] + lean, 0.35)
    legs = [segment(*hip, hip[0] + stride, -0.6, 0.17), segment(*hip, hip[0] - stride * 0.8, -0.62, 0.17)]
    arms = [segment(*neck, neck[0] + stride * 0.8, 0.0, 0.14), segment(*neck, neck[0] - stride * 0.7, 0.05, 0.14)]
    return union(disc(neck[0] + lean * 0.4, 0.6, 0.17), segment(*hip, *neck, 0.2), *legs, *arms)


def plane(nose_up):
    body = union(segment(-0.55, 0, 0.5, 0, 0.22), polygon([(-0.1, 0.05), (0.15, 0.05), (-0.05, -0.45), (-0.25, -0.45)]),
                 polygon([(-0.6, 0.05), (-0.45, 0.05), (-0.6, 0.38), (-0.72, 0.38)]))
    return turned(body, 22 if nose_up else -22)


def pitch_symbol(nose_up):
    sign = 1 if nose_up else -1
    head = polygon([(0.72, 0.62 * sign), (0.52, 0.28 * sign), (0.92, 0.28 * sign)])
    stem = box(0.66, min(-0.1 * sign, 0.3 * sign), 0.78, max(-0.1 * sign, 0.3 * sign))
    return outlined(union(moved(plane(nose_up), -0.25, 0, 0.8), head, stem))


def pause_symbol():
    return outlined(union(rounded(-0.34, -0.45, -0.1, 0.45, 0.06), rounded(0.1, -0.45, 0.34, 0.45, 0.06)))


def door_symbol():
    frame = polygon([(-0.6, -0.85), (0.6, -0.85), (0.6, 0.45), (0.1, 0.85), (-0.6, 0.85)])
    window = polygon([(-0.45, 0.1), (0.45, 0.1), (0.45, 0.38), (0.05, 0.7), (-0.45, 0.7)])
    return outlined(frame) + [(window, (120, 175, 230, 255)), (rounded(0.12, -0.2, 0.45, -0.06, 0.05), INK)]


def reset_symbol():
    """A round arrow: the car put back on its wheels."""
    loop = arc(0, 0, 0.5, 0.2, 60, 330)
    head = polygon([(0.51, 0.28), (0.06, 0.1), (0.44, 0.76)])
    return outlined(union(loop, head))


def steering_wheel(held):
    """A three-spoke wheel, dark rubber with a light face, its top marked."""
    rim_light = (250, 252, 255, 255) if held else (236, 238, 244, 255)
    tyre = (12, 14, 20, 240)
    spokes = union(segment(-0.8, -0.02, 0.8, -0.02, 0.2), segment(0, -0.02, 0, -0.8, 0.22))
    spokes_edge = union(segment(-0.8, -0.02, 0.8, -0.02, 0.29), segment(0, -0.02, 0, -0.8, 0.31))
    layers = [(disc(0, 0, 0.99), tyre), (disc(0, 0, 0.76), (10, 12, 18, 110 if held else 70)),
              (ring(0, 0, 0.78, 0.96), rim_light), (ring(0, 0, 0.8, 0.82), (190, 195, 205, 255)),
              (spokes_edge, tyre), (spokes, rim_light), (disc(0, 0, 0.3), tyre), (disc(0, 0, 0.24), rim_light),
              (disc(0, 0, 0.13), (60, 150, 245, 255) if held else (90, 96, 108, 255)),
              (arc(0, 0, 0.87, 0.18, 80, 100), AMBER)]
    return layers


# name: (size on the reference screen, the symbol's layers, the accent, where the
# caption goes: "below", "right" or None; captions are the controls' own labels).
def control_pictures():
    up = 0.28  # a symbol over a caption sits this far up
    return {
        "left": ((120, 120), outlined(moved(arrow(-1), 0, 0, 1.1)), WATER, None),
        "right": ((120, 120), outlined(moved(arrow(1), 0, 0, 1.1)), WATER, None),
        "gas": ((120, 170), pedal_symbol(0.4, 0.44, 0.2, GREEN, 4), GREEN, "below"),
        "brake": ((120, 100), pedal_symbol(0.68, 0.3, up + 0.04, RED, 3), RED, "below"),
        "handbrake": ((120, 60), [(moved(t, -1.22, 0, 0.78), c) for t, c in handbrake_symbol()], AMBER, "right"),
        "horn": ((100, 70), [(moved(t, -0.72, 0, 0.72), c) for t, c in horn_symbol()], AMBER, "right"),
        "water": ((120, 100), [(moved(t, 0, up, 0.72), c) for t, c in spray_symbol(30, False)], WATER, "below"),
        "hose": ((120, 100), [(moved(t, 0, up, 0.72), c) for t, c in spray_symbol(30, True)], WATER, "below"),
        "walk": ((120, 170), outlined(moved(figure(0.25, 0.05), 0, 0.2, 0.72)), GREEN, "below"),
        "back": ((120, 100), outlined(moved(turned(arrow(1), -90), 0, up, 0.72)), RED, "below"),
        "run": ((120, 60), outlined(moved(figure(0.45, 0.25), -1.3, -0.02, 0.9)), AMBER, "right"),
        "pitch-up": ((120, 80), [(moved(t, 0, 0.28, 0.88), c) for t, c in pitch_symbol(True)], WATER, "below"),
        "pitch-down": ((120, 80), [(moved(t, 0, 0.28, 0.88), c) for t, c in pitch_symbol(False)], WATER, "below"),
        "pause": ((90, 70), pause_symbol(), WATER, None),
        "reset": ((150, 50), [(moved(t, -2.3, 0, 0.72), c) for t, c in reset_symbol()], AMBER, "right"),
        # The showroom's arrows: a tall plate under the label's chevron.
        "showroom-prev": ((80, 120), [], WATER, None),
        "showroom-next": ((80, 120), [], WATER, None),
        # The prompt to get in: a door on the left of a red button, its words on the right.
        "door": ((300, 60), [(rounded(-4.89, -0.89, 4.89, 0.89, 0.83), (178, 44, 34, 235))] +
                 [(moved(t, -4.2, 0, 0.72), c) for t, c in door_symbol()], AMBER, None),
    }


def control_layers(size, symbol, accent, held):
    a = size[0] / size[1]
    return aspect(backing(a, held, accent) + symbol, a)


def control_jobs():
    jobs = []
    for name, (size, symbol, accent, _) in control_pictures().items():
        w, h = size[0] * CONTROL_SCALE, size[1] * CONTROL_SCALE
        jobs.append(("control-" + name, w, h, control_layers(size, symbol, accent, False)))
        jobs.append(("control-" + name + "-held", w, h, control_layers(size, symbol, accent, True)))
    side = 230 * CONTROL_SCALE
    jobs.append(("control-wheel", side, side, steering_wheel(False)))
    jobs.append(("control-wheel-held", side, side, steering_wheel(True)))
    return jobs


def render_control(index):
    name, w, h, layers = control_jobs()[index]
    write_png(os.path.join(OUT, name + ".png"), render(layers, w, h), w, h)
    return name


# The game's own icon (desktop menus, the phone's launcher): a steering wheel over a
# road at dusk, on a rounded square that reads at 48 pixels as well as at 256.
ICON_SIZE = 256


def rounded_square(r, corner):
    def test(x, y):
        dx, dy = max(abs(x) - (r - corner), 0), max(abs(y) - (r - corner), 0)
        return dx * dx + dy * dy <= corner * corner
    return test


def app_icon():
    wheel = (250, 250, 250, 255)
    spoke = 0.09
    return [(rounded_square(0.98, 0.3), (24, 60, 120, 255)),
            (lambda x, y: rounded_square(0.98, 0.3)(x, y) and y < -0.05, (38, 42, 52, 255)),
            (polygon([(-0.12, -0.05), (0.12, -0.05), (0.7, -0.98), (-0.7, -0.98)]), (70, 74, 86, 255)),
            (polygon([(-0.025, -0.05), (0.025, -0.05), (0.06, -0.4), (-0.06, -0.4)]), (250, 210, 60, 255)),
            (polygon([(-0.07, -0.55), (0.07, -0.55), (0.1, -0.95), (-0.1, -0.95)]), (250, 210, 60, 255)),
            (disc(0.0, 0.28, 0.2), (255, 180, 70, 255)),
            (ring(0, 0.08, 0.5, 0.66), wheel),
            (box(-0.5, 0.02, 0.5, 0.02 + 2 * spoke), wheel),
            (box(-spoke, -0.5, spoke, 0.08), wheel),
            (disc(0, 0.08, 0.17), wheel), (disc(0, 0.08, 0.09), (24, 60, 120, 255))]


def main():
    os.makedirs(OUT, exist_ok=True)
    # The controls are large: one process each, the same pixels whatever the order.
    with multiprocessing.Pool(min(6, os.cpu_count() or 1)) as pool:
        for name in pool.map(render_control, range(len(control_jobs()))):
            print("wrote", name)
    write_png(os.path.join(OUT, "app-icon.png"), render(app_icon(), ICON_SIZE, ICON_SIZE), ICON_SIZE, ICON_SIZE)
    print("wrote app-icon")
    pictures = {"icon-coin": coin(), "icon-gem": gem(), "icon-lock": lock(), "icon-settings": settings()}
    for i, layers in enumerate(HAPPY):
        pictures["emoji-happy-%d" % i] = layers
    for i, layers in enumerate(SAD):
        pictures["emoji-sad-%d" % i] = layers
    for name, layers in pictures.items():
        write_png(os.path.join(OUT, name + ".png"), render(layers), SIZE, SIZE)
        print("wrote", name)
    write_png(os.path.join(OUT, "promo-harbour-haul.png"), render(promo_harbour(), PROMO_W, PROMO_H), PROMO_W,
              PROMO_H)
    print("wrote promo-harbour-haul")


if __name__ == "__main__":
    main()
