// Skid marks as the screen shows them: a trail that grows frame by frame is
// drawn as it is in each frame, not as it was when first drawn.
#include "platform/render/mesh_filter.h"
#include "platform/render_pixels.h"
#include "vehicle/Skidmarks.h"
#include "vehicle_fixture.h"

namespace bookar::test_support {
namespace {

class SkidmarksDrawnTest : public VehicleTest {};

int darkPixels(const ScreenImage& frame) {
    int dark = 0;
    for (size_t i = 0; i < frame.rgb.size(); i += 3) dark += frame.rgb[i] < 100;
    return dark;
}

TEST_F(SkidmarksDrawnTest, ATrailGrowingFrameByFrameShowsEachNewSegmentInTheNextFrame) {
    // A camera above the origin looking down on a white ground; the trail
    // runs along +Z from under the bottom of the view to its top.
    load(R"([{"name": "Camera", "transform": {"position": [0, 3, 0], "euler": [90, 0, 0]}, "components": [
                 {"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [1, 1, 1]}}]},
             {"name": "Marks", "components": [{"type": "MeshFilter"},
                 {"type": "Skidmarks", "fields": {"markWidth": 0.3}},
                 {"type": "Renderer", "fields": {"material": {"name": "Marks", "lit": false, "transparent": true}}}]}])");
    Skidmarks& marks = component<Skidmarks>("Marks");
    // A trail's first segment has no length (its first section takes its
    // edges from the second), so the marks show from the third section on.
    int last = marks.AddSkidMark({0, 0, -1.5f}, {0, 1, 0}, 1, -1);
    last = marks.AddSkidMark({0, 0, -1}, {0, 1, 0}, 1, last);
    int before = darkPixels(renderFrame(*engine, 64, 64));
    EXPECT_EQ(before, 0) << "no segment of any length yet";
    for (int step = 2; step <= 6; ++step) {
        last = marks.AddSkidMark({0, 0, -1.5f + 0.5f * static_cast<float>(step)}, {0, 1, 0}, 1, last);
        const int now = darkPixels(renderFrame(*engine, 64, 64));
        EXPECT_GT(now, before + 20) << "segment " << step << " is missing from its frame";
        before = now;
    }
}

}  // namespace
}  // namespace bookar::test_support
