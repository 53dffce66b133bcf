#pragma once
// The physics scene: a rigid-body world on Bullet, stepped in each of the
// frame's physics steps at the engine's fixed step. Before a step it takes
// what code changed (kinematic poses, moved or re-sized colliders, velocities
// set, forces added); after it, it writes dynamic bodies back to their
// transforms and reports trigger overlaps.
//
// Ray casts see the colliders where their transforms put them and on their
// objects' layers: the scene catches up with moved transforms and changed
// layers once per frame and per step, at the first ray cast (or at
// syncTransforms() for a caller that changed something since).
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/layer_mask.h"
#include "platform/base/math.h"
#include "platform/base/system.h"
#include "platform/base/time.h"
#include "platform/physics/raycast_hit.h"

namespace bookar {

class Collider;
class Rigidbody;

// Layer 2 is the "ignore ray casts" layer.
inline constexpr LayerMask defaultRaycastLayers{~(1u << 2)};

class Physics : public System {
public:
    explicit Physics(const Time& time);
    ~Physics() override;

    Vec3 gravity{0, -9.81f, 0};

    // One step of the engine's fixed step length.
    void run(Phase phase) override;
    void step(float seconds);

    // The nearest collider on the ray within `maxDistance`, on a layer of `layers`.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask layers = defaultRaycastLayers);
    // Every such collider, nearest first, into `hits` (emptied first; its
    // room is kept, so a caller that keeps the list allocates nothing).
    void raycastAll(const Ray& ray, std::vector<RaycastHit>& hits,
                    float maxDistance = std::numeric_limits<float>::infinity(),
                    LayerMask layers = defaultRaycastLayers);
    // Brings the scene up to the transforms now.
    void syncTransforms();

    // Components join while enabled on an active object.
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);

private:
    struct Scene;
    void syncIfStale();
    const Time& time_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace bookar
