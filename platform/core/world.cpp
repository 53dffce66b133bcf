#include "platform/core/world.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/base/routine.h"
#include "platform/core/engine.h"

namespace bookar {

World::World(Engine& engine, Registry& registry, Log& log, Routines& routines)
    : engine_(engine), registry_(registry), log_(log), routines_(routines) {}

World::~World() = default;

GameObject& World::newObject(std::string name, bool live) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    object->id_ = slots_.add(object.get());
    object->live_ = live;
    objects_.push_back(std::move(object));
    return *objects_.back();
}

GameObject& World::createObject(std::string name, Transform* parent) {
    GameObject& object = newObject(std::move(name), true);
    roots_.push_back(&object);
    rootsEdited_ = true;
    object.activeInHierarchy_ = true;
    if (parent) object.transform.setParent(parent, false);
    return object;
}

GameObject& World::stageObject(std::string name) { return newObject(std::move(name), false); }

Component& World::addComponent(GameObject& object, const ComponentType& type) {
    std::unique_ptr<Component> made = type.create();
    Component& component = *made;
    component.owner_ = &object;
    component.type_ = &type;
    component.hooks_ = type.hooks;
    component.id_ = slots_.add(&component);
    object.components_.push_back(std::move(made));
    pendingStart_.push_back(&component);
    if (type.hooks & hook::FixedStep) fixedList_.push_back(&component);
    if (type.hooks & hook::Frame) frameList_.push_back(&component);
    if (type.hooks & hook::LateFrame) lateList_.push_back(&component);
    if (type.hooks & hook::Gui) guiList_.push_back(&component);
    if (type.hooks & hook::AppQuit) quitList_.push_back(&component);
    // One added to an object on its way out never starts and goes with it.
    if (object.destroyed_)
        component.destroyed_ = true;
    else if (object.live_ && object.activeInHierarchy_)
        activate(component);
    return component;
}

void World::activate(Component& component) {
    if (!component.created_) {
        component.created_ = true;
        guarded(component, [&] { component.onCreate(); });
    }
    // The hook may have added components (activated already), disabled this
    // one or deactivated the object.
    if (!component.enableCalled_ && component.enabled_ && component.owner_->activeInHierarchy_ &&
        !component.destroyed_) {
        component.enableCalled_ = true;
        guarded(component, [&] { component.onEnable(); });
    }
}

void World::deactivate(Component& component) {
    if (!component.enableCalled_) return;
    component.enableCalled_ = false;
    guarded(component, [&] { component.onDisable(); });
}

void World::markTemplate(GameObject& object) { object.template_ = true; }

void World::commitStaged(const std::vector<GameObject*>& staged) {
    for (GameObject* object : staged) {
        // Templates are roots; they and their children stay staged.
        GameObject& root = object->transform.root().gameObject();
        if (root.template_) {
            if (&root == object) templates_.push_back(object);
            continue;
        }
        object->live_ = true;
        if (!object->transform.parent()) roots_.push_back(object);
    }
    rootsEdited_ = true;
    // Every object of the scene exists and knows whether it is active before
    // the first component hears of it.
    for (GameObject* object : staged) {
        if (!object->live_) continue;
        bool active = true;
        for (Transform* t = &object->transform; t && active; t = t->parent())
            active = t->gameObject().activeSelf_;
        object->activeInHierarchy_ = active;
    }
    for (GameObject* object : staged) {
        if (!object->activeInHierarchy_) continue;
        for (size_t i = 0; i < object->components_.size(); ++i) activate(*object->components_[i]);
    }
}

void World::discardStaged(const std::vector<GameObject*>& staged) {
    // A load may be replaced from inside a per-frame call or a routine, while
    // the lists are being walked: staged objects never ran, so they are only
    // marked here and freed with the frame's other destructions.
    for (GameObject* object : staged) {
        object->destroyed_ = true;
        for (auto& component : object->components_) component->destroyed_ = true;
    }
    purgeDiscarded_ = true;
}

void World::hierarchyChanged(GameObject& object) {
    if (!object.live_) return;
    Transform* parent = object.transform.parent();
    if (object.destroyed_ && parent) prunedParents_.push_back(parent);
    auto inRoots = std::find(roots_.begin(), roots_.end(), &object);
    if (parent && inRoots != roots_.end()) {
        roots_.erase(inRoots);
        rootsEdited_ = true;
    }
    if (!parent && inRoots == roots_.end()) {
        roots_.push_back(&object);
        rootsEdited_ = true;
    }
    updateActivity(object, parent ? parent->gameObject().activeInHierarchy_ : true);
}

void World::activeChanged(GameObject& object) {
    if (!object.live_) return;
    Transform* parent = object.transform.parent();
    updateActivity(object, parent ? parent->gameObject().activeInHierarchy_ : true);
}

void World::updateActivity(GameObject& object, bool parentActive) {
    // Set the flags of the whole subtree first, so that hooks see a
    // consistent hierarchy, then call the hooks in depth-first order.
    std::vector<GameObject*> changed;
    std::function<void(GameObject&, bool)> visit = [&](GameObject& o, bool above) {
        bool active = above && o.activeSelf_ && !o.destroyed_;
        if (active != o.activeInHierarchy_) {
            o.activeInHierarchy_ = active;
            changed.push_back(&o);
        }
        for (Transform* child : o.transform.children()) visit(child->gameObject(), active);
    };
    visit(object, parentActive);
    for (GameObject* o : changed) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& component = *o->components_[i];
            if (o->activeInHierarchy_) {
                activate(component);
            } else {
                deactivate(component);
                routines_.stopAll(component);
            }
        }
    }
}

void World::enabledChanged(Component& component) {
    // activate() itself waits for an active (and so live) object.
    if (!component.enabled_)
        deactivate(component);
    else if (component.created_)
        activate(component);
}

size_t World::rootIndex(const GameObject& object) const {
    return static_cast<size_t>(std::find(roots_.begin(), roots_.end(), &object) - roots_.begin());
}

void World::setRootIndex(GameObject& object, size_t index) {
    std::erase(roots_, &object);
    index = std::min(index, roots_.size());
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), &object);
    rootsEdited_ = true;
}

void World::keepAcrossLoads(GameObject& object) {
    object.transform.root().gameObject().survivor_ = true;
}

GameObject* World::find(std::string_view name) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& object) {
        if (!found && object.activeInHierarchy_ && object.name == name) found = &object;
    });
    return found;
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& object) {
        if (!found && object.activeInHierarchy_ && object.tag == tag) found = &object;
    });
    return found;
}

void World::destroy(GameObject& object) { destroyQueue_.push_back(&object); }

void World::destroy(Component& component) { destroyComponentQueue_.push_back(&component); }

void World::destroy(GameObject& object, float seconds) {
    if (seconds <= 0) return destroy(object);
    timedDestroyQueue_.push_back({Ref<GameObject>(&object), engine_.time.time + seconds});
}

void World::queueTimedDestructions() {
    // Delays are floats: 0.1 s is due after five frames of 0.02 s, although
    // as a float it is a little more.
    const double now = engine_.time.time + 1e-6;
    std::erase_if(timedDestroyQueue_, [&](const TimedDestruction& timed) {
        GameObject* object = timed.object.get();
        if (!object) return true;  // gone already
        if (timed.due > now) return false;
        destroyQueue_.push_back(object);
        return true;
    });
}

void World::flushDestroyed() {
    queueTimedDestructions();
    // Hooks called while destroying may destroy more.
    while (purgeDiscarded_ || !destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        purgeDiscarded_ = false;
        std::vector<GameObject*> objectsNow;
        std::vector<Component*> componentsNow;
        objectsNow.swap(destroyQueue_);
        componentsNow.swap(destroyComponentQueue_);
        destroyNow(objectsNow, std::move(componentsNow));
    }
}

void World::destroySceneObjects() {
    // Templates belong to their scene; nothing of theirs ever ran.
    std::vector<GameObject*> templates;
    templates.swap(templates_);
    if (!templates.empty()) destroyNow(templates, {});
    destroyNow(roots_, {}, true);
}

void World::destroyAll() {
    destroySceneObjects();
    destroyNow(roots_, {});
    timedDestroyQueue_.clear();
    flushDestroyed();
}

void World::collectTree(GameObject& object, std::vector<GameObject*>& out) {
    // Marked as it is met, so that an object destroyed twice, or together
    // with an ancestor, ends once.
    if (object.destroyed_) return;
    object.destroyed_ = true;
    out.push_back(&object);
    for (Transform* child : object.transform.children()) collectTree(child->gameObject(), out);
}

void World::endComponent(Component& component) {
    deactivate(component);
    if (component.created_) guarded(component, [&] { component.onDestroy(); });
    routines_.stopAll(component);
    // Neither enabled again nor given routines by a later hook.
    component.destroyed_ = true;
}

// Once a scene outgrows the caches, every pass over its objects is a trip
// through memory, so destruction makes three: collect and mark, the hooks,
// and one that frees. What must be undone while the objects still exist (the
// lists, the roots, the routines, the children of surviving parents) reads
// only what the first two passes wrote.
void World::destroyNow(const std::vector<GameObject*>& doomedRoots, std::vector<Component*> doomedComponents,
                       bool spareSurvivors) {
    // `doomedRoots` may be the roots list itself: it is read before any hook
    // runs. Then the roots left are the survivors spared, unless a hook
    // changed the list.
    const bool allRoots = &doomedRoots == &roots_;
    std::vector<GameObject*> spared;
    rootsEdited_ = false;
    std::vector<GameObject*> doomed;
    doomed.reserve(doomedRoots.size());
    for (GameObject* root : doomedRoots) {
        if (spareSurvivors && root->survivor_) {
            if (allRoots) spared.push_back(root);
            continue;
        }
        if (root->destroyed_) continue;
        if (Transform* parent = root->transform.parent()) prunedParents_.push_back(parent);
        collectTree(*root, doomed);
    }

    for (GameObject* object : doomed)
        for (size_t i = 0; i < object->components_.size(); ++i) endComponent(*object->components_[i]);
    // Components of the doomed objects, and components named twice, end once.
    size_t ending = 0;
    for (Component* component : doomedComponents) {
        if (component->destroyed_ || component->owner_->destroyed_) continue;
        endComponent(*component);
        doomedComponents[ending++] = component;
    }
    doomedComponents.resize(ending);
    // The snapshot goes before the objects: freed after them, a block this
    // large has the allocator merge and trim every chunk just freed, in the
    // middle of the destruction.
    std::vector<GameObject*>().swap(doomed);

    // Each parent that lives on sheds all its doomed children in one sweep.
    std::erase_if(prunedParents_, [](Transform* parent) { return parent->gameObject().destroyed_; });
    std::sort(prunedParents_.begin(), prunedParents_.end());
    prunedParents_.erase(std::unique(prunedParents_.begin(), prunedParents_.end()), prunedParents_.end());
    for (Transform* parent : prunedParents_)
        std::erase_if(parent->children_, [](Transform* child) { return child->gameObject().destroyed_; });
    prunedParents_.clear();
    auto dead = [](Component* c) { return c->destroyed_; };
    for (auto* list : {&pendingStart_, &fixedList_, &frameList_, &lateList_, &guiList_, &quitList_})
        std::erase_if(*list, dead);
    if (allRoots && !rootsEdited_)
        roots_.assign(spared.begin(), spared.end());
    else
        std::erase_if(roots_, [](GameObject* o) { return o->destroyed_; });
    // Routine frames go before the components that own them.
    routines_.collect();

    for (Component* component : doomedComponents) {
        slots_.remove(component->id_);
        std::erase_if(component->owner_->components_, [&](const auto& c) { return c.get() == component; });
    }
    // Freed in the order they were made; the others keep theirs.
    size_t kept = 0;
    for (auto& object : objects_) {
        if (!object->destroyed_) {
            objects_[kept++].swap(object);
            continue;
        }
        slots_.remove(object->id_);
        for (auto& component : object->components_) slots_.remove(component->id_);
        object.reset();
    }
    objects_.resize(kept);
}

template <class Hook>
void World::runList(std::vector<Component*>& list, Hook hook) {
    const size_t known = list.size();
    for (size_t i = 0; i < known; ++i) {
        Component* c = list[i];
        if (c->started_ && c->enabled_ && c->owner_->activeInHierarchy_)
            guarded(*c, [&] { (c->*hook)(); });
    }
}

void World::runStart() {
    const size_t known = pendingStart_.size();
    size_t kept = 0;
    for (size_t i = 0; i < known; ++i) {
        Component* c = pendingStart_[i];
        if (!c->isActiveAndEnabled()) {
            pendingStart_[kept++] = c;
            continue;
        }
        c->started_ = true;
        if (c->hooks_ & hook::Start) guarded(*c, [&] { c->onStart(); });
    }
    // Components added by the calls above sit after `known`; they keep waiting.
    pendingStart_.erase(pendingStart_.begin() + static_cast<std::ptrdiff_t>(kept),
                       pendingStart_.begin() + static_cast<std::ptrdiff_t>(known));
}

void World::runFixedStep() { runList(fixedList_, &Component::onFixedStep); }
void World::runFrame() { runList(frameList_, &Component::onFrame); }
void World::runLateFrame() { runList(lateList_, &Component::onLateFrame); }
void World::runGui() { runList(guiList_, &Component::onGui); }

void World::runAppQuit() {
    const size_t known = quitList_.size();
    for (size_t i = 0; i < known; ++i) {
        Component* c = quitList_[i];
        if (c->created_ && c->isActiveAndEnabled()) guarded(*c, [&] { c->onAppQuit(); });
    }
}

void World::reportError(Component& component, std::exception_ptr error) {
    std::string where = "in " + component.type().name + " on \"" + component.gameObject().path() + "\"";
    try {
        std::rethrow_exception(error);
    } catch (const MissingReference& e) {
        log_.error(std::string(e.what()) + ", " + where);
    } catch (const std::exception& e) {
        log_.error("error " + where + ": " + e.what());
    } catch (...) {
        log_.error("unknown error " + where);
    }
}

}  // namespace bookar
