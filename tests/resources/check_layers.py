#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The core's layers: model < midi < synth, files < app (synth and files side
by side, neither including the other). An include never runs up a
layer, and the editor core's members are defined in app/ only.

    check_layers.py SOURCE_DIR
"""
import os
import re
import sys

LAYERS = ["model", "midi", "synth", "files", "app"]
RANK = {"model": 0, "midi": 1, "synth": 2, "files": 2, "app": 3}
# The playback library and its port handle and timer are C libraries of their
# own that link nothing of the editor; playback control plays through them.
BELOW_FILES = {"seqplay", "platform"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/[^"]+"', re.M)
MEMBER = re.compile(r"\bEditorCore::\w+\s*\(")


def main():
    src = os.path.join(sys.argv[1], "src")
    faults = []
    for layer in LAYERS:
        rank = RANK[layer]
        folder = os.path.join(src, layer)
        for name in sorted(os.listdir(folder)):
            if not name.endswith((".h", ".cpp", ".inc")):
                continue
            path = os.path.join(folder, name)
            text = open(path, encoding="utf-8").read()
            for m in INCLUDE.finditer(text):
                target = m.group(1)
                if target in LAYERS and (
                    RANK[target] > rank or (RANK[target] == rank and target != layer)
                ):
                    faults.append(f"src/{layer}/{name} includes {target}/ (a higher layer)")
                elif target in BELOW_FILES and layer in ("files", "app"):
                    continue
                elif target not in LAYERS:
                    faults.append(f"src/{layer}/{name} includes {target}/ (not a core layer)")
            if layer != "app" and MEMBER.search(text):
                faults.append(f"src/{layer}/{name} defines a member of EditorCore")
    if faults:
        sys.exit("layer faults:\n  " + "\n  ".join(faults))
    print("layers: every include runs downwards")


if __name__ == "__main__":
    main()
