// The scene set-up that puts the AR camera back at the rig's origin.
#include "ar/ar_rig.h"
#include "platform/services/dialogs.h"

namespace bookar::test_support {
namespace {

class ResetCameraTest : public ARSceneTest {};

TEST_F(ResetCameraTest, ClosesTheLoadingDialogAndPutsTheCameraAtTheOriginBeforeTheFirstFrame) {
    writeScene("Content", "[" + arRig(R"({"position": [1, 2, 3], "euler": [10, 20, 30]})") + R"(,
        {"name": "Setup", "components": [{"type": "ResetCamera"}]}])");
    start();
    engine->dialogs().showProgress("", "");
    ASSERT_TRUE(engine->scenes.load("Content"));
    frames(1);
    EXPECT_FALSE(engine->dialogs().progressShown());
    EXPECT_EQ(engine->deviceRecord.lines.back(), "progress hidden");
    expectNear(at("Camera").position(), {0, 0, 0});
    expectSameTurn(at("Camera").rotation(), identityRotation());
}

}  // namespace
}  // namespace bookar::test_support
