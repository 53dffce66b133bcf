// The back key reads as Escape. The shell's back-key handlers ask once per
// frame whether it is held, so what they rely on is that a held key reads as
// held in every frame it stays down, and as pressed only in the first.
#include "platform/core/registry.h"
#include "platform/services/input.h"
#include "shell/shell_components.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

struct KeyReading {
    bool held, pressed, released;
    bool operator==(const KeyReading&) const = default;
};

std::vector<KeyReading>& readings() {
    static std::vector<KeyReading> all;
    return all;
}

// Reads the key where a handler would: in its per-frame call.
class BackKeyReader : public Component {
public:
    static void describe(TypeBuilder<BackKeyReader>& type) { type.name("BackKeyReader"); }
    void onFrame() override {
        const Input& input = engine().input;
        readings().push_back({input.getKey(Key::Escape), input.getKeyDown(Key::Escape), input.getKeyUp(Key::Escape)});
    }
};

class BackKeyTest : public EngineTestWith<registerShellComponents> {};

TEST_F(BackKeyTest, HeldBackKeyReadsHeldEveryFrameAndPressedOnlyInTheFirst) {
    content.writeScene("menu", R"([{"name": "Reader", "components": [{"type": "BackKeyReader"}]}])");
    start({.platform = Platform::Android});
    engine->registry.add<BackKeyReader>();
    readings().clear();
    ASSERT_TRUE(engine->scenes.load("menu"));

    frames(1);
    engine->input.setKey(Key::Escape, true);  // pressed once, then held
    frames(4);
    engine->input.setKey(Key::Escape, false);
    frames(2);

    const KeyReading up{false, false, false}, pressed{true, true, false}, held{true, false, false},
        released{false, false, true};
    EXPECT_EQ(readings(), (std::vector<KeyReading>{up, pressed, held, held, held, released, up}));
}

}  // namespace
}  // namespace bookar::test_support
