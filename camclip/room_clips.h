#pragma once
// Clips of the book as a reader holds it in a real room: in dim light, under
// a hand from the first frame, four pages at once, a page far away, a fast
// hand-held sweep and a page replaced where it lies by another; each on a
// photographed table top. The quality program prints the tracker's figures
// on them and the tests hold it to its goals.
#include <string>

namespace bookar::camclip {

// A photograph of a cork board from a Debian package of painting textures
// (CC0), tiled under the pages.
std::string tablePhoto();

// `page` moving gently at `light` times the brightness.
std::string darkenedClip(const std::string& page, double light, int seed, int frames = 20);
// `page` still, with a hand over `covered` (about 0.3 to 0.45) of it from the first frame.
std::string coveredClip(const std::string& page, double covered, int seed, int frames = 20);
// Four pages side by side, a little turned.
std::string fourPagesClip(int seed, int frames = 20);
// `page` 64 pixels wide (a tenth of the frame), drifting.
std::string smallPageClip(const std::string& page, int seed, int frames = 20);
// `page` swept across the frame by a shaking hand, up to `speed` pixels a
// frame, smeared by the exposure.
std::string sweepClip(const std::string& page, double speed, int seed, int frames = 40);
// `first` lying still, replaced at frame `swap` by `second` at the same place.
std::string replacedClip(const std::string& first, const std::string& second, int swap, int seed, int frames = 40);

}  // namespace bookar::camclip
