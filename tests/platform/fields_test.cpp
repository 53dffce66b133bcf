// Author-set fields: every kind of value a scene can store, and how a wrong
// one is reported.
#include "platform/base/resource_path.h"
#include "platform/base/rotation.h"
#include "platform/core/engine_options.h"
#include "platform/core/world.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// Writes small scenes whose one component stores chosen fields, loads them, and compares either
// the members or the logged error with what was written. The fixture registers the component types
// before a scene names them; its load helper then rewrites the same scene file for a set of
// fields, loads it, runs a frame and hands back the component, or null on failure. Names given in
// the describe functions link stored keys to members and reappear in the error texts. The last
// test leaves fields aside and counts physics steps on engines of its own, driven by a fixed frame
// time.
enum class Mode { Off, Slow, Fast };

struct Section {
    std::string label;
    int32_t count = 0;
    std::vector<float> weights;
    // Stored keys are matched against these names, so the misspelt "lable" below is refused as an
    // unknown record field instead of being skipped.
    static void describe(RecordBuilder<Section>& record) {
        record.field("label", &Section::label).field("count", &Section::count).field("weights", &Section::weights);
    }
};

// Has no fields, because it only serves as the component type that a typed reference must find on
// the object it names.
class Target : public Component {
public:
    static void describe(TypeBuilder<Target>& type) { type.name("Target"); }
};

class Everything : public Component {
public:
    static void describe(TypeBuilder<Everything>& type) {
        type.name("Everything")
            .field("flag", &Everything::flag)
            .field("count", &Everything::count)
            .field("speed", &Everything::speed)
            .field("title", &Everything::title)
            .field("point", &Everything::point)
            .field("place", &Everything::place)
            .field("plane", &Everything::plane)
            .field("turn", &Everything::turn)
            .field("tint", &Everything::tint)
            .field("area", &Everything::area)
            .field("mode", &Everything::mode)
            .field("names", &Everything::names)
            .field("section", &Everything::section)
            .field("sections", &Everything::sections)
            .field("other", &Everything::other)
            .field("target", &Everything::target)
            .field("texture", &Everything::texture);
    }
    bool flag = false;
    // The default is not zero, so a test can tell a kept default from a member that was merely
    // zeroed.
    int32_t count = 7;
    float speed = 1.5f;
    std::string title = "default";
    Vec2 point{0, 0};
    Vec3 place{0, 0, 0};
    Vec4 plane{0, 0, 0, 0};
    Quat turn = identityRotation();
    Color tint;
    Rect area;
    Mode mode = Mode::Off;
    std::vector<std::string> names;
    Section section;
    std::vector<Section> sections;
    Ref<GameObject> other;
    // The field's own type decides which component is looked up: naming object "me", which has no
    // Target, fails even though the object exists.
    Ref<Target> target;
    ResourcePath texture;
};

}  // namespace
}  // namespace bookar::test_support

// The test namespaces are closed first because a specialization must be written in a namespace
// that encloses the primary template.
template <>
struct bookar::EnumNames<bookar::test_support::Mode> {
    // Position links a name to its enumerator, so this list must keep the order of Mode: "Fast" is
    // third here and third there. Matching is case-sensitive, and "fast" is refused.
    static constexpr std::array<std::string_view, 3> names{"Off", "Slow", "Fast"};
};

namespace bookar::test_support {
namespace {

class FieldsTest : public EngineTest {
protected:
    void SetUp() override {
        // The bytes need not be a picture, since the texture field is only checked for the path it
        // resolves to.
        content.write("resources/Textures/earth.png", "not really a picture");
        writeScene("s", "[]");
        start();
        engine->registry.add<Everything>();
        engine->registry.add<Target>();
    }
    // Loads one object with the given fields; returns nullptr when the load failed.
    Everything* load(const std::string& fields) {
        // The fields text is spliced in as a whole JSON object. The second object, "t", is there
        // so that references have an object and a Target component to point at.
        content.write("scenes/s.json", R"({"scene": "s", "objects": [
            {"id": "me", "name": "Me", "components": [{"type": "Everything", "fields": )" + fields + R"(}]},
            {"id": "t", "name": "T", "components": [{"type": "Target"}]}]})");
        if (!engine->scenes.load("s")) return nullptr;
        engine->frame();
        return engine->find("Me")->getComponent<Everything>();
    }
};

TEST_F(FieldsTest, StoredValuesOverrideDefaultsAndUnsetOnesKeepThem) {
    Everything* e = load(R"({
        "flag": true, "speed": -2.25, "title": "Ünïcode", "point": [1, 2], "place": [1, 2, 3],
        "plane": [1, 2, 3, 4], "turn": [0, 0.7071068, 0, 0.7071068], "tint": [1, 0.5, 0], "area": [10, 20, 30, 40],
        "mode": "Fast", "names": ["a", "b"], "section": {"label": "x", "weights": [0.5]},
        "sections": [{"count": 2}, {}], "other": {"object": "t"}, "target": {"object": "t", "component": "Target"},
        "texture": "Textures/earth"})");
    // The streamed text is evaluated only when the assertion fails, so back() is not called on an
    // empty error list after a good load.
    ASSERT_NE(e, nullptr) << engine->log.errors().back();
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, 7);  // not stored: the member's default
    EXPECT_EQ(e->speed, -2.25f);
    EXPECT_EQ(e->title, "Ünïcode");
    EXPECT_EQ(e->point, Vec2(1, 2));
    EXPECT_EQ(e->place, Vec3(1, 2, 3));
    EXPECT_EQ(e->plane, Vec4(1, 2, 3, 4));
    EXPECT_NEAR((e->turn * axis::forward).x, 1.0f, 1e-5f);  // x, y, z, w order: 90 degrees about Y
    // Three stored numbers are enough for a color; the fourth component becomes 1.
    EXPECT_EQ(e->tint, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(e->area, (Rect{10, 20, 30, 40}));
    EXPECT_EQ(e->mode, Mode::Fast);
    EXPECT_EQ(e->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(e->section.label, "x");
    EXPECT_EQ(e->section.weights, std::vector<float>{0.5f});
    // The empty record {} still makes an element, so two entries are expected and the second holds
    // the defaults of Section.
    ASSERT_EQ(e->sections.size(), 2u);
    EXPECT_EQ(e->sections[0].count, 2);
    EXPECT_EQ(e->other.get(), engine->find("T"));
    EXPECT_EQ(e->target.get(), engine->find("T")->getComponent<Target>());
    // The stored name has no extension and is relative to the resources folder; the loaded field
    // holds the full path of the file found there.
    EXPECT_EQ(e->texture.file, content.path / "resources/Textures/earth.png");
}

TEST_F(FieldsTest, WrongValuesAreReportedWithTheFieldAndNothingIsLoaded) {
    // Some inputs sit just past a limit: 2147483648 is one more than the largest int32_t, and 1e39
    // exceeds the largest float, about 3.4e38. The path "../scenes/s.json" names the scene file
    // that load has just written, so it is refused for leaving the resources, not for being
    // absent.
    struct Case {
        const char* fields;
        const char* problem;
    } cases[] = {
        {R"({"flag": 1})", "field flag: expected true or false"},
        {R"({"count": 2.5})", "field count: expected a whole number"},
        {R"({"count": 2147483648})", "field count: number out of the 32-bit range"},
        {R"({"speed": 1e39})", "field speed: number out of the 32-bit float range"},
        {R"({"place": [1, 2]})", "field place: expected an array of 3 numbers"},
        {R"({"mode": "fast"})", "field mode: expected one of: Off, Slow, Fast"},
        {R"({"names": ["a", 2]})", "field names: [1]: expected a text"},
        {R"({"section": {"lable": "x"}})", "field section: unknown record field \"lable\""},
        {R"({"other": "t"})", "field other: expected null or a reference {\"object\": \"ID\"}"},
        {R"({"other": {"object": "nobody"}})", "field other: no object with id \"nobody\" in this scene"},
        {R"({"target": {"object": "me"}})", "field target: object \"me\" has no component of the field's type"},
        {R"({"texture": "Textures/mars"})", "field texture: no resource \"Textures/mars\" in the content folders"},
        {R"({"texture": "../scenes/s.json"})", "field texture: no resource \"../scenes/s.json\""},
        {R"({"texture": "/etc/passwd"})", "field texture: no resource \"/etc/passwd\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        EXPECT_EQ(load(c.fields), nullptr);
        // The problem is searched for as a part of the newest error, so the message may carry more
        // text around it.
        EXPECT_NE(engine->log.errors().back().find(c.problem), std::string::npos) << engine->log.errors().back();
    }
    EXPECT_EQ(engine->find("Me"), nullptr);  // a failed load leaves nothing behind
}

TEST_F(FieldsTest, AnEmptyReferenceIsAllowedAndReadsAsMissing) {
    Everything* e = load(R"({"other": null, "target": null})");
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->other);
    // Following an empty reference throws, whereas testing it as a bool, as above, does not.
    EXPECT_THROW(e->target->gameObject(), MissingReference);
}

// Each case plays one second of game time, which must hold 50 steps of 0.02 s whatever the frame
// length. Frames of 0.01 s give one step for every two frames, and two frames of 0.5 s must fit 25
// steps each on average.
TEST(Timekeeping, PhysicsStepsFollowGameTimeExactly) {
    struct Case {
        double frameTime;
        int frames;
        int64_t steps;
    } cases[] = {{0.02, 50, 50}, {0.01, 100, 50}, {1.0 / 60, 60, 50}, {0.05, 20, 50}, {0.5, 2, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameTime);
        // Declared before the engine, so the folder is removed only after the engine that uses it
        // has been destroyed.
        TempFolder data;
        EngineOptions options;
        options.dataFolder = data.path;
        options.clock = std::make_unique<ExactClock>(c.frameTime);
        Engine engine(std::move(options));
        addPlatformParts(engine);
        struct StepCounter : Component {
            static void describe(TypeBuilder<StepCounter>& type) { type.name("StepCounter"); }
            int64_t steps = 0;
            float stepDuration = 0, frameDuration = 0;
            void onFixedStep() override {
                ++steps;
                // Inside this class engine() is the component's member function, not the local
                // variable of the same name. During a fixed step deltaTime gives the step length,
                // and in onFrame it gives the frame length.
                stepDuration = engine().time.deltaTime();
            }
            void onFrame() override { frameDuration = engine().time.deltaTime(); }
        };
        auto& counter = engine.createObject("clock").addComponent<StepCounter>();
        for (int i = 0; i < c.frames; ++i) engine.frame();
        EXPECT_EQ(counter.steps, c.steps);
        EXPECT_EQ(counter.stepDuration, 0.02f);
        EXPECT_FLOAT_EQ(counter.frameDuration, static_cast<float>(c.frameTime));
        // Adding 1/60 sixty times leaves rounding error in the time, hence the tolerance; the step
        // count above must still be exact.
        EXPECT_NEAR(engine.time.time, 1.0, 1e-9);
    }
}

}  // namespace
}  // namespace bookar::test_support
