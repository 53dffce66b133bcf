#!/usr/bin/env python3
"""Writes the pictures the scenes' touch controls are drawn with into
content/resources/UI/: white shapes on clear ground, which each control's
texture widget tints with its own colour.

- panel.png: a rounded plate, behind buttons, toggles and slider tracks;
- disc.png: a filled disc, for stick knobs, slider thumbs and check marks;
- ring.png: a circle's outline, for stick pads and toggle boxes.

Run it again after changing a shape; the output is the same every time.
"""
import math
from pathlib import Path

from png_bytes import png

UI = Path(__file__).resolve().parent.parent / "content" / "resources" / "UI"
SIZE = 64



def shape(coverage):
    """A SIZE x SIZE white picture whose alpha is coverage(x, y) of each pixel's centre."""
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            alpha = max(0.0, min(1.0, coverage(x + 0.5, y + 0.5)))
            row += bytes((255, 255, 255, round(alpha * 255)))
        rows.append(row)
    return png(SIZE, SIZE, rows)


def distance_to_centre(x, y):
    return math.hypot(x - SIZE / 2, y - SIZE / 2)


def panel(x, y):
    radius = 14
    dx = max(abs(x - SIZE / 2) - (SIZE / 2 - radius), 0)
    dy = max(abs(y - SIZE / 2) - (SIZE / 2 - radius), 0)
    return radius - math.hypot(dx, dy) + 0.5


def disc(x, y):
    return SIZE / 2 - distance_to_centre(x, y) + 0.5


def ring(x, y):
    return 3 - abs(distance_to_centre(x, y) - (SIZE / 2 - 4)) + 0.5


def main():
    UI.mkdir(parents=True, exist_ok=True)
    for name, coverage in (("panel", panel), ("disc", disc), ("ring", ring)):
        (UI / f"{name}.png").write_bytes(shape(coverage))


if __name__ == "__main__":
    main()
