// Pinch zoom: two fingers spreading or closing scale the model per frame,
// with the bounds tested before each step.
#include "platform/services/input.h"
#include "touch/ZoomPitch.h"
#include "touch_fixture.h"

namespace bookar::test_support {
namespace {

constexpr float root3 = 1.7320508f;

// Two fingers 100 px apart that moved apart by `change` pixels since the last frame.
std::vector<Touch> pinch(float change) {
    return {finger(0, TouchPhase::Moved, {500, 300}, {-change / 2, 0}),
            finger(1, TouchPhase::Moved, {600, 300}, {change / 2, 0})};
}

class ZoomPitchTest : public TouchTest {
protected:
    // A model of uniform scale s (scale length s * sqrt 3).
    void loadModel(float s, const std::string& fields) {
        load(R"([{"name": "Model", "transform": {"scale": [)" + std::to_string(s) + "," + std::to_string(s) + "," +
             std::to_string(s) + R"(]}, "components": [{"type": "ZoomPitch", "fields": )" + fields + "}]}]");
    }
    float scaleX() { return object("Model").transform.localScale.x; }
};

TEST_F(ZoomPitchTest, TwoFingersScaleTheModelWithinTheBoundsTestedBeforeEachStep) {
    const std::string bounded = R"({"minScale": 1.7320508, "maxScale": 3.4641016, "factor": 0.01})";
    struct Case {
        const char* what;
        float startScale;
        std::string fields;
        std::vector<std::vector<Touch>> frames;
        std::vector<float> scales;  // x after each frame
    };
    const Case cases[] = {
        {"spread, then pinch", 1.5f, bounded, {pinch(10), pinch(-20)}, {1.6f, 1.4f}},
        {"one finger or three change nothing", 1.5f, bounded,
         {{finger(TouchPhase::Moved, {0, 0}, {50, 0})},
          {pinch(10)[0], pinch(10)[1], finger(2, TouchPhase::Moved, {0, 0}, {10, 0})}},
         {1.5f, 1.5f}},
        {"no factor", 1.5f, R"({"minScale": 0, "maxScale": 100})", {pinch(40), pinch(-40)}, {1.5f, 1.5f}},
        // Below the minimum a pinch is refused, a spread accepted.
        {"below the minimum", 0.5f, bounded, {pinch(-10), pinch(10)}, {0.5f, 0.6f}},
        // One spread takes it past the maximum; the next is refused, a pinch is not.
        {"past the maximum in one frame", 1.9f, bounded, {pinch(50), pinch(10), pinch(-10)}, {2.4f, 2.4f, 2.3f}},
        {"a large pinch mirrors the model", 1.0f, bounded, {pinch(-300)}, {-2.0f}},
    };
    for (const Case& c : cases) {
        loadModel(c.startScale, c.fields);
        std::vector<float> scales;
        for (const auto& touches : c.frames) {
            play({touches});
            scales.push_back(std::round(scaleX() * 1000) / 1000);
        }
        EXPECT_EQ(scales, c.scales) << c.what;
        play({{}});  // the read-out is taken before the frame's step
        EXPECT_NEAR(object("Model").getComponent<ZoomPitch>()->magnitude, std::abs(c.scales.back()) * root3, 1e-3)
            << c.what << ": the read-out is refreshed every frame";
        engine.reset();
    }
}

TEST_F(ZoomPitchTest, ADisabledZoomChangesNothing) {
    loadModel(1.5f, R"({"minScale": 0, "maxScale": 100, "factor": 0.01})");
    object("Model").getComponent<ZoomPitch>()->setEnabled(false);
    play({pinch(30)});
    EXPECT_FLOAT_EQ(scaleX(), 1.5f);
}

}  // namespace
}  // namespace bookar::test_support
