#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the program icon, resources/icons/ondrix.svg.

The icon is a small piece of the editor's front panel: a teal panel with an
envelope display, a row of level bars and one large knob whose scale and
pointer follow the sweep of the panel's own knobs. Everything is computed
here, so the picture can be changed by editing numbers, and the output is
the same on every run (the test compares it with the file in the repo).

    tools/gen_icon.py [OUTPUT]      (default: resources/icons/ondrix.svg)
"""

import math
import sys
from pathlib import Path

SIZE = 256

# Colours of the panel palette.
TEAL = "#00bfbf"
TEAL_DARK = "#007f7f"
CYAN = "#00ffff"
YELLOW = "#ffff00"
OLIVE = "#bfbf00"
BLACK = "#000000"
GREY = "#808080"
LIGHT = "#c0c0c0"
WHITE = "#ffffff"

# The panel's knobs sweep 127/32 radians, starting 0.42 rad below the left
# horizontal; the value 0..1 maps linearly onto that arc.
SWEEP = 127.0 / 32.0
START = -0.42

KNOB_CX, KNOB_CY, KNOB_R = 128.0, 160.0, 58.0
KNOB_VALUE = 0.72  # where the pointer stands, as a share of the range


def fmt(v: float) -> str:
    """Short, stable number text for coordinates."""
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def knob_point(value: float, radius: float) -> tuple[float, float]:
    """The point at `radius` from the knob centre for a value of 0..1.

    Same convention as the panel: x = cx - r cos(t), y = cy - r sin(t), so the
    minimum lies lower left, the sweep runs clockwise over the top and the
    maximum ends lower right.
    """
    t = START + value * SWEEP
    return KNOB_CX - radius * math.cos(t), KNOB_CY - radius * math.sin(t)


def scale_ticks(count: int) -> list[str]:
    lines = []
    for i in range(count):
        v = i / (count - 1)
        major = i % 5 == 0
        x1, y1 = knob_point(v, KNOB_R + 8)
        x2, y2 = knob_point(v, KNOB_R + (20 if major else 15))
        colour = YELLOW if v <= KNOB_VALUE else WHITE
        width = 5 if major else 3
        lines.append(
            f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}" '
            f'stroke="{colour}" stroke-width="{width}" stroke-linecap="round"/>'
        )
    return lines


def envelope_display() -> list[str]:
    # The amplitude envelope as the panel's LCD draws it: five points,
    # attack up, decay to the sustain level, release down.
    x0, y0, w, h = 40.0, 28.0, 176.0, 44.0
    pts = [(0.0, 1.0), (0.18, 0.0), (0.42, 0.45), (0.70, 0.45), (1.0, 1.0)]
    path = " ".join(
        f"{fmt(x0 + 8 + p[0] * (w - 16))},{fmt(y0 + 6 + p[1] * (h - 12))}" for p in pts
    )
    items = [
        f'<rect x="{fmt(x0)}" y="{fmt(y0)}" width="{fmt(w)}" height="{fmt(h)}" rx="5" '
        f'fill="{TEAL_DARK}" stroke="{BLACK}" stroke-width="3"/>',
        f'<polyline points="{path}" fill="none" stroke="{CYAN}" stroke-width="4" '
        f'stroke-linejoin="round"/>',
    ]
    for p in pts[1:3] + pts[4:]:
        cx = x0 + 8 + p[0] * (w - 16)
        cy = y0 + 6 + p[1] * (h - 12)
        items.append(
            f'<rect x="{fmt(cx - 4)}" y="{fmt(cy - 4)}" width="8" height="8" '
            f'fill="{YELLOW}" stroke="{BLACK}" stroke-width="1.5"/>'
        )
    return items


def level_bars() -> list[str]:
    # Two short rows of part bars at the panel's edges, below the display.
    heights = [0.55, 0.8, 0.4, 0.95, 0.65, 0.3]
    items = []
    for side, x_start in (("left", 22.0), ("right", 204.0)):
        for i, hgt in enumerate(heights[:3] if side == "left" else heights[3:]):
            x = x_start + i * 11.0
            top, bottom = 96.0, 150.0
            y = bottom - hgt * (bottom - top)
            items.append(
                f'<rect x="{fmt(x)}" y="{fmt(top)}" width="8" height="{fmt(bottom - top)}" '
                f'fill="{TEAL_DARK}"/>'
            )
            items.append(
                f'<rect x="{fmt(x)}" y="{fmt(y)}" width="8" height="{fmt(bottom - y)}" '
                f'fill="{OLIVE if i % 2 else CYAN}" stroke="{BLACK}" stroke-width="1"/>'
            )
    return items


def knob() -> list[str]:
    dot_x, dot_y = knob_point(KNOB_VALUE, KNOB_R - 16)
    return [
        # shadow, body, rim highlight, cap
        f'<circle cx="{fmt(KNOB_CX + 4)}" cy="{fmt(KNOB_CY + 5)}" r="{fmt(KNOB_R)}" '
        f'fill="{BLACK}" opacity="0.35"/>',
        f'<circle cx="{fmt(KNOB_CX)}" cy="{fmt(KNOB_CY)}" r="{fmt(KNOB_R)}" '
        f'fill="url(#knobBody)" stroke="{BLACK}" stroke-width="3"/>',
        f'<circle cx="{fmt(KNOB_CX)}" cy="{fmt(KNOB_CY)}" r="{fmt(KNOB_R - 12)}" '
        f'fill="url(#knobCap)" stroke="{GREY}" stroke-width="2"/>',
        f'<circle cx="{fmt(dot_x)}" cy="{fmt(dot_y)}" r="8" fill="{YELLOW}" '
        f'stroke="{BLACK}" stroke-width="2"/>',
    ]


def build_svg() -> str:
    parts = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
        f'viewBox="0 0 {SIZE} {SIZE}">',
        "<title>Ondrix</title>",
        "<defs>",
        '<linearGradient id="panel" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{TEAL}"/><stop offset="1" stop-color="{TEAL_DARK}"/>'
        "</linearGradient>",
        '<radialGradient id="knobBody" cx="0.35" cy="0.3" r="0.8">'
        f'<stop offset="0" stop-color="{LIGHT}"/><stop offset="0.6" stop-color="{GREY}"/>'
        '<stop offset="1" stop-color="#303030"/></radialGradient>',
        '<radialGradient id="knobCap" cx="0.4" cy="0.35" r="0.75">'
        f'<stop offset="0" stop-color="{WHITE}"/><stop offset="1" stop-color="#909090"/>'
        "</radialGradient>",
        "</defs>",
        f'<rect x="8" y="8" width="240" height="240" rx="36" fill="url(#panel)" '
        f'stroke="{BLACK}" stroke-width="6"/>',
        f'<rect x="20" y="20" width="216" height="216" rx="26" fill="none" '
        f'stroke="{CYAN}" stroke-width="2" opacity="0.6"/>',
    ]
    parts += envelope_display()
    parts += level_bars()
    parts += scale_ticks(21)
    parts += knob()
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main(argv: list[str]) -> int:
    root = Path(__file__).resolve().parent.parent
    out = Path(argv[1]) if len(argv) > 1 else root / "resources" / "icons" / "ondrix.svg"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(build_svg(), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
