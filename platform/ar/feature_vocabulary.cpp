/*
 * Grows a tree of cluster centres over binary descriptors and walks it to turn a descriptor into a
 * leaf number. Each level is one flat array in which the children of node n start at n * branches;
 * growing fills the arrays in that order and the walk down depends on it. Both pick the nearest
 * centre by differing bits, the lower index winning a tie. The walk does not check that the
 * centres are there, so a vocabulary must be grown or restored first.
 */
#include "platform/ar/feature_vocabulary.h"

#include "platform/ar/popcount_clones.h"

#include <bit>
#include <cstring>

namespace bookar {

namespace {

using Bits = std::array<uint64_t, 4>;

Bits bitsOf(const uint8_t* descriptor) {
    Bits bits;
    std::memcpy(bits.data(), descriptor, sizeof bits);
    return bits;
}

// Lies between 0 and 256, so searches that start from 257 accept the first centre they see.
inline int distance(const Bits& a, const Bits& b) {
    int d = 0;
    for (size_t i = 0; i < 4; ++i) d += std::popcount(a[i] ^ b[i]);
    return d;
}

// Binary k-means: each centre is the bitwise majority of its members.
BOOKAR_BIT_COUNTING std::vector<Bits> cluster(const std::vector<Bits>& members, int k, cv::RNG& rng) {
    // The first centres are random members, perhaps the same one twice; the later twin then loses
    // each tie and gets no members in the first round. An empty group still yields k centres, all
    // zero, so that the level's array has no gaps.
    std::vector<Bits> centres;
    for (int c = 0; c < k; ++c)
        centres.push_back(members.empty() ? Bits{} : members[size_t(rng.uniform(0, int(members.size())))]);
    if (members.size() <= size_t(k)) return centres;
    std::vector<int> owner(members.size());
    for (int round = 0; round < 6; ++round) {
        for (size_t m = 0; m < members.size(); ++m) {
            int best = 0, bestDistance = 257;
            for (int c = 0; c < k; ++c)
                if (const int d = distance(members[m], centres[size_t(c)]); d < bestDistance) best = c, bestDistance = d;
            owner[m] = best;
        }
        std::vector<std::array<int, 256>> ones(static_cast<size_t>(k));
        std::vector<int> count(size_t(k), 0);
        for (auto& o : ones) o.fill(0);
        for (size_t m = 0; m < members.size(); ++m) {
            ++count[size_t(owner[m])];
            for (int bit = 0; bit < 256; ++bit) ones[size_t(owner[m])][size_t(bit)] += int(members[m][size_t(bit / 64)] >> (bit % 64) & 1);
        }
        for (int c = 0; c < k; ++c) {
            if (count[size_t(c)] == 0) continue;  // an empty cluster keeps its centre
            Bits centre{};
            // A bit is set only by a strict majority: of 4 members, 3 with the bit set it (6 > 4),
            // 2 do not (4 > 4 fails).
            for (int bit = 0; bit < 256; ++bit)
                if (2 * ones[size_t(c)][size_t(bit)] > count[size_t(c)]) centre[size_t(bit / 64)] |= uint64_t(1) << (bit % 64);
            centres[size_t(c)] = centre;
        }
    }
    return centres;
}

}  // namespace

BOOKAR_BIT_COUNTING void FeatureVocabulary::grow(const cv::Mat& descriptors) {
    // The fixed seed repeats the random picks, so the same rows in the same order grow the same
    // tree.
    cv::RNG rng(0x70ca);
    // A sample is enough to place the clusters.
    std::vector<Bits> sample;
    // 100000 rows give a step of 2 and a sample of 50000; below 80000 rows each one is used.
    const int step = std::max(1, descriptors.rows / 40000);
    for (int r = 0; r < descriptors.rows; r += step) sample.push_back(bitsOf(descriptors.ptr<uint8_t>(r)));
    std::vector<std::vector<Bits>> groups{sample};
    for (int level = 0; level < depth; ++level) {
        centres_[size_t(level)].clear();
        std::vector<std::vector<Bits>> next;
        for (const std::vector<Bits>& group : groups) {
            const std::vector<Bits> centres = cluster(group, branches, rng);
            centres_[size_t(level)].insert(centres_[size_t(level)].end(), centres.begin(), centres.end());
            std::vector<std::vector<Bits>> children(branches);
            for (const Bits& member : group) {
                int best = 0, bestDistance = 257;
                for (int c = 0; c < branches; ++c)
                    if (const int d = distance(member, centres[size_t(c)]); d < bestDistance) best = c, bestDistance = d;
                children[size_t(best)].push_back(member);
            }
            // Empty children are passed on too: the place of a group in this list is its node
            // number on the next level.
            for (auto& child : children) next.push_back(std::move(child));
        }
        groups = std::move(next);
    }
}

// The centres are taken unchecked; the walk needs 16, 256 and 4096 of them, in the order they were
// grown.
FeatureVocabulary FeatureVocabulary::fromCentres(std::array<std::vector<Bits>, 3> centres) {
    FeatureVocabulary vocabulary;
    vocabulary.centres_ = std::move(centres);
    return vocabulary;
}

BOOKAR_BIT_COUNTING int FeatureVocabulary::word(const uint8_t* descriptor) const {
    const Bits bits = bitsOf(descriptor);
    int node = 0;
    for (int level = 0; level < depth; ++level) {
        const Bits* centres = centres_[size_t(level)].data() + node * branches;
        int best = 0, bestDistance = 257;
        for (int c = 0; c < branches; ++c)
            if (const int d = distance(bits, centres[c]); d < bestDistance) best = c, bestDistance = d;
        // Choices 2, 5 and 7 give node 2, then 2 * 16 + 5 = 37, then 37 * 16 + 7 = 599.
        node = node * branches + best;
    }
    return node;
}

}  // namespace bookar
