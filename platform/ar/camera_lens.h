#pragma once
// How the camera maps the world to pixels: the pinhole intrinsics, from a
// horizontal field of view or from a calibration file. Pixel centres sit at
// whole numbers, so the centre of a W-pixel-wide image is at (W - 1) / 2.
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace bookar {

struct CameraIntrinsics {
    double fx = 0, fy = 0, cx = 0, cy = 0;
    static CameraIntrinsics fromFieldOfView(int width, int height, double horizontalDegrees);
};

class CalibrationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CameraLens {
    double fieldOfView = 60;  // horizontal, degrees; used when there is no calibration
    // A calibration and the frame size it was made at; frames of another size
    // scale it.
    std::optional<CameraIntrinsics> calibration;
    int calibratedWidth = 0, calibratedHeight = 0;

    CameraIntrinsics forFrame(int width, int height) const;

    // Reads a calibration file as calibration tools write it (YAML, XML or
    // JSON): a 3x3 "camera_matrix" and its "image_width" and "image_height".
    // Lens distortion is not modelled. Throws CalibrationError.
    static CameraLens fromCalibrationFile(const std::filesystem::path& file);
};

}  // namespace bookar
