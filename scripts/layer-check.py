#!/usr/bin/env python3
"""Checks the includes the compiler really follows against the layers.

game/ sees platform/, game/ and the standard library only (no relative path
out, no GL, audio or loader header); platform/ sees the standard library and
glm; an engine folder sees platform/, itself, the engine folders it uses in
CMakeLists.txt (written to BUILD/engine-layers.txt) and outside libraries,
never game/ or app/. The folders' uses must form layers: no cycle.

Every engine and game source of BUILD/compile_commands.json is preprocessed
with -H, which prints each header as it is opened together with its depth, so
an include is judged by the file it reached, however it was spelt. A header
already opened in that unit is not printed again (include guards), so it is
judged where the compiler first reached it.

    scripts/layer-check.py [BUILD]        (run by scripts/lint.sh)
"""

import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
STD_LIBRARY = re.compile(r"^/usr/include/(c\+\+/|[^/]+-linux-gnu[^/]*/c\+\+/)")
GLM = "/usr/include/glm/"


def folder_of(path):
    """('game', None), ('platform', None), ('engine', name), ('app', None), or None outside the tree."""
    if not path.startswith(ROOT + "/"):
        return None
    parts = os.path.relpath(path, ROOT).split("/")
    if parts[0] == "engine" and len(parts) > 2:
        return ("engine", parts[1])
    return (parts[0], None)


def read_layers(build):
    uses = {}
    with open(os.path.join(build, "engine-layers.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or ":" not in line:
                continue
            name, below = line.split(":", 1)
            uses[name.strip()] = set(below.split())
    return uses


def cycle_in(uses):
    """A ring of folders that use each other, or None."""
    done = set()

    def visit(path):
        for below in sorted(uses.get(path[-1], ())):
            if below in path:
                return path[path.index(below):] + [below]
            if below not in done:
                ring = visit(path + [below])
                if ring:
                    return ring
        done.add(path[-1])
        return None

    for node in sorted(uses):
        ring = None if node in done else visit([node])
        if ring:
            return ring
    return None


def includes_of(entry):
    """The source, its (includer, included) pairs as real paths, and the errors when it does not preprocess."""
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a == "-o":
            skip = True
        elif a != "-c":
            out.append(a)
    run = subprocess.run(out + ["-E", "-o", os.devnull, "-H", "-w"], cwd=entry["directory"], capture_output=True, text=True,
                         check=False)
    source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    stack, pairs, errors = [source], [], []
    for line in run.stderr.splitlines():
        if line.startswith("Multiple include guards"):
            break
        m = re.match(r"^(\.+) (.+)$", line)
        if not m:
            errors.append(line)
            continue
        depth = len(m.group(1))
        path = os.path.realpath(os.path.join(entry["directory"], m.group(2)))
        del stack[depth:]
        pairs.append((stack[depth - 1], path))
        stack.append(path)
    return source, pairs, "\n".join(errors) if run.returncode != 0 else None


def judge(includer, included, uses):
    """An error text, or None when the include is allowed."""
    at = folder_of(includer)
    to = folder_of(included)
    if at is None or at[0] in ("app", "tests", "bench", "fuzz"):
        return None
    std = bool(STD_LIBRARY.match(included))
    if at[0] == "game":
        ok = std or (to is not None and to[0] in ("game", "platform"))
        return None if ok else "game/ reaches beyond platform/, game/ and the standard library"
    if at[0] == "platform":
        ok = std or included.startswith(GLM) or to == ("platform", None)
        return None if ok else "platform/ reaches beyond the standard library and glm"
    if at[0] != "engine":
        return None
    if to is not None and to[0] in ("game", "app"):
        return f"engine code includes {to[0]}/"
    if to is None or to[0] != "engine" or to[1] == at[1]:
        return None
    if to[1] in uses.get(at[1], ()):
        return None
    return f"engine/{at[1]}/ uses engine/{to[1]}/, which CMakeLists.txt does not give it"


def main():
    build = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    uses = read_layers(build)
    failures = []
    ring = cycle_in(uses)
    if ring:
        failures.append("the engine folders use each other in a ring: " + " -> ".join(ring))
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = [e for e in json.load(f)
                   if folder_of(os.path.realpath(os.path.join(e["directory"], e["file"]))) is not None
                   and folder_of(os.path.realpath(os.path.join(e["directory"], e["file"])))[0] in ("engine", "game")]
    arrows = set()
    with ThreadPoolExecutor(max_workers=int(os.environ.get("WH_JOBS", os.cpu_count() or 1))) as pool:
        for source, pairs, error in pool.map(includes_of, entries):
            if error is not None:
                failures.append(f"{os.path.relpath(source, ROOT)}: does not preprocess:\n{error}")
            for includer, included in pairs:
                at, to = folder_of(includer), folder_of(included)
                if at and to and at[0] == to[0] == "engine" and at[1] != to[1]:
                    arrows.add((at[1], to[1]))
                problem = judge(includer, included, uses)
                if problem:
                    failures.append(f"{os.path.relpath(includer, ROOT)} includes {included}: {problem}")
    back = sorted(a for a in arrows if a[1] not in uses.get(a[0], ()))
    print(f"arrows between engine folders: {len(arrows)}, running back up: {len(back)}"
          + "".join(f"\n  {a} -> {b} (known until the render-input merge)" for a, b in back))
    for f in sorted(set(failures)):
        print(f, file=sys.stderr)
    if failures:
        print(f"layer check: {len(set(failures))} problems", file=sys.stderr)
        return 1
    print("layer check: every include keeps to its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
