// A glTF model's buffers are found among the resources, like every file a
// scene names: a URI that leaves them loads nothing and opens nothing.
#include <string>

#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// Three float positions of one triangle.
std::string triangleBytes() {
    // Nine 4-byte floats make 36 bytes, the length that the model text below declares for its
    // buffer and its view. Changing the triangle means changing those numbers too.
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    return std::string(reinterpret_cast<const char*>(positions), sizeof positions);
}

// The smallest model that draws one mesh from one buffer; only the place of that buffer varies.
// The URI is inserted without escaping, so it must not contain a quote or a backslash.
std::string model(const std::string& uri) {
    return R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
        "bufferViews": [{"buffer": 0, "byteLength": 36}],
        "buffers": [{"uri": ")" + uri + R"(", "byteLength": 36}]})";
}

TEST_F(EngineTest, AModelsBuffersAreResourcesAndAUriLeavingThemLoadsNothing) {
    TempFolder outside;
    outside.write("x/secret.bin", triangleBytes());
    // Opening this file would give an error about its length instead of a missing file, which is
    // how the last check below detects that it was touched.
    outside.write("x/wrong-size.bin", "a file of some other length");
    content.write("resources/Models/tri.bin", triangleBytes());
    content.write("resources/Buffers/tri.bin", triangleBytes());
    // Inside the content folder but beside the resources, so "../../scenes/tri.bin" reaches an
    // existing file and must still fail.
    content.write("scenes/tri.bin", triangleBytes());
    // Enough steps up to reach the root from any temporary folder.
    std::string toRoot;
    // Surplus steps do no harm, because the parent of the root is the root itself.
    for (int i = 0; i < 32; ++i) toRoot += "../";
    // Dropping the leading slash lets the path be appended to the steps above or to a prefix.
    const std::string outsideFile = (outside.path / "x/secret.bin").relative_path().string();
    struct Case {
        std::string uri;
        bool loads;
    };
    const Case cases[] = {
        {"tri.bin", true},
        {"../Buffers/tri.bin", true},
        {"./tri.bin", true},
        {"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA", true},
        {"../../scenes/tri.bin", false},
        {toRoot + outsideFile, false},
        {"%2E%2E/%2E%2E/%2E%2E/" + toRoot + outsideFile, false},
        {"/" + outsideFile, false},
        {toRoot + (outside.path / "x/wrong-size.bin").relative_path().string(), false},
        {"file:///" + outsideFile, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        content.write("resources/Models/tri.gltf", model(c.uri));
        writeScene("scene", R"([{"name": "Tri", "components": [{"type": "Renderer", "fields": {"mesh": "Models/tri.gltf"}}]}])");
        start();
        EXPECT_EQ(engine->scenes.load("scene"), c.loads) << (engine->log.errors().empty() ? "" : engine->log.errors().back());
        if (c.loads) {
            engine->frame();
            GameObject* tri = engine->find("Tri");
            ASSERT_NE(tri, nullptr);
            const MeshPtr& mesh = tri->getComponent<Renderer>()->mesh;
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->vertices.size(), 3u);
        } else {
            const std::vector<std::string> errors = engine->log.errors();
            const std::string error = errors.empty() ? "" : errors.back();
            // The files outside do exist, yet the error must read the same as for a missing one.
            EXPECT_NE(error.find("model \"Models/tri.gltf\" is not a readable glTF file (File not found"), std::string::npos)
                << error;
            EXPECT_EQ(error.find("requestedBytes"), std::string::npos) << "a file outside was opened: " << error;
        }
        // Ends this engine before the next case rewrites the model under the same name, so that
        // case begins with a new one.
        engine.reset();
    }
}

}  // namespace
}  // namespace bookar::test_support
