#pragma once
// Asks for write access to shared storage before the gallery needs it (see
// PermissionStep), with the keys "AllowPhoto" and "StoragePermission".
#include "shell/PermissionStep.h"

namespace bookar {

class PhotoPermission : public PermissionStep {
public:
    static void describe(TypeBuilder<PhotoPermission>& type);
    void onStart() override;
};

}  // namespace bookar
