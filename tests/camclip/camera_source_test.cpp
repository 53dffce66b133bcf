// Camera sources and lenses: numbered images in the order of their numbers,
// a frame that cannot be read skipped, videos through FFmpeg, sources that
// cannot be opened, and intrinsics from a field of view or a calibration.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <opencv2/core/persistence.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

#include "platform/ar/camera_lens.h"
#include "platform/ar/camera_source.h"
#include "support/temp_folder.h"

namespace bookar {
namespace {

using test_support::TempFolder;

// The shade fills all three channels of a picture 32 wide and 24 high, so one channel of one pixel
// is enough to tell which frame came back.
cv::Mat plain(int shade) { return cv::Mat(24, 32, CV_8UC3, cv::Scalar(shade, shade, shade)); }

// The shades of the frames a source gives, "skip" for one it skips.
std::vector<std::string> readAll(CameraSource& source) {
    std::vector<std::string> seen;
    cv::Mat frame;
    std::string problem;
    // The bound keeps a source that never ends from hanging the test: each read adds one entry, so
    // after 50 of them the list is returned and no longer matches what the caller expects.
    for (int guard = 0; guard < 50; ++guard) {
        switch (source.next(frame, problem)) {
            // The shade is rounded down to tens: 100 stays "100", while 43 would be told as "40".
            case CameraSource::Read::Frame: seen.push_back(std::to_string(frame.at<cv::Vec3b>(0, 0)[0] / 10 * 10)); break;
            case CameraSource::Read::Skipped: seen.push_back("skip: " + problem); break;
            case CameraSource::Read::Ended: return seen;
        }
    }
    return seen;
}

TEST(CameraSource, AFolderGivesItsNumberedImagesInTheOrderOfTheirNumbers) {
    TempFolder folder;
    // Written out of order, and with a 10 beside 1 and 2: sorted as text, frame_10 would come
    // before frame_2 and the shades would read 10, 100, 20.
    cv::imwrite((folder.path / "frame_10.png").string(), plain(100));
    cv::imwrite((folder.path / "frame_2.png").string(), plain(20));
    cv::imwrite((folder.path / "frame_1.png").string(), plain(10));
    cv::imwrite((folder.path / "cover.png").string(), plain(200));  // no number: not a frame
    // With a number and a picture's ending it keeps its place in the sequence and is told as a
    // skip. The report calls it frame 2 because frames are counted from 0 along the sorted files
    // (1, 2, 3, 10), not by the number in the name.
    folder.write("frame_3.png", "not a picture");
    // Its number alone does not make it a frame: the expected list has no entry for it, not even a
    // skip.
    folder.write("notes_4.txt", "not an image file");
    std::string problem;
    auto source = openCameraSource(folder.path.string(), problem);
    ASSERT_TRUE(source) << problem;
    EXPECT_EQ(readAll(*source), (std::vector<std::string>{
                                    "10", "20",
                                    "skip: frame 2 (" + (folder.path / "frame_3.png").string() + ") cannot be read; skipped",
                                    "100"}));
}

TEST(CameraSource, AVideoFileGivesItsFramesThenEnds) {
    TempFolder folder;
    const std::string file = (folder.path / "clip.avi").string();
    // The size is given as width then height and has to match the pictures of plain(), which are
    // made as 24 rows of 32 columns.
    cv::VideoWriter writer(file, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 30, cv::Size(32, 24));
    ASSERT_TRUE(writer.isOpened());
    for (int shade : {40, 80, 120}) writer.write(plain(shade));
    // The file is complete only once the writer is released; opened earlier, it could lack frames
    // or not open at all.
    writer.release();
    std::string problem;
    auto source = openCameraSource(file, problem);
    ASSERT_TRUE(source) << problem;
    // Only the number of frames is compared. The codec is lossy, so a shade of 40 may come back as
    // 39, which readAll would tell as "30".
    EXPECT_EQ(readAll(*source).size(), 3u);
}

TEST(CameraSource, ASourceThatCannotBeOpenedSaysWhy) {
    TempFolder folder;
    folder.write("empty/readme.txt", "no frames here");
    folder.write("text.mp4", "not a video");
    const struct {
        std::string source, problem;
    } cases[] = {
        {(folder.path / "missing").string(), "it does not exist"},
        {(folder.path / "empty").string(), "the folder holds no numbered images"},
        {(folder.path / "text.mp4").string(), "it cannot be opened as a video"},
        // Opening a pipe would wait for a writer for ever.
        {(folder.path / "pipe").string(), "it is neither a video file, a folder of images nor a camera device"},
        {(folder.path / "socket").string(), "it is neither a video file, a folder of images nor a camera device"},
        {"/dev/null", "the device cannot be opened as a V4L2 camera"},
    };
    // The pipe and the socket must exist before the loop below, though the table already names
    // them: a path with nothing there would give "it does not exist" instead.
    ASSERT_EQ(mkfifo((folder.path / "pipe").c_str(), 0600), 0);
    // Nothing listens or connects here; binding the socket to a path is what puts its entry in the
    // folder.
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (folder.path / "socket").string();
    // sun_path is a short array of fixed size. The strict comparison keeps one byte for the
    // closing zero that the empty braces above put there, and a temporary folder with too long a
    // path stops the test before the copy could run past the end.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    for (const auto& c : cases) {
        // A new string for each case, so that the text left by one cannot pass for the answer of
        // the next.
        std::string problem;
        EXPECT_EQ(openCameraSource(c.source, problem), nullptr) << c.source;
        EXPECT_EQ(problem, c.problem) << c.source;
    }
    close(listener);
}

TEST(CameraLens, IntrinsicsComeFromTheFieldOfViewOrACalibrationScaledToTheFrame) {
    CameraLens lens;
    lens.fieldOfView = 90;
    const CameraIntrinsics wide = lens.forFrame(640, 480);
    // Half the width over the tangent of half the angle: 320 / tan(45°) = 320. The field of view
    // is thus measured across the width; across the height it would give 240. Both axes share the
    // one focal length.
    EXPECT_NEAR(wide.fx, 320, 1e-9);
    EXPECT_NEAR(wide.fy, 320, 1e-9);
    // Pixel centres run from 0 to 639, so the middle is (640 - 1) / 2 = 319.5, not 320.
    EXPECT_NEAR(wide.cx, 319.5, 1e-9);
    EXPECT_NEAR(wide.cy, 239.5, 1e-9);

    TempFolder folder;
    const std::string file = (folder.path / "camera.yaml").string();
    {
        // The braces end the life of the storage, which closes the file; the calibration is read
        // from it right after.
        cv::FileStorage out(file, cv::FileStorage::WRITE);
        out << "image_width" << 1280 << "image_height" << 960;
        out << "camera_matrix" << (cv::Mat_<double>(3, 3) << 1000, 0, 639.5, 0, 1010, 479.5, 0, 0, 1);
    }
    // The calibration was made at twice the size, so the focal lengths halve, each on its own
    // axis. The centre is scaled from the pixel's edge, not its middle: (639.5 + 0.5) / 2 - 0.5 =
    // 319.5, where plain halving would give 319.75.
    const CameraIntrinsics half = CameraLens::fromCalibrationFile(file).forFrame(640, 480);
    EXPECT_NEAR(half.fx, 500, 1e-9);
    EXPECT_NEAR(half.fy, 505, 1e-9);
    EXPECT_NEAR(half.cx, 319.5, 1e-9);
    EXPECT_NEAR(half.cy, 239.5, 1e-9);

    // A matrix that does not say for which picture size it holds cannot be scaled to a frame, so
    // it is refused, not taken as it stands.
    folder.write("nosize.yaml", "%YAML:1.0\ncamera_matrix: !!opencv-matrix\n  rows: 3\n  cols: 3\n  dt: d\n"
                                "  data: [500, 0, 320, 0, 500, 240, 0, 0, 1]\n");
    folder.write("nomatrix.yaml", "%YAML:1.0\nimage_width: 640\nimage_height: 480\n");
    folder.write("garbage.yaml", "this is { not a calibration");
    // The last name is never written: a file that is absent has to raise the same error type as
    // one that is malformed.
    for (const char* bad : {"nosize.yaml", "nomatrix.yaml", "garbage.yaml", "missing.yaml"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(CameraLens::fromCalibrationFile(folder.path / bad), CalibrationError);
    }
}

}  // namespace
}  // namespace bookar
