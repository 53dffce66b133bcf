// Textures read by resource path, materials shared and copied per renderer,
// lights, and what a camera draws.
#include <fstream>

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// These tests look at the state of components and at logged errors, not at drawn pixels. Scenes
// and pictures are written into the test's own content before the engine loads them, and the
// helpers below supply a real PNG and fetch the reason a scene was refused.
class RenderTest : public EngineTest {
protected:
    // A 512 × 256 PNG picture from the app's own content.
    void addPicture(const std::string& relative) {
        std::ifstream in(std::filesystem::path(BOOKAR_SOURCE_DIR) / "content/resources/Textures/Solar/moon.png",
                         std::ios::binary);
        // Copies the raw bytes, whitespace included, which together with the binary mode keeps the
        // PNG intact. The path starts at the content folder, so it includes "resources/", unlike
        // the resource paths used in scenes.
        content.write(relative, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // Expects the load to fail and returns the last error logged. With no error it returns an
    // empty text, so the caller's search for a message fails instead of reading from an empty
    // list.
    std::string loadError() {
        EXPECT_FALSE(engine->scenes.load("scene"));
        std::vector<std::string> errors = engine->log.errors();
        return errors.empty() ? "" : errors.back();
    }
};

TEST_F(RenderTest, ATextureIsReadFromItsResourcePathWhenTheSceneLoads) {
    addPicture("resources/Textures/rock.png");
    writeScene("scene", R"([{"name": "Rock", "components": [
        {"type": "Renderer", "fields": {"material":
            {"name": "Rock", "color": [1, 0.5, 0.5], "mainTexture": "Textures/rock"}}}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("scene"));
    engine->frame();
    const Material* material = engine->find("Rock")->getComponent<Renderer>()->drawnMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->name, "Rock");
    // The scene gives three numbers; the alpha is filled in as 1.
    EXPECT_EQ(material->color, (Color{1, 0.5f, 0.5f, 1}));
    ASSERT_NE(material->mainTexture, nullptr);
    EXPECT_EQ(material->mainTexture->path, "Textures/rock");
    EXPECT_EQ(material->mainTexture->width, 512);
    EXPECT_EQ(material->mainTexture->height, 256);
    // Four bytes a pixel, although the file may store fewer: 512 * 256 * 4 = 524288.
    EXPECT_EQ(material->mainTexture->pixels.size(), 512u * 256u * 4u);

    // The same picture is found with its extension written out as well as without it, and decodes
    // to the same pixels.
    TexturePtr direct = loadTexture(engine->content, "Textures/rock.png");
    EXPECT_EQ(direct->pixels, material->mainTexture->pixels);
    EXPECT_THROW(loadTexture(engine->content, "Textures/none"), TextureError);
}

TEST_F(RenderTest, BadTexturesAndLayersRefuseTheSceneAndSayWhy) {
    struct Case {
        const char* fields;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"material": {"mainTexture": "Textures/none"}})", "no resource \"Textures/none\" in the content folders"},
        {R"({"material": {"mainTexture": "Textures/fake"}})", "texture \"Textures/fake\" is not a readable PNG image"},
        {R"({"material": {"mainTexture": 3}})", "expected the resource path of a texture"},
        {R"({"material": "Rock"})", "expected a record"},
    };
    // This file exists but holds no PNG data, so the second case reaches the decoder, while the
    // first fails because there is no such resource.
    content.write("resources/Textures/fake.png", "not really a picture");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        writeScene("scene", std::string(R"([{"name": "Rock", "components": [{"type": "Renderer", "fields": )") +
                                c.fields + "}]}]");
        start();
        EXPECT_NE(loadError().find(c.problem), std::string::npos) << engine->log.errors().back();
        // Drops the engine together with its log, so that the next round starts a new one and the
        // error it reads is its own.
        engine.reset();
    }
    // Layers are whole numbers from 0 to 31, given as a list: 32 is one too high, -1 too low, 1.5
    // not whole, and a bare 8 is not a list.
    for (const char* mask : {"[32]", "[-1]", "[1.5]", "8"}) {
        SCOPED_TRACE(mask);
        writeScene("scene", std::string(R"([{"name": "Eye", "components": [{"type": "Camera", "fields": )") +
                                R"({"cullingMask": )" + mask + "}}]}]");
        start();
        EXPECT_NE(loadError().find("layer"), std::string::npos);
        engine.reset();
    }
}

TEST_F(RenderTest, ARenderersOwnMaterialIsACopyThatLeavesTheSharedOneAlone) {
    start();
    GameObject& a = engine->createObject("a");
    GameObject& b = engine->createObject("b");
    Renderer& first = a.addComponent<Renderer>();
    Renderer& second = b.addComponent<Renderer>();
    // With no material set, asking what is drawn gives null, while asking for the renderer's own
    // material throws, as there is nothing to copy.
    EXPECT_EQ(first.drawnMaterial(), nullptr);
    EXPECT_THROW(first.material(), MissingReference);

    auto shared = std::make_shared<Material>();
    shared->name = "Stone";
    first.sharedMaterial = second.sharedMaterial = shared;
    // The first call to material() makes the copy, so red is written to the copy and the shared
    // material stays white. The second renderer, which never asks for its own, goes on drawing the
    // shared object itself, as the comparison of addresses below shows.
    first.material().color = {1, 0, 0, 1};
    EXPECT_EQ(&first.material(), first.drawnMaterial());  // made once, then kept
    EXPECT_EQ(first.drawnMaterial()->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(first.drawnMaterial()->name, "Stone");
    EXPECT_EQ(shared->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(second.drawnMaterial(), shared.get());

    // A new shared material replaces the copy, which is made again from it.
    auto glass = std::make_shared<Material>();
    glass->name = "Glass";
    first.sharedMaterial = glass;
    // Has to be checked before material() is called again: that call makes a new copy, and from
    // then on the copy is what is drawn. The new copy is white, so the red of the old one is gone.
    EXPECT_EQ(first.drawnMaterial(), glass.get());
    EXPECT_EQ(first.material().name, "Glass");
    EXPECT_EQ(first.material().color, (Color{1, 1, 1, 1}));
}

// Each renderer that must not be drawn fails for one reason only. "OtherLayer" is on layer 9,
// which the mask [3, 8] lacks; "Switched" and "Inactive" are on layer 3, which it has, but one has
// its component disabled and the other its object inactive.
TEST_F(RenderTest, ACameraDrawsEnabledRenderersOnItsLayersOnly) {
    writeScene("scene", R"([
        {"name": "Eye", "components": [{"type": "Camera", "fields": {"cullingMask": [3, 8]}}]},
        {"name": "Lamp", "components": [{"type": "Light", "fields": {"intensity": 0.4, "cullingMask": []}}]},
        {"name": "Shown", "layer": 8, "components": [{"type": "Renderer"}]},
        {"name": "OtherLayer", "layer": 9, "components": [{"type": "Renderer"}]},
        {"name": "Switched", "layer": 3, "components": [{"type": "Renderer", "enabled": false}]},
        {"name": "Inactive", "layer": 3, "active": false, "components": [{"type": "Renderer"}]}])");
    start();
    ASSERT_TRUE(engine->scenes.load("scene"));
    engine->frame();
    const Camera& camera = *engine->find("Eye")->getComponent<Camera>();
    std::vector<std::string> drawn;
    engine->world.forEachObject([&](GameObject& object) {
        // The camera and the lamp have no Renderer, so the pointer is tested before the camera is
        // asked about it.
        if (Renderer* renderer = object.getComponent<Renderer>(); renderer && camera.draws(*renderer))
            drawn.push_back(object.name);
    });
    EXPECT_EQ(drawn, std::vector<std::string>{"Shown"});
    const Light& lamp = *engine->find("Lamp")->getComponent<Light>();
    EXPECT_FLOAT_EQ(lamp.intensity, 0.4f);
    // An empty list in the scene means no layer at all, whereas a mask left at its default holds
    // even the highest layer, 31.
    EXPECT_FALSE(lamp.cullingMask.contains(0));
    EXPECT_TRUE(LayerMask{}.contains(31));
}

}  // namespace
}  // namespace bookar::test_support
