/*
 * Turns a lens description into pinhole intrinsics for a frame of a given size. A lens holding a
 * calibration has it scaled from the size it was made at; one without falls back to its field of
 * view. Loading from a file either fills in the calibration and its size together or throws.
 */
#include "platform/ar/camera_lens.h"

#include <cmath>
#include <numbers>

#include <opencv2/core.hpp>

namespace bookar {

CameraIntrinsics CameraIntrinsics::fromFieldOfView(int width, int height, double horizontalDegrees) {
    // Dividing by 360 rather than 180 gives half the angle in radians: a 640-pixel width at 60
    // degrees gives 320 / tan(30°), about 554.
    const double focal = width / 2.0 / std::tan(horizontalDegrees * std::numbers::pi / 360.0);
    return {focal, focal, (width - 1) / 2.0, (height - 1) / 2.0};
}

CameraIntrinsics CameraLens::forFrame(int width, int height) const {
    if (!calibration) return CameraIntrinsics::fromFieldOfView(width, height, fieldOfView);
    // A calibration made at 1280 wide with cx 639.5 gives 640 * 0.5 - 0.5 = 319.5 on a 640-wide
    // frame, again its exact centre.
    const double sx = double(width) / calibratedWidth, sy = double(height) / calibratedHeight;
    // Scaled about pixel corners, where the image edges are.
    return {calibration->fx * sx, calibration->fy * sy, (calibration->cx + 0.5) * sx - 0.5,
            (calibration->cy + 0.5) * sy - 0.5};
}

CameraLens CameraLens::fromCalibrationFile(const std::filesystem::path& file) {
    auto fail = [&](const std::string& problem) {
        return CalibrationError("camera calibration " + file.string() + ": " + problem);
    };
    cv::FileStorage storage;
    try {
        if (!storage.open(file.string(), cv::FileStorage::READ)) throw fail("cannot be read");
    } catch (const cv::Exception&) {
        throw fail("is not a calibration file (YAML, XML or JSON)");
    }
    cv::Mat matrix;
    int width = 0, height = 0;
    try {
        storage["camera_matrix"] >> matrix;
        storage["image_width"] >> width;
        storage["image_height"] >> height;
    } catch (const cv::Exception&) {
        throw fail("its camera_matrix, image_width or image_height cannot be read");
    }
    if (matrix.rows != 3 || matrix.cols != 3) throw fail("needs a 3x3 camera_matrix");
    if (width <= 0 || height <= 0) throw fail("needs the image_width and image_height it was made at");
    // at<double> reads the stored bytes as they are, so a matrix saved as integers or floats has
    // to become doubles first.
    matrix.convertTo(matrix, CV_64F);
    const CameraIntrinsics k{matrix.at<double>(0, 0), matrix.at<double>(1, 1), matrix.at<double>(0, 2),
                             matrix.at<double>(1, 2)};
    // Written as a negated test so that a NaN focal length, which compares false with everything,
    // is refused too.
    if (!(k.fx > 0 && k.fy > 0 && std::isfinite(k.cx) && std::isfinite(k.cy)))
        throw fail("the focal lengths must be above 0");
    CameraLens lens;
    lens.calibration = k;
    lens.calibratedWidth = width;
    lens.calibratedHeight = height;
    return lens;
}

}  // namespace bookar
