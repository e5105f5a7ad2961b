/*
 * Hooks into the runtime's animation phase and steps the listed players with the frame's delta
 * time. Players enter and leave through raw pointers that the lists don't own, so each must be
 * removed before it is destroyed.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"

namespace dw {
namespace {

template <class T>
void addOnce(std::vector<T*>& list, T& item) {
    // A second add of a listed player is ignored; otherwise it would advance twice per frame.
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void removeFrom(std::vector<T*>& list, T& item) {
    // Removing an absent player does nothing, and erase keeps the others in order.
    auto it = std::find(list.begin(), list.end(), &item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

AnimationSystem::AnimationSystem(Runtime& runtime) : runtime_(runtime) {
    phaseHandler_ = runtime_.addPhaseHandler(phase::kAnimation,
                                             [this] { advance(runtime_.time().deltaTime()); });
}

AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::add(Animation& animation) {
    addOnce(animations_, animation);
}
void AnimationSystem::remove(Animation& animation) {
    removeFrom(animations_, animation);
}
void AnimationSystem::add(Animator& animator) {
    addOnce(animators_, animator);
}
void AnimationSystem::remove(Animator& animator) {
    removeFrom(animators_, animator);
}

void AnimationSystem::advance(float deltaSeconds) {
    // Advancing calls no game code, so the lists cannot change underneath.
    for (Animation* a : animations_) a->advance(deltaSeconds);
    for (Animator* a : animators_) a->advance(deltaSeconds);
}

}  // namespace dw
