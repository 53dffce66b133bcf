/*
 * Turns UTF-8 text into pictures, and measures and wraps it, by cutting each line into runs of one
 * font, shaping the runs and rendering their glyphs. width and draw both set the pixel size and
 * then call layout, so measuring and drawing rest on the same advances; wrapped measures its
 * candidate lines through width. The loaded faces keep the size of the last call, so setSize has
 * to come before layout. With no font loaded, width gives 0 and draw a 1 × 1 clear picture.
 */
#include "platform/text/text_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace bookar {

namespace {
// The order is the priority fontFor follows. A file that fails to open is skipped, so a font's
// index in `faces` can differ from its index here.
const char* const fontFiles[] = {
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
};

// The code points of UTF-8 text with their byte offsets; a malformed byte
// is taken as U+FFFD.
struct CodePoint {
    uint32_t value;
    // Both count bytes of the source text, so a run is cut from its first offset to its last
    // offset plus length.
    size_t offset, length;
};

std::vector<CodePoint> decode(std::string_view text) {
    std::vector<CodePoint> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0x80 matches no pattern and gets 0.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        uint32_t value = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool ok = length != 0 && i + length <= text.size();
        for (size_t k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            value = (value << 6) | (next & 0x3F);
        }
        // A bad sequence uses up one byte, so the loop still advances and decoding resumes at the
        // next byte: E2 41 gives U+FFFD and then "A".
        if (!ok) {
            value = 0xFFFD;
            length = 1;
        }
        out.push_back({value, i, length});
        i += length;
    }
    return out;
}

// A glyph placed on its line, in pixels from the line's left and the baseline.
struct Placed {
    // Index into both `faces` and `shapers`.
    size_t font;
    // The glyph's index within that font, not a character code.
    uint32_t glyph;
    float x;
    int line;
};
}  // namespace

struct TextRaster::Fonts {
    FT_Library library = nullptr;
    // Runs parallel to `shapers`: one index means the same font in both, so they must grow
    // together.
    std::vector<FT_Face> faces;
    std::vector<hb_font_t*> shapers;
    int pixelSize = 0;

    // Taken down in reverse of creation: the shapers hold references to their faces, and the faces
    // belong to the library.
    ~Fonts() {
        for (hb_font_t* font : shapers) hb_font_destroy(font);
        for (FT_Face face : faces) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    void setSize(int size) {
        if (size == pixelSize) return;
        pixelSize = size;
        for (size_t i = 0; i < faces.size(); ++i) {
            FT_Set_Pixel_Sizes(faces[i], 0, static_cast<FT_UInt>(size));
            // HarfBuzz keeps its own scale taken from the face; without this call it would go on
            // giving advances for the old size.
            hb_ft_font_changed(shapers[i]);
        }
    }
    // Shapes the text at the current size: each glyph placed on its line, in
    // pixels from the line's left, and the width of each line.
    void layout(std::string_view utf8, std::vector<Placed>& placed, std::vector<float>& lineWidths) const {
        // There is one line from the start, so the callers can dereference max_element even for
        // empty text. "a\n" gives two lines, the second of width 0.
        lineWidths.assign(1, 0.0f);
        const std::vector<CodePoint> points = decode(utf8);
        hb_buffer_t* buffer = hb_buffer_create();
        for (size_t start = 0; start < points.size();) {
            if (points[start].value == '\n') {
                lineWidths.push_back(0);
                ++start;
                continue;
            }
            // A run: characters of one font up to the next line break.
            const size_t font = fontFor(points[start].value);
            size_t end = start + 1;
            while (end < points.size() && points[end].value != '\n' && fontFor(points[end].value) == font) ++end;
            hb_buffer_reset(buffer);
            const size_t from = points[start].offset, to = points[end - 1].offset + points[end - 1].length;
            hb_buffer_add_utf8(buffer, utf8.data() + from, static_cast<int>(to - from), 0, static_cast<int>(to - from));
            // The reset above also cleared script, direction and language, which shaping needs, so
            // they are guessed anew for each run.
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(shapers[font], buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* advance = hb_buffer_get_glyph_positions(buffer, &count);
            for (unsigned i = 0; i < count; ++i) {
                const int line = static_cast<int>(lineWidths.size()) - 1;
                // Positions come in 1/64 pixel, so an advance of 640 is 10 pixels. The offset
                // shifts this glyph alone, while the advance moves the pen for those after it.
                // After shaping, `codepoint` holds a glyph index.
                placed.push_back({font, info[i].codepoint, lineWidths.back() + advance[i].x_offset / 64.0f, line});
                lineWidths.back() += advance[i].x_advance / 64.0f;
            }
            start = end;
        }
        hb_buffer_destroy(buffer);
    }
    // The first font that has the character, else the first font.
    size_t fontFor(uint32_t value) const {
        // FreeType returns index 0 for a character the font lacks.
        for (size_t i = 0; i < faces.size(); ++i)
            if (FT_Get_Char_Index(faces[i], value) != 0) return i;
        return 0;
    }
};

TextRaster::TextRaster() : fonts_(std::make_unique<Fonts>()) {
    if (FT_Init_FreeType(&fonts_->library) != 0) return;
    for (const char* file : fontFiles) {
        FT_Face face = nullptr;
        if (FT_New_Face(fonts_->library, file, 0, &face) != 0) continue;
        fonts_->faces.push_back(face);
        fonts_->shapers.push_back(hb_ft_font_create_referenced(face));
    }
}

TextRaster::~TextRaster() = default;

int TextRaster::fontCount() const { return static_cast<int>(fonts_->faces.size()); }

float TextRaster::width(std::string_view utf8, int pixelSize) {
    if (fonts_->faces.empty() || pixelSize <= 0) return 0;
    fonts_->setSize(std::min(pixelSize, 512));
    std::vector<Placed> placed;
    std::vector<float> lineWidths;
    fonts_->layout(utf8, placed, lineWidths);
    // The 2 stands for the one-pixel margin draw leaves on either side. The sum stays fractional:
    // a line of 10.25 gives 12.25 here, while draw rounds up to a picture 13 wide.
    return *std::max_element(lineWidths.begin(), lineWidths.end()) + 2;
}

std::string TextRaster::wrapped(std::string_view utf8, int pixelSize, float maxWidth) {
    std::string out, line;
    size_t start = 0;
    // `<=` allows one more pass with an empty word when the text ends in a space or break. For "a
    // " that pass is what moves the pending line into `out`.
    while (start <= utf8.size()) {
        // The next word with the break that ends it: a space, a line break or the end.
        size_t end = start;
        while (end < utf8.size() && utf8[end] != ' ' && utf8[end] != '\n') ++end;
        const std::string_view word = utf8.substr(start, end - start);
        const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // An empty line takes its word unmeasured, which is how an overlong word gets its own
        // line. If "aa bb" fits and "aa bb cc" does not, "aa bb" goes out and the line restarts as
        // "cc".
        if (!line.empty() && width(candidate, pixelSize) > maxWidth) {
            out += line + "\n";
            line = word;
        } else {
            line = candidate;
        }
        if (end >= utf8.size() || utf8[end] == '\n') {
            out += line;
            if (end < utf8.size()) out += "\n";
            line.clear();
        }
        start = end + 1;
    }
    return out;
}

TexturePtr TextRaster::draw(std::string_view utf8, int pixelSize) {
    auto picture = std::make_shared<Texture>();
    picture->path = "text";
    picture->width = picture->height = 1;
    picture->pixels.assign(4, 0);
    if (fonts_->faces.empty() || pixelSize <= 0) return picture;
    pixelSize = std::min(pixelSize, 512);
    fonts_->setSize(pixelSize);

    std::vector<Placed> placed;
    std::vector<float> lineWidths;
    fonts_->layout(utf8, placed, lineWidths);

    // At 20 pixels a line is 28 high and its baseline lies 21 below its top.
    const int lineHeight = static_cast<int>(std::ceil(pixelSize * 1.4f));
    const int ascent = static_cast<int>(std::ceil(pixelSize * 1.05f));
    const int width = std::max(1, static_cast<int>(std::ceil(*std::max_element(lineWidths.begin(), lineWidths.end()))) + 2);
    const int height = lineHeight * static_cast<int>(lineWidths.size());
    picture->width = width;
    picture->height = height;
    picture->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // Clear pixels are white too, so smoothing between neighbouring pixels does not darken the
    // glyphs' edges. From here on just alpha changes.
    for (size_t p = 0; p < picture->pixels.size(); p += 4) std::fill_n(picture->pixels.begin() + static_cast<long>(p), 3, 255);
    for (const Placed& glyph : placed) {
        FT_Face face = fonts_->faces[glyph.font];
        if (FT_Load_Glyph(face, glyph.glyph, FT_LOAD_RENDER) != 0) continue;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const int left = static_cast<int>(std::lround(glyph.x)) + face->glyph->bitmap_left + 1;
        const int top = glyph.line * lineHeight + ascent - face->glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = left + static_cast<int>(column), y = top + static_cast<int>(row);
                // A glyph may reach past its advance or the line's height; what falls outside the
                // picture is cut off.
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                uint8_t& alpha = picture->pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3];
                // Neighbouring glyphs' boxes can overlap, so the larger coverage wins; plain
                // assignment would let a clear corner erase part of the glyph before. Rows are
                // stepped by pitch, which can exceed the width.
                alpha = std::max(alpha, bitmap.buffer[static_cast<long>(row) * bitmap.pitch + column]);
            }
    }
    return picture;
}

}  // namespace bookar
