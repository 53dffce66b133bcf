#include "camclip/room_clips.h"

#include <cmath>
#include <sstream>

namespace bookar::camclip {

namespace {

std::string num(double n) {
    std::ostringstream text;
    text << n;
    return text.str();
}

std::string key(int frame, double x, double y, double z, double tz = 0, double tx = 0, double ty = 0) {
    return R"({"frame": )" + std::to_string(frame) + R"(, "position": [)" + num(x) + ", " + num(y) + ", " + num(z) +
           R"(], "turn": [)" + num(tz) + ", " + num(tx) + ", " + num(ty) + "]}";
}

std::string page(const std::string& name, const std::string& keys) {
    return R"({"name": ")" + name + R"(", "path": [)" + keys + "]}";
}

std::string clip(int frames, int seed, const std::string& pages, const std::string& extra = "") {
    return R"({"size": [640, 480], "fieldOfView": 60, "frames": )" + std::to_string(frames) + R"(, "seed": )" +
           std::to_string(seed) + R"(, "table": ")" + tablePhoto() +
           R"(", "blur": [{"frame": 0, "value": 0.7}], "noise": [{"frame": 0, "value": 2}], "pages": [)" + pages + "]" +
           extra + "}";
}

}  // namespace

std::string tablePhoto() { return "/usr/share/mypaint/backgrounds/ramon/HR_Cork.png"; }

std::string darkenedClip(const std::string& name, double light, int seed, int frames) {
    const double s = seed % 3 - 1;
    return clip(frames, seed,
                page(name, key(0, -0.02 * s, 0.01, 0.34, 5, 12, -15) + ", " + key(frames - 1, 0.02 * s, -0.01, 0.36, -3, -8, 12)),
                R"(, "light": [{"frame": 0, "value": )" + num(light) + "}]");
}

std::string coveredClip(const std::string& name, double covered, int seed, int frames) {
    // The page is about 300 x 424 pixels at 0.36 m; a hand as wide as the
    // page reaches in from the right over the given share of it.
    const double width = 300, height = 424, reach = covered * width;
    const double cx = 320 + width / 2 - reach + 0.5 * 1.3 * width - 10;
    return clip(frames, seed, page(name, key(0, 0, 0, 0.37, 0, 8, -6) + ", " + key(frames - 1, 0.005, 0, 0.37, 1, 8, -6)),
                R"(, "hands": [{"from": 0, "to": )" + std::to_string(frames) + R"(, "start": [)" + num(cx) + R"(, 240], "end": [)" +
                    num(cx + 4) + R"(, 244], "size": [)" + num(1.3 * width) + ", " + num(1.6 * height) + "]}]");
}

std::string fourPagesClip(int seed, int frames) {
    const char* names[] = {"Earth", "Mars", "Jupiter", "Car"};
    std::string pages;
    for (int i = 0; i < 4; ++i) {
        const double x = i % 2 ? 0.105 : -0.105, y = i / 2 ? -0.125 : 0.125;
        pages += std::string(i ? ", " : "") +
                 page(names[i], key(0, x, y, 0.7, 3 - 2 * i, 5, -4) + ", " + key(frames - 1, x + 0.005, y, 0.68, 2 - 2 * i, 2, 4));
    }
    return clip(frames, seed, pages);
}

std::string smallPageClip(const std::string& name, int seed, int frames) {
    // 0.2 m wide at 1.73 m is 64 pixels wide with a 60 degree field of view.
    return clip(frames, seed, page(name, key(0, -0.1, 0.05, 1.73, 4, 10, -10) + ", " + key(frames - 1, 0.1, -0.05, 1.73, -4, -5, 10)));
}

std::string sweepClip(const std::string& name, double speed, int seed, int frames) {
    // Side to side and back, as a hand sweeps the camera over the book, with
    // a little shake and turn; `speed` pixels a frame at the middle of each
    // sweep. At 0.4 m a pixel is 0.4 / 554 m.
    const double amplitude = 0.1, pixels = amplitude * 554 / 0.4, pace = speed / pixels;
    std::string keys;
    for (int f = 0; f < frames; f += 2) {
        const double shake = 0.002 * std::sin(f * 2.3 + seed);
        const double x = amplitude * std::sin(f * pace + seed) + shake, y = 0.02 * std::sin(f * pace * 0.5) - shake;
        keys += std::string(f ? ", " : "") +
                key(f, x, y, 0.4 + 0.02 * std::sin(f * 0.3), 6 * std::sin(f * 0.4), 10 * std::sin(f * 0.3 + 1), 12 * std::sin(f * 0.25));
    }
    return clip(frames, seed, page(name, keys), R"(, "exposure": 0.5)");
}

std::string replacedClip(const std::string& first, const std::string& second, int swap, int seed, int frames) {
    const std::string at0 = key(0, 0.01, 0, 0.38, 2, 10, -8), atSwap = key(swap - 1, 0.01, 0, 0.38, 2, 10, -8);
    return clip(frames, seed,
                page(first, at0 + ", " + atSwap) + ", " +
                    page(second, key(swap, 0.01, 0, 0.38, 2, 10, -8) + ", " + key(frames - 1, 0.012, 0, 0.38, 2, 10, -8)));
}

}  // namespace bookar::camclip
