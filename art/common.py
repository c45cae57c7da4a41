# Shared helpers for the art scripts: scene reset, materials, procedural
# textures, simple solids and the glTF export with the script's fingerprint.
#
# Coordinates are the game's: x right, y up, z forward. Blender is z up with
# -y forward, so every point passes through g() on its way in.

import math
import os
import tempfile

import bmesh
import bpy
import numpy as np

ART = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(ART)
MODELS = os.path.join(ROOT, "content", "models")
_TMP = tempfile.mkdtemp(prefix="wh-art-")


def fingerprint(script):
    """FNV-1a 64 over common.py then the family script: the game's test
    computes the same value to spot a model older than its script."""
    h = 0xCBF29CE484222325
    for name in ("common.py", script):
        with open(os.path.join(ART, name), "rb") as f:
            for b in f.read():
                h ^= b
                h = (h * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


def g(p):
    return (p[0], -p[2], p[1])


def reset():
    for o in list(bpy.data.objects):
        bpy.data.objects.remove(o, do_unlink=True)
    for coll in (bpy.data.meshes, bpy.data.materials, bpy.data.images, bpy.data.curves):
        for d in list(coll):
            coll.remove(d)


# --- materials and textures -------------------------------------------------

_materials = {}


def material(name, color=(0.8, 0.8, 0.8), rough=0.6, metal=0.0, emit=None, image=None, blend=False, role=None):
    """One material per name per model. A role tells the game what the surface
    is, written into the material's extras: "paint" takes the vehicle colour,
    "brake" lights when braking, "glass" is a window, "marking" lies on
    another surface."""
    m = bpy.data.materials.get(name)
    if m:
        return m
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*color[:3], 1.0)
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = metal
    if emit:
        bsdf.inputs["Emission"].default_value = (*emit[:3], 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    if image is not None:
        tex = m.node_tree.nodes.new("ShaderNodeTexImage")
        tex.image = image
        m.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
        if blend:
            m.node_tree.links.new(tex.outputs["Alpha"], bsdf.inputs["Alpha"])
    if blend:
        m.blend_method = "BLEND"
    if role:
        m["role"] = role
    return m


def image(name, rgba):
    """A texture from an (h, w, 4) float array in 0..1, rows from the top."""
    h, w = rgba.shape[:2]
    assert w <= 1024 and h <= 1024
    path = os.path.join(_TMP, name + ".png")
    img = bpy.data.images.new(name, w, h, alpha=True)
    img.pixels = np.ascontiguousarray(np.clip(rgba[::-1], 0, 1)).ravel()
    img.filepath_raw = path
    img.file_format = "PNG"
    img.save()
    img.pack()
    return img


def noise(h, w, seed, scale=1.0):
    """Smooth value noise, for dirt, bark and tarmac."""
    rng = np.random.default_rng(seed)
    out = np.zeros((h, w))
    for octave in range(4):
        n = 2 ** (octave + 2)
        grid = rng.random((n + 1, n + 1))
        ys = np.linspace(0, n, h, endpoint=False)
        xs = np.linspace(0, n, w, endpoint=False)
        y0, x0 = ys.astype(int), xs.astype(int)
        fy, fx = (ys - y0)[:, None], (xs - x0)[None, :]
        a = grid[y0][:, x0]
        b = grid[y0][:, x0 + 1]
        c = grid[y0 + 1][:, x0]
        d = grid[y0 + 1][:, x0 + 1]
        out += ((a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy) / 2 ** octave
    return out / 1.875 * scale


# 5x7 digits for race numbers and signs.
_DIGITS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}


def stamp_text(rgba, text, x0, y0, cell, color):
    """Draws digits into rgba with their top left at (x0, y0), cell pixels a dot."""
    for i, ch in enumerate(text):
        rows = _DIGITS[ch]
        for r, row in enumerate(rows):
            for c, bit in enumerate(row):
                if bit == "1":
                    x = x0 + (i * 6 + c) * cell
                    y = y0 + r * cell
                    rgba[y:y + cell, x:x + cell] = color


# --- geometry ---------------------------------------------------------------


def mesh(name, verts, faces, mat, uvs=None):
    """An object from game-space vertices and faces (lists of indices)."""
    me = bpy.data.meshes.new(name)
    me.from_pydata([g(v) for v in verts], [], faces)
    me.update()
    if uvs is not None:
        layer = me.uv_layers.new(name="UVMap")
        for poly in me.polygons:
            for li in poly.loop_indices:
                layer.data[li].uv = uvs[me.loops[li].vertex_index]
    ob = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(ob)
    me.materials.append(mat)
    return ob


def box(name, size, center, mat, bevel=0.0, segments=2):
    sx, sy, sz = (s / 2 for s in size)
    cx, cy, cz = center
    v = [(cx + x * sx, cy + y * sy, cz + z * sz) for x in (-1, 1) for y in (-1, 1) for z in (-1, 1)]
    f = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    ob = mesh(name, v, f, mat)
    fix_normals(ob)
    if bevel > 0:
        add_bevel(ob, bevel, segments)
    return ob


def fix_normals(ob):
    bm = bmesh.new()
    bm.from_mesh(ob.data)
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    bm.to_mesh(ob.data)
    bm.free()


def add_bevel(ob, width, segments=2):
    m = ob.modifiers.new("Bevel", "BEVEL")
    m.width = width
    m.segments = segments
    m.limit_method = "ANGLE"
    m.angle_limit = math.radians(35)
    m.harden_normals = False
    return m


def smooth(ob, angle=40):
    for p in ob.data.polygons:
        p.use_smooth = True
    ob.data.use_auto_smooth = True
    ob.data.auto_smooth_angle = math.radians(angle)


def extrude_profile(name, profile, x0, x1, mat, bevel=0.0, segments=2, taper=None):
    """A solid from a closed side profile [(z, y), ...] swept across x0..x1.
    taper(y) narrows each side by that much at height y (tumblehome)."""
    n = len(profile)
    verts = []
    for x in (x0, x1):
        for z, y in profile:
            t = taper(y) if taper else 0.0
            xx = x + t if x == x0 else x - t
            verts.append((xx, y, z))
    faces = [tuple(range(n)), tuple(range(2 * n - 1, n - 1, -1))]
    for i in range(n):
        j = (i + 1) % n
        faces.append((i, j, n + j, n + i))
    ob = mesh(name, verts, faces, mat)
    fix_normals(ob)
    if bevel > 0:
        add_bevel(ob, bevel, segments)
    return ob


def lathe(name, profile, segments, mat, center=(0, 0, 0), axis="x", caps=False):
    """A solid of revolution from [(radius, along), ...] around an axis
    through center; the profile runs from one side to the other."""
    cx, cy, cz = center
    verts = []
    for s in range(segments):
        a = 2 * math.pi * s / segments
        ca, sa = math.cos(a), math.sin(a)
        for r, t in profile:
            if axis == "x":
                verts.append((cx + t, cy + r * ca, cz + r * sa))
            elif axis == "y":
                verts.append((cx + r * ca, cy + t, cz + r * sa))
            else:
                verts.append((cx + r * ca, cy + r * sa, cz + t))
    m = len(profile)
    faces = []
    for s in range(segments):
        s2 = (s + 1) % segments
        for i in range(m - 1):
            faces.append((s * m + i, s * m + i + 1, s2 * m + i + 1, s2 * m + i))
    if caps:
        faces.append(tuple(s * m for s in range(segments)))
        faces.append(tuple(s * m + m - 1 for s in reversed(range(segments))))
    ob = mesh(name, verts, faces, mat)
    fix_normals(ob)
    return ob


def cylinder(name, radius, length, center, mat, axis="x", segments=16, bevel=0.0):
    h = length / 2
    ob = lathe(name, [(radius, -h), (radius, h)], segments, mat, center, axis, caps=True)
    if bevel > 0:
        add_bevel(ob, bevel, 1)
    return ob


def quad_uv(name, corners, mat, uv=((0, 0), (1, 0), (1, 1), (0, 1))):
    """A textured quad; corners in game space, counter-clockwise seen from its front."""
    return mesh(name, list(corners), [(0, 1, 2, 3)], mat, uvs=list(uv))


def join(name, objects):
    """Joins objects (modifiers applied) into one named node."""
    bpy.context.view_layer.update()
    deps = bpy.context.evaluated_depsgraph_get()
    bm = bmesh.new()
    mats = []
    for ob in objects:
        ev = ob.evaluated_get(deps)
        me = bpy.data.meshes.new_from_object(ev)
        me.transform(ob.matrix_world)
        for p in me.polygons:
            slot = ob.data.materials[p.material_index] if ob.data.materials else None
            if slot not in mats:
                mats.append(slot)
            p.material_index = mats.index(slot)
        bm.from_mesh(me)
        bpy.data.meshes.remove(me)
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    for m in mats:
        me.materials.append(m)
    for ob in objects:
        bpy.data.objects.remove(ob, do_unlink=True)
    ob = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(ob)
    return ob


# Far away a building or a prop is drawn from a copy with fewer triangles:
# its node is named after the model's with FAR_NODE after it. Meshes smaller
# than LOW_DETAIL_FROM triangles have too little to take away.
LOW_DETAIL_FAMILIES = ("buildings", "props")
FAR_NODE = ".far"
LOW_DETAIL_FROM = 150
LOW_DETAIL_SHARE = 0.35


def add_low_detail():
    """Adds a decimated copy of every mesh in the scene for the far view."""
    bpy.context.view_layer.update()
    deps = bpy.context.evaluated_depsgraph_get()
    for ob in [o for o in bpy.context.scene.objects if o.type == "MESH"]:
        ev = ob.evaluated_get(deps).data
        if sum(len(p.vertices) - 2 for p in ev.polygons) < LOW_DETAIL_FROM:
            continue
        far = ob.copy()
        far.data = ob.data.copy()
        far.name = ob.name + FAR_NODE
        bpy.context.scene.collection.objects.link(far)
        cut = far.modifiers.new("far", "DECIMATE")
        cut.ratio = LOW_DETAIL_SHARE


def export(relpath, script):
    """Writes the current scene to content/models/relpath as glTF binary."""
    if relpath.split("/")[0] in LOW_DETAIL_FAMILIES:
        add_low_detail()
    path = os.path.join(MODELS, relpath)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    scene = bpy.context.scene
    scene["script"] = "art/" + script
    scene["fingerprint"] = fingerprint(script)
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        export_extras=True,
        export_apply=True,
        export_yup=True,
        export_animations=False,
        export_cameras=False,
        export_lights=False,
    )
    reset()
