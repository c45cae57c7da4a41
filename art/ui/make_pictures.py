#!/usr/bin/env python3
"""Draws the game's interface pictures (icons, emoji faces, the menu's tile for
another game) into
content/pictures/ as PNG files. Plain Python only: shapes are tested per
pixel with 4x4 supersampling and written with zlib, so the pictures come out
the same on every machine.

    python3 art/ui/make_pictures.py
"""
import math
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
                    for test, c in layers:
                        if test(x, y):
                            colour = c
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


def pause():
    return [(disc(0, 0, 0.95), (30, 34, 44, 200)), (box(-0.42, -0.5, -0.14, 0.5), WHITE),
            (box(0.14, -0.5, 0.42, 0.5), WHITE)]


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
    write_png(os.path.join(OUT, "app-icon.png"), render(app_icon(), ICON_SIZE, ICON_SIZE), ICON_SIZE, ICON_SIZE)
    print("wrote app-icon")
    pictures = {"icon-coin": coin(), "icon-gem": gem(), "icon-lock": lock(), "icon-pause": pause(),
                "icon-settings": settings()}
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
