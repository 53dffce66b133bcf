#pragma once
// A vocabulary of binary features: a tree of 16-way clusters, 3 levels deep,
// grown from the library's own ORB descriptors, that names each descriptor by
// the leaf ("word") it falls into. Pages sharing many words with a frame are
// the pages worth matching it against, and finding them costs the same
// whatever the size of the library.
#include <array>
#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

namespace bookar {

class FeatureVocabulary {
public:
    static constexpr int branches = 16, depth = 3;
    static constexpr int words = branches * branches * branches;

    // From rows of 32-byte descriptors; the same descriptors give the same
    // vocabulary.
    void grow(const cv::Mat& descriptors);
    int word(const uint8_t* descriptor) const;
    bool grown() const { return !centres_.back().empty(); }

    // The centres of each level, 32 bytes each, to keep a vocabulary in a
    // file and make it again from there.
    using Bits = std::array<uint64_t, 4>;
    const std::array<std::vector<Bits>, 3>& centres() const { return centres_; }
    static FeatureVocabulary fromCentres(std::array<std::vector<Bits>, 3> centres);
    // The node of the first level that holds a word: descriptors that match
    // well nearly always share it, and it holds a sixteenth of a page's.
    static int family(int word) { return word / (branches * branches); }
    static constexpr int families = branches;

private:
    // The centres of level L's nodes, `branches` per node of the level above.
    std::array<std::vector<Bits>, depth> centres_;
};

}  // namespace bookar
