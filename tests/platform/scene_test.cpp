/*
 * Tests how scenes are loaded, switched and refused. Scene files are written to the fixture's
 * content folder, loads are requested by name, and after stepping frames the tests look at the
 * active scene, its objects and the log. An accepted load changes the scene only while frames run;
 * a refused one adds an error and leaves the current scene in place. Names are indexed when the
 * engine starts and component types must be registered before a scene uses them, so a test that
 * adds new files starts the engine again and registers its types again.
 */
#include "platform/base/rotation.h"
#include "platform/core/engine_options.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

class Loader : public Component {
public:
    static void describe(TypeBuilder<Loader>& type) {
        type.name("Loader").field("next", &Loader::next).field("background", &Loader::background);
    }
    std::string next;
    bool background = false;
    void onStart() override {
        // The flag chooses between a switch in the next frame and one that lets the current scene
        // run on for some frames first.
        if (background)
            engine().scenes.loadInBackground(next);
        else
            engine().scenes.load(next);
    }
};

// Marks its object to survive loads once it starts and counts its frames, so a test can tell that
// the object not only stays but goes on running.
class Keeper : public Component {
public:
    static void describe(TypeBuilder<Keeper>& type) { type.name("Keeper"); }
    void onStart() override { engine().keepAcrossLoads(gameObject()); }
    int frames = 0;
    void onFrame() override { ++frames; }
};

// Asks for a new load every frame, from its per-frame call and from a routine,
// so that each request replaces the one still pending: a large scene in even
// frames, an empty one in odd frames.
class Restless : public Component {
public:
    static void describe(TypeBuilder<Restless>& type) { type.name("Restless"); }
    void onStart() override { startRoutine(keepAsking()); }
    void onFrame() override { ask(); }
    void ask() { engine().scenes.loadInBackground(engine().time.frameCount % 2 ? "empty" : "full"); }
    Routine keepAsking() {
        while (true) {
            ask();
            // Nothing runs under this name, so no routine ends; the call puts a stop request
            // inside a routine that is itself being run.
            stopRoutine("never started under this name");
            co_await nextFrame();
        }
    }
};

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        writeScene("first", R"([{"name": "One", "components": [{"type": "Loader", "fields": {"next": "second", "background": true}}]}])");
        writeScene("second", R"([{"name": "Two"}])");
        writeScene("third", R"([{"name": "Three"}])");
        writeScene("bad", "[]");  // rewritten by the malformed-file cases
        start();
        // A scene that names an unregistered type is refused, so both types are added before a
        // test loads anything.
        engine->registry.add<Loader>();
        engine->registry.add<Keeper>();
    }
    std::vector<std::string> loaded() const {
        std::vector<std::string> names;
        for (const auto& line : engine->log.lines)
            if (line.text.starts_with("scene loaded: ")) names.push_back(line.text.substr(14));
        return names;
    }
};

TEST_F(SceneTest, ImmediateLoadSwitchesBeforeTheNextFrame) {
    engine->scenes.load("second");
    // The request alone does not switch; that happens within the frame stepped next.
    EXPECT_EQ(engine->scenes.activeName(), "");
    frames(1);
    EXPECT_EQ(engine->scenes.activeName(), "second");
    EXPECT_NE(engine->find("Two"), nullptr);
}

TEST_F(SceneTest, BackgroundLoadLetsTheOldSceneRunOnUntilReady) {
    engine->scenes.load("first");
    frames(1);  // frame 0: "first" starts and asks for "second"
    // The load asked for in frame 0 is still waiting here, and its switch comes in frame 3.
    EXPECT_TRUE(engine->scenes.switchPending());
    frames(2);  // frames 1 and 2: still "first"
    EXPECT_EQ(engine->scenes.activeName(), "first");
    EXPECT_NE(engine->find("One"), nullptr);
    frames(1);
    EXPECT_EQ(engine->scenes.activeName(), "second");
    EXPECT_EQ(engine->find("One"), nullptr);
    EXPECT_EQ(loaded(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(SceneTest, SurvivorsOutliveTwoLoadsAndKeepRunning) {
    writeScene("home", R"([{"name": "Kept", "components": [{"type": "Keeper"}]}, {"name": "Gone"}])");
    // "home" was written after the setup had started the engine, so a second start is needed to
    // index it.
    start();
    engine->registry.add<Keeper>();
    engine->scenes.load("home");
    frames(1);
    Ref<GameObject> kept = engine->find("Kept");
    Ref<GameObject> gone = engine->find("Gone");
    engine->scenes.load("second");
    frames(1);
    engine->scenes.load("third");
    frames(1);
    ASSERT_TRUE(kept);
    // A reference to a destroyed object tests as false, while the one to the kept object still
    // holds after two loads.
    EXPECT_FALSE(gone);
    EXPECT_TRUE(kept->survivesLoads());
    // One frame in "home", one in "second" and one in "third".
    EXPECT_EQ(kept->getComponent<Keeper>()->frames, 3);
    EXPECT_EQ(engine->scenes.activeName(), "third");
}

TEST_F(SceneTest, UnknownNamesLogAndTheCurrentSceneStays) {
    engine->scenes.load("second");
    frames(1);
    // Names are looked up exactly: no case folding, no paths.
    for (const char* name : {"Second", "second ", "", "../scenes/second", "scenes/second.json", "nowhere"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(engine->scenes.load(name));
        EXPECT_EQ(engine->log.errors().back(),
                  "cannot load scene \"" + std::string(name) + "\": no scene of that name");
    }
    // A refused load must leave no switch waiting, which a further frame would bring to light.
    frames(1);
    EXPECT_EQ(engine->scenes.activeName(), "second");
    EXPECT_NE(engine->find("Two"), nullptr);
}

TEST_F(SceneTest, ReplacingAPendingLoadDuringTheFrameIsSafe) {
    writeScene("busy", R"([{"name": "A", "components": [{"type": "Restless"}, {"type": "Restless"}]},
                           {"name": "B", "components": [{"type": "Restless"}]}])");
    writeScene("full", R"([{"id": "p", "name": "P", "components": [{"type": "Keeper"}, {"type": "Loader"}]},
                           {"name": "Q", "parent": "p", "components": [{"type": "Restless"}, {"type": "Restless"}]}])");
    writeScene("empty", "[]");
    start();
    engine->registry.add<Loader>();
    engine->registry.add<Keeper>();
    engine->registry.add<Restless>();
    engine->scenes.load("busy");
    // Three Restless components ask twice a frame each, once from onFrame and once from the
    // routine. No request lasts long enough to become ready, so "busy" stays active.
    frames(10);  // each frame discards the scenes staged in the frame before
    EXPECT_EQ(engine->scenes.activeName(), "busy");
    EXPECT_TRUE(engine->log.errors().empty());
}

TEST_F(SceneTest, LaterContentFoldersReplaceFilesOfTheSamePath) {
    TempFolder extra;
    // Written as a whole file, so it has to carry its own "scene" name, and that name must match
    // the one the file is indexed under.
    extra.write("scenes/second.json", R"({"scene": "second", "objects": [{"name": "Replaced"}]})");
    EngineOptions options;
    // For the same relative path the folder listed later wins. Files found only in the earlier
    // folder, such as "first", stay available.
    options.contentFolders = {content.path, extra.path};
    options.dataFolder = data.path;
    Engine layered(std::move(options));
    addPlatformParts(layered);
    layered.scenes.load("second");
    layered.frame();
    EXPECT_NE(layered.find("Replaced"), nullptr);
    EXPECT_EQ(layered.find("Two"), nullptr);
    EXPECT_TRUE(layered.scenes.exists("first"));
}

// `levels` JSON objects, one inside the other, around a text.
std::string nested(int levels) {
    // nested(2) gives {"a": {"a": "x"}}.
    std::string text;
    text.reserve(static_cast<size_t>(levels) * 7 + 2);
    for (int i = 0; i < levels; ++i) text += "{\"a\": ";
    text += "\"x\"";
    text.append(static_cast<size_t>(levels), '}');
    return text;
}

TEST_F(SceneTest, AMalformedFileNamesItselfAndWhatIsWrong) {
    // The problem text need only occur somewhere in the error. Positions in the messages count
    // from 0. Some cases sit just past a limit: nested(256) inside the scene's own object makes
    // 257 levels, one too many. 1e400 does not fit a double and already fails in parsing, whereas
    // 1e300 and 1e39 parse but exceed a 32-bit float, whose largest value is about 3.4e38, and are
    // refused with the name of their field.
    struct Case {
        std::string text;
        const char* problem;
    } cases[] = {
        {"{\"scene\": \"bad\", \"objects\": [", "not valid JSON"},
        {"[]", "the file must hold one JSON object"},
        {R"({"scene": "other", "objects": []})", "it names the scene \"other\", but its file is indexed as \"bad\""},
        {R"({"scene": "bad", "objects": [{"tag": "x"}]})", "objects[0]: \"name\" must be a text"},
        {R"({"scene": "bad", "objects": [{"name": "A", "layer": 32}]})", "objects[0]: layer must be 0 to 31"},
        {R"({"scene": "bad", "objects": [{"name": "A", "colour": 1}]})", "objects[0]: unknown key \"colour\" in an object"},
        {R"({"scene": "bad", "objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "objects[0]: components[0]: unknown component type \"Nope\""},
        {R"({"scene": "bad", "objects": [{"name": "A", "parent": "ghost"}]})",
         "objects[0]: no object with id \"ghost\" in this scene"},
        {R"({"scene": "bad", "objects": [{"id": "a", "name": "A", "parent": "a"}]})",
         "objects[0]: parent \"a\" would make a cycle"},
        {R"({"scene": "bad", "objects": [{"name": "A", "components": [{"type": "Loader", "fields": {"next": 3}}]}]})",
         "objects[0] \"A\": component Loader field next: expected a text"},
        {R"({"scene": "bad", "objects": [{"name": "A", "components": [{"type": "Loader", "fields": {"nxt": "x"}}]}]})",
         "objects[0] \"A\": component Loader: no field \"nxt\""},
        {R"({"scene": "bad", "objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
         "objects[0]: position: expected an array of 3 numbers"},
        // Hostile or careless numbers and nesting.
        {R"({"scene": "bad", "objects": [{"name": "A", "components": [{"type": "Loader", "fields": {"next": )" +
             nested(100000) + "}}]}]}",
         "nested deeper than 256 levels"},
        {R"({"scene": "bad", "note": )" + nested(256) + "}", "nested deeper than 256 levels"},
        {R"({"scene": "bad", "objects": [{"name": "A", "transform": {"position": [1e400, 0, 0]}}]})",
         "number overflow parsing '1e400'"},
        {R"({"scene": "bad", "objects": [{"name": "A", "transform": {"position": [1e300, 0, 0]}}]})",
         "objects[0]: position: number out of the 32-bit float range"},
        {R"({"scene": "bad", "objects": [{"name": "A", "transform": {"rotation": [1e39, 0, 0, 1]}}]})",
         "objects[0]: rotation: number out of the 32-bit float range"},
        {R"({"scene": "bad", "objects": [{"name": "A", "transform": {"rotation": [0, 0, 0, 0]}}]})",
         "objects[0]: rotation: must not be all zero"},
    };
    // Gives the refused loads a running scene to leave in place.
    engine->scenes.load("second");
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The name is already indexed and the text is read anew at each load, so rewriting the
        // file is enough.
        content.write("scenes/bad.json", c.text);
        EXPECT_FALSE(engine->scenes.load("bad"));
        std::string error = engine->log.errors().back();
        std::string file = (content.path / "scenes/bad.json").string();
        EXPECT_TRUE(error.starts_with("cannot load scene \"bad\": scene file " + file + ": ")) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
    frames(1);
    EXPECT_EQ(engine->scenes.activeName(), "second");
}

// "deepest" has exactly 256 levels: the scene's object, the note array and 254 nested objects.
TEST_F(SceneTest, NestingUpToTheLimitLoadsAndDeeperIsRefusedAlsoMidSession) {
    // The scene's own object is the first level.
    writeScene("deepest", "[], \"note\": [" + nested(254) + "]");
    content.write("scenes/deeper.json", R"({"scene": "deeper", "objects": [{"name": "A", "components": [
        {"type": "Loader", "fields": {"next": )" + nested(100000) + "}}]}]}");
    start().registry.add<Loader>();  // indexes the new files
    EXPECT_TRUE(engine->scenes.load("deepest"));
    frames(1);
    EXPECT_EQ(engine->scenes.activeName(), "deepest");

    // A scene opened while another runs, as a tracked page opens its scene.
    EXPECT_FALSE(engine->scenes.loadInBackground("deeper"));
    // Steps past the length of a background load, so a switch left waiting would have taken place
    // by now.
    frames(engine->scenes.backgroundFrames + 2);
    EXPECT_EQ(engine->scenes.activeName(), "deepest");
    // Comparing the whole list shows that the refusal is logged once and that the later frames add
    // nothing.
    EXPECT_EQ(engine->log.errors(), std::vector<std::string>{"cannot load scene \"deeper\": scene file " +
                                                             (content.path / "scenes/deeper.json").string() +
                                                             ": nested deeper than 256 levels"});
}

TEST_F(SceneTest, RotationsOfAnyLengthAreTurnsButAllZeroIsNone) {
    // The file gives x, y, z, w, while the Quat constructor takes w first, so [0, 0, 0, 2] is w =
    // 2 and comes out as no turn. With four values of 1e20 each square is 1e40, beyond a float,
    // yet each component must come out as 0.5.
    const struct {
        const char* written;
        Quat turn;  // w, x, y, z
    } cases[] = {
        {"[0, 0, 0, 2]", Quat(1, 0, 0, 0)},
        {"[1e20, 1e20, 1e20, 1e20]", Quat(0.5f, 0.5f, 0.5f, 0.5f)},  // its squares overflow a float
        {"[-3e38, 0, 0, 3e38]", Quat(0.7071068f, -0.7071068f, 0, 0)},
        {"[1e-30, 0, 0, 0]", Quat(0, 1, 0, 0)},  // its squares vanish in a float
        {"[0, 1e-45, 0, 0]", Quat(0, 0, 1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        writeScene("bad", std::string(R"([{"name": "Turned", "transform": {"rotation": )") + c.written + "}}]");
        ASSERT_TRUE(engine->scenes.load("bad"));
        frames(1);
        const Quat turn = engine->find("Turned")->transform.localRotation;
        // Compares the components themselves, so the sign must match as well, although q and -q
        // are the same turn.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(turn[i], c.turn[i], 1e-6f) << i;
    }
}

TEST_F(SceneTest, CutOrGarbledFilesAreRefusedWithoutACrash) {
    const std::string whole = R"({"scene": "bad", "note": "x", "objects": [
        {"id": "a", "name": "A", "tag": "T", "layer": 3, "active": true,
         "transform": {"position": [1, 2, 3], "euler": [0, 90, 0], "scale": [1, 1, 1]},
         "components": [{"type": "Loader", "enabled": false, "fields": {"next": "second", "background": true}}]},
        {"id": "b", "name": "B", "parent": "a", "transform": {"rotation": [0, 0, 0, 1]}}]})";
    // The fixed seed gives the same garbled texts in each run.
    std::mt19937 random(7);
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        std::string garbled = whole;
        // The literal has ten characters and its closing zero byte is the eleventh, so a zero byte
        // can be put in too.
        garbled[random() % garbled.size()] = "{}[]\",:0a-"[random() % 11];
        // The cut runs from the empty text to one character short of the whole.
        for (const std::string& text : {whole.substr(0, cut), garbled}) {
            content.write("scenes/bad.json", text);
            size_t errorsBefore = engine->log.errors().size();
            bool loaded = engine->scenes.load("bad");
            // A garbled text may still be valid, for instance when the change falls inside the
            // note, so loading is allowed. What must hold is one new error for a refusal and none
            // for a success.
            EXPECT_EQ(engine->log.errors().size(), errorsBefore + (loaded ? 0 : 1)) << text;
        }
    }
}

}  // namespace
}  // namespace bookar::test_support
