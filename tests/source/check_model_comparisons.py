#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when code outside src/model/SynthModels.* compares a synth family or
model itself instead of asking the model record for a capability.

Usage: check_model_tests.py PROJECT_DIR
"""

import pathlib
import re
import sys

# Comparisons of the family or model, in either order, and switches on them.
PATTERNS = [
    re.compile(r"[Ss]ynthFamily\s*[!=]="),
    re.compile(r"[Ss]ynthModel\s*[!=]="),
    re.compile(r"[!=]=\s*(?:\w+(?:\.|->))*[Ss]ynth(?:Family|Model)\b"),
    re.compile(r"[!=]=\s*MODEL_\w+"),
    re.compile(r"\bMODEL_\w+\s*[!=]="),
    re.compile(r"\bcase\s+MODEL_\w+"),
    re.compile(r"switch\s*\([^)]*[Ss]ynth(?:Family|Model)"),
    re.compile(r"\b(?:synth\.|m\.)?family\s*[!=]=\s*[0-9]"),
    re.compile(r"\b(?:synth\.|m\.)?model\s*[!=]=\s*[0-9]"),
]
SOURCE_SUFFIXES = {".h", ".cpp", ".hpp", ".cc"}
ALLOWED = {"src/model/SynthModels.h", "src/model/SynthModels.cpp"}


def strip_comments(line: str) -> str:
    return line.split("//", 1)[0]


def offences(root: pathlib.Path) -> list[str]:
    found = []
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        rel = path.relative_to(root).as_posix()
        if rel in ALLOWED:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            code = strip_comments(line)
            if any(p.search(code) for p in PATTERNS):
                found.append(f"{rel}:{number}: {line.strip()}")
    return found


def self_test() -> None:
    """The patterns catch the forms they are meant for and pass the record's use."""
    caught = [
        "if (s.synthFamily == 0) return;",
        "x = synthModel!=MODEL_LVL1;",
        "return MODEL_SW60 == s.synthModel;",
        "if (0 == state.synthFamily)",
        "case MODEL_MU:",
        "switch (s.synthModel) {",
        "if (synth.family == 0) return \"MU80\";",
    ]
    passed = [
        "const SynthModelInfo& m = SynthFor(s.synthFamily, s.synthModel);",
        "if (m.adParts) Send();",
        "int model = MODEL_MU;",
    ]
    for text in caught:
        assert any(p.search(text) for p in PATTERNS), f"not caught: {text}"
    for text in passed:
        assert not any(p.search(text) for p in PATTERNS), f"wrongly caught: {text}"


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    self_test()
    found = offences(pathlib.Path(sys.argv[1]))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} model comparison(s) outside src/model/SynthModels.*: "
              "ask the model record (SynthFor) for a capability instead.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
