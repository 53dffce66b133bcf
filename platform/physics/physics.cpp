#include "platform/physics/physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace bookar {

namespace {

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat quat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// An object's world pose from one walk up its chain, carried level by level
// as Transform::position() does.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    bool operator==(const Pose&) const = default;
};

Pose worldPose(const Transform& t) {
    if (!t.parent()) return {t.localPosition, t.localRotation, t.localScale};
    const Pose above = worldPose(*t.parent());
    return {above.position + above.rotation * (above.scale * t.localPosition), above.rotation * t.localRotation,
            above.scale * t.localScale};
}

// Scales of zero would make shapes the solver cannot handle.
Vec3 usableScale(Vec3 scale) { return glm::max(glm::abs(scale), Vec3(1e-6f)); }

// Broadphase groups: triggers meet only triggers there; they find what
// overlaps them with a contact test of their own after each step.
constexpr int triggerGroup = 1 << 6;
constexpr int queryGroup = btBroadphaseProxy::DefaultFilter | triggerGroup;

// The lightest body the solver is given, for a mass of zero.
constexpr float lightestMass = 1e-4f;

}  // namespace

namespace physics_detail {

struct BodyEntry;

// What a collider's shape was made from, to tell when it must be made again.
struct ShapeSource {
    ColliderShape kind{};
    Vec3 center{0};
    Vec3 size{0};
    float radius = 0, height = 0;
    int axis = 1;
    bool trigger = false;
    bool operator==(const ShapeSource&) const = default;
};

ShapeSource sourceOf(const Collider& c) {
    ShapeSource s;
    s.kind = c.shape();
    s.center = c.center;
    s.trigger = c.isTrigger;
    switch (c.shape()) {
    case ColliderShape::Box: s.size = static_cast<const BoxCollider&>(c).size; break;
    case ColliderShape::Sphere: s.radius = static_cast<const SphereCollider&>(c).radius; break;
    case ColliderShape::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(c);
        s.radius = capsule.radius;
        s.height = capsule.height;
        s.axis = static_cast<int>(capsule.direction);
        break;
    }
    case ColliderShape::Mesh: break;  // a mesh is taken once, when it joins
    }
    return s;
}

struct ColliderEntry {
    Collider* collider = nullptr;
    size_t index = 0;  // in Scene::colliders
    ShapeSource source;
    std::unique_ptr<btCollisionShape> shape;
    // A mesh's own copy of its triangles, which the shape points into.
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    // Standalone (static, trigger, mesh): its own object in the world.
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    Pose pose{};        // of its object when last placed
    Vec3 scaling{1};    // last given to the shape
    // In a body's compound shape: that body and its place there.
    BodyEntry* body = nullptr;
    int child = -1;
    bool hasBody = false;  // carried by a body, either way (for the trigger rule)
    // A trigger's overlaps: the colliders of the last step, and this step's.
    std::vector<SlotTable::Id> overlaps, found;

    bool standalone() const { return body == nullptr; }
    bool wantsBody() const { return !collider->isTrigger && collider->shape() != ColliderShape::Mesh; }
};

struct BodyEntry {
    Rigidbody* component = nullptr;
    size_t index = 0;  // in Scene::bodies
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> children;
    // One collider on the body's own object, at its centre of mass: its
    // shape is the body's own, without a compound around it.
    bool direct = false;
    bool inWorld = false;
    // What the solver was last given, to tell what code changed since.
    float mass = -1, drag = -1, angularDrag = -1;
    float dampingStep = -1, dampedStep = -1;  // the step length now, and the one the damping was made for
    bool kinematic = false, gravity = true;
    Vec3 centerOfMass{0};
    Pose pose{};       // of its object, last placed or written back
    Vec3 velocity{0};  // last given or read back
};

}  // namespace physics_detail

using physics_detail::BodyEntry;
using physics_detail::ColliderEntry;

struct Physics::Scene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btEmptyShape emptyShape;  // for a body without colliders
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    bool structureChanged = false;
    Vec3 gravity{0};
    // When the scene last caught up with the transforms.
    int64_t syncedFrame = -2;
    double syncedStepTime = -1;
    // Trigger calls gathered in a step, made once the step is over.
    struct TriggerCall {
        SlotTable::Id trigger, other;
        bool enter;
    };
    std::vector<TriggerCall> calls;
    const SlotTable* slots = nullptr;

    Scene() { world.setGravity(btVector3(0, 0, 0)); }
    ~Scene() {
        for (auto& entry : bodies)
            if (entry->inWorld) world.removeRigidBody(entry->body.get());
        for (auto& entry : colliders)
            if (entry->inWorld) world.removeCollisionObject(entry->object.get());
    }

    static Collider* colliderOf(const btCollisionObject* object, int childIndex) {
        if (object->getUserIndex() == 1) {
            auto* body = static_cast<BodyEntry*>(object->getUserPointer());
            if (body->direct) return body->children[0]->collider;
            if (childIndex < 0 || childIndex >= static_cast<int>(body->children.size())) return nullptr;
            return body->children[static_cast<size_t>(childIndex)]->collider;
        }
        return static_cast<ColliderEntry*>(object->getUserPointer())->collider;
    }

    void makeShape(ColliderEntry& entry) {
        const physics_detail::ShapeSource& s = entry.source;
        switch (s.kind) {
        case ColliderShape::Box: entry.shape = std::make_unique<btBoxShape>(bt(s.size * 0.5f)); break;
        case ColliderShape::Sphere: entry.shape = std::make_unique<btSphereShape>(s.radius); break;
        case ColliderShape::Capsule: {
            const float cylinder = std::max(0.0f, s.height - 2 * s.radius);
            if (s.axis == 0) entry.shape = std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
            else if (s.axis == 2) entry.shape = std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
            else entry.shape = std::make_unique<btCapsuleShape>(s.radius, cylinder);
            break;
        }
        case ColliderShape::Mesh: {
            const TriangleMesh& mesh = static_cast<const MeshCollider&>(*entry.collider).mesh;
            // A mesh collider without triangles (none given) touches nothing.
            if (mesh.triangles.empty() || mesh.vertices.empty()) {
                entry.shape = std::make_unique<btCompoundShape>();
                break;
            }
            entry.meshVertices.clear();
            for (Vec3 v : mesh.vertices) entry.meshVertices.push_back(bt(v));
            entry.meshIndices.assign(mesh.triangles.begin(), mesh.triangles.end());
            entry.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(entry.meshIndices.size() / 3), entry.meshIndices.data(), 3 * sizeof(int),
                static_cast<int>(entry.meshVertices.size()), entry.meshVertices[0].m_floats, sizeof(btVector3));
            entry.shape = std::make_unique<btBvhTriangleMeshShape>(entry.meshArrays.get(), true);
            break;
        }
        }
        entry.scaling = Vec3(1);
    }

    // The shape's scaling for its object's world scale: a ball stays round
    // and a capsule keeps round ends.
    static Vec3 shapeScaling(const ColliderEntry& entry, Vec3 worldScale) {
        const Vec3 s = usableScale(worldScale);
        switch (entry.source.kind) {
        case ColliderShape::Sphere: return Vec3(std::max({s.x, s.y, s.z}));
        case ColliderShape::Capsule: {
            const int axis = entry.source.axis;
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            Vec3 scaling(across);
            scaling[axis] = s[axis];
            return scaling;
        }
        default: return s;
        }
    }

    void applyScaling(ColliderEntry& entry, Vec3 worldScale) {
        const Vec3 scaling = shapeScaling(entry, worldScale);
        if (scaling == entry.scaling) return;
        entry.shape->setLocalScaling(bt(scaling));
        entry.scaling = scaling;
    }

    static btTransform standalonePlacement(const ColliderEntry& entry, const Pose& pose) {
        const Vec3 origin = pose.position + pose.rotation * (pose.scale * entry.collider->center);
        return btTransform(bt(pose.rotation), bt(origin));
    }

    static Vec3 bodyOrigin(const Pose& pose, Vec3 centerOfMass) {
        return pose.position + pose.rotation * (pose.scale * centerOfMass);
    }

    // A child's place in its body's frame (the body's object turned, at its centre of mass).
    static btTransform childPlacement(const ColliderEntry& entry, const Pose& bodyPose, Vec3 centerOfMass) {
        const Pose own = worldPose(entry.collider->transform());
        const Vec3 shapeCentre = own.position + own.rotation * (own.scale * entry.collider->center);
        const Quat inverse = glm::inverse(bodyPose.rotation);
        const Vec3 offset = inverse * (shapeCentre - bodyOrigin(bodyPose, centerOfMass));
        return btTransform(bt(inverse * own.rotation), bt(offset));
    }

    BodyEntry* bodyFor(const ColliderEntry& entry) const {
        for (const Transform* t = &entry.collider->transform(); t; t = t->parent())
            for (Rigidbody* body : t->gameObject().getComponents<Rigidbody>())
                if (body->entry_) return body->entry_;
        return nullptr;
    }

    // Takes a collider's shape out of its body before the shape goes; the
    // body is put together again at the next rebuild.
    void dropChild(BodyEntry& body, ColliderEntry& child) {
        if (body.direct) {
            body.body->setCollisionShape(&emptyShape);
            body.direct = false;
        } else {
            body.compound->removeChildShape(child.shape.get());
        }
    }

    static bool canBeDirect(const BodyEntry& body) {
        const Collider& only = *body.children[0]->collider;
        return &only.gameObject() == &body.component->gameObject() && only.center == Vec3(0) &&
               body.component->centerOfMass == Vec3(0);
    }

    void leaveWorld(ColliderEntry& entry) {
        if (!entry.inWorld) return;
        world.removeCollisionObject(entry.object.get());
        entry.inWorld = false;
    }

    void leaveWorld(BodyEntry& entry) {
        if (!entry.inWorld) return;
        world.removeRigidBody(entry.body.get());
        entry.inWorld = false;
    }

    // Puts every collider where it belongs now: in the compound shape of
    // the body that carries it, or in the world by itself.
    void rebuild() {
        structureChanged = false;
        for (auto& body : bodies) {
            leaveWorld(*body);
            while (body->compound->getNumChildShapes() > 0)
                body->compound->removeChildShapeByIndex(body->compound->getNumChildShapes() - 1);
            body->children.clear();
        }
        for (auto& entry : colliders) {
            if (!entry->shape) makeShape(*entry);
            BodyEntry* carrier = bodyFor(*entry);
            entry->hasBody = carrier != nullptr;
            entry->body = entry->wantsBody() ? carrier : nullptr;
            if (entry->body) {
                leaveWorld(*entry);
                entry->child = static_cast<int>(entry->body->children.size());
                entry->body->children.push_back(entry.get());
            } else {
                entry->child = -1;
                placeStandalone(*entry, true);
            }
        }
        for (auto& body : bodies) {
            const Pose pose = worldPose(body->component->transform());
            body->direct = body->children.size() == 1 && canBeDirect(*body);
            if (body->direct) {
                applyScaling(*body->children[0], pose.scale);
                body->body->setCollisionShape(body->children[0]->shape.get());
            } else {
                for (ColliderEntry* child : body->children) {
                    applyScaling(*child, worldPose(child->collider->transform()).scale);
                    body->compound->addChildShape(childPlacement(*child, pose, body->component->centerOfMass),
                                                  child->shape.get());
                }
                body->body->setCollisionShape(body->children.empty()
                                                  ? static_cast<btCollisionShape*>(&emptyShape)
                                                  : body->compound.get());
            }
            body->mass = -1;  // mass and inertia again, for the new shape
            syncBody(*body, true);
        }
    }

    void placeStandalone(ColliderEntry& entry, bool force) {
        const Pose pose = worldPose(entry.collider->transform());
        if (!force && pose == entry.pose && entry.inWorld) return;
        entry.pose = pose;
        applyScaling(entry, pose.scale);
        if (!entry.object) {
            entry.object = std::make_unique<btCollisionObject>();
            entry.object->setUserPointer(&entry);
            entry.object->setUserIndex(0);
        }
        entry.object->setCollisionShape(entry.shape.get());
        entry.object->setWorldTransform(standalonePlacement(entry, pose));
        const bool trigger = entry.collider->isTrigger;
        entry.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                        (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        if (!entry.inWorld) {
            if (trigger)
                world.addCollisionObject(entry.object.get(), triggerGroup, triggerGroup);
            else
                world.addCollisionObject(entry.object.get(), btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            entry.inWorld = true;
        } else {
            world.updateSingleAabb(entry.object.get());
        }
    }

    // Gives the solver what code changed on the body since it last looked.
    void syncBody(BodyEntry& entry, bool rejoin) {
        Rigidbody& rb = *entry.component;
        btRigidBody& body = *entry.body;
        const float step = entry.dampingStep;
        const bool changedKind = rb.isKinematic != entry.kinematic || rb.useGravity != entry.gravity;
        const bool changedMass = rb.mass != entry.mass || rb.centerOfMass != entry.centerOfMass;
        if (changedKind || changedMass) {
            if (!rejoin) leaveWorld(entry);
            rejoin = true;
            entry.kinematic = rb.isKinematic;
            entry.gravity = rb.useGravity;
            entry.mass = rb.mass;
            if (rb.centerOfMass != entry.centerOfMass && !entry.direct) {
                const Pose pose = worldPose(rb.transform());
                for (ColliderEntry* child : entry.children)
                    entry.compound->updateChildTransform(child->child, childPlacement(*child, pose, rb.centerOfMass),
                                                         false);
                entry.compound->recalculateLocalAabb();
            }
            entry.centerOfMass = rb.centerOfMass;
            if (rb.isKinematic) {
                body.setMassProps(0, btVector3(0, 0, 0));
                body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                body.setActivationState(DISABLE_DEACTIVATION);
            } else {
                const float mass = std::max<float>(rb.mass, lightestMass);
                btVector3 inertia(0, 0, 0);
                if (!entry.children.empty()) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
                else inertia = btVector3(mass, mass, mass) * 0.4f;
                body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
                body.setMassProps(mass, inertia);
                body.updateInertiaTensor();
                body.forceActivationState(ACTIVE_TAG);
                body.setLinearVelocity(bt(rb.velocity));
                entry.velocity = rb.velocity;
            }
            body.setFlags(rb.useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                        : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(rb.useGravity ? world.getGravity() : btVector3(0, 0, 0));
            if (body.getCollisionShape() == &emptyShape)
                body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            else
                body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        if (rb.drag != entry.drag || rb.angularDrag != entry.angularDrag || step != entry.dampedStep) {
            entry.dampedStep = step;
            entry.drag = rb.drag;
            entry.angularDrag = rb.angularDrag;
            // A drag d keeps 1 - d * step of the velocity each step; the
            // solver damps by (1 - damping) ^ step.
            auto damping = [step](float drag) {
                if (step <= 0) return 0.0f;
                const float kept = std::max(0.0f, 1 - drag * step);
                return 1 - std::pow(kept, 1 / step);
            };
            body.setDamping(damping(rb.drag), damping(rb.angularDrag));
        }

        const Pose pose = worldPose(rb.transform());
        if (pose.scale != entry.pose.scale && entry.direct) {
            applyScaling(*entry.children[0], pose.scale);
        } else if (pose.scale != entry.pose.scale && !entry.children.empty()) {
            for (ColliderEntry* child : entry.children) {
                applyScaling(*child, worldPose(child->collider->transform()).scale);
                entry.compound->updateChildTransform(child->child, childPlacement(*child, pose, rb.centerOfMass),
                                                     false);
            }
            entry.compound->recalculateLocalAabb();
        }
        const btTransform placement(bt(pose.rotation), bt(bodyOrigin(pose, rb.centerOfMass)));
        if (rb.isKinematic) {
            // The solver takes the kinematic body's velocity from where it
            // was to where it is set now.
            if (rejoin) body.setInterpolationWorldTransform(placement);
            body.setWorldTransform(placement);
        } else if (rejoin || !(pose == entry.pose)) {  // moved in code
            body.setWorldTransform(placement);
            body.setInterpolationWorldTransform(placement);
            body.activate(true);
        }
        const bool moved = !(pose == entry.pose);
        entry.pose = pose;
        if (!rb.isKinematic) {
            if (rb.velocity != entry.velocity) {
                body.setLinearVelocity(bt(rb.velocity));
                body.activate(true);
                entry.velocity = rb.velocity;
            }
            if (rb.force_ != Vec3(0) || rb.torque_ != Vec3(0)) {
                body.applyCentralForce(bt(rb.force_));
                body.applyTorque(bt(rb.torque_));
                body.activate(true);
            }
        }
        rb.force_ = rb.torque_ = Vec3(0);
        if (rejoin) {
            if (!entry.inWorld) world.addRigidBody(&body);
            entry.inWorld = true;
        } else if (rb.isKinematic || moved) {
            world.updateSingleAabb(&body);
        }
    }

    // After a step: where the simulation moved the dynamic bodies.
    void writeBack() {
        for (auto& entry : bodies) {
            Rigidbody& rb = *entry->component;
            btRigidBody& body = *entry->body;
            if (rb.isKinematic || !body.isActive()) continue;
            const btTransform& placed = body.getWorldTransform();
            const Quat rotation = quat(placed.getRotation());
            Transform& t = rb.transform();
            const Vec3 position = vec(placed.getOrigin()) - rotation * (entry->pose.scale * rb.centerOfMass);
            t.setRotation(rotation);
            t.setPosition(position);
            // What the transform holds now, rounding and all, so that the
            // next step does not take it for a move made in code.
            entry->pose = worldPose(t);
            rb.velocity = entry->velocity = vec(body.getLinearVelocity());
            rb.angularVelocity = vec(body.getAngularVelocity());
        }
    }

    struct OverlapCollector : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self = nullptr;
        std::vector<SlotTable::Id>* found = nullptr;
        const ColliderEntry* trigger = nullptr;
        OverlapCollector() {
            m_collisionFilterGroup = queryGroup;
            m_collisionFilterMask = btBroadphaseProxy::AllFilter;
        }
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                                 const btCollisionObjectWrapper* b, int, int indexB) override {
            if (point.getDistance() > 0) return 0;
            const bool selfIsA = a->getCollisionObject() == self;
            const btCollisionObject* object = selfIsA ? b->getCollisionObject() : a->getCollisionObject();
            Collider* other = colliderOf(object, selfIsA ? indexB : indexA);
            if (!other || !other->entry_) return 0;
            const ColliderEntry& otherEntry = *other->entry_;
            // An overlap is reported only when one of the two has a rigid body;
            // one of two triggers reports it for both.
            if (!trigger->hasBody && !otherEntry.hasBody) return 0;
            if (other->isTrigger && otherEntry.index < trigger->index) return 0;
            const SlotTable::Id id = other->slotId();
            for (const SlotTable::Id& known : *found)
                if (known.index == id.index && known.generation == id.generation) return 0;
            found->push_back(id);
            return 0;
        }
    };

    static bool contains(const std::vector<SlotTable::Id>& ids, SlotTable::Id id) {
        for (const SlotTable::Id& known : ids)
            if (known.index == id.index && known.generation == id.generation) return true;
        return false;
    }

    void gatherTriggerCalls() {
        calls.clear();
        for (auto& entry : colliders) {
            if (!entry->collider->isTrigger || !entry->inWorld) continue;
            OverlapCollector collector;
            collector.self = entry->object.get();
            collector.found = &entry->found;
            collector.trigger = entry.get();
            entry->found.clear();
            world.contactTest(entry->object.get(), collector);
            const SlotTable::Id self = entry->collider->slotId();
            for (const SlotTable::Id& other : entry->found)
                if (!contains(entry->overlaps, other)) calls.push_back({self, other, true});
            for (const SlotTable::Id& other : entry->found) calls.push_back({self, other, false});
            entry->overlaps.swap(entry->found);
        }
    }

    // Each call goes to the components of both objects, each told of the
    // other collider. A call may disable or destroy colliders: each is
    // looked up again before it is made.
    void makeTriggerCalls() {
        for (size_t i = 0; i < calls.size(); ++i) {
            const TriggerCall call = calls[i];
            auto* trigger = static_cast<Collider*>(static_cast<Component*>(slots->get(call.trigger)));
            auto* other = static_cast<Collider*>(static_cast<Component*>(slots->get(call.other)));
            if (!trigger || !other) continue;
            tell(*trigger, *other, call.enter);
            if (static_cast<Component*>(slots->get(call.other)) && static_cast<Component*>(slots->get(call.trigger)))
                tell(*other, *trigger, call.enter);
        }
    }

    static void tell(Collider& receiver, Collider& about, bool enter) {
        GameObject& object = receiver.gameObject();
        const size_t known = object.components().size();
        for (size_t i = 0; i < known && i < object.components().size(); ++i) {
            Component& component = *object.components()[i];
            if (!component.isActiveAndEnabled()) continue;
            object.world().guarded(component, [&] {
                if (enter) component.onTriggerEnter(about);
                else component.onTriggerStay(about);
            });
        }
    }
    // Gathers what a ray meets on the wanted layers: the nearest hit, or all.
    struct RayCollector : btCollisionWorld::RayResultCallback {
        LayerMask layers;
        std::vector<RaycastHit>* all = nullptr;
        RaycastHit nearest;
        float start = 0, length = 0;  // the part of the ray cast, as distances along it

        RayCollector() {
            m_collisionFilterGroup = queryGroup;
            m_collisionFilterMask = btBroadphaseProxy::AllFilter;
            // The default cast against convex shapes may land centimetres off
            // a large box's face; GJK lands on it, which a wheel's suspension
            // needs to stand still.
            m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // A body's colliders are looked at one by one.
            return object->getUserIndex() == 1 || layers.contains(object->getUserIndex2());
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            Collider* collider = colliderOf(result.m_collisionObject, child);
            if (!collider || !layers.contains(collider->gameObject().layer)) return m_closestHitFraction;
            btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                  : result.m_collisionObject->getWorldTransform().getBasis() *
                                                        result.m_hitNormalLocal;
            if (normal.length2() > 0) normal.normalize();
            const RaycastHit hit{collider, Vec3(0), vec(normal), start + result.m_hitFraction * length};
            if (all) {
                all->push_back(hit);
                return m_closestHitFraction;
            }
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = result.m_collisionObject;
            nearest = hit;
            return result.m_hitFraction;
        }
    };

    // Casts the part of the ray that lies within the scene's bounds, so that
    // an endless ray keeps the precision of a short one. False when the ray
    // cannot meet anything.
    bool cast(Physics& physics, const Ray& ray, float maxDistance, RayCollector& collector) {
        const float directionLength = glm::length(ray.direction);
        if (!(directionLength > 0) || !(maxDistance > 0) || colliders.empty()) return false;
        physics.syncIfStale();
        const Vec3 direction = ray.direction / directionLength;
        btVector3 low, high;
        broadphase.getBroadphaseAabb(low, high);
        float from = 0, to = maxDistance;
        for (int axis = 0; axis < 3; ++axis) {
            const float o = ray.origin[axis], d = direction[axis];
            const float lo = low[axis] - 1, hi = high[axis] + 1;
            if (d == 0) {
                if (o < lo || o > hi) return false;
                continue;
            }
            float near = (lo - o) / d, far = (hi - o) / d;
            if (near > far) std::swap(near, far);
            from = std::max(from, near);
            to = std::min(to, far);
        }
        if (from > to) return false;
        collector.start = from;
        collector.length = to - from;
        world.rayTest(bt(ray.origin + direction * from), bt(ray.origin + direction * to), collector);
        return true;
    }
};

Physics::Physics(const Time& time) : time_(time), scene_(std::make_unique<Scene>()) {}

Physics::~Physics() = default;

void Physics::run(Phase) { step(time_.fixedDeltaTime); }

void Physics::syncTransforms() {
    Scene& s = *scene_;
    if (gravity != s.gravity) {
        // The world gives it to every body that has not turned it off.
        s.gravity = gravity;
        s.world.setGravity(bt(gravity));
    }
    for (auto& entry : s.colliders)
        if (!(physics_detail::sourceOf(*entry->collider) == entry->source)) {
            // Its shape is made anew; the body that carries it, too.
            entry->source = physics_detail::sourceOf(*entry->collider);
            if (entry->body) s.dropChild(*entry->body, *entry);
            s.leaveWorld(*entry);
            entry->shape.reset();
            s.structureChanged = true;
        }
    for (auto& entry : s.bodies)
        if (entry->direct && entry->component->centerOfMass != Vec3(0)) s.structureChanged = true;
    if (s.structureChanged) s.rebuild();
    for (auto& entry : s.bodies) s.syncBody(*entry, false);
    for (auto& entry : s.colliders)
        if (entry->standalone()) {
            s.placeStandalone(*entry, false);
            // Kept beside the object, so that a ray passes over other layers without looking further.
            entry->object->setUserIndex2(entry->collider->gameObject().layer);
        }
    s.syncedFrame = time_.frameCount;
    s.syncedStepTime = time_.inFixedStep ? time_.fixedTime : -1;
}

void Physics::syncIfStale() {
    const double stepTime = time_.inFixedStep ? time_.fixedTime : -1;
    if (scene_->syncedFrame != time_.frameCount || scene_->syncedStepTime != stepTime) syncTransforms();
}

void Physics::step(float seconds) {
    Scene& s = *scene_;
    for (auto& entry : s.bodies) entry->dampingStep = seconds;
    syncTransforms();
    s.world.stepSimulation(seconds, 0);
    s.writeBack();
    s.gatherTriggerCalls();
    s.makeTriggerCalls();
    // The trigger calls may have moved things: the next ray cast catches up.
    s.syncedFrame = -2;
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, LayerMask layers) {
    Scene::RayCollector collector;
    collector.layers = layers;
    if (!scene_->cast(*this, ray, maxDistance, collector) || !collector.hasHit()) return std::nullopt;
    collector.nearest.point = ray.origin + glm::normalize(ray.direction) * collector.nearest.distance;
    return collector.nearest;
}

void Physics::raycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, LayerMask layers) {
    hits.clear();
    Scene::RayCollector collector;
    collector.layers = layers;
    collector.all = &hits;
    if (!scene_->cast(*this, ray, maxDistance, collector)) return;
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    const Vec3 direction = glm::normalize(ray.direction);
    for (RaycastHit& hit : hits) hit.point = ray.origin + direction * hit.distance;
}

void Physics::add(Collider& collider) {
    Scene& s = *scene_;
    if (collider.entry_) return;
    if (!s.slots) s.slots = &collider.slotTable();
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->index = s.colliders.size();
    entry->source = physics_detail::sourceOf(collider);
    collider.entry_ = entry.get();
    s.colliders.push_back(std::move(entry));
    s.structureChanged = true;
}

void Physics::remove(Collider& collider) {
    Scene& s = *scene_;
    ColliderEntry* entry = collider.entry_;
    if (!entry) return;
    collider.entry_ = nullptr;
    if (entry->body) {
        s.dropChild(*entry->body, *entry);
        std::erase(entry->body->children, entry);
    }
    s.leaveWorld(*entry);
    const size_t index = entry->index;
    std::swap(s.colliders[index], s.colliders.back());
    s.colliders[index]->index = index;
    s.colliders.pop_back();
    s.structureChanged = true;
}

void Physics::add(Rigidbody& body) {
    Scene& s = *scene_;
    if (body.entry_) return;
    if (!s.slots) s.slots = &body.slotTable();
    auto entry = std::make_unique<BodyEntry>();
    entry->component = &body;
    entry->index = s.bodies.size();
    entry->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &s.emptyShape);
    entry->body = std::make_unique<btRigidBody>(info);
    entry->body->setUserPointer(entry.get());
    entry->body->setUserIndex(1);
    entry->velocity = body.velocity;
    body.entry_ = entry.get();
    s.bodies.push_back(std::move(entry));
    s.structureChanged = true;
}

void Physics::remove(Rigidbody& body) {
    Scene& s = *scene_;
    BodyEntry* entry = body.entry_;
    if (!entry) return;
    body.entry_ = nullptr;
    s.leaveWorld(*entry);
    for (ColliderEntry* child : entry->children) child->body = nullptr;
    const size_t index = entry->index;
    std::swap(s.bodies[index], s.bodies.back());
    s.bodies[index]->index = index;
    s.bodies.pop_back();
    s.structureChanged = true;
}

}  // namespace bookar
