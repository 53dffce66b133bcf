#pragma once
// The trigger pages, drawn procedurally: each page's subject as a detailed,
// textured picture, its title and a paragraph about it, on paper. The same
// page comes out of every run, so the shipped pictures can be made again.
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace bookar::camclip {

// The book's pages, in the order of the reference image library.
const std::vector<std::string>& bookPages();

// A page of the book by name (BGR, 600 x 848: A-series proportions); an
// empty picture for a name that is not one of its pages.
cv::Mat drawBookPage(const std::string& name);

// A page of another book, one per seed: for libraries larger than the book's.
cv::Mat drawOtherPage(int seed);

// A table top or cluttered desk to lay pages on: seeded texture of `size`.
cv::Mat drawBackground(cv::Size size, int seed);

}  // namespace bookar::camclip
