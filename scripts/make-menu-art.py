#!/usr/bin/python3
"""Draws the menu's pictures into content/resources/, as two atlases:

- MenuAtlas: the five button words (play, how, get, try, buy) in each of the
  20 languages of the language selector, each a plate with an icon and its
  caption set in a font that has the language's script, as wide as the
  caption needs;
- MenuBackdrop: the menu's backdrop and the language-neutral "back" button,
  an arrow on a round plate.

Each is written as Menu/NAME (the reference atlas the menu scene names),
GUI/SD/NAME (the same pixels, for small screens) and GUI/HD/NAME (drawn at
twice the pixels with "pixelSize": 0.5, so widgets keep their sizes and
captions stay sharp).

Needs the packages of scripts/art-packages.txt: python3-pil (with libraqm0
for Thai shaping, libimagequant0 for the palette) and the Noto fonts
(fonts-noto-core, fonts-noto-cjk). The output is the same every time.
"""
import json
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont, features

RESOURCES = Path(__file__).resolve().parent.parent / "content" / "resources"
NOTO = Path("/usr/share/fonts/truetype/noto")
CJK = Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc")
LATIN = (NOTO / "NotoSans-Bold.ttf", 0)  # also Greek
FONTS = {"Kor": (CJK, 1), "Jap": (CJK, 0), "CN": (CJK, 2), "Tw": (CJK, 3),
         "Thai": (NOTO / "NotoSansThai-Bold.ttf", 0)}

WORDS = {  # word: (least width, height, caption size, colour)
    "play": (300, 90, 36, (46, 139, 87)),
    "how": (300, 90, 32, (60, 105, 180)),
    "get": (300, 90, 32, (205, 120, 35)),
    "try": (240, 80, 28, (140, 75, 165)),
    "buy": (240, 80, 28, (190, 55, 55)),
}
MOST_WIDTH = {"play": 420, "how": 420, "get": 420, "try": 400, "buy": 400}

# Captions in button order: play, how-to, get the book, try the app, buy the book.
CAPTIONS = {
    "Ita": ["Gioca", "Come si usa", "Il libro", "Prova l’app", "Compra il libro"],
    "Fr": ["Jouer", "Mode d’emploi", "Le livre", "Essaie l’app", "Acheter le livre"],
    "Turk": ["Oyna", "Nasıl kullanılır", "Kitabı edin", "Uygulamayı dene", "Kitabı satın al"],
    "Kor": ["시작하기", "사용 방법", "책 받기", "앱 체험하기", "책 구매하기"],
    "Spa": ["Jugar", "Cómo se usa", "Consigue el libro", "Prueba la app", "Compra el libro"],
    "Fin": ["Pelaa", "Käyttöohje", "Hanki kirja", "Kokeile sovellusta", "Osta kirja"],
    "Dutch": ["Spelen", "Hoe werkt het", "Haal het boek", "Probeer de app", "Koop het boek"],
    "Jap": ["はじめる", "使い方", "本を手に入れる", "アプリを試す", "本を買う"],
    "Czech": ["Hrát", "Jak na to", "Získej knihu", "Vyzkoušej aplikaci", "Kup si knihu"],
    "Slov": ["Hrať", "Ako na to", "Získajte knihu", "Vyskúšajte aplikáciu", "Kúpte si knihu"],
    "Thai": ["เล่น", "วิธีใช้", "รับหนังสือ", "ลองใช้แอป", "ซื้อหนังสือ"],
    "Mal": ["Main", "Cara guna", "Dapatkan buku", "Cuba app", "Beli buku"],
    "Dan": ["Spil", "Sådan gør du", "Få bogen", "Prøv app’en", "Køb bogen"],
    "Ger": ["Spielen", "So geht’s", "Hol dir das Buch", "App ausprobieren", "Buch kaufen"],
    "Eng": ["Play", "How to use", "Get the book", "Try the app", "Buy the book"],
    "Tw": ["開始", "使用說明", "取得本書", "試用 App", "購買本書"],
    "CN": ["开始", "使用说明", "获取本书", "试用应用", "购买本书"],
    "Por": ["Jogar", "Como usar", "Obtenha o livro", "Teste o app", "Compre o livro"],
    "Nor": ["Spill", "Slik gjør du", "Få boken", "Prøv appen", "Kjøp boken"],
    "GR": ["Παίξε", "Οδηγίες", "Απόκτησε το βιβλίο", "Δοκίμασε την εφαρμογή", "Αγόρασε το βιβλίο"],
}
LANGUAGE_TAGS = {"Kor": "ko", "Jap": "ja", "CN": "zh-Hans", "Tw": "zh-Hant", "Thai": "th", "GR": "el"}
BACK_SIZE = 84
GUTTER = 2
DETAIL = 4  # pictures are drawn this many times larger, then scaled down smoothly


def font(suffix, size):
    path, index = FONTS.get(suffix, LATIN)
    return ImageFont.truetype(str(path), size, index=index, layout_engine=ImageFont.Layout.RAQM)


def fitted_caption(suffix, word, text, scale):
    """The caption's font at the word's size, made smaller until the widest plate holds it, and its width."""
    least, height, size, _ = WORDS[word]
    room = MOST_WIDTH[word] - height - 24  # the icon takes a square, the caption keeps a margin
    while True:
        face = font(suffix, size * scale)
        width = face.getlength(text, language=LANGUAGE_TAGS.get(suffix))
        if width <= room * scale or size <= 14:
            return face, size, width / scale
        size -= 1


def plate_width(word, caption_width):
    least, height, _, _ = WORDS[word]
    return max(least, min(MOST_WIDTH[word], int(round(height + caption_width + 24))))


def draw_icon(draw, word, box, ink):
    """A plain white icon for the button word inside the square box (x, y, side)."""
    x, y, s = box
    u = s / 10
    if word == "play":
        draw.polygon([(x + 3.2 * u, y + 2.4 * u), (x + 3.2 * u, y + 7.6 * u), (x + 7.6 * u, y + 5 * u)], fill=ink)
    elif word == "how":
        draw.ellipse([x + 1.5 * u, y + 1.5 * u, x + 8.5 * u, y + 8.5 * u], outline=ink, width=int(0.8 * u))
        face = ImageFont.truetype(str(LATIN[0]), int(5.6 * u))
        draw.text((x + 5 * u, y + 5.2 * u), "?", font=face, fill=ink, anchor="mm")
    elif word == "get":  # an open book
        draw.polygon([(x + 1.2 * u, y + 3 * u), (x + 4.8 * u, y + 3.6 * u), (x + 4.8 * u, y + 7.8 * u),
                      (x + 1.2 * u, y + 7.2 * u)], fill=ink)
        draw.polygon([(x + 5.2 * u, y + 3.6 * u), (x + 8.8 * u, y + 3 * u), (x + 8.8 * u, y + 7.2 * u),
                      (x + 5.2 * u, y + 7.8 * u)], fill=ink)
    elif word == "try":  # a phone
        draw.rounded_rectangle([x + 3.2 * u, y + 1.6 * u, x + 6.8 * u, y + 8.4 * u], radius=0.7 * u, outline=ink,
                               width=int(0.7 * u))
        draw.ellipse([x + 4.6 * u, y + 7 * u, x + 5.4 * u, y + 7.8 * u], fill=ink)
    elif word == "buy":  # a shopping bag
        draw.rounded_rectangle([x + 2.2 * u, y + 3.8 * u, x + 7.8 * u, y + 8.4 * u], radius=0.5 * u, fill=ink)
        draw.arc([x + 3.6 * u, y + 1.6 * u, x + 6.4 * u, y + 5.4 * u], 180, 360, fill=ink, width=int(0.6 * u))


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour)


def button(suffix, word, text, width, scale):
    """One button picture, `scale` pixels per widget unit."""
    _, height, _, colour = WORDS[word]
    k = scale * DETAIL
    w, h = width * k, height * k
    picture = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    # A vertical gradient, lighter at the top, inside a darker rim.
    gradient = Image.new("RGBA", (1, h))
    for y in range(h):
        t = y / (h - 1)
        gradient.putpixel((0, y), shade(colour, 1.35 - 0.45 * t) + (255,))
    gradient = gradient.resize((w, h))
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius=18 * k, fill=255)
    picture.paste(shade(colour, 0.55) + (255,), (0, 0), mask)
    inner = Image.new("L", (w, h), 0)
    rim = 3 * k
    ImageDraw.Draw(inner).rounded_rectangle([rim, rim, w - 1 - rim, h - 1 - rim], radius=15 * k, fill=255)
    picture.paste(gradient, (0, 0), inner)
    draw = ImageDraw.Draw(picture)
    icon = int(height * 0.62) * k
    draw_icon(draw, word, ((height * k - icon) // 2 + 4 * k, (h - icon) // 2, icon), (255, 255, 255, 255))
    face, _, _ = fitted_caption(suffix, word, text, k)
    centre = ((height * k + w - 8 * k) / 2, h / 2)
    language = LANGUAGE_TAGS.get(suffix)
    draw.text((centre[0] + 2 * k, centre[1] + 2 * k), text, font=face, anchor="mm", fill=shade(colour, 0.45) + (255,),
              language=language)
    draw.text(centre, text, font=face, anchor="mm", fill=(255, 255, 255, 255), language=language)
    return picture.resize((width * scale, height * scale), Image.LANCZOS)


def back(scale):
    """A round dark plate with a white arrow pointing left."""
    k = scale * DETAIL
    s = BACK_SIZE * k
    picture = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    draw.ellipse([0, 0, s - 1, s - 1], fill=(235, 235, 245, 255))
    draw.ellipse([4 * k, 4 * k, s - 1 - 4 * k, s - 1 - 4 * k], fill=(40, 50, 90, 255))
    u = s / 10
    draw.polygon([(2.3 * u, 5 * u), (5 * u, 2.5 * u), (5 * u, 4.1 * u), (7.6 * u, 4.1 * u), (7.6 * u, 5.9 * u),
                  (5 * u, 5.9 * u), (5 * u, 7.5 * u)], fill=(255, 255, 255, 255))
    return picture.resize((BACK_SIZE * scale, BACK_SIZE * scale), Image.LANCZOS)


def layout():
    """Each picture's name, rectangle in widget units, and what draws it at a scale."""
    widths = {}
    for suffix, captions in CAPTIONS.items():
        for word, text in zip(WORDS, captions):
            _, _, caption_width = fitted_caption(suffix, word, text, 1)
            widths[(suffix, word)] = plate_width(word, caption_width)
    cell_w = max(widths.values()) + GUTTER
    cell_h = max(h for _, h, _, _ in WORDS.values()) + GUTTER
    pictures = []
    for row, (suffix, captions) in enumerate(CAPTIONS.items()):
        for column, (word, text) in enumerate(zip(WORDS, captions)):
            width, height = widths[(suffix, word)], WORDS[word][1]
            pictures.append((word + suffix, [column * cell_w, row * cell_h, width, height],
                             lambda scale, s=suffix, w=word, t=text, wd=width: button(s, w, t, wd, scale)))
    return cell_w * len(WORDS), len(CAPTIONS) * cell_h, pictures


def backdrop(scale):
    """A soft vertical gradient, night blue to dusk, stretched over the screen."""
    picture = Image.new("RGBA", (1, 36 * scale))
    for y in range(36 * scale):
        t = y / (36 * scale - 1)
        picture.putpixel((0, y), (int(20 + 40 * t), int(30 + 30 * t), int(70 + 40 * t), 255))
    return picture.resize((64 * scale, 36 * scale))


def write(folder, name, width, height, pictures, scale):
    sheet = Image.new("RGBA", (width * scale, height * scale), (0, 0, 0, 0))
    for _, (x, y, _, _), draw in pictures:
        sheet.paste(draw(scale), (x * scale, y * scale))
    folder.mkdir(parents=True, exist_ok=True)
    # 256 colours, dithered, keep the smooth plates and a fifth of the bytes;
    # the backdrop, stretched over the screen, stays smooth as it is.
    if name == "MenuAtlas":
        sheet = sheet.quantize(colors=256, method=Image.Quantize.LIBIMAGEQUANT,
                               dither=Image.Dither.FLOYDSTEINBERG)
    sheet.save(folder / (name + ".png"), optimize=True)
    head = '{ "texture": "%s.png",' % name + (' "pixelSize": %s,' % (1 / scale) if scale != 1 else "")
    lines = ",\n".join("    " + json.dumps({"name": name, "rect": [v * scale for v in rect]})
                       for name, rect, _ in pictures)
    (folder / (name + ".json")).write_text(head + '\n  "pictures": [\n' + lines + " ] }\n")


def main():
    assert features.check("raqm"), "Thai captions need complex text layout: install libraqm0"
    buttons = layout()
    backdrops = (64 + GUTTER + BACK_SIZE, BACK_SIZE,
                 [("backdrop", [0, 0, 64, 36], backdrop), ("back", [64 + GUTTER, 0, BACK_SIZE, BACK_SIZE], back)])
    for name, (width, height, pictures) in (("MenuAtlas", buttons), ("MenuBackdrop", backdrops)):
        write(RESOURCES / "Menu", name, width, height, pictures, 1)
        write(RESOURCES / "GUI/SD", name, width, height, pictures, 1)
        write(RESOURCES / "GUI/HD", name, width, height, pictures, 2)


if __name__ == "__main__":
    main()
