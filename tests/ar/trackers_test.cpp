// The three page trackers: which reports move what, the first showing of the
// rig-moving tracker, the session scale, development mode and unsubscribing.
#include "ar/MarkerAnchor.h"
#include "ar/ar_rig.h"
#include "platform/render/renderer.h"

namespace bookar::test_support {
namespace {

// Feeds page reports to three trackers and checks where the content ends up. One tracker moves the
// content itself onto the page; the other two leave the content in place and move the rig until
// the content is seen on the page. Content therefore starts at a place that no report names, and
// the rig-moving trackers are checked through seenAt, relative to the rig. Tests that hold for all
// three run over the table of variants, whose scenes share the names "Content" and "Page".
const Vec3 unmoved{5, 5, 5};
const Vec3 onPage{0.1f, -0.2f, 0.4f};
const Quat pageTurn = angleAxis(30, Vec3(1, 1, 0));

struct Step {
    const char* name;  // nullptr: remove "Page"
    TrackingState state;
};

// The steps are played one per frame, and moved tells whether the content is on the page after the
// last one.
struct MoveCase {
    const char* title;
    std::vector<Step> steps;  // one per frame
    bool moved;
};

// Any tracking state places the content as long as the page is listed, and losing the page does
// not take it back. Names are compared exactly, letter case included.
const MoveCase moveCases[] = {
    {"fully tracked", {{"Page", TrackingState::Tracking}}, true},
    {"added, then updated with limited tracking", {{"Page", TrackingState::Limited}, {"Page", TrackingState::Limited}}, true},
    {"state none still listed", {{"Page", TrackingState::None}}, true},
    {"a name that differs in letter case only", {{"page", TrackingState::Tracking}, {"PAGE", TrackingState::Tracking}}, false},
    {"another page", {{"Other", TrackingState::Tracking}}, false},
    {"lost after being placed: stays", {{"Page", TrackingState::Tracking}, {nullptr, TrackingState::None}}, true},
};

class TrackersTest : public ARSceneTest {
protected:
    // Every report carries the same pose, so the result does not depend on which of the steps
    // placed the content.
    void play(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            if (step.name)
                report(step.name, step.state, onPage, pageTurn);
            else
                engine->system<ARSource>().remove("Page");
            frames(1);
        }
    }
};

// The marker anchor shows whether a placement took place at all: it starts out following its own
// object and is handed the character by the tracker. In the cases without a placement it must
// still point to "Model".
TEST_F(TrackersTest, AugmentedImageTrackerMovesItsCharacterOntoItsPageOnly) {
    for (const MoveCase& c : moveCases) {
        SCOPED_TRACE(c.title);
        load("s", R"({"id": "content", "name": "Content", "transform": {"position": [5, 5, 5]}},
                     {"name": "Model", "parent": "content", "components": [{"type": "MarkerAnchor"}]},
                     {"name": "Tracker", "components": [{"type": "AugmentedImageTracker",
                        "fields": {"character": {"object": "content"}, "markerName": "Page"}}]})");
        play(c.steps);
        expectNear(at("Content").position(), c.moved ? onPage : unmoved);
        if (c.moved) expectSameTurn(at("Content").rotation(), pageTurn);
        // The marker anchor in the character follows the character from its first placement.
        auto* anchor = engine->find("Model")->getComponent<MarkerAnchor>();
        EXPECT_EQ(anchor->anchor.get(), c.moved ? engine->find("Content") : engine->find("Model"));
        EXPECT_TRUE(engine->log.errors().empty());
        engine.reset();
    }
}

// "Elsewhere" comes first in the scene, so taking simply the first object would fail.
TEST_F(TrackersTest, AugmentedImageTrackerWithoutCharacterTakesTheObjectWithTheMarkerAnchor) {
    load("s", R"({"name": "Elsewhere"},
                 {"name": "Anchored", "transform": {"position": [5, 5, 5]}, "components": [{"type": "MarkerAnchor"}]},
                 {"name": "Tracker", "components": [{"type": "AugmentedImageTracker", "fields": {"markerName": "Page"}}]})");
    report("Page", TrackingState::Tracking, onPage, pageTurn);
    frames(1);
    expectNear(at("Anchored").position(), onPage);
}

// The character is assigned, but neither it nor its children have a marker anchor. The page is
// added in the first frame and updated in the second, and both placements fail with an error of
// their own.
TEST_F(TrackersTest, AugmentedImageTrackerWithoutMarkerAnchorReportsTheMissingReference) {
    load("s", R"({"id": "content", "name": "Content"},
                 {"name": "Tracker", "components": [{"type": "AugmentedImageTracker",
                    "fields": {"character": {"object": "content"}, "markerName": "Page"}}]})");
    report("Page", TrackingState::Tracking, onPage);
    frames(2);
    std::vector<std::string> errors = engine->log.errors();
    // Stops here on a wrong count, because the next check reads errors[0].
    ASSERT_EQ(errors.size(), 2u);  // each placement ends there
    EXPECT_EQ(errors[0],
              "missing reference: the component is not assigned or was destroyed, in AugmentedImageTracker on \"Tracker\"");
}

// The pose of the content relative to the rig: where it is seen from the camera.
Vec3 seenAt(Transform& origin, Transform& content) { return origin.inverseTransformPoint(content.position()); }

// Three renderers: on the content itself, on its child and on an inactive grandchild. SCALE is a
// placeholder that appearAt replaces; the text is not valid JSON before that.
constexpr const char* appearAtContent = R"(
    {"id": "content", "name": "Content", "transform": {"position": [5, 5, 5]},
     "components": [{"type": "AugmentedImageTrackerAppearAt", "fields": {"markerName": "Page", "scaleMultiplier": SCALE}},
                    {"type": "Renderer"}]},
    {"id": "child", "name": "Child", "parent": "content", "components": [{"type": "Renderer"}]},
    {"name": "Asleep", "parent": "child", "active": false, "components": [{"type": "Renderer"}]})";

// The search minds letter case and so skips the name scaleMultiplier in front of the placeholder.
// The 5 is the length of "SCALE".
std::string appearAt(const char* scale = "1") {
    std::string text = appearAtContent;
    text.replace(text.find("SCALE"), 5, scale);
    return text;
}

// Showing and placing are separate: each report moves the rig, but the renderers wait for the
// first full tracking and stay on afterwards, whatever the state.
TEST_F(TrackersTest, AppearAtShowsTheContentFromTheFirstFullTrackingOn) {
    load("s", appearAt());
    frames(1);
    GameObject& contentObject = *engine->find("Content");
    // Passing true includes inactive objects, so the list has three entries throughout.
    auto shown = [&] {
        std::vector<bool> enabled;
        for (Renderer* r : contentObject.getComponentsInChildren<Renderer>(true)) enabled.push_back(r->enabled());
        return enabled;
    };
    // The page has not been reported yet; the tracker's start alone has hidden the renderers that
    // the scene had enabled.
    EXPECT_EQ(shown(), std::vector<bool>(3, false)) << "hidden from the start, inactive objects included";

    const std::pair<TrackingState, bool> steps[] = {
        {TrackingState::Limited, false}, {TrackingState::Limited, false}, {TrackingState::Tracking, true},
        {TrackingState::None, true},     {TrackingState::Limited, true},
    };
    Vec3 page = onPage;
    for (auto [state, visible] : steps) {
        // A new place for every step, so a rig left over from the previous report would be
        // noticed.
        page += Vec3(0.05f, 0, 0);
        report("Page", state, page, pageTurn);
        frames(1);
        EXPECT_EQ(shown(), std::vector<bool>(3, visible)) << "state " << static_cast<int>(state);
        // The rig moved in every state, so the unmoved contentObject is seen on the page.
        expectNear(seenAt(at("Origin"), contentObject.transform), page);
        expectNear(contentObject.transform.position(), unmoved);
        // The turn of the image is found on the content's child, while the position of the content
        // itself stays as it was.
        expectSameTurn(at("Child").rotation(), engine->find("Tracked Image Page")->transform.rotation());
    }
    engine->system<ARSource>().remove("Page");
    frames(2);
    EXPECT_EQ(shown(), std::vector<bool>(3, true)) << "losing the page hides nothing";
}

// The scale is set again with each placement and not just once at the start. Limited tracking is
// enough for it, although the content is still hidden then.
TEST_F(TrackersTest, AppearAtScalesTheRigAtEveryPlacement) {
    for (const char* scale : {"2", "1", "0.5"}) {
        SCOPED_TRACE(scale);
        load("s", appearAt(scale));
        const float expected = std::stof(scale);
        frames(1);
        for (int frame = 0; frame < 3; ++frame) {
            at("Origin").localScale = Vec3(7);  // undone by the next placement
            report("Page", TrackingState::Limited, onPage);
            frames(1);
            EXPECT_EQ(at("Origin").localScale, Vec3(expected));
        }
        engine.reset();
    }
}

// The scene has one renderer enabled and one disabled, so both switching on and switching off
// would show.
TEST_F(TrackersTest, BattleMovesTheRigAndTouchesNeitherRenderersNorScale) {
    load("s", R"({"id": "content", "name": "Content", "transform": {"position": [5, 5, 5]},
                  "components": [{"type": "AugmentedImageTrackerBattle", "fields": {"markerName": "Page"}}]},
                 {"name": "Shown", "parent": "content", "components": [{"type": "Renderer"}]},
                 {"name": "Hidden", "parent": "content", "components": [{"type": "Renderer", "enabled": false}]})");
    frames(1);
    // Set after the first frame; the two placements that follow have to leave it alone.
    at("Origin").localScale = Vec3(3);
    report("Page", TrackingState::Limited, onPage, pageTurn);
    frames(2);
    expectNear(seenAt(at("Origin"), at("Content")), onPage);
    expectNear(at("Content").position(), unmoved);
    EXPECT_EQ(at("Origin").localScale, Vec3(3));
    expectSameTurn(at("Shown").rotation(), engine->find("Tracked Image Page")->transform.rotation());
    EXPECT_TRUE(engine->find("Shown")->getComponent<Renderer>()->enabled());
    EXPECT_FALSE(engine->find("Hidden")->getComponent<Renderer>()->enabled());
}

// The name labels the trace and also tells the tests whether the rig or the content moves.
struct VariantCase {
    const char* variant;
    std::string objects;
};

const VariantCase variants[] = {
    {"AugmentedImageTracker", R"({"id": "content", "name": "Content", "transform": {"position": [5, 5, 5]}},
        {"name": "Model", "parent": "content", "components": [{"type": "MarkerAnchor"}]},
        {"name": "Tracker", "components": [{"type": "AugmentedImageTracker",
            "fields": {"character": {"object": "content"}, "markerName": "Page"}}]})"},
    {"AugmentedImageTrackerAppearAt", appearAt()},
    {"AugmentedImageTrackerBattle", R"({"id": "content", "name": "Content", "transform": {"position": [5, 5, 5]},
        "components": [{"type": "AugmentedImageTrackerBattle", "fields": {"markerName": "Page"}}]},
        {"name": "Child", "parent": "content"})"},
};

// The event is built by hand and raised directly, so the handlers have run by the time raise
// returns and no frame is needed in between. The added image is placed before the updated ones.
TEST_F(TrackersTest, TwoImagesOfThePageInOneEventArePlacedInOrderSoTheLastWins) {
    for (const VariantCase& v : variants) {
        SCOPED_TRACE(v.variant);
        load("s", v.objects);
        frames(1);
        ARTrackedImagesChangedEventArgs changes;
        const Vec3 poses[] = {{1, 0, 1}, {-1, 0.5f, 2}, {0.2f, 0, 0.7f}};
        for (int i = 0; i < 3; ++i) {
            // The images are children of the rig and move along with it. Their local positions
            // stay the poses seen from the rig, even after an earlier image in the same event has
            // moved it.
            GameObject& image = engine->createObject("Image", &at("Origin"));
            auto& tracked = image.addComponent<ARTrackedImage>();
            tracked.referenceImageName = "Page";
            tracked.trackingState = TrackingState::Tracking;
            image.transform.localPosition = poses[i];
            (i == 0 ? changes.added : changes.updated).push_back(&tracked);
        }
        manager().trackedImagesChanged.raise(engine->world, changes);
        expectNear(seenAt(at("Origin"), at("Content")), poses[2]);
        engine.reset();
    }
}

// With the editor flag set, the trackers place their content at the start and do not subscribe.
// Turned by 90 degrees about y, the camera looks along +X, so (1, 0, 0) + (1, 0, 0) - (0, 1, 0)
// gives the fallback.
TEST_F(TrackersTest, DevelopmentModePlacesContentOnceInFrontOfAndBelowTheCamera) {
    // The camera stands at (1, 0, 0) looking along +X: one unit ahead and one
    // below is (2, -1, 0).
    const Vec3 fallback{2, -1, 0};
    for (const VariantCase& v : variants) {
        SCOPED_TRACE(v.variant);
        load("s", v.objects, /*editor=*/true, R"({"position": [1, 0, 0], "euler": [0, 90, 0]})");
        frames(1);
        // The rig-moving trackers make the content be seen there, from where
        // the rig was; the other moves the content.
        const bool rigMoves = std::string(v.variant) != "AugmentedImageTracker";
        // Content moved by its tracker stands at (2, -1, 0) itself. For the others it stays at (5,
        // 5, 5), and an unturned, unscaled rig has to go to (3, 6, 5) to see it at (2, -1, 0).
        auto seen = [&] { return rigMoves ? seenAt(at("Origin"), at("Content")) : at("Content").position(); };
        expectNear(seen(), fallback);
        expectNear(at("Content").position(), rigMoves ? unmoved : fallback);
        expectSameTurn(at("Content").rotation(), identityRotation());
        // Of the variants, only the AppearAt scene has a renderer on "Content". It must be on,
        // although no tracking will ever show it.
        if (auto* renderer = engine->find("Content")->getComponent<Renderer>()) {
            EXPECT_TRUE(renderer->enabled());
        }
        // No tracking: a report moves nothing.
        Vec3 before = seen();
        report("Page", TrackingState::Tracking, onPage);
        frames(2);
        expectNear(seen(), before);
        EXPECT_TRUE(manager().trackedImagesChanged.empty());
        EXPECT_TRUE(engine->log.errors().empty());
        engine.reset();
    }
}

// Unsubscribing is part of being destroyed: a handler left in the event would be called with the
// next report on an object that is gone.
TEST_F(TrackersTest, ADestroyedTrackerIsNoLongerCalled) {
    for (const VariantCase& v : variants) {
        SCOPED_TRACE(v.variant);
        load("s", v.objects);
        frames(1);
        // Shows that there was a subscription, without which the empty list further down would
        // prove nothing.
        EXPECT_FALSE(manager().trackedImagesChanged.empty());
        // The tracker sits on its own object in one variant and on the content in the others, so
        // whichever of the two exists is destroyed.
        for (const char* name : {"Tracker", "Content"})
            if (GameObject* o = engine->find(name)) engine->destroy(*o);
        // Destruction takes effect at the end of the frame, so the list of listeners is checked
        // after it.
        frames(1);
        EXPECT_TRUE(manager().trackedImagesChanged.empty());
        report("Page", TrackingState::Tracking, onPage);
        frames(2);
        EXPECT_TRUE(engine->log.errors().empty());
        engine.reset();
    }
}

}  // namespace
}  // namespace bookar::test_support
