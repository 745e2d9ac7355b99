#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The folders of src/ are the layers: a source includes from its own folder
and from the folders of the libraries its library links, never from a folder
above, and the editor core's members are defined in app/ only. Every folder
of src/ is listed here; a new one must say what it stands on.

    check_layers.py SOURCE_DIR
"""
import os
import re
import sys

# What each folder's library links directly (the build's include folders
# follow the same links; see ondrix_expose_folder in src/CMakeLists.txt).
LINKS = {
    "playiface": [],  # the playback C interface: port handle, song event, timer
    "timer": ["playiface"],
    "seqplay": ["playiface", "timer"],
    "model": [],
    "midi": ["model"],
    "synth": ["midi"],
    "files": ["midi", "seqplay", "timer", "playiface"],
    "app": ["files", "synth"],
    "platform": ["midi", "synth"],
    "controls/logic": ["model"],
    "controls": ["controls/logic"],
    "panel": ["app", "controls", "platform"],
    "program": ["panel"],
    "program/icons": ["program"],  # draws the PNG icons at build time
    "cli": ["app", "platform"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+(?:/logic)?)/[^"]+"', re.M)
MEMBER = re.compile(r"\bEditorCore::\w+\s*\(")
SOURCE = (".h", ".c", ".cpp", ".inc")


def visible(folder, seen=None):
    seen = set() if seen is None else seen
    if folder not in seen:
        seen.add(folder)
        for below in LINKS[folder]:
            visible(below, seen)
    return seen


def folders(src):
    for root, dirs, files in os.walk(src):
        dirs.sort()
        rel = os.path.relpath(root, src)
        if rel != "." and any(f.endswith(SOURCE) for f in files):
            yield rel, sorted(f for f in files if f.endswith(SOURCE))


def main():
    src = os.path.join(sys.argv[1], "src")
    faults = []
    for folder, names in folders(src):
        if folder not in LINKS:
            faults.append(f"src/{folder}/ is not a layer of check_layers.py")
            continue
        sees = visible(folder)
        for name in names:
            text = open(os.path.join(src, folder, name), encoding="utf-8").read()
            for m in INCLUDE.finditer(text):
                target = m.group(1)
                if target not in sees:
                    faults.append(f"src/{folder}/{name} includes {target}/, which it does not link")
            if folder != "app" and MEMBER.search(text):
                faults.append(f"src/{folder}/{name} defines a member of EditorCore")
    if faults:
        sys.exit("layer faults:\n  " + "\n  ".join(faults))
    print(f"layers: every include of {len(LINKS)} folders runs downwards")


if __name__ == "__main__":
    main()
