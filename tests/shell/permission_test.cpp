// The runtime permission links of the chain, and the booleans they store.
#include "platform/services/dialogs.h"
#include "platform/services/runtime_permissions.h"
#include "platform/services/settings.h"
#include "shell/StoredBool.h"
#include "shell/shell_components.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

using State = RuntimePermissions::State;
using Answer = RuntimePermissions::Answer;

// One row of the table that lets the tests run the same checks on both links: the component to put
// in the scene, the permission it asks for, and the two settings keys that hold its result.
struct Link {
    const char* component;
    std::string_view permission;
    const char* allowKey;
    const char* grantedKey;
};
// The photo link's granted key is "StoragePermission", not its component's name, while the camera
// link uses one word for both. The four keys differ, so one link's stored values cannot pass for
// the other's.
const Link links[] = {
    {"CameraPermission", permission::camera, "AllowCamera", "CameraPermission"},
    {"PhotoPermission", permission::storage, "AllowPhoto", "StoragePermission"},
};

// Each test puts one link alone in the scene "ask", runs frames until "next" opens, then reads the
// settings and the device record. Settings outlive an engine, so a second startOn acts as the
// app's next launch, and forget() acts as a new install.
class PermissionTest : public EngineTestWith<registerShellComponents> {
protected:
    void SetUp() override { writeScene("next", R"([{"name": "Next", "components": [{"type": "Probe"}]}])"); }
    // Starts an engine (the data folder kept from earlier starts) on the link.
    void startOn(const Link& link) {
        writeScene("ask", std::string(R"([{"name": "Ask", "components": [{"type": ")") + link.component +
                              R"(", "fields": {"nextScene": "next"}}]}])");
        start();
        // A failed ASSERT returns from this helper only, which is also why the helper must return
        // void.
        ASSERT_TRUE(engine->scenes.load("ask"));
    }
    RuntimePermissions& permissions() { return engine->system<RuntimePermissions>(); }
    int requests() const {
        int count = 0;
        // Each comparison adds 0 or 1, so lines about other things, such as alerts, do not count.
        for (const std::string& line : engine->deviceRecord.lines) count += line.starts_with("permission request ");
        return count;
    }
    // The frame (counted from 1) in which the next scene opened, or 0.
    int64_t framesUntilNext(int limit) {
        // The scene is checked after each frame and the loop stops at the first match, so no frame
        // runs beyond the one returned.
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (engine->scenes.activeName() == "next") return i;
        }
        return 0;
    }
    // Clears the keys of both links, whichever one ran. The keys must go before the reset, because
    // the settings are reached through the engine.
    void forget() {
        for (const Link& link : links)
            for (const char* key : {link.allowKey, link.grantedKey}) engine->settings.deleteKey(key);
        engine.reset();
    }
    // Reads the entries themselves, so both keys must have been written by now. A denial counts as
    // a stored 0, not as a missing key.
    void expectStored(const Link& link, int value) {
        EXPECT_EQ(engine->settings.get(link.allowKey)->intValue, value);
        EXPECT_EQ(engine->settings.get(link.grantedKey)->intValue, value);
    }
};

// 0.02 s frames: a load asked for in the first frame opens in the second;
// the pause of 1 s ends in the 51st frame, and the next scene opens in the 52nd.
constexpr int atOnce = 2;
// One second is 50 frames of 0.02 s: 1 + 50 = 51 for the end of the pause, and one more for the
// load.
constexpr int afterThePause = 52;

TEST_F(PermissionTest, AFreshStartAsksWaitsASecondStoresTheAnswerAndGoesOnEitherWay) {
    struct Case {
        const char* name;
        Answer answer;
        int stored;
    };
    const Case cases[] = {{"granted", Answer::Grant, 1}, {"denied", Answer::Deny, 0}};
    for (const Link& link : links) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(link.component) + ", " + c.name);
            startOn(link);
            // The answer is set after the load but before any frame has run, in time for the
            // request.
            permissions().setAnswer(link.permission, c.answer);
            EXPECT_EQ(framesUntilNext(100), afterThePause);
            // Comparing the whole record shows that there was one request, for this permission,
            // and that nothing else was recorded.
            EXPECT_EQ(engine->deviceRecord.lines,
                      std::vector<std::string>{"permission request \"" + std::string(link.permission) + "\""});
            expectStored(link, c.stored);
            // The next start asks again only after a denial.
            startOn(link);
            permissions().setAnswer(link.permission, c.answer);
            EXPECT_EQ(framesUntilNext(100), c.stored ? atOnce : afterThePause);
            // The record starts empty with the new engine, so the request of the first start is
            // not counted here.
            EXPECT_EQ(requests(), c.stored ? 0 : 1);
            forget();  // a fresh install for the next case
        }
    }
}

// A stored 1 wins over the system: the link goes on in frame 2 even though the state is Denied.
// With any other flag the system's state decides. Granted saves the request but not the pause, and
// NotAsked leads to a request. The rows that ask set no answer, so they rely on the default one
// being a grant.
TEST_F(PermissionTest, TheStoredFlagAndTheSystemsStateDecideWhetherItAsks) {
    struct Case {
        const char* name;
        int storedFlag;   // -1: none
        State system;     // the permission's state before the start
        int asked;
        int64_t nextInFrame;
        int stored;       // after
    };
    const Case cases[] = {
        {"already granted by the system", -1, State::Granted, 0, afterThePause, 1},
        {"granted once, revoked since", 1, State::Denied, 0, atOnce, 1},
        {"a flag of 2 is not granted", 2, State::NotAsked, 1, afterThePause, 1},
        {"a flag of 0 asks again", 0, State::NotAsked, 1, afterThePause, 1},
    };
    for (const Link& link : links) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(link.component) + ", " + c.name);
            startOn(link);
            // Written after the scene is loaded but before its first frame, so the link finds the
            // flag when it starts. A row with -1 leaves the key absent.
            if (c.storedFlag >= 0) engine->settings.setInt(link.grantedKey, c.storedFlag);
            permissions().setState(link.permission, c.system);
            EXPECT_EQ(framesUntilNext(100), c.nextInFrame);
            EXPECT_EQ(requests(), c.asked);
            // Only the granted key is checked, since the test itself writes no allow key.
            EXPECT_EQ(engine->settings.getInt(link.grantedKey), c.stored);
            forget();
        }
    }
}

// The answer is read once, when the pause ends.
TEST_F(PermissionTest, AnAnswerThatComesAfterThePauseCountsAsADenialUntilTheNextStart) {
    struct Case {
        const char* name;
        int answeredInFrame;
        int stored;
    };
    // The pause ends in frame 51, so 40 falls before the answer is read and 53 after it, when
    // "next" is already open.
    const Case cases[] = {{"answered within the second", 40, 1}, {"answered after it", 53, 0}};
    for (const Link& link : links) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(link.component) + ", " + c.name);
            startOn(link);
            permissions().setAnswer(link.permission, Answer::None);  // the dialog stays up
            // Stops one frame short, so the state changes just before the named frame: 39 frames
            // run first for 40, and 52 for 53.
            frames(c.answeredInFrame - 1);
            permissions().setState(link.permission, State::Granted);
            // Both cases run 59 frames in total (39 + 20 and 52 + 7), enough for "next" to have
            // opened in frame 52.
            frames(60 - c.answeredInFrame);
            EXPECT_EQ(engine->scenes.activeName(), "next");
            expectStored(link, c.stored);
            forget();
        }
    }
}

TEST_F(PermissionTest, TheCameraLinkSetsTheAlertThemeOfLaterAlerts) {
    for (const Link& link : links) {
        SCOPED_TRACE(link.component);
        startOn(link);
        // One frame is far short of the pause, so the theme must be set when the link starts, not
        // when the answer is read.
        frames(1);
        engine->dialogs().alert("T", "M", "B");
        const bool themed = std::string(link.component) == "CameraPermission";
        // Only the last line is compared, because the link's own request may stand before the
        // alert. The photo link runs second and shows that the theme does not carry over to a new
        // engine.
        EXPECT_EQ(engine->deviceRecord.lines.back(), themed ? R"(alert "T" "M" "B" theme 3)" : R"(alert "T" "M" "B")");
        engine.reset();
    }
}

TEST_F(PermissionTest, StoredBoolKeepsBooleansAsOneAndZero) {
    start();
    Settings& settings = engine->settings;
    StoredBool::SetBool(settings, "on", true);
    StoredBool::SetBool(settings, "off", false);
    settings.setInt("two", 2);
    settings.setString("text", "1");
    EXPECT_EQ(settings.get("on")->intValue, 1);
    EXPECT_EQ(settings.get("off")->type, SettingType::Int);
    EXPECT_EQ(settings.get("off")->intValue, 0);
    struct Case {
        const char* key;
        bool plain, defaultTrue, defaultFalse;
    };
    // The default counts only for a missing key. "two" and "text" exist but do not hold the
    // integer 1, so they read as false even when the default is true.
    const Case cases[] = {
        {"on", true, true, true},    {"off", false, false, false},  {"two", false, false, false},
        {"text", false, false, false}, {"missing", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(StoredBool::GetBool(settings, c.key), c.plain);
        EXPECT_EQ(StoredBool::GetBool(settings, c.key, true), c.defaultTrue);
        EXPECT_EQ(StoredBool::GetBool(settings, c.key, false), c.defaultFalse);
    }
}

}  // namespace
}  // namespace bookar::test_support
