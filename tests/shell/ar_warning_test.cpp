// The AR warning is shown once per installation. What it remembers lives in
// the real stored settings in the test's data folder, so a restart is a
// second engine on the same folder.
#include <optional>

#include "platform/services/settings.h"
#include "shell/shell_components.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// The texts carry a quote and a line break, so the record line shows they
// arrive unchanged and unambiguous.
constexpr const char* warningScene = R"([
    {"name": "Warning", "components": [
        {"type": "AndroidWarning", "fields": {
            "arwarning": "Heads up",
            "arwarningmessage": "Hold the \"page\" flat\nand steady",
            "dismiss": "OK"}}]}])";
constexpr const char* expectedAlert = R"(alert "Heads up" "Hold the \"page\" flat\nand steady" "OK")";

class ARWarningTest : public EngineTestWith<registerShellComponents> {
protected:
    void SetUp() override { content.writeScene("ar", warningScene); }
};

TEST_F(ARWarningTest, FreshInstallationShowsItOnceWithTheKeyAlreadyStored) {
    start();
    std::optional<SettingValue> storedWhenShown;
    int shown = 0;
    // Read through a connection of its own: the key must already be in the
    // file, so that closing the app while the alert is up keeps it away.
    engine->deviceRecord.sink = [&](const std::string&) {
        ++shown;
        storedWhenShown = Settings(data.path).get("ARWarning");
    };
    ASSERT_TRUE(engine->scenes.load("ar"));
    frames(3);
    EXPECT_EQ(engine->deviceRecord.lines, std::vector<std::string>{expectedAlert});
    ASSERT_TRUE(storedWhenShown.has_value()) << "the key must be written before the alert goes up";
    EXPECT_EQ(storedWhenShown->type, SettingType::Int);
    EXPECT_EQ(storedWhenShown->intValue, 1);

    // The same run coming back to the scene does not show it again.
    ASSERT_TRUE(engine->scenes.load("ar"));
    frames(3);
    EXPECT_EQ(shown, 1);

    // Nor does the next start of the app.
    engine.reset();
    start();
    ASSERT_TRUE(engine->scenes.load("ar"));
    frames(3);
    EXPECT_TRUE(engine->deviceRecord.lines.empty());
    EXPECT_EQ(engine->settings.getInt("ARWarning"), 1);
    EXPECT_TRUE(engine->log.errors().empty());
}

struct StoredBefore {
    const char* name;
    SettingValue value;
};

// Only whether the key exists counts, whatever it holds.
const StoredBefore storedBefore[] = {
    {"int 1", {SettingType::Int, 1, 0, ""}},
    {"int 0", {SettingType::Int, 0, 0, ""}},
    {"a text", {SettingType::String, 0, 0, "shown"}},
    {"an empty text", {SettingType::String, 0, 0, ""}},
    {"a float", {SettingType::Float, 0, 0.5f, ""}},
};

TEST_F(ARWarningTest, AnyStoredValueKeepsItAwayAndIsLeftAsItWas) {
    for (const StoredBefore& before : storedBefore) {
        SCOPED_TRACE(before.name);
        {
            Settings earlierRun(data.path);
            ASSERT_TRUE(earlierRun.set("ARWarning", before.value));
        }
        start();
        ASSERT_TRUE(engine->scenes.load("ar"));
        frames(3);
        EXPECT_TRUE(engine->deviceRecord.lines.empty());
        std::optional<SettingValue> after = engine->settings.get("ARWarning");
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(after->type, before.value.type);
        EXPECT_EQ(after->intValue, before.value.intValue);
        EXPECT_EQ(after->floatValue, before.value.floatValue);
        EXPECT_EQ(after->stringValue, before.value.stringValue);
        engine.reset();
    }
}

}  // namespace
}  // namespace bookar::test_support
