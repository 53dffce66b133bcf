#pragma once
// Text read back from a rendered picture by OCR (Debian's tesseract), for
// tests that check that what the app writes on screen reads as words.
// The app's texts are light (white captions on coloured plates, white
// labels on dark plates), so light pixels become ink, graded by how light
// they are, on white paper at twice the size: tesseract reads that best,
// and the scene around the text does not distract it.
#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>

#include "platform/services/image.h"
#include "support/spawn_program.h"
#include "support/temp_folder.h"

namespace bookar::test_support {

// What tesseract reads in the picture's light text.
inline std::string textIn(const Image& picture) {
    constexpr int darkest = 110;  // lighter than this is ink
    Image ink;
    ink.width = picture.width * 2;
    ink.height = picture.height * 2;
    ink.rgba.assign(static_cast<size_t>(ink.width) * static_cast<size_t>(ink.height) * 4, 255);
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x) {
            const uint8_t* from = &picture.rgba[(static_cast<size_t>(y / 2) * static_cast<size_t>(picture.width) +
                                                 static_cast<size_t>(x / 2)) * 4];
            const int light = std::min({from[0], from[1], from[2]});
            const int shade = 255 - std::clamp((light - darkest) * 255 / (255 - darkest), 0, 255);
            uint8_t* to = &ink.rgba[(static_cast<size_t>(y) * static_cast<size_t>(ink.width) + static_cast<size_t>(x)) * 4];
            to[0] = to[1] = to[2] = static_cast<uint8_t>(shade);
        }
    TempFolder scratch;
    writePng(ink, scratch.path / "ink.png");
    // Sparse text: words anywhere on the picture, in no particular layout.
    const pid_t reader = spawnProgram("/usr/bin/tesseract", {(scratch.path / "ink.png").string(), "stdout", "--psm", "11"},
                                      (scratch.path / "out").string(), (scratch.path / "err").string());
    const Finished read = waitForProgram(reader, scratch, "out", "err");
    if (read.exitCode != 0) throw std::runtime_error("tesseract failed: " + read.err);
    return read.out;
}

// The words of a text, each cut of the characters around it that are no
// letter or digit.
inline std::set<std::string> wordsOf(const std::string& text) {
    const auto letter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    std::set<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        const auto first = std::find_if(word.begin(), word.end(), letter);
        const auto last = std::find_if(word.rbegin(), word.rend(), letter).base();
        if (first < last) words.emplace(first, last);
    }
    return words;
}

}  // namespace bookar::test_support
