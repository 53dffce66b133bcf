// The AR framework layer: what the device reports becomes the tracked-images
// events of the frame's tracking phase, poses follow the rig, and the session
// origin moves the rig so that content is seen where asked.
#include "platform/ar/ar_camera_manager.h"
#include "platform/ar/session_origin.h"
#include "platform/ar/tracked_image_manager.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// Writes what every event of the manager above it held, one line per event:
// "frame N: added A B | updated C | removed D".
class ChangesSeen : public Component {
public:
    // The rig's scene text asks for this component by the same string, so the two have to stay
    // alike.
    static void describe(TypeBuilder<ChangesSeen>& type) { type.name("ChangesSeen"); }
    // The manager is looked up on the component's own object and used unchecked, so a scene must
    // put both on one object. Passing `*this` ties the subscription to this component.
    void onStart() override {
        getComponent<ARTrackedImageManager>()->trackedImagesChanged.subscribe(
            *this, [this](const ARTrackedImagesChangedEventArgs& changes) { note(changes); });
    }
    // The frame number is read while the event runs, so a line tells in which frame the event was
    // raised. Names stand in the order the event held them, which makes the expected lines check
    // that order too.
    void note(const ARTrackedImagesChangedEventArgs& changes) {
        std::string line = "frame " + std::to_string(engine().time.frameCount) + ":";
        // The heading is written even when its list is empty, so every line has all three headings
        // and a quiet one reads "added | updated Page | removed".
        auto list = [&](const char* what, const std::vector<ARTrackedImage*>& images) {
            line += std::string(" ") + what;
            for (ARTrackedImage* image : images) line += " " + image->referenceImageName;
        };
        list("added", changes.added);
        list("| updated", changes.updated);
        list("| removed", changes.removed);
        lines.push_back(line);
        // Only updates are noted here. An image that was added but not yet updated has no entry,
        // and `lastState.at` would throw for it.
        for (ARTrackedImage* image : changes.updated) lastState[image->referenceImageName] = image->trackingState;
    }
    std::vector<std::string> lines;
    std::map<std::string, TrackingState> lastState;
};

// No test reports "Third", so an event that named it would show that being in the library is
// enough to count as seen.
constexpr const char* library = R"({"images": [{"name": "Page"}, {"name": "Other"}, {"name": "Third"}]})";

// Gives two scene objects joined by a comma but without the enclosing brackets: load() adds those,
// so a test can append further objects after a ", ". `originTransform` is pasted in as raw JSON.
// The camera is a child of the origin and so moves with it.
std::string rig(const std::string& originTransform = R"({"position": [0, 0, 0]})") {
    return R"({"id": "origin", "name": "Origin", "transform": )" + originTransform +
           R"(, "components": [{"type": "ARSessionOrigin"},
                {"type": "ARTrackedImageManager", "fields": {"referenceLibrary": "AR/pages"}},
                {"type": "ChangesSeen"}]},
              {"name": "Camera", "parent": "origin", "tag": "MainCamera",
               "components": [{"type": "Camera"}, {"type": "ARCameraManager"}]})";
}

// Each test loads a rig, reports pages to the ARSource between frames, runs frames and then reads
// what ChangesSeen wrote down.
class ARFrameworkTest : public EngineTest {
protected:
    // Only the library is written here. The engine starts in load(), which leaves a test time to
    // replace the file first.
    void SetUp() override { content.write("resources/AR/pages.json", library); }
    // ChangesSeen has to be registered before the scene that names it is loaded. No frame runs in
    // here, so a page reported right after load() turns up in frame 0.
    Engine& load(const std::string& objects, bool editor = false) {
        writeScene("rig", "[" + objects + "]");
        start();
        engine->app.editor = editor;
        engine->registry.add<ChangesSeen>();
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(engine->scenes.load("rig"));
        return *engine;
    }
    // Looked up anew on each call, since loading a scene again brings a new ChangesSeen with no
    // lines.
    ChangesSeen& seen() { return *engine->find("Origin")->getComponent<ChangesSeen>(); }
    // Hands the report to the ARSource only. The event for it comes in a later frame, so several
    // reports made between two frames share one event.
    void report(const char* name, TrackingState state, Vec3 position = {0, 0, 0}, Quat rotation = identityRotation()) {
        engine->system<ARSource>().report({name, state, position, rotation});
    }
};

// One report is enough for a page to be updated in every following frame: frame 2 has an update
// though nothing was reported after frame 1. It ends only with remove().
TEST_F(ARFrameworkTest, PagesAreAddedOnceUpdatedEveryFrameAndRemovedOnce) {
    load(rig());
    frames(1);  // frame 0: nothing seen, no event
    report("Page", TrackingState::Limited);
    frames(2);  // 1, 2
    report("Other", TrackingState::Tracking);
    report("Page", TrackingState::Tracking);  // a new report keeps its place in the order
    frames(1);  // 3
    engine->system<ARSource>().remove("Page");
    engine->system<ARSource>().remove("Missing");  // never seen: nothing happens
    frames(1);  // 4
    // Even with the state None the page counts as seen, so frame 5 adds it. The tracking state
    // does not decide whether an image exists.
    report("Page", TrackingState::None);  // seen again: new again
    frames(1);  // 5
    // Page is removed first here, yet frame 6 lists Other before Page. That agrees with the order
    // in which they joined, as Page came back in frame 5 when Other was already there.
    engine->system<ARSource>().remove("Page");
    engine->system<ARSource>().remove("Other");
    frames(2);  // 6, then 7 without an event
    EXPECT_EQ(seen().lines, (std::vector<std::string>{
                                "frame 1: added Page | updated | removed",
                                "frame 2: added | updated Page | removed",
                                "frame 3: added Other | updated Page | removed",
                                "frame 4: added | updated Other | removed Page",
                                "frame 5: added Page | updated Other | removed",
                                "frame 6: added | updated | removed Other Page",
                            }));
    // A removed page's image object is gone with the frame.
    int images = 0;
    // Each comparison adds 0 or 1, so the sum is the number of objects that still carry an
    // ARTrackedImage.
    engine->world.forEachObject([&](GameObject& o) { images += o.getComponent<ARTrackedImage>() != nullptr; });
    EXPECT_EQ(images, 0);
    // Removing the unknown "Missing" must not log anything either.
    EXPECT_TRUE(engine->log.errors().empty());
}

TEST_F(ARFrameworkTest, UpdatesCarryTheLastReportedStateAndPose) {
    load(rig());
    report("Page", TrackingState::Limited, {0, 0, 0.4f});
    frames(1);
    // The second report comes after the frame that added the page, so its values can reach the
    // image only by way of an update.
    report("Page", TrackingState::Tracking, {0.1f, 0, 0.5f}, angleAxis(30, axis::up));
    frames(3);
    EXPECT_EQ(seen().lastState.at("Page"), TrackingState::Tracking);
    GameObject* image = engine->find("Tracked Image Page");
    ASSERT_NE(image, nullptr);
    // The rig rests at the origin without turn or scale, so the session pose and the world pose
    // are the same here.
    EXPECT_EQ(image->transform.position(), Vec3(0.1f, 0, 0.5f));
    EXPECT_NEAR(glm::dot(image->transform.rotation(), angleAxis(30, axis::up)), 1.0f, 1e-6f);
}

// The unknown names are reported ahead of Page, which must still be added in the same frame: an
// unknown name does not hold up the ones after it.
TEST_F(ARFrameworkTest, OnlyPagesOfTheLibraryAreRecognisedByTheirExactName) {
    load(rig());
    report("page", TrackingState::Tracking);  // differs in letter case only
    report("Poster", TrackingState::Tracking);
    report("Page", TrackingState::Tracking);
    frames(3);
    EXPECT_EQ(seen().lines.front(), "frame 0: added Page | updated | removed");
    // Each unknown name is told once, not every frame.
    EXPECT_EQ(engine->log.errors(), (std::vector<std::string>{
                                        "AR: \"page\" is not in the reference image library",
                                        "AR: \"Poster\" is not in the reference image library",
                                    }));
}

// load() expects the scene to load in each case, so a bad library costs the recognition of pages
// but not the scene.
TEST_F(ARFrameworkTest, ABadOrMissingLibraryIsReportedAndRecognisesNothing) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: no field at all
        std::string error;
    };
    // The first case runs while the good file from SetUp is still on disk, so its error can come
    // only from the field that is left out. Each `error` is just a part of the message.
    const Case cases[] = {
        {"no library", nullptr, "has no reference image library"},
        {"not JSON", "{images", "not valid JSON"},
        {"no names", R"({"images": [{"title": "Page"}]})", "every image needs a \"name\""},
        {"twice", R"({"images": [{"name": "Page"}, {"name": "Page"}]})", "the name \"Page\" is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string objects = rig();
        // The text to cut must match rig() character for character. If it were not found,
        // `replace` would get npos as its position and throw std::out_of_range.
        if (c.file)
            content.write("resources/AR/pages.json", c.file);
        else
            objects.replace(objects.find(R"(, "fields": {"referenceLibrary": "AR/pages"})"),
                            std::string(R"(, "fields": {"referenceLibrary": "AR/pages"})").size(), "");
        load(objects);
        report("Page", TrackingState::Tracking);
        frames(2);
        EXPECT_TRUE(seen().lines.empty());
        std::vector<std::string> errors = engine->log.errors();
        // Ends the test here if nothing was logged, because front() on an empty vector is
        // undefined.
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
        // The next case needs a new engine that reads the library afresh and has an empty error
        // log.
        engine.reset();
    }
}

// With `editor` set the report is ignored altogether: no event is raised and no image object is
// made.
TEST_F(ARFrameworkTest, DevelopmentModeTracksNothing) {
    load(rig(), /*editor=*/true);
    report("Page", TrackingState::Tracking);
    frames(3);
    EXPECT_TRUE(seen().lines.empty());
    EXPECT_EQ(engine->find("Tracked Image Page"), nullptr);
}

// The page stays known while the manager is off. Frames 1 and 2 have no line, and frame 3 goes on
// with an update instead of adding the page a second time.
TEST_F(ARFrameworkTest, ADisabledManagerRaisesNothingAndComesBackWhereTheDeviceIs) {
    load(rig());
    report("Page", TrackingState::Tracking);
    frames(1);
    auto* manager = engine->find("Origin")->getComponent<ARTrackedImageManager>();
    manager->setEnabled(false);
    frames(2);
    manager->setEnabled(true);
    frames(1);
    EXPECT_EQ(seen().lines, (std::vector<std::string>{"frame 0: added Page | updated | removed",
                                                      "frame 3: added | updated Page | removed"}));
}

// The report is made once, before the second load, so the ARSource must keep it across the change.
// The frame count runs on as well, hence frame 2, and the new ChangesSeen holds only its own
// scene's line.
TEST_F(ARFrameworkTest, PagesStayReportedAcrossASceneChangeAndAreNewToTheNextScene) {
    load(rig());
    report("Page", TrackingState::Tracking);
    frames(2);
    ASSERT_TRUE(engine->scenes.load("rig"));
    frames(1);
    EXPECT_EQ(seen().lines, std::vector<std::string>{"frame 2: added Page | updated | removed"});
}

TEST_F(ARFrameworkTest, ImagePosesAreSessionPosesCarriedByTheRig) {
    // The rig moved, turned a quarter about the vertical and scaled by 2.
    load(rig(R"({"position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2]})"));
    report("Page", TrackingState::Tracking, {0, 0, 0.5f}, angleAxis(10, axis::right));
    frames(1);
    const Transform& image = engine->find("Tracked Image Page")->transform;
    // +Z turned clockwise seen from above is +X; half a unit, doubled.
    Vec3 p = image.position();
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
    // The rig's turn comes first in the product and the image's own turn second; swapped, they
    // would give another rotation. The absolute value is taken because q and -q are the same
    // rotation.
    EXPECT_NEAR(std::abs(glm::dot(image.rotation(), angleAxis(90, axis::up) * angleAxis(10, axis::right))), 1.0f, 1e-5f);
}

// The origin and content values are set before the call. The target is a pose in world space, as
// it stands before the rig moves.
struct AppearCase {
    const char* name;
    Vec3 originPosition;
    Quat originRotation;
    float originScale;
    Vec3 contentPosition;
    Quat contentRotation;
    Vec3 targetPosition;
    Quat targetRotation;
};

// At rest the content lies at 0 and is wanted 0.4 ahead. Since the content stays put, the rig has
// to go back to z = -0.4, from where the content is 0.4 ahead.
const AppearCase appearCases[] = {
    {"at rest", {0, 0, 0}, identityRotation(), 1, {0, 0, 0}, identityRotation(), {0, 0, 0.4f}, identityRotation()},
    {"turned target", {0, 0, 0}, identityRotation(), 1, {5, 0, 0}, identityRotation(), {0, -1, 1}, angleAxis(90, axis::up)},
    {"moved, turned and scaled rig", {1, 2, 3}, angleAxis(45, axis::up), 2, {-2, 0, 4}, angleAxis(20, axis::right),
     {0.3f, 0.1f, 0.5f}, angleAxis(-30, Vec3(1, 1, 0))},
};

TEST_F(ARFrameworkTest, ContentAppearsAtTheTargetAsSeenFromTheRigAndDoesNotMove) {
    for (const AppearCase& c : appearCases) {
        SCOPED_TRACE(c.name);
        load(rig() + R"(, {"name": "Content"})");
        frames(1);
        Transform& origin = engine->find("Origin")->transform;
        Transform& camera = engine->find("Camera")->transform;
        Transform& placed = engine->find("Content")->transform;
        origin.setPosition(c.originPosition);
        origin.setRotation(c.originRotation);
        origin.localScale = Vec3(c.originScale);
        placed.setPosition(c.contentPosition);
        placed.setRotation(c.contentRotation);
        // Where the target is, and the camera's pose, relative to the rig before.
        Mat4 targetInRig = origin.worldToLocal() * glm::translate(Mat4(1), c.targetPosition) * glm::mat4_cast(c.targetRotation);
        // Both matrices have to be taken before the call below, which moves the origin they are
        // measured from.
        Mat4 cameraInRig = origin.worldToLocal() * camera.localToWorld();

        engine->find("Origin")->getComponent<ARSessionOrigin>()->makeContentAppearAt(placed, c.targetPosition,
                                                                                      c.targetRotation);

        // The content keeps its world pose and the rig keeps its scale, so only the rig's position
        // and rotation are left to bring about the change.
        EXPECT_NEAR(glm::distance(placed.position(), c.contentPosition), 0.0f, 1e-6f);
        EXPECT_NEAR(std::abs(glm::dot(placed.rotation(), c.contentRotation)), 1.0f, 1e-6f);
        EXPECT_NEAR(origin.localScale.x, c.originScale, 1e-6f);
        Mat4 contentInRig = origin.worldToLocal() * placed.localToWorld();
        Mat4 cameraNow = origin.worldToLocal() * camera.localToWorld();
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                // glm indexes by column first. Comparing all sixteen numbers checks position,
                // rotation and scale together.
                EXPECT_NEAR(contentInRig[col][row], targetInRig[col][row], 1e-4f) << col << "," << row;
                EXPECT_NEAR(cameraNow[col][row], cameraInRig[col][row], 1e-4f) << "the camera rides with the rig";
            }
        engine.reset();
    }
}

TEST_F(ARFrameworkTest, CameraFramesCarryTheLightEstimateEveryFrame) {
    load(rig());
    // The trailing underscore keeps the name apart from the fixture's frames(), which is called
    // below.
    std::vector<ARLightEstimationData> frames_;
    frames(1);
    auto* cameraManager = engine->find("Camera")->getComponent<ARCameraManager>();
    auto* listener = engine->find("Origin")->getComponent<ChangesSeen>();
    // Subscribed after frame 0, so the three entries come from frames 1 to 3. ChangesSeen serves
    // only as the component that owns the subscription.
    cameraManager->frameReceived.subscribe(*listener, [&](const ARCameraFrameEventArgs& frame) {
        frames_.push_back(frame.lightEstimation);
    });
    frames(1);
    // Set between frames, so the next frame's event is the first to carry it; the values not yet
    // set stay empty optionals.
    engine->system<ARSource>().lightEstimate.averageBrightness = 0.7f;
    frames(1);
    engine->system<ARSource>().lightEstimate.colorCorrection = Color{1, 0.5f, 0.25f, 1};
    frames(1);
    ASSERT_EQ(frames_.size(), 3u);
    EXPECT_FALSE(frames_[0].averageBrightness.has_value());
    EXPECT_EQ(frames_[1].averageBrightness, 0.7f);
    EXPECT_FALSE(frames_[1].averageColorTemperature.has_value());
    EXPECT_FALSE(frames_[1].colorCorrection.has_value());
    EXPECT_EQ(frames_[2].colorCorrection, (Color{1, 0.5f, 0.25f, 1}));
}

// The handlers join in the order A, B, C. In the first event A takes out B before its turn, and C
// still runs after it.
TEST_F(ARFrameworkTest, HandlersMayLeaveDuringAnEventAndAFailingOneEndsOnlyItsOwnCall) {
    load(rig() + R"(, {"name": "A", "components": [{"type": "Probe"}]},
                    {"name": "B", "components": [{"type": "Probe"}]},
                    {"name": "C", "components": [{"type": "Probe"}]})");
    frames(1);
    auto& event = engine->find("Origin")->getComponent<ARTrackedImageManager>()->trackedImagesChanged;
    Component& a = *engine->find("A")->components()[0];
    Component& b = *engine->find("B")->components()[0];
    Component& c = *engine->find("C")->components()[0];
    std::vector<std::string> calls;
    event.subscribe(a, [&](const ARTrackedImagesChangedEventArgs&) {
        calls.push_back("A");
        event.unsubscribe(a);  // itself
        event.unsubscribe(b);  // one not yet called
        // Joins behind C, which is why the second event calls C first and "A again" after it.
        event.subscribe(a, [&](const ARTrackedImagesChangedEventArgs&) { calls.push_back("A again"); });
    });
    event.subscribe(b, [&](const ARTrackedImagesChangedEventArgs&) { calls.push_back("B"); });
    event.subscribe(c, [&](const ARTrackedImagesChangedEventArgs&) {
        calls.push_back("C");
        // The exception must not leave the event or stop the frame. It is logged under the name of
        // the component that owns the handler.
        throw std::runtime_error("broken handler");
    });
    report("Page", TrackingState::Tracking);
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));
    engine->destroy(*engine->find("C"));
    frames(1);  // C is destroyed at the end of this frame, after its call
    frames(1);
    // The handler that joined during the first event runs from the second, last.
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C", "C", "A again", "A again"}));
    std::vector<std::string> errors = engine->log.errors();
    // C threw in two events, one before destroy() and one in the frame at whose end it went, which
    // makes two errors.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "error in Probe on \"C\": broken handler");
}

}  // namespace
}  // namespace bookar::test_support
