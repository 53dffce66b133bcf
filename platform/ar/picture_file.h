#pragma once
// Picture files read with OpenCV (camera frames, page pictures) as 8-bit
// BGR. The size a PNG, JPEG or BMP header claims is checked first against
// the limits every image loader keeps (services/image.h) and against what
// the file's bytes can hold, so a small file cannot make the app allocate
// gigabytes; other formats have OpenCV's own, larger limits.
#include <filesystem>
#include <string>

#include <opencv2/core/mat.hpp>

namespace bookar {

// The picture, or an empty matrix with `problem` saying why there is none.
cv::Mat readPicture(const std::filesystem::path& file, std::string& problem);

}  // namespace bookar
