#pragma once
// Asks for the camera before AR tracking needs it (see PermissionStep), with
// the keys "AllowCamera" and "CameraPermission". It also sets the alert
// theme of the native dialogs shown from then on.
#include "shell/PermissionStep.h"

namespace bookar {

class CameraPermission : public PermissionStep {
public:
    static void describe(TypeBuilder<CameraPermission>& type);
    void onStart() override;
};

}  // namespace bookar
