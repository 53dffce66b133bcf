#include "platform/ar/page_pose.h"

#include <opencv2/calib3d.hpp>

namespace bookar {

namespace {

// OpenCV's camera looks along +Z with +Y down; its page frame has +X along the
// width, +Y down the page and +Z into it. These flip between the two.
const cv::Matx33d cameraFlip(1, 0, 0, 0, -1, 0, 0, 0, 1);
const cv::Matx33d pageAxes(1, 0, 0, 0, 0, -1, 0, -1, 0);

cv::Matx33d cameraMatrix(const CameraIntrinsics& camera) {
    return {camera.fx, 0, camera.cx, 0, camera.fy, camera.cy, 0, 0, 1};
}

}  // namespace

PagePose poseFromCorners(const std::array<cv::Point2f, 4>& corners, float width, float height,
                         const CameraIntrinsics& camera) {
    const float w = width / 2, h = height / 2;
    const std::array<cv::Point3f, 4> page{cv::Point3f(-w, -h, 0), cv::Point3f(w, -h, 0), cv::Point3f(w, h, 0),
                                          cv::Point3f(-w, h, 0)};
    cv::Vec3d rvec, tvec;
    cv::solvePnP(page, corners, cameraMatrix(camera), cv::noArray(), rvec, tvec, false, cv::SOLVEPNP_IPPE);
    cv::Matx33d r;
    cv::Rodrigues(rvec, r);
    const cv::Matx33d turn = cameraFlip * r * pageAxes;
    glm::mat3 m;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) m[c][row] = float(turn(row, c));
    const cv::Vec3d t = cameraFlip * tvec;
    return {Vec3(float(t[0]), float(t[1]), float(t[2])), glm::normalize(glm::quat_cast(m))};
}

std::array<cv::Point2f, 4> cornersFromPose(const PagePose& pose, float width, float height,
                                           const CameraIntrinsics& camera) {
    const float w = width / 2, h = height / 2;
    // In the page's own axes: the top edge is towards +Z.
    const std::array<Vec3, 4> page{Vec3(-w, 0, h), Vec3(w, 0, h), Vec3(w, 0, -h), Vec3(-w, 0, -h)};
    std::array<cv::Point2f, 4> pixels;
    for (size_t i = 0; i < 4; ++i) {
        const Vec3 p = pose.position + pose.rotation * page[i];
        pixels[i] = cv::Point2f(float(camera.cx + camera.fx * p.x / p.z), float(camera.cy - camera.fy * p.y / p.z));
    }
    return pixels;
}

}  // namespace bookar
