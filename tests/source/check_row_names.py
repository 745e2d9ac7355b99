#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a call of the value access names a binding row by its number
instead of by its BindingRow name.

Only the argument that is a row is looked at (SetParam's second, GetParam's
first, ...), so ordinary numbers such as values and parts never count. The
binding table and the row names themselves are the one place for numbers.

Usage: check_row_names.py PROJECT_DIR
"""

import pathlib
import re
import sys

# Call name -> positions of its row arguments.
ROW_ARGUMENTS = {
    "SetParam": (1,),
    "GetParam": (0,),
    "LookupBinding": (0,),
    "FindBinding": (0,),
    "IsBindingRow": (0,),
    "RowOffset": (0,),
    "RowParamName": (0,),
    "RowControlName": (0,),
    "SlotRow": (0,),
    "BindSlot": (0, 1),
    "FormatValue": (0,),
    "ParseValueEntry": (1,),
    "PlanParamWrite": (1,),
}
ALLOWED = {"src/model/BindingTable.cpp", "src/model/BindingRows.h"}
SOURCE_SUFFIXES = {".h", ".cpp"}
BARE_ROW = re.compile(r"^(\d+)(?:\s*\+\s*\d+)?$")
CALL = re.compile(r"\b(" + "|".join(ROW_ARGUMENTS) + r")\(([^()]*)\)")


def binding_rows(project: pathlib.Path) -> set:
    """The numbers that are rows: those the row names are given."""
    text = (project / "src/model/BindingRows.h").read_text(encoding="utf-8")
    named = {int(n) for n in re.findall(r"^\s*kRow\w+\s*=\s*(\d+)\s*,", text, re.M)}
    last_table_row = max(n for n in named if n < 300)
    return set(range(0, last_table_row + 1)) | named


def strip_comments(text: str) -> str:
    return re.sub(r"//[^\n]*", "", text)


def main() -> int:
    project = pathlib.Path(sys.argv[1]).resolve()
    rows = binding_rows(project)
    faults = []
    for folder in ("src", "tests", "bench"):
        for path in sorted((project / folder).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES:
                continue
            relative = path.relative_to(project).as_posix()
            if relative in ALLOWED:
                continue
            text = strip_comments(path.read_text(encoding="utf-8"))
            for m in CALL.finditer(text):
                arguments = [a.strip() for a in m.group(2).split(",")]
                for position in ROW_ARGUMENTS[m.group(1)]:
                    if position >= len(arguments):
                        continue
                    # A number, or a run's first row plus a part ("79 + 6").
                    bare = BARE_ROW.match(arguments[position])
                    if bare and int(bare.group(1)) in rows:
                        line = text.count("\n", 0, m.start()) + 1
                        faults.append(f"{relative}:{line}: {m.group(0)}")
    for fault in faults:
        print(f"bare binding row (use its BindingRow name): {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
