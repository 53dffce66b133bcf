#pragma once
// The share screen's picture frame: on "OnScreenShot" it loads the
// screenshot file, shows it on its renderer and slides the share buttons
// in; a load that fails is tried again, without limit.
#include "platform/core/component.h"

namespace bookar {

class snapShotLoader : public Component {
public:
    static void describe(TypeBuilder<snapShotLoader>& type);

    Ref<GameObject> mainShareTween;
    Ref<GameObject> diskTween;
    Ref<GameObject> emailTween;
    Ref<GameObject> backTween;
    Ref<GameObject> myImage;  // its renderer's own material shows the picture

    // The message's handler: starts the routine of the same name.
    void receiveScreenShot();
    Routine OnScreenShot();
};

}  // namespace bookar
