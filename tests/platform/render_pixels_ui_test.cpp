// The UI drawn over the cameras: a render texture shown in a texture
// widget, and labels whose glyphs show in every script the app speaks.
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/gui/gui.h"
#include "platform/render/camera.h"
#include "platform/ui/label.h"
#include "platform/ui/texture_widget.h"
#include "render_pixels.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// Each test loads a small scene, runs one frame, then finds objects by name and sets in code what
// the scene leaves open, such as a texture, a text or a style. The next frame is captured, and
// single pixels or counts of pixels are checked. Backgrounds are plain colours that lack the
// channels looked for, so a bright channel can only come from what was drawn on top.
class RenderPixelsUiTest : public EngineTest {};

// The main camera's empty mask leaves the screen black, so any colour in the frame has to come
// through the widget. Red above green also checks the direction of the rows: in a flipped picture
// the cube would be at the bottom, and the pixel read for it near the top would show the blue
// background.
TEST_F(RenderPixelsUiTest, ARenderTextureShowsASecondCamerasViewInATextureWidgetTheRightWayUp) {
    // The main camera sees nothing; the second sees a green ball with a red
    // cube above it, on blue, into its render texture.
    writeScene("scene", R"([
        {"name": "Main", "components": [{"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 0], "cullingMask": []}}]},
        {"name": "Second", "transform": {"position": [0, 0, -2]}, "components": [{"type": "Camera", "fields": {
            "clearFlags": "SolidColor", "backgroundColor": [0, 0, 1], "cullingMask": [9]}}]},
        {"name": "Ball", "layer": 9, "components": [{"type": "Renderer", "fields": {"mesh": "sphere", "material": {"name": "Green", "color": [0, 1, 0], "lit": false}}}]},
        {"name": "Top", "layer": 9, "transform": {"position": [0, 0.8, 0], "scale": [0.4, 0.4, 0.4]}, "components": [
            {"type": "Renderer", "fields": {"mesh": "cube", "material": {"name": "Red", "color": [1, 0, 0], "lit": false}}}]},
        {"name": "Screen", "layer": 5, "components": [{"type": "TextureWidget", "fields": {"size": [40, 40]}}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("scene"));
    engine->frame();
    // One texture is the second camera's output and the widget's input. Both are set before the
    // captured frame, so that single frame has to draw the camera into the texture before the
    // widget shows it.
    auto target = std::make_shared<RenderTexture>(32, 32, 16);
    engine->find("Second")->getComponent<Camera>()->targetTexture = target;
    engine->find("Screen")->getComponent<TextureWidget>()->mainTexture = target;
    const ScreenImage frame = renderFrame(*engine, 64, 64);
    EXPECT_TRUE(matchesReference(frame, "render_texture_widget"));
    // A 40 by 40 square in the middle of the 64 by 64 frame spans 12 to 52 both ways. So (32, 16)
    // lies just under its top edge, (15, 50) just inside its bottom left corner, and (4, 4)
    // outside it.
    const Rgb centre = pixel(frame, 32, 33), top = pixel(frame, 32, 16), corner = pixel(frame, 15, 50),
              outside = pixel(frame, 4, 4);
    EXPECT_GT(centre.g, 200);
    EXPECT_GT(top.r, 200);
    EXPECT_GT(corner.b, 200);
    EXPECT_EQ(outside.r + outside.g + outside.b, 0);
}

// The bright pixels of a frame showing only the label's text.
ScreenImage labelFrame(Engine& engine, const std::string& text) {
    // The text stays on the label after the call, so each call replaces the last one's text. The
    // loaded scene must have an object "Text" with a Label, as neither lookup is checked.
    engine.find("Text")->getComponent<Label>()->text = text;
    return renderFrame(engine, 160, 48);
}

// Reads the red byte of each pixel only, which is enough for light text on black. Faint edge
// pixels of a glyph, at 128 or below, do not count.
int litPixels(const ScreenImage& frame) {
    int lit = 0;
    for (size_t i = 0; i < frame.rgb.size(); i += 3) lit += frame.rgb[i] > 128;
    return lit;
}

TEST_F(RenderPixelsUiTest, LabelsShowTheirGlyphsInEveryScript) {
    writeScene("scene", R"([
        {"name": "Main", "components": [{"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}}]},
        {"name": "Text", "layer": 5, "components": [{"type": "Label"}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("scene"));
    engine->frame();
    // Two texts of each script: a font without the script would draw both
    // as the same empty boxes, or nothing.
    struct Script {
        const char* name;
        const char* one;
        const char* other;
    };
    for (const Script& script : {Script{"Chinese", "中文", "确定"}, Script{"Japanese", "日本語", "ページ"},
                                 Script{"Korean", "한국어", "확인"}, Script{"Thai", "ภาษาไทย", "ตกลง"},
                                 Script{"Latin", "Play", "Ok"}}) {
        const ScreenImage one = labelFrame(*engine, script.one);
        const ScreenImage other = labelFrame(*engine, script.other);
        EXPECT_GT(litPixels(one), 30) << script.name;
        EXPECT_GT(litPixels(other), 30) << script.name;
        // Compares the whole pictures byte by byte. The counts above would also pass for boxes
        // drawn in place of glyphs; two different texts giving different pictures is the stronger
        // sign.
        EXPECT_NE(one.rgb, other.rgb) << script.name;
    }
    // Runs after the loop, so it also shows that the last text, "Ok", leaves nothing behind, and
    // that the pixels counted before came from the text alone.
    const ScreenImage empty = labelFrame(*engine, "");
    EXPECT_EQ(litPixels(empty), 0);
}

// Draws a green square at the top left and a white text below it, in GUI
// units (pixels from the top left), every GUI pass.
class GuiPainter : public Component {
public:
    static void describe(TypeBuilder<GuiPainter>& type) { type.name("GuiPainter"); }
    // Reads both fields anew at each pass. The test fills them right after adding the component
    // and before it draws the next frame.
    void onGui() override {
        Gui& gui = engine().system<Gui>();
        gui.drawTexture({4, 4, 16, 16}, square);
        gui.label({4, 24, 56, 20}, "GUI", style);
    }
    TexturePtr square;
    GuiStylePtr style;
};

TEST_F(RenderPixelsUiTest, TheImmediateModeGuiIsDrawnOverTheCamerasInScreenPixelsFromTheTopLeft) {
    writeScene("scene", R"([
        {"name": "Main", "components": [{"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 1]}}]},
        {"name": "Painter"}])");
    start();
    engine->registry.add<GuiPainter>();
    ASSERT_TRUE(engine->scenes.load("scene"));
    engine->frame();
    auto& painter = engine->find("Painter")->addComponent<GuiPainter>();
    auto square = std::make_shared<Texture>();
    square->width = square->height = 1;
    // A single opaque green pixel, as red, green, blue and alpha bytes, which the GUI stretches
    // over the 16 by 16 rectangle.
    square->pixels = {0, 255, 0, 255};
    painter.square = square;
    auto style = std::make_shared<GuiStyle>();
    style->textColor = {1, 1, 1, 1};
    style->fontSize = 16;
    painter.style = style;
    const ScreenImage frame = renderFrame(*engine, 64, 48);
    // The square covers 4 to 20 both ways, so (12, 12) is its middle, and (30, 12) is in the same
    // rows but to the right of it, where the camera's blue must remain.
    const Rgb inSquare = pixel(frame, 12, 12), beside = pixel(frame, 30, 12);
    EXPECT_GT(inSquare.g, 200);
    EXPECT_LT(inSquare.b, 50);
    EXPECT_GT(beside.b, 200);
    int white = 0;
    // Scans just the label's rectangle, x from 4 to 60 and y from 24 to 44. Asking for red and
    // green together leaves out the blue background and the green square.
    for (int y = 24; y < 44; ++y)
        for (int x = 4; x < 60; ++x) {
            const Rgb p = pixel(frame, x, y);
            white += p.r > 200 && p.g > 200;
        }
    EXPECT_GT(white, 10);
}

// One label, its rectangle and style as the test sets them.
class LabelPainter : public Component {
public:
    static void describe(TypeBuilder<LabelPainter>& type) { type.name("LabelPainter"); }
    // Passes on whatever the fields hold at that moment, so the test can change the rectangle or
    // the style between frames on the same component. A null style is passed on as it is.
    void onGui() override { engine().system<Gui>().label(rect, text, style); }
    Rect rect;
    std::string text;
    GuiStylePtr style;
};

TEST_F(RenderPixelsUiTest, GuiTextStaysInItsRectangleAndWithNoStyleReadsLightAndWraps) {
    writeScene("scene", R"([
        {"name": "Main", "components": [{"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 0.3]}}]},
        {"name": "Painter"}])");
    start();
    engine->registry.add<LabelPainter>();
    ASSERT_TRUE(engine->scenes.load("scene"));
    engine->frame();
    auto& painter = engine->find("Painter")->addComponent<LabelPainter>();
    painter.text = "Democratic Republic of the Congo, Africa";
    // Light pixels inside and outside the rectangle, and the rows that have any.
    struct Seen {
        int inside = 0, outside = 0;
        std::vector<int> rows;
    };
    // Moves the label to the rectangle, draws a frame and sorts its light pixels into inside and
    // outside. The style is not a parameter: it is the one the painter holds when this is called.
    const auto look = [&](Rect rect) {
        painter.rect = rect;
        const ScreenImage frame = renderFrame(*engine, 200, 100);
        Seen seen;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const Rgb p = pixel(frame, x, y);
                // The background has no red or green, so a pixel with both at 120 or more belongs
                // to the text.
                if (p.r < 120 || p.g < 120) continue;
                // The right and bottom edges are exclusive: {10, 10, 80, 24} holds x from 10 to 89
                // and y from 10 to 33.
                const bool in = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
                ++(in ? seen.inside : seen.outside);
                // Rows are scanned from the top down, so a repeated row can only be the last one
                // stored. The list therefore ends up sorted, with the first line's top at the
                // front and the last line's bottom at the back.
                if (in && (seen.rows.empty() || seen.rows.back() != y)) seen.rows.push_back(y);
            }
        return seen;
    };

    auto style = std::make_shared<GuiStyle>();
    style->textColor = {1, 1, 1, 1};
    style->fontSize = 16;
    painter.style = style;
    // Forty characters at size 16 cannot fit into 80 pixels, so the text has to be cut for the
    // outside count to stay at zero.
    const Seen cut = look({10, 10, 80, 24});
    EXPECT_GT(cut.inside, 30) << "the start of the name shows";
    EXPECT_EQ(cut.outside, 0) << "nothing spills past the rectangle";

    painter.style = nullptr;  // the default skin: light text, wrapped
    const Seen wrapped = look({10, 10, 120, 80});
    EXPECT_GT(wrapped.inside, 100);
    EXPECT_EQ(wrapped.outside, 0);
    // Stops the test here when no text showed, because front and back of an empty vector are
    // undefined.
    ASSERT_FALSE(wrapped.rows.empty());
    EXPECT_GT(wrapped.rows.back() - wrapped.rows.front(), 40) << "the name runs over several lines";
}

}  // namespace
}  // namespace bookar::test_support
