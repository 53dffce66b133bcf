#pragma once
// Text drawn to pictures: shaped with HarfBuzz, its glyphs drawn with
// FreeType. Each character takes the first font of the fallback list that
// has it (Latin, Greek and Cyrillic, then Thai, then Chinese, Japanese and
// Korean), so every language the app speaks shows its glyphs.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/texture.h"

namespace bookar {

class TextRaster {
public:
    // The fonts are Debian's Noto fonts; a missing one is skipped, and text
    // no font can show draws as nothing.
    TextRaster();
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // White text on a clear picture, its alpha the glyphs' coverage, one
    // line per line of the text; pixelSize is the font's em in pixels.
    // Empty text (or none that shows) gives a 1 × 1 clear picture.
    TexturePtr draw(std::string_view utf8, int pixelSize);
    // The width in pixels of the picture `draw` would give.
    float width(std::string_view utf8, int pixelSize);
    // The text with line breaks put at spaces so that each line fits
    // `maxWidth` pixels; a word wider than that stands on a line of its own.
    std::string wrapped(std::string_view utf8, int pixelSize, float maxWidth);
    int fontCount() const;

private:
    struct Fonts;
    std::unique_ptr<Fonts> fonts_;
};

}  // namespace bookar
