# Makes every model in content/models: blender -b --python art/build.py [-- family ...]
import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

FAMILIES = ["cars", "aircraft", "character", "pickups", "props", "buildings", "effects", "rooms", "navigation", "town"]

wanted = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else FAMILIES
for family in wanted:
    if family not in FAMILIES:
        sys.exit("unknown art family: %s (known: %s)" % (family, ", ".join(FAMILIES)))
    importlib.import_module(family).build()
    print("art: made", family)
