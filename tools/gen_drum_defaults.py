#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Generates src/model/DrumDefaultsTable.h from the factory drum defaults.

Input: tools/data/drum-defaults.csv, one row per kit (0..10) and key (13..91)
with the 16 drum-setup bytes in image order, read from Yamaha's "XG Drum Default
Data" tables (Yamaha's XG documentation, version 1.23A, the MU80/MU50 edition).

Output: a constexpr table of 2 families x 11 kits x 79 keys x 16 bytes, family 0
for the MU80 and family 1 for every other model.

How the two families are derived from the printed rows (the printed tables do not
separate the models, so each rule below is a decision):

  Family 0 (MU80)
  - Kits 0 and 2..10: the printed rows.
  - Kit 1 (STANDARD KIT 2): a copy of kit 0. The MU80 image keeps both standard
    kits identical; the printed kit-1 rows differ from kit 0 only in variation
    send 0 on the seven "2" voices (keys 29, 31, 34, 35, 36, 38, 40), which is
    not taken over.

  Family 1 (MU50, DB50XG, SW60XG, XG Level 1)
  - Kits 0 and 2..8: the printed rows, the same as family 0. Which voices of
    kits 0..5 on keys 29..44 are MU80-only cannot be recovered from the drum map,
    so no row is changed for them.
  - Kit 1: the printed STANDARD KIT 2 rows, variation send 0 on its "2" voices
    included. Nothing says the other models equalise the two kits.
  - Kits 9 and 10 (SFX): the printed rows with Rcv Note Off 0 on every key, as
    the footnote "With MU50, value for Rcv. Note Off is 0" says; the MU50 stands
    for the whole family. The MU80-only SFX voices (SFX 1 keys 38, 40, 41, 87,
    88, 89 and SFX 2 key 73) keep their printed rows: with Rcv Note Off 0 these
    are byte for byte the rows of the keys that have no voice.

  Both families
  - Keys 85..91 of kits 0..8 have no sound; the CSV fills them with the neutral
    row 64,64,64,0,64,64,64,127,0,0,1,64,64,64,64,64, and that row is used.

Run from the repository root:
    tools/gen_drum_defaults.py            write the header
    tools/gen_drum_defaults.py --check    exit 1 when the header is out of date
"""

import argparse
import csv
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CSV_PATH = ROOT / "tools" / "data" / "drum-defaults.csv"
OUT_PATH = ROOT / "src" / "model" / "DrumDefaultsTable.h"

KIT_NAMES = [
    "STANDARD KIT", "STANDARD KIT 2", "ROOM KIT", "ROCK KIT", "ELECTRO KIT",
    "ANALOG KIT", "JAZZ KIT", "BRUSH KIT", "CLASSIC KIT", "SFX 1 KIT", "SFX 2 KIT",
]
KITS = len(KIT_NAMES)
FIRST_KEY, LAST_KEY = 13, 91
PARAMS = 16
RCV_NOTE_OFF = 9
VARIATION_SEND = 7
SFX_KITS = (9, 10)


def read_factory_rows(path):
    """Returns rows[kit][key - 13] = 16 values, checking shape and ranges."""
    rows = [[None] * (LAST_KEY - FIRST_KEY + 1) for _ in range(KITS)]
    with open(path, newline="") as f:
        for record in csv.DictReader(f):
            kit, key = int(record["kit"]), int(record["key"])
            values = [int(v) for v in list(record.values())[2:]]
            if not (0 <= kit < KITS and FIRST_KEY <= key <= LAST_KEY):
                sys.exit(f"row out of range: kit {kit} key {key}")
            if len(values) != PARAMS or any(not 0 <= v <= 127 for v in values):
                sys.exit(f"bad values at kit {kit} key {key}: {values}")
            if rows[kit][key - FIRST_KEY] is not None:
                sys.exit(f"duplicate row: kit {kit} key {key}")
            rows[kit][key - FIRST_KEY] = values
    for kit in range(KITS):
        for i, row in enumerate(rows[kit]):
            if row is None:
                sys.exit(f"missing row: kit {kit} key {i + FIRST_KEY}")
    return rows


def derive_families(factory):
    family0 = [[list(r) for r in kit] for kit in factory]
    family0[1] = [list(r) for r in factory[0]]

    family1 = [[list(r) for r in kit] for kit in factory]
    for kit in SFX_KITS:
        for row in family1[kit]:
            row[RCV_NOTE_OFF] = 0
    return [family0, family1]


def diff_bytes(a, b):
    return sum(x != y for ra, rb in zip(a, b) for x, y in zip(ra, rb))


def diff_keys(a, b):
    return sum(ra != rb for ra, rb in zip(a, b))


def check(families):
    """Stops on data that contradicts what the editor relies on."""
    f0, f1 = families
    expect = {
        (0, 0, 13): [64, 64, 102, 3, 51, 95, 95, 127, 0, 0, 1, 64, 64, 64, 64, 64],
        (0, 0, 36): [64, 64, 127, 0, 64, 32, 32, 127, 0, 0, 1, 64, 64, 64, 64, 64],
        (1, 0, 36): [64, 64, 127, 0, 64, 32, 32, 127, 0, 0, 1, 64, 64, 64, 64, 64],
        (0, 9, 36): [64, 64, 127, 0, 64, 127, 127, 127, 0, 1, 1, 64, 64, 64, 64, 64],
    }
    for (family, kit, key), row in expect.items():
        got = families[family][kit][key - FIRST_KEY]
        if got != row:
            sys.exit(f"family {family} kit {kit} key {key} is {got}, expected {row}")
    if f0[0] != f0[1]:
        sys.exit("family 0: kits 0 and 1 differ")
    for kit in range(2, 9):
        n = diff_bytes(f0[0], f0[kit])
        if not 6 <= n <= 24:
            sys.exit(f"family 0: kit {kit} differs from kit 0 in {n} bytes")
    for kit in SFX_KITS:
        if 2 * diff_keys(f0[0], f0[kit]) <= LAST_KEY - FIRST_KEY + 1:
            sys.exit(f"kit {kit} does not differ from kit 0 in most keys")


def report(factory, families):
    f0 = families[0]
    print("kit differences from kit 0 (family 0): bytes / keys", file=sys.stderr)
    for kit in range(1, KITS):
        print(f"  {kit:2} {KIT_NAMES[kit]:15} {diff_bytes(f0[0], f0[kit]):4} /"
              f" {diff_keys(f0[0], f0[kit]):2}", file=sys.stderr)
    print(f"  printed STANDARD KIT 2 vs kit 0: {diff_bytes(factory[0], factory[1])} bytes",
          file=sys.stderr)


def render(families):
    lines = [
        "#pragma once",
        "// Generated by tools/gen_drum_defaults.py from tools/data/drum-defaults.csv.",
        "// Do not edit; change the generator or the data and run it again.",
        "//",
        "// Factory drum setup bytes, family x 13904 + kit x 1264 + (key - 13) x 16 +",
        "// parameter: family 0 the MU80, family 1 the other models; per key pitch coarse,",
        "// pitch fine, level, alternate group, pan, reverb, chorus, variation, key assign,",
        "// rcv note off, rcv note on, cutoff, resonance, EG attack, decay 1, decay 2.",
        "",
        "#include <array>",
        "#include <cstddef>",
        "#include <cstdint>",
        "",
        "namespace ondrix::drumdata {",
        "",
        "inline constexpr std::size_t kTableSize = 2 * 11 * 79 * 16;",
        "",
        "// clang-format off",
        "inline constexpr std::array<uint8_t, kTableSize> kTable = {{",
    ]
    for family, kits in enumerate(families):
        for kit, rows in enumerate(kits):
            lines.append(f"    // family {family}, kit {kit} {KIT_NAMES[kit]}")
            for i, row in enumerate(rows):
                values = ", ".join(str(v) for v in row)
                lines.append(f"    /* {i + FIRST_KEY:2} */ {values},")
    lines += [
        "}};",
        "// clang-format on",
        "",
        "} // namespace ondrix::drumdata",
        "",
    ]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the committed header instead of writing it")
    parser.add_argument("--csv", type=pathlib.Path, default=CSV_PATH)
    parser.add_argument("--out", type=pathlib.Path, default=OUT_PATH)
    args = parser.parse_args()

    factory = read_factory_rows(args.csv)
    families = derive_families(factory)
    check(families)
    report(factory, families)
    text = render(families)

    if args.check:
        current = args.out.read_text() if args.out.exists() else ""
        if current != text:
            sys.exit(f"{args.out} is out of date; run {pathlib.Path(__file__).name}")
        return
    args.out.write_text(text)


if __name__ == "__main__":
    main()
