#pragma once
// The solar-system model. Each physics step it spins every body, carries the
// planet groups around the Sun and the moons around their planets at the
// general speed the slider sets, then glides the focused group to the centre
// point. Picking a body (activatePlanet) regroups the model under that body's
// group, scales it, moves everything else to the hidden layer and sets the
// lights for the view.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/ui/value_control.h"

namespace bookar {

class solarSystemController : public Component {
public:
    static void describe(TypeBuilder<solarSystemController>& type);

    void onStart() override;
    void onFixedStep() override;

    // Motion.
    void solarSystemRotation();
    void solarSystemGeneralSpeedController(float Speed);
    // Puts `obj` and all its descendants on `newLayer`; a missing object is skipped.
    static void SetLayerRecursively(GameObject* obj, int32_t newLayer);

    // Focus: `sender` is the picked object, named after the body.
    void activatePlanet(GameObject* sender);
    void activateSun();
    void activateMercury();
    void activateVenus();
    void activateEarth();
    void activateMars();
    void activateJupiter();
    void activateSaturn();
    void activateUranus();
    void activateNeptune();
    void groupSolarSystem();
    void groupMercury();
    void groupVenus();
    void groupEarth();
    void groupMars();
    void groupJupiter();
    void groupSaturn();
    void groupUranus();
    void groupNeptune();
    void unParent();
    void centerSun();
    void centerMercury();
    void centerVenus();
    void centerEarth();
    void centerMars();
    void centerJupiter();
    void centerSaturn();
    void centerUranus();
    void centerNeptune();
    void resetSmoothTime();

    // Visibility of each view.
    void sunVisibility();
    void mercuryVisibility();
    void venusVisibility();
    void earthVisibility();
    void marsVisibility();
    void jupiterVisibility();
    void saturnVisibility();
    void uranusVisibility();
    void neptuneVisibility();

    // Run-time state, not stored with the scene.
    const std::string& focusedBody() const { return planet_; }
    Vec3 glideVelocity() const { return velocity_; }
    float generalSpeed() const { return solarSystemGeneralSpeed_; }

    float smoothTime = 0.3f;

    Ref<Slider> slider;
    Ref<GameObject> mainGroup, centerOfTheSystem, container, rings;
    Ref<Light> lightOne, lightTwo, lightThree, lightFour, lightFive;
    MaterialPtr sunMaterial, earthCloudsMaterial;

    Ref<GameObject> sunGroup, sun;
    float sunRotation = 0;
    TexturePtr sunTexture;

    Ref<GameObject> mercuryGroup, mercury;
    float mercuryRotation = 0, mercuryRotationAroundSun = 0;
    TexturePtr mercuryTexture;

    Ref<GameObject> venusGroup, venusChildGroup, venus;
    float venusRotation = 0, venusRotationAroundSun = 0;
    TexturePtr venusTexture;

    Ref<GameObject> earthGroup, earthChildGroup, earth, earthClouds, earthMoon;
    float earthRotation = 0, earthRotationAroundSun = 0, earthCloudsRotation = 0;
    float earthMoonRotation = 0, earthMoonRotationAroundEarth = 0;
    TexturePtr earthTexture, earthCloudsTexture, earthMoonTexture;

    Ref<GameObject> marsGroup, marsChildGroup, mars, marsPhobos, marsDeimos;
    float marsRotation = 0, marsRotationAroundSun = 0;
    float marsPhobosRotation = 0, marsPhobosRotationAroundMars = 0;
    float marsDeimosRotation = 0, marsDeimosRotationAroundMars = 0;
    TexturePtr marsTexture;

    Ref<GameObject> jupiterGroup, jupiterChildGroup, jupiter, jupiterRings;
    Ref<GameObject> jupiterCallisto, jupiterGanymede, jupiterEuropa, jupiterIo;
    float jupiterRotation = 0, jupiterRotationAroundSun = 0;
    float jupiterCallistoRotation = 0, jupiterCallistoRotationAroundJupiter = 0;
    float jupiterGanymedeRotation = 0, jupiterGanymedeRotationAroundJupiter = 0;
    float jupiterEuropaRotation = 0, jupiterEuropaRotationAroundJupiter = 0;
    float jupiterIoRotation = 0, jupiterIoRotationAroundJupiter = 0;
    TexturePtr jupiterTexture, jupiterRingsTexture, jupiterCallistoTexture, jupiterGanymedeTexture;
    TexturePtr jupiterEuropaTexture, jupiterIoTexture;

    Ref<GameObject> saturnGroup, saturnChildGroup, saturn, saturnRings, saturnInvisibleRings;
    Ref<GameObject> saturnEncedalus, saturnTitan;
    float saturnRotation = 0, saturnRotationAroundSun = 0;
    float saturnRingsRotation = 0, saturnInvisibleRingsRotation = 0;
    float saturnEncedalusRotation = 0, saturnEncedalusRotationAroundSaturn = 0;
    float saturnTitanRotation = 0, saturnTitanRotationAroundSaturn = 0;
    TexturePtr saturnTexture, saturnRingsTexture, saturnEncedalusTexture, saturnTitanTexture;

    Ref<GameObject> uranusGroup, uranusChildGroup, uranus;
    Ref<GameObject> uranusRingsMiranda, uranusRingsAriel, uranusRingsUmbriel, uranusRingsTitania, uranusRingsOberon;
    Ref<GameObject> uranusMiranda, uranusTitania, uranusUmbriel, uranusAriel, uranusOberon;
    float uranusRotation = 0, uranusRotationAroundSun = 0;
    float uranusMirandaRingsRotation = 0, uranusArielRingsRotation = 0, uranusUmbrielRingsRotation = 0;
    float uranusTitaniaRingsRotation = 0, uranusOberonRingsRotation = 0;
    TexturePtr uranusTexture, uranusRingsTexture;
    TexturePtr uranusMirandaTexture, uranusTitaniaTexture, uranusUmbrielTexture, uranusArielTexture;
    TexturePtr uranusOberonTexture;

    Ref<GameObject> neptuneGroup, neptuneChildGroup, neptune, neptuneTriton;
    float neptuneRotation = 0, neptuneRotationAroundSun = 0;
    float neptuneTritonRotation = 0, neptuneTritonRotationAroundNeptune = 0;
    TexturePtr neptuneTexture, neptuneTritonTexture;

private:
    struct View;
    static const View views[9];  // in the order the centering dispatch compares their names
    // The first view of that exact name, or null.
    static const View* viewNamed(const std::string& name);
    void activate(const View& view);
    void group(const View& view);
    void center(const View& view);
    void visibility(const View& view);

    Vec3 velocity_{0, 0, 0};  // shared by every glide, never reset
    float solarSystemGeneralSpeed_ = 0.5f;
    std::string planet_;
};

}  // namespace bookar
