// A name plate that faces the camera, as a reader sees it: its text reads
// left to right (OCR finds the word), from any turn of the camera, and only
// in the frames of the cameras that draw its layer.
#include "ar/ar_rig.h"
#include "platform/render/camera.h"
#include "platform/render_pixels.h"
#include "support/ocr.h"

namespace bookar::test_support {
namespace {

class NamePlateTest : public ARSceneTest {
protected:
    // The camera turned by `turn`, the plate half a metre in front of it.
    void plate(Vec3 turn, bool cameraSkipsItsLayer = false) {
        const Quat rotation = fromEuler(turn);
        const Vec3 ahead = rotation * Vec3(0, 0, 0.5f);
        load("Plate", R"({"name": "Plate", "transform": {"position": [)" + std::to_string(ahead.x) + "," +
                          std::to_string(ahead.y) + "," + std::to_string(ahead.z) + R"(]}, "components": [
                 {"type": "Label", "fields": {"text": "Europa", "worldPixelSize": 0.002}},
                 {"type": "CameraFacingBillboard", "fields": {"m_Camera": {"object": "camera"}}}]})");
        frames(1);
        at("Camera").setRotation(rotation);
        if (cameraSkipsItsLayer) engine->find("Camera")->getComponent<Camera>()->cullingMask = LayerMask{1u << 3};
    }
};

TEST_F(NamePlateTest, ItReadsLeftToRightWhateverWayTheCameraLooks) {
    for (Vec3 turn : {Vec3{0, 0, 0}, Vec3{0, 180, 0}, Vec3{30, -60, 0}, Vec3{-20, 120, 10}}) {
        SCOPED_TRACE(turn.y);
        plate(turn);
        const Image frame = asImage(renderFrame(*engine, 320, 180));
        EXPECT_TRUE(wordsOf(textIn(frame)).contains("Europa"));
        // The same picture mirrored does not read: the check tells the two apart.
        Image mirrored = frame;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                for (int c = 0; c < 4; ++c)
                    mirrored.rgba[(static_cast<size_t>(y * frame.width + x)) * 4 + c] =
                        frame.rgba[(static_cast<size_t>(y * frame.width + frame.width - 1 - x)) * 4 + c];
        EXPECT_FALSE(wordsOf(textIn(mirrored)).contains("Europa"));
        engine.reset();
    }
}

TEST_F(NamePlateTest, ACameraThatDoesNotDrawItsLayerShowsNoPlate) {
    plate({0, 0, 0}, true);
    const ScreenImage frame = renderFrame(*engine, 320, 180);
    for (size_t i = 0; i < frame.rgb.size(); i += 3)
        ASSERT_FALSE(frame.rgb[i] > 190 && frame.rgb[i + 1] > 190 && frame.rgb[i + 2] > 190) << "text not drawn";
}

}  // namespace
}  // namespace bookar::test_support
