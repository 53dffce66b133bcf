#include "platform/animation/animation.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace bookar {

namespace {
// Stands for a curve whose path led to no object, so that each list in curveBindings_ stays
// aligned with its clip's curves.
constexpr size_t unbound = static_cast<size_t>(-1);
}

void AnimationClip::describe(RecordBuilder<AnimationClip>& record) {
    record.field("name", &AnimationClip::name)
        .field("length", &AnimationClip::length)
        .field("loop", &AnimationClip::loop)
        .field("curves", &AnimationClip::curves);
}

void Animation::describe(TypeBuilder<Animation>& type) {
    type.name("Animation")
        .field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::playAutomatically);
}

void Animation::onCreate() {
    states_.clear();
    // The fields not given here take their defaults: time 0, speed 1, not playing, weight 0. A
    // clip's length or loop changed later does not reach its state.
    for (const AnimationClip& c : clips) states_.push_back({c.name, c.length, c.loop});
    bound_ = false;
}

void Animation::onEnable() {
    engine().system<AnimationSystem>().add(*this);
    // onDisable leaves the states alone, so a clip that was playing goes on where it was instead
    // of restarting.
    if (playAutomatically && !isPlaying()) play();
}

void Animation::onDisable() { engine().system<AnimationSystem>().remove(*this); }

void Animation::onDestroy() { engine().system<AnimationSystem>().remove(*this); }

AnimationState* Animation::state(std::string_view clipName) {
    // When two clips share a name, the first one is found.
    for (AnimationState& s : states_)
        if (s.name == clipName) return &s;
    return nullptr;
}

bool Animation::play(std::string_view clipName) {
    AnimationState* chosen = state(clipName);
    if (!chosen) return false;
    // Resetting every state also ends any fade, since weight and targetWeight become equal.
    for (AnimationState& s : states_) {
        s.playing = false;
        s.weight = s.targetWeight = 0;
        s.fadeSpeed = 0;
    }
    chosen->time = 0;
    chosen->playing = true;
    chosen->weight = chosen->targetWeight = 1;
    return true;
}

bool Animation::crossFade(std::string_view clipName, float fadeLength) {
    AnimationState* chosen = state(clipName);
    if (!chosen) return false;
    // The fade speed below needs a positive length. Unlike a fade, play also restarts a clip that
    // is already playing.
    if (fadeLength <= 0) return play(clipName);
    // Must come before the weights move: the pose held here fills in while they add up to less
    // than 1.
    holdPose();
    if (!chosen->playing) {
        chosen->time = 0;
        chosen->playing = true;
    }
    for (AnimationState& s : states_) {
        s.targetWeight = &s == chosen ? 1.0f : 0.0f;
        // A fade of 0.5 seconds gives 2 per second, so a frame of 0.1 seconds moves a weight by
        // 0.2. A clip that ran to its end still has its weight and fades out too.
        s.fadeSpeed = 1 / fadeLength;
    }
    return true;
}

void Animation::stop() {
    for (AnimationState& s : states_) {
        s.playing = false;
        s.weight = s.targetWeight = 0;
    }
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.playing; });
}

// Made once, at the first fade or frame, when every object of the scene
// exists: the objects the curves name, looked up by path.
void Animation::bind() {
    if (bound_) return;
    bound_ = true;
    bindings_.clear();
    curveBindings_.assign(states_.size(), {});
    for (size_t s = 0; s < states_.size() && s < clips.size(); ++s) {
        for (const AnimationCurve& curve : clips[s].curves) {
            // For "arm/hand" the loop finds "arm" (0 to 3), then "hand" (4 to 8), and stops at 9.
            // An empty path skips it and means the object itself.
            Transform* target = &transform();
            for (size_t begin = 0; target && begin < curve.path.size();) {
                const size_t end = std::min(curve.path.find('/', begin), curve.path.size());
                target = target->find(std::string_view(curve.path).substr(begin, end - begin));
                begin = end + 1;
            }
            if (!target) {
                engine().log.error("animation: clip \"" + clips[s].name + "\" on \"" + gameObject().path() +
                                   "\" names \"" + curve.path + "\", which is not below it");
                curveBindings_[s].push_back(unbound);
                continue;
            }
            GameObject* object = &target->gameObject();
            auto same = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) {
                return b.target.get() == object && b.property == curve.property;
            });
            // Curves that share a binding add into one sum, which is what blends clips. Indices
            // are kept because inserting may move the bindings.
            if (same == bindings_.end()) same = bindings_.insert(bindings_.end(), Binding{object, curve.property});
            curveBindings_[s].push_back(static_cast<size_t>(same - bindings_.begin()));
        }
    }
    // Gives the first frame a pose to mix with. bound_ is already set, so the bind() inside
    // returns at once.
    holdPose();
}

void Animation::holdPose() {
    bind();
    for (Binding& b : bindings_) {
        const GameObject* object = b.target.get();
        if (!object) continue;
        b.from = b.property == AnimatedProperty::Scale ? object->transform.localScale : object->transform.localPosition;
        b.fromRotation = object->transform.localRotation;
    }
}

void Animation::advance(float seconds) {
    bind();
    for (Binding& b : bindings_) {
        b.sum = {0, 0, 0};
        b.weight = 0;
    }
    for (size_t s = 0; s < states_.size(); ++s) {
        AnimationState& state = states_[s];
        // A clip that ended or faded out this frame still sets its last pose.
        const bool moving = state.playing || state.fading();
        if (state.playing) {
            state.time += seconds * state.speed;
            if (!state.loop && state.time >= state.length) {
                state.time = state.length;
                state.playing = false;
            }
        }
        if (state.fading()) {
            const float step = state.fadeSpeed * seconds;
            // Clamping lands exactly on the target, which the exact comparisons in fading() and
            // below rely on.
            state.weight = state.weight < state.targetWeight ? std::min(state.weight + step, state.targetWeight)
                                                             : std::max(state.weight - step, state.targetWeight);
            if (state.weight == 0) state.playing = false;
        }
        if (!moving || state.weight <= 0 || s >= curveBindings_.size()) continue;
        // A looping clip's time keeps growing and wraps only here: at time 5 with length 2 it is
        // sampled at 1. The length test keeps fmod from dividing by 0.
        const float at = state.loop && state.length > 0 ? std::fmod(state.time, state.length)
                                                        : std::min(state.time, state.length);
        const std::vector<AnimationCurve>& curves = clips[s].curves;
        for (size_t c = 0; c < curves.size(); ++c) {
            const size_t binding = curveBindings_[s][c];
            if (binding == unbound) continue;
            bindings_[binding].sum += curves[c].sample(at) * state.weight;
            bindings_[binding].weight += state.weight;
        }
    }
    apply();
}

void Animation::apply() {
    for (Binding& b : bindings_) {
        // No clip moved this property in this frame, so the transform keeps its value.
        if (b.weight <= 0) continue;
        GameObject* object = b.target.get();
        if (!object) continue;
        // Values 2 and 8 with weights 0.5 and 0.25 sum to 3, a mean of 4. The share is 0.75, so
        // from a held 0 the result is 3.
        const Vec3 value = b.sum / b.weight;
        const float share = std::min(b.weight, 1.0f);
        Transform& t = object->transform;
        switch (b.property) {
        case AnimatedProperty::Position: t.localPosition = glm::mix(b.from, value, share); break;
        case AnimatedProperty::Scale: t.localScale = glm::mix(b.from, value, share); break;
        case AnimatedProperty::Euler: t.localRotation = glm::slerp(b.fromRotation, fromEuler(value), share); break;
        }
    }
}

}  // namespace bookar
