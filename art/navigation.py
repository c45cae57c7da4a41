# The navigation arrow: a bold flat arrow pointing along +z, lit from within
# so it reads against sky, asphalt and buildings alike, on a dark rim that
# keeps its edge sharp over bright surfaces.

import common as c

SCRIPT = "navigation.py"

# Half widths and lengths in metres: shaft, head, back end and tip.
SHAFT = 0.2
HEAD = 0.56
BACK = -0.7
NECK = 0.05
TIP = 0.78


def outline(grow):
    """The arrow's outline, pushed out by about grow on every side."""
    return [
        (-SHAFT - grow, BACK - grow),
        (SHAFT + grow, BACK - grow),
        (SHAFT + grow, NECK - grow),
        (HEAD + grow * 1.8, NECK - grow),
        (0.0, TIP + grow * 2.0),
        (-HEAD - grow * 1.8, NECK - grow),
        (-SHAFT - grow, NECK - grow),
    ]


def slab(name, points, y0, y1, mat):
    """The outline swept from height y0 to y1: one flat solid."""
    n = len(points)
    verts = [(x, y, z) for y in (y0, y1) for x, z in points]
    faces = [tuple(range(n - 1, -1, -1)), tuple(range(n, 2 * n))]
    for i in range(n):
        j = (i + 1) % n
        faces.append((i, j, n + j, n + i))
    ob = c.mesh(name, verts, faces, mat)
    c.fix_normals(ob)
    return ob


def arrow():
    glow = c.material("ArrowGlow", (1.0, 0.78, 0.08), rough=0.5, emit=(0.95, 0.62, 0.02))
    core = c.material("ArrowCore", (1.0, 0.95, 0.6), rough=0.5, emit=(1.0, 0.9, 0.45))
    rim = c.material("ArrowRim", (0.04, 0.05, 0.08), rough=0.8)
    parts = [
        slab("Rim", outline(0.09), -0.05, 0.07, rim),
        slab("Body", outline(0.0), 0.0, 0.1, glow),
        # A pale stripe down the middle gives the arrow a lit ridge to catch the eye.
        slab("Core", [(-0.07, BACK + 0.12), (0.07, BACK + 0.12), (0.07, NECK + 0.08), (0.0, TIP - 0.22),
                      (-0.07, NECK + 0.08)], 0.1, 0.115, core),
    ]
    c.join("Arrow", parts)


def build():
    c.reset()
    arrow()
    c.export("navigation/arrow.glb", SCRIPT)
