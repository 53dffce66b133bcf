#!/usr/bin/env python3
"""Writes the menu's generated pictures into content/resources/:

- Menu/MenuAtlas.png and Menu/MenuAtlas.json: the 100 button pictures, five
  button words times 20 language suffixes, each a coloured plate with a mark
  of its language, at the size its caption needs.

The trigger pages (TriggerPages/NAME.png) are drawn by `bookar-camclip pages`.

Run it again after changing a size; the output is the same every time.
"""
import json
import struct
import zlib
from pathlib import Path

RESOURCES = Path(__file__).resolve().parent.parent / "content" / "resources"

WORDS = {  # word: (base width, height, colour)
    "play": (300, 90, (46, 139, 87)),
    "how": (300, 90, (70, 110, 180)),
    "get": (300, 90, (200, 120, 40)),
    "try": (240, 80, (150, 80, 160)),
    "buy": (240, 80, (190, 60, 60)),
}
SUFFIXES = ["Ita", "Fr", "Turk", "Kor", "Spa", "Fin", "Dutch", "Jap", "Czech", "Slov",
            "Thai", "Mal", "Dan", "Ger", "Eng", "Tw", "CN", "Por", "Nor", "GR"]
GUTTER = 2


def png(width, height, pixels):
    """PNG bytes of RGBA rows (a list of bytearrays)."""
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def fill(pixels, x, y, w, h, rgba):
    w = min(w, len(pixels[0]) // 4 - x)  # clipped at the right edge, so rows keep their length
    run = bytes(rgba) * w
    for row in pixels[y:y + h]:
        row[4 * x:4 * (x + w)] = run


def picture_size(word, language_index):
    width, height, _ = WORDS[word]
    # Captions differ in length from language to language.
    return width + (language_index * 7 % 5) * 8, height


def atlas():
    cell_w = max(picture_size(w, i)[0] for w in WORDS for i in range(len(SUFFIXES))) + GUTTER
    cell_h = max(h for _, h, _ in WORDS.values()) + GUTTER
    sheet_w, sheet_h = cell_w * len(WORDS), cell_h * len(SUFFIXES)
    pixels = [bytearray(4 * sheet_w) for _ in range(sheet_h)]
    pictures = []
    for li, suffix in enumerate(SUFFIXES):
        for wi, word in enumerate(WORDS):
            w, h = picture_size(word, li)
            x, y = wi * cell_w, li * cell_h
            colour = WORDS[word][2]
            fill(pixels, x, y, w, h, tuple(c // 2 for c in colour) + (255,))
            fill(pixels, x + 4, y + 4, w - 8, h - 8, colour + (255,))
            # The language's index as five light squares, set or not.
            for bit in range(5):
                shade = 240 if li >> bit & 1 else 90
                fill(pixels, x + 12 + bit * 16, y + h - 20, 12, 12, (shade, shade, shade, 255))
            pictures.append({"name": word + suffix, "rect": [x, y, w, h]})
    folder = RESOURCES / "Menu"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "MenuAtlas.png").write_bytes(png(sheet_w, sheet_h, pixels))
    lines = ",\n".join("    " + json.dumps(p) for p in pictures)
    (folder / "MenuAtlas.json").write_text(
        '{ "texture": "MenuAtlas.png",\n  "pictures": [\n' + lines + " ] }\n")


if __name__ == "__main__":
    atlas()
