// Scenes drawn to real pixels and compared with reference pictures: lit
// meshes, textures the right way up, culling masks, camera order, viewports
// and clear flags.
#include <opencv2/imgproc.hpp>

#include "platform/ar/ar_source.h"
#include "platform/ar/camera_image.h"
#include "platform/ar/page_pose.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "render_pixels.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// Each test writes a scene, starts the engine, draws one frame at a small fixed size and inspects
// the pixels. Several compare the whole frame with a stored picture, and chosen pixels or colour
// counts then state what must hold whatever the reference contains. The shared camera helper
// yields a JSON object that the tests splice into their scene arrays. Screen size and the request
// to draw go through renderFrame, since plain frames draw nothing unless asked.
class RenderPixelsTest : public EngineTest {
protected:
    // A camera two units in front of the origin, looking at it along +Z.
    static std::string camera(const std::string& fields = R"("clearFlags": "SolidColor", "backgroundColor": [0, 0, 0])") {
        // The argument replaces the default fields as a whole, so a caller that passes its own has
        // to repeat the clear flags and background it wants.
        return R"({"name": "Camera", "transform": {"position": [0, 0, -2]}, "components": [{"type": "Camera", "fields": {)" +
               fields + "}}]}";
    }
};

TEST_F(RenderPixelsTest, ALitSphereIsBrightTowardsItsLightAndDarkAway) {
    writeScene("scene", "[" + camera() + R"(,
        {"name": "Sun", "transform": {"euler": [30, 40, 0]}, "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 1.2}}]},
        {"name": "Ball", "components": [{"type": "Renderer", "fields": {"mesh": "sphere", "material": {"name": "Red", "color": [1, 0.2, 0.1]}}}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("scene"));
    const ScreenImage frame = renderFrame(*engine, 96, 64);
    EXPECT_TRUE(matchesReference(frame, "lit_sphere"));
    // The light comes from above on the left (its forward axis points down
    // and to the right, away from the camera): that side is lit, the other
    // side only by the ambient light, and around the ball is the background.
    EXPECT_GT(pixel(frame, 42, 26).r, 2 * pixel(frame, 54, 38).r);
    // The two sampled points mirror each other across the centre (48, 32), six pixels left and up
    // against six right and down. Zero here would mean that the ambient light is missing or that
    // the ball does not reach this pixel.
    EXPECT_GT(pixel(frame, 54, 38).r, 0);
    EXPECT_EQ(pixel(frame, 2, 2).r, 0);
    EXPECT_TRUE(engine->log.errors().empty());
}

TEST_F(RenderPixelsTest, ATexturedQuadShowsItsPictureTheRightWayUp) {
    // Red top left, green top right, blue bottom left, white bottom right.
    Image picture;
    picture.width = picture.height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool right = x >= 4, bottom = y >= 4;
            // Red is set in the top left and bottom right quarters, green in the whole right half
            // and blue in the whole bottom half, so the bottom right gets all three and is white.
            const uint8_t r = !bottom && !right ? 255 : bottom && right ? 255 : 0;
            const uint8_t g = !bottom && right ? 255 : bottom && right ? 255 : 0;
            const uint8_t b = bottom ? 255 : 0;
            // Pixels are appended row by row from y 0, which is the top row of the picture; the
            // scene must show that row at the top.
            picture.rgba.insert(picture.rgba.end(), {r, g, b, 255});
        }
    std::filesystem::create_directories(content.path / "resources");
    // The material refers to this file as "corners", without the folder or the extension.
    writePng(picture, content.path / "resources/corners.png");
    writeScene("scene", "[" + camera() + R"(,
        {"name": "Card", "transform": {"scale": [2, 2, 1]}, "components": [{"type": "Renderer", "fields": {"mesh": "quad",
            "material": {"name": "Corners", "lit": false, "mainTexture": "corners"}}}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("scene"));
    const ScreenImage frame = renderFrame(*engine, 64, 64);
    EXPECT_TRUE(matchesReference(frame, "textured_quad"));
    struct Corner {
        int x, y;
        Rgb expected;
    };
    // The points lie 14 pixels either side of the centre of the 64 by 64 frame, one in each
    // quarter. Four different colours reveal a flip along either axis as well as a swap of the
    // two.
    for (const Corner& corner : {Corner{18, 18, {255, 0, 0}}, Corner{46, 18, {0, 255, 0}},
                                 Corner{18, 46, {0, 0, 255}}, Corner{46, 46, {255, 255, 255}}}) {
        const Rgb seen = pixel(frame, corner.x, corner.y);
        EXPECT_NEAR(seen.r, corner.expected.r, 24) << corner.x << "," << corner.y;
        EXPECT_NEAR(seen.g, corner.expected.g, 24) << corner.x << "," << corner.y;
        EXPECT_NEAR(seen.b, corner.expected.b, 24) << corner.x << "," << corner.y;
    }
}

TEST_F(RenderPixelsTest, CamerasDrawTheirOwnLayersInDepthOrderWithinTheirViewports) {
    // The second camera is listed first but has the higher depth, so it
    // draws last: over the right half only, clearing the depth, not the
    // colour. The first camera's mask leaves out the green ball's layer.
    writeScene("scene", R"([
        {"name": "Overlay", "transform": {"position": [0, 0, -2]}, "components": [{"type": "Camera", "fields": {
            "depth": 1, "clearFlags": "Depth", "cullingMask": [9], "rect": [0.5, 0, 0.5, 1]}}]},
        )" + camera(R"("clearFlags": "SolidColor", "backgroundColor": [0, 0, 0.5], "cullingMask": [8])") + R"(,
        {"name": "Red", "layer": 8, "transform": {"position": [-0.5, 0, 0], "scale": [0.8, 0.8, 0.8]}, "components": [
            {"type": "Renderer", "fields": {"mesh": "cube", "material": {"name": "Red", "color": [1, 0, 0], "lit": false}}}]},
        {"name": "Green", "layer": 9, "transform": {"position": [0.5, 0, 0], "scale": [0.8, 0.8, 0.8]}, "components": [
            {"type": "Renderer", "fields": {"mesh": "sphere", "material": {"name": "Green", "color": [0, 1, 0], "lit": false}}}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("scene"));
    const ScreenImage frame = renderFrame(*engine, 96, 64);
    EXPECT_TRUE(matchesReference(frame, "culled_layers"));
    int green = 0, red = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) {
            const Rgb p = pixel(frame, x, y);
            if (p.g > 200 && p.r < 50) ++green;
            if (p.r > 200 && p.g < 50) ++red;
            // This test is wider than the count above: any strongly green pixel left of column 48,
            // which is 0.5 * 96, fails, whatever its red value.
            if (p.g > 200) {
                EXPECT_GE(x, 48) << "green outside the overlay's viewport at " << x << "," << y;
            }
        }
    // The minimum counts catch a shape that is missing altogether, which the viewport check in the
    // loop would let through.
    EXPECT_GT(red, 200);
    EXPECT_GT(green, 200);
}

TEST_F(RenderPixelsTest, WithoutFramesAskedForNothingIsDrawnUntilACapture) {
    writeScene("scene", "[" + camera(R"("clearFlags": "SolidColor", "backgroundColor": [1, 1, 1])") + "]");
    start();
    ASSERT_TRUE(engine->scenes.load("scene"));
    frames(3);
    RenderSystem& renderer = engine->system<RenderSystem>();
    // Three frames have run by now, yet no rendering context exists, so an engine that is never
    // asked for pictures does not create one.
    EXPECT_FALSE(renderer.contextMade());
    // The size is set before the capture because the capture itself does the drawing; 8 by 4
    // pixels of three bytes make 96.
    engine->app.screen.width = 8;
    engine->app.screen.height = 4;
    // A capture draws the frame it is asked in.
    const ScreenImage& frame = renderer.captureScreen();
    ASSERT_EQ(frame.rgb.size(), 8u * 4u * 3u);
    // The last pixel of the buffer is white only if the clear covered the full new size.
    EXPECT_EQ(pixel(frame, 7, 3).r, 255);
}

TEST_F(RenderPixelsTest, AMeshBuiltInCodeIsDrawnAsItIsEachFrame) {
    writeScene("scene", "[" + camera() + R"(,
        {"name": "Marks", "components": [{"type": "MeshFilter"},
            {"type": "Renderer", "fields": {"material": {"name": "Red", "color": [1, 0, 0], "lit": false}}}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("scene"));
    // This frame runs while the MeshFilter has no mesh yet, so an empty one has to be tolerated.
    engine->frame();
    auto mesh = std::make_shared<Mesh>();
    // The test and the component share one Mesh, so later edits through the local pointer reach
    // the renderer without assigning it again.
    engine->find("Marks")->getComponent<MeshFilter>()->mesh = mesh;
    // A triangle on the left, then the same mesh moved to the right.
    auto place = [&](float x) {
        clearMesh(*mesh);
        const Vec3 corners[] = {{x - 0.3f, -0.3f, 0}, {x + 0.3f, -0.3f, 0}, {x, 0.3f, 0}};
        const uint32_t triangle[] = {0, 1, 2};
        // The vertices go in before the triangle that names them by index.
        setVertices(*mesh, corners);
        setTriangles(*mesh, triangle);
    };
    place(-0.6f);
    const ScreenImage left = renderFrame(*engine, 64, 32);
    place(0.6f);
    const ScreenImage right = renderFrame(*engine, 64, 32);
    // Columns 24 and 40 are eight pixels either side of the middle of the 64 wide frame. Each
    // picture is checked for the triangle on one side and for black on the other, so a stale copy
    // from the first frame would show up in the second.
    EXPECT_GT(pixel(left, 24, 18).r, 200);
    EXPECT_EQ(pixel(left, 40, 18).r, 0);
    EXPECT_GT(pixel(right, 40, 18).r, 200);
    EXPECT_EQ(pixel(right, 24, 18).r, 0);
}

TEST_F(RenderPixelsTest, LiveParticlesAreDrawnAsSquaresFacingTheCameraOnTheirLayerOnly) {
    writeScene("scene", "[" + camera(R"("clearFlags": "SolidColor", "backgroundColor": [0, 0, 0], "cullingMask": [0])") + R"(,
        {"name": "Sparks", "components": [{"type": "ParticleSystem", "fields": {"emissionRate": 50, "startSpeed": 0,
            "startSize": 0.5, "startLifetime": 10, "startColor": [1, 0, 0, 1]}}]},
        {"name": "Hidden", "layer": 3, "transform": {"position": [0.8, 0, 0]}, "components": [{"type": "ParticleSystem",
            "fields": {"emissionRate": 50, "startSpeed": 0, "startSize": 0.5, "startLifetime": 10, "startColor": [0, 1, 0, 1]}}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("scene"));
    // At 50 particles a second and 0.02 s a frame, about one particle appears per frame. With no
    // speed and a lifetime of 10 s they stay at the emitter and are all still alive when the
    // picture is taken.
    frames(5);
    const ScreenImage frame = renderFrame(*engine, 64, 32);
    EXPECT_GT(pixel(frame, 32, 16).r, 200);
    EXPECT_EQ(pixel(frame, 2, 2).r, 0);
    // Starting at 1 and stepping by 3 visits the green channel only. Sparks is pure red and the
    // background black, so any green must come from Hidden, which sits 0.8 to the side where the
    // red squares of size 0.5 do not cover it.
    for (size_t i = 1; i < frame.rgb.size(); i += 3) ASSERT_EQ(frame.rgb[i], 0) << "a particle of a layer not drawn";
}

// A camera that always sees one still frame.
class StillFeed : public ARFeed {
public:
    explicit StillFeed(CameraImage still) : image_(std::move(still)) {}
    // Reports no tracked images, so this feed changes only the picture behind the scene.
    void deliver(ARSource&) override {}
    // The reference points into the feed and is valid only as long as the feed lives.
    const CameraImage& image() const override { return image_; }

private:
    CameraImage image_;
};

TEST_F(RenderPixelsTest, TheARCameraShowsTheTrackedPageOnTheTableOrElseTheCameraFrame) {
    Image page;
    page.width = 4;
    page.height = 6;
    page.rgba.assign(4 * 6 * 4, 0);
    // The buffer starts as transparent black, so setting red and alpha in every fourth byte gives
    // opaque red.
    for (size_t i = 0; i < page.rgba.size(); i += 4) page.rgba[i] = page.rgba[i + 3] = 255;  // red
    std::filesystem::create_directories(content.path / "resources/AR");
    writePng(page, content.path / "resources/pagePicture.png");
    content.write("resources/AR/library.json", R"({"images": [{"name": "Page", "picture": "pagePicture", "width": 0.2}]})");
    writeScene("scene", R"([
        {"id": "origin", "name": "Origin", "components": [{"type": "ARSessionOrigin"},
            {"type": "ARTrackedImageManager", "fields": {"referenceLibrary": "AR/library"}}]},
        {"name": "AR Camera", "parent": "origin", "components": [{"type": "Camera"}, {"type": "ARCameraManager"}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("scene"));
    engine->frame();
    // Upright in front of the camera: the page's face (+Y) turned towards it.
    engine->system<ARSource>().report("Page", TrackingState::Tracking, {0, 0, 0.4f}, Quat(0.7071f, -0.7071f, 0, 0));
    // The reported rotation is a quarter turn about X, 0.7071 being the cosine of 45 degrees. It
    // takes the page's +Y to -Z, back towards the camera, which looks along +Z at a page 0.4 away.
    const ScreenImage tracked = renderFrame(*engine, 64, 48);
    EXPECT_TRUE(matchesReference(tracked, "ar_page_on_table"));
    // The page covers the centre but not the corner, so the two pixels show the page and what lies
    // behind it.
    const Rgb centre = pixel(tracked, 32, 24), corner = pixel(tracked, 2, 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 40);
    EXPECT_NEAR(corner.r, 117, 8);  // the table
    EXPECT_NEAR(corner.g, 97, 8);

    CameraImage still;
    still.width = 2;
    still.height = 2;
    still.rgb = {0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0};
    still.frame = 0;
    // The engine takes ownership of the feed, while the local image is copied into it.
    engine->system<ARSource>().setFeed(std::make_unique<StillFeed>(still));
    const ScreenImage filmed = renderFrame(*engine, 64, 48);
    // The centre was red with the page on the table. Green there as well as in the corner shows
    // that the camera frame replaces both the table and the drawn page.
    for (const Rgb seen : {pixel(filmed, 32, 24), pixel(filmed, 2, 2)}) {
        EXPECT_GT(seen.g, 200);
        EXPECT_LT(seen.r, 40);
    }
}

}  // namespace
}  // namespace bookar::test_support

namespace bookar::test_support {
namespace {

// A 640 x 480 camera frame of a red page on a grey table, the page where a
// lens of 60 degrees across sees it at `pose`.
CameraImage filmedPage(const PagePose& pose, float width, float height) {
    CameraImage frame;
    frame.width = 640;
    frame.height = 480;
    frame.frame = 0;
    frame.lens = CameraIntrinsics::fromFieldOfView(640, 480, 60);
    cv::Mat pixels(480, 640, CV_8UC3, cv::Scalar(90, 90, 90));
    std::vector<cv::Point> corners;
    for (const cv::Point2f& corner : cornersFromPose(pose, width, height, frame.lens))
        corners.emplace_back(static_cast<int>(std::lround(corner.x)), static_cast<int>(std::lround(corner.y)));
    cv::fillConvexPoly(pixels, corners, cv::Scalar(230, 20, 20));
    frame.rgb.assign(pixels.data, pixels.data + pixels.total() * 3);
    return frame;
}

TEST_F(RenderPixelsTest, TheCameraFrameFillsTheScreenAndATrackedPagesContentCoversThePageInIt) {
    // A reader's pose: the page below the camera, tilted towards it.
    const PagePose pose{{0.04f, 0.01f, 0.6f}, Quat(0.887f, -0.4617f, 0, 0)};
    const float width = 0.21f, height = 0.297f;
    writeScene("scene", R"([
        {"id": "origin", "name": "Origin", "components": [{"type": "ARSessionOrigin"}]},
        {"name": "AR Camera", "parent": "origin", "components": [{"type": "Camera"}, {"type": "ARCameraManager"}]},
        {"id": "page", "name": "Page"},
        {"name": "Sheet", "parent": "page", "transform": {"euler": [90, 0, 0], "scale": [0.21, 0.297, 1]},
         "components": [{"type": "Renderer", "fields": {"mesh": "quad",
             "material": {"name": "Green", "color": [0, 1, 0], "lit": false}}}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("scene"));
    engine->system<ARSource>().setFeed(std::make_unique<StillFeed>(filmedPage(pose, width, height)));
    engine->frame();
    GameObject& page = *engine->find("Page");
    page.transform.setPosition(pose.position);
    page.transform.setRotation(pose.rotation);
    const auto count = [](const ScreenImage& frame, auto is) {
        int n = 0;
        for (size_t i = 0; i < frame.rgb.size(); i += 3) n += is(frame.rgb[i], frame.rgb[i + 1], frame.rgb[i + 2]);
        return n;
    };
    const auto red = [](int r, int g, int) { return r > 180 && g < 80; };
    const auto green = [](int r, int g, int) { return g > 180 && r < 80; };

    page.setActive(false);
    const ScreenImage filmed = renderFrame(*engine, 1280, 720);
    const int redBefore = count(filmed, red);
    // The frame covers the screen at its own aspect: a 4:3 frame on a 16:9
    // screen keeps its width and loses strips at the top and the bottom, so
    // the page is scaled by 1280 / 640 both ways, not stretched across.
    const auto corners = cornersFromPose(pose, width, height, CameraIntrinsics::fromFieldOfView(640, 480, 60));
    double area = 0;
    for (size_t i = 0; i < 4; ++i)
        area += corners[i].x * corners[(i + 1) % 4].y - corners[(i + 1) % 4].x * corners[i].y;
    EXPECT_NEAR(redBefore, std::abs(area) / 2 * 4, std::abs(area) / 2 * 4 * 0.05);

    page.setActive(true);
    const ScreenImage covered = renderFrame(*engine, 1280, 720);
    EXPECT_LT(count(covered, red), redBefore / 50) << "the content misses the page it stands on";
    EXPECT_NEAR(count(covered, green), redBefore, redBefore * 0.03);
}

}  // namespace
}  // namespace bookar::test_support

namespace bookar::test_support {
namespace {

TEST_F(RenderPixelsTest, ASphereShowsAWorldMapAsAGlobeDoesReadFromOutside) {
    // West red, east blue, the north a green band: seen from in front of
    // its forward face, the map's middle, west is on the left.
    Image map;
    map.width = 16;
    map.height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool north = y < 3, east = x >= 8;
            map.rgba.insert(map.rgba.end(), {static_cast<uint8_t>(!north && !east ? 255 : 0),
                                             static_cast<uint8_t>(north ? 255 : 0),
                                             static_cast<uint8_t>(!north && east ? 255 : 0), 255});
        }
    std::filesystem::create_directories(content.path / "resources");
    writePng(map, content.path / "resources/map.png");
    writeScene("scene", R"([
        {"name": "Camera", "transform": {"position": [0, 0, 2], "euler": [0, 180, 0]}, "components": [
            {"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}}]},
        {"name": "Globe", "components": [{"type": "Renderer", "fields": {"mesh": "sphere",
            "material": {"name": "Map", "lit": false, "mainTexture": "map"}}}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("scene"));
    const ScreenImage frame = renderFrame(*engine, 64, 64);
    const Rgb west = pixel(frame, 24, 36), east = pixel(frame, 40, 36), north = pixel(frame, 32, 21);
    EXPECT_GT(west.r, 200);
    EXPECT_LT(west.b, 60);
    EXPECT_GT(east.b, 200);
    EXPECT_LT(east.r, 60);
    EXPECT_GT(north.g, 200);
}

}  // namespace
}  // namespace bookar::test_support
