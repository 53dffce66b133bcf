/*
 * Gathers the shell's component types in one place and adds them to the registry it is given. Each
 * type describes itself in its own source, so this code needs only the headers and one add call
 * per type.
 */
#include "shell/shell_components.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

#include "shell/ARMainLabelLanguage.h"
#include "shell/AndroidWarning.h"
#include "shell/AnimationDelay.h"
#include "shell/CameraPermission.h"
#include "shell/LoadingIndicator.h"
#include "shell/MenuResolutionSwitchController.h"
#include "shell/NativeLoader_Cleaner.h"
#include "shell/NoDestroy.h"
#include "shell/PhotoPermission.h"
#include "shell/ResolutionSwitchController.h"
#include "shell/SceneRelay.h"
#include "shell/ScreenCtrl.h"
#include "shell/SingleGUIStyle.h"
#include "shell/languageSelector.h"
#include "shell/loadScene.h"
#include "shell/velmoraloader.h"
#include "shell/websiteSelection.h"

namespace bookar {

// The bases SceneRelay and PermissionStep are left out, as they declare no describe of their own;
// the types derived from them are added instead. A new component needs both its include and a line
// here.
void registerShellComponents(Registry& registry) {
    registry.add<loadScene>();
    registry.add<loader>();
    registry.add<betweenloader>();
    registry.add<NativeLoader_Cleaner>();
    registry.add<NoDestroy>();
    registry.add<AndroidWarning>();
    registry.add<AnimationDelay>();
    registry.add<ARMainLabelLanguage>();
    registry.add<languageSelector>();
    registry.add<websiteSelection>();
    registry.add<velmoraloader>();
    registry.add<ResolutionSwitchController>();
    registry.add<MenuResolutionSwitchController>();
    registry.add<ScreenCtrl>();
    registry.add<LoadingIndicator>();
    registry.add<SingleGUIStyle>();
    registry.add<CameraPermission>();
    registry.add<PhotoPermission>();
}

}  // namespace bookar
