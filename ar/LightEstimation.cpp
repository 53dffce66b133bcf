/*
 * Copies the AR camera's light estimates to the light on the same object. Enabling and disabling
 * the component add and remove the frame subscription, and each received frame runs frameChanged.
 */
#include "ar/LightEstimation.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar {

void LightEstimation::describe(TypeBuilder<LightEstimation>& type) {
    type.name("LightEstimation").field("m_CameraManager", &LightEstimation::m_CameraManager);
}

void LightEstimation::onCreate() { m_Light_ = getComponent<Light>(); }

void LightEstimation::onEnable() { subscribe(); }

void LightEstimation::onDisable() { unsubscribe(); }

void LightEstimation::setCameraManager(ARCameraManager* manager) {
    // Setting the same manager again must not subscribe a second time.
    if (manager == m_CameraManager.get()) return;
    // Has to come before the assignment, since unsubscribe works on the manager currently held.
    unsubscribe();
    m_CameraManager = manager;
    // While disabled, only the manager is stored; onEnable subscribes later.
    if (isActiveAndEnabled()) subscribe();
}

void LightEstimation::subscribe() {
    if (ARCameraManager* manager = m_CameraManager.get())
        manager->frameReceived.subscribe(*this, [this](const ARCameraFrameEventArgs& args) { frameChanged(args); });
}

void LightEstimation::unsubscribe() {
    if (ARCameraManager* manager = m_CameraManager.get()) manager->frameReceived.unsubscribe(*this);
}

void LightEstimation::frameChanged(const ARCameraFrameEventArgs& args) {
    const ARLightEstimationData& estimate = args.lightEstimation;
    // A missing estimate leaves both the light and the remembered value as they were.
    if (estimate.averageBrightness) {
        brightness_ = estimate.averageBrightness;
        m_Light_->intensity = *brightness_;
    }
    if (estimate.averageColorTemperature) {
        colorTemperature_ = estimate.averageColorTemperature;
        m_Light_->colorTemperature = *colorTemperature_;
    }
    if (estimate.colorCorrection) {
        colorCorrection_ = estimate.colorCorrection;
        m_Light_->color = *colorCorrection_;
    }
}

}  // namespace bookar
