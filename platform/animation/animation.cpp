#include "platform/animation/animation.h"


#include "platform/core/engine.h"

namespace bookar {

void AnimationClip::describe(RecordBuilder<AnimationClip>& record) {
    record.field("name", &AnimationClip::name).field("length", &AnimationClip::length).field("loop", &AnimationClip::loop);
}

void Animation::describe(TypeBuilder<Animation>& type) {
    type.name("Animation")
        .field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::playAutomatically);
}

void Animation::onCreate() {
    states_.clear();
    for (const AnimationClip& c : clips) states_.push_back({c.name, c.length, c.loop});
}

void Animation::onEnable() {
    engine().system<AnimationSystem>().add(*this);
    if (playAutomatically && !isPlaying()) play();
}

void Animation::onDisable() { engine().system<AnimationSystem>().remove(*this); }

void Animation::onDestroy() { engine().system<AnimationSystem>().remove(*this); }

AnimationState* Animation::state(std::string_view clipName) {
    for (AnimationState& s : states_)
        if (s.name == clipName) return &s;
    return nullptr;
}

bool Animation::play(std::string_view clipName) {
    AnimationState* chosen = state(clipName);
    if (!chosen) return false;
    for (AnimationState& s : states_) s.playing = false;
    chosen->time = 0;
    chosen->playing = true;
    return true;
}

void Animation::stop() {
    for (AnimationState& s : states_) s.playing = false;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.playing; });
}

void Animation::advance(float seconds) {
    for (AnimationState& s : states_) {
        if (!s.playing) continue;
        s.time += seconds * s.speed;
        if (!s.loop && s.time >= s.length) {
            s.time = s.length;
            s.playing = false;
        }
    }
}

}  // namespace bookar
