#!/usr/bin/env python3
"""Writes the interface pictures of the country screen and the loading indicator into content/resources/:

- GUI/loadingIndicator.png, the spinner a scene names, and its versions in
  the density folders 100percent/ and 200percent/ (twice the pixels).
- GUI/vignette.png, the country screen's dimmed edges, and
  GUI/fieldBackground.png, the plate behind its code entry field.

The output is the same every time.
"""
import math
from pathlib import Path

from png_bytes import png

RESOURCES = Path(__file__).resolve().parent.parent / "content" / "resources"



def spinner(size):
    """Twelve spokes fading round the circle, on transparency."""
    rows = [bytearray(4 * size) for _ in range(size)]
    centre = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            dx, dy = x - centre, y - centre
            radius = math.hypot(dx, dy) / (size / 2)
            if 0.45 <= radius <= 0.95:
                spoke = (math.atan2(dy, dx) / (2 * math.pi) * 12) % 12
                if spoke % 1 < 0.5:
                    alpha = int(60 + 195 * (int(spoke) / 11))
                    rows[y][4 * x:4 * x + 4] = bytes((255, 255, 255, alpha))
    return rows


def vignette(size):
    """Clear in the middle, darkening towards the edges."""
    rows = []
    centre = (size - 1) / 2
    for y in range(size):
        row = bytearray()
        for x in range(size):
            d = math.hypot(x - centre, y - centre) / (centre * math.sqrt(2))
            row += bytes((0, 0, 0, int(255 * min(1.0, max(0.0, (d - 0.4) / 0.6)) ** 1.5)))
        rows.append(row)
    return rows


def main():
    gui = RESOURCES / "GUI"
    (gui / "loadingIndicator.png").write_bytes(png(32, 32, spinner(32)))
    for folder, size in (("100percent", 32), ("200percent", 64)):
        (RESOURCES / folder).mkdir(parents=True, exist_ok=True)
        (RESOURCES / folder / "loadingIndicator.png").write_bytes(png(size, size, spinner(size)))
    (gui / "vignette.png").write_bytes(png(64, 64, vignette(64)))
    (gui / "fieldBackground.png").write_bytes(png(8, 8, [bytearray(bytes((250, 250, 250, 230)) * 8)] * 8))


if __name__ == "__main__":
    main()
