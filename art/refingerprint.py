# Brings a committed model's script fingerprint up to date without making the
# model again, for a model that blender no longer makes bit for bit the same
# (its vertices would change by a rounding with nothing else changed).
# Usage: python3 art/refingerprint.py content/models/rooms/showroom.glb ...
# Only the JSON chunk changes; the fingerprint keeps its length, so the
# chunk sizes and the binary chunk stay as they were.
import json
import os
import struct
import sys

ART = os.path.dirname(os.path.abspath(__file__))


def fingerprint(script):
    """The same FNV-1a 64 as common.fingerprint (which needs blender to import)."""
    h = 0xCBF29CE484222325
    for name in ("common.py", script):
        with open(os.path.join(ART, name), "rb") as f:
            for b in f.read():
                h ^= b
                h = (h * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


def refingerprint(path):
    with open(path, "rb") as f:
        data = f.read()
    length = struct.unpack("<I", data[12:16])[0]
    text = data[20:20 + length].decode()
    extras = json.loads(text)["scenes"][0]["extras"]
    old = extras["fingerprint"]
    new = fingerprint(os.path.basename(extras["script"]))
    marked = '"fingerprint":"%s"' % old
    if text.count(marked) != 1:
        sys.exit("%s: the fingerprint is not written once as expected" % path)
    text = text.replace(marked, '"fingerprint":"%s"' % new)
    with open(path, "wb") as f:
        f.write(data[:20] + text.encode() + data[20 + length:])


for p in sys.argv[1:]:
    refingerprint(p)
