/*
 * Plays named clips on one scene object. States in states_ and pooled copies in copies_ carry
 * flags, time and weight; play, crossFade, playQueued and stop only change those, and advance
 * turns them into a pose once a frame. It moves times and fades, hands the enabled states to
 * mixer_ from the highest layer down, then stops what has ended and starts waiting copies. That
 * order lets an ending state show its last pose before stopState rewinds it. Calls that start a
 * clip run syncClips first, so changes to the public clips and clip fields are noticed at the next
 * use.
 */
#include "engine/animation/Animation.h"

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace dw {

DW_COMPONENT(Animation) {
    c.field("clips", &Animation::clips)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically);
}

namespace {
// Frame times summed in floats land a hair short of round figures (ten frames of 0.1 s make
// 0.99999994 s); a fade or a clip that is this close to its end has reached it.
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

// onDisable clears system_, so this removal acts only when the component dies while still enabled.
Animation::~Animation() {
    if (system_) system_->remove(*this);
}

void Animation::onEnable() {
    system_ = &runtime().service<AnimationSystem>();
    system_->add(*this);
    // Built from a scene file the fields are set by now; made in code they may come later, and
    // the first advance tries again.
    autoPlayPending_ = true;
    tryAutoPlay();
}

// The states keep their flags, times and fades, so what was playing goes on from there after the
// next onEnable.
void Animation::onDisable() {
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

// --- Clips -----------------------------------------------------------------------------------

void Animation::addClip(std::shared_ptr<AnimationClip> newClip, std::string name) {
    if (!newClip) {
        Log::error("Animation on \"{}\": addClip(\"{}\") with no clip", object().path(), name);
        return;
    }
    syncClips();
    if (AnimationState* s = findOriginal(name)) {
        s->clip_ = std::move(newClip);
        s->wrapMode = s->clip_->wrapMode();
        // Both clips may have the same revision, which ensureBound would take for unchanged;
        // clearing the flag forces the bindings to be made for the new clip.
        s->bound_ = false;
        return;
    }
    states_.push_back(std::make_unique<AnimationState>(std::move(name), std::move(newClip)));
}

void Animation::addClip(std::shared_ptr<AnimationClip> newClip) {
    if (!newClip) {
        Log::error("Animation on \"{}\": addClip with no clip", object().path());
        return;
    }
    // The name is taken out before the call because arguments are evaluated in no fixed order, and
    // newClip could already be moved from when its name is read.
    std::string name = newClip->name();
    addClip(std::move(newClip), std::move(name));
}

// The state stays gone while clips and clip are unchanged, since syncClips then returns early; a
// later change to either makes it again if the clip is still listed.
bool Animation::removeClip(std::string_view name) {
    syncClips();
    stop(name);
    for (auto it = states_.begin(); it != states_.end(); ++it) {
        if ((*it)->name_ == name) {
            states_.erase(it);
            return true;
        }
    }
    return false;
}

bool Animation::hasClip(std::string_view name) const {
    // Components are never const objects (the runtime owns them): syncing the scene's clip list
    // from a const query changes nothing that was defined const.
    const_cast<Animation*>(this)->syncClips();
    return findOriginal(name) != nullptr;
}

AnimationState* Animation::findOriginal(std::string_view name) const {
    for (const auto& s : states_) {
        if (s->name_ == name) return s.get();
    }
    return nullptr;
}

// Compares raw pointers with the last snapshot, so an unchanged list allocates nothing. States are
// only added here: a clip taken out of clips keeps its state, and of two clips with one name the
// first wins.
void Animation::syncClips() {
    bool same = syncedDefault_ == clip.get() && syncedClips_.size() == clips.size();
    for (std::size_t i = 0; same && i < clips.size(); ++i) same = syncedClips_[i] == clips[i].get();
    if (same) return;
    for (const auto& c : clips) {
        if (c && !findOriginal(c->name()))
            states_.push_back(std::make_unique<AnimationState>(c->name(), c));
    }
    if (clip && !findOriginal(clip->name()))
        states_.push_back(std::make_unique<AnimationState>(clip->name(), clip));
    syncedClips_.clear();
    for (const auto& c : clips) syncedClips_.push_back(c.get());
    syncedDefault_ = clip.get();
}

// --- Playing ---------------------------------------------------------------------------------

template <class Fn>
void Animation::forEachLive(Fn&& fn) {
    for (auto& s : states_) fn(*s);
    for (auto& s : copies_) {
        if (s->inUse_) fn(*s);
    }
}

template <class Fn>
void Animation::forEachLive(Fn&& fn) const {
    for (const auto& s : states_) fn(static_cast<const AnimationState&>(*s));
    for (const auto& s : copies_) {
        if (s->inUse_) fn(static_cast<const AnimationState&>(*s));
    }
}

bool Animation::play() {
    syncClips();
    if (!clip) {
        Log::warning("Animation on \"{}\": play() with no default clip", object().path());
        return false;
    }
    return play(clip->name());
}

bool Animation::play(std::string_view name) {
    syncClips();
    autoPlayPending_ = false;
    AnimationState* s = findOriginal(name);
    if (!s) {
        warnUnknown(name);
        return false;
    }
    stopLayer(s->layer, s);
    s->enabled = true;
    s->weight = 1.0f;
    s->fading_ = false;
    // advance stops a state whose flag is set while no fade runs, so a flag left by an earlier
    // crossFade would end this one after a single frame.
    s->stopWhenFaded_ = false;
    s->endsThisFrame_ = false;
    retryBindings_ = true;
    return true;
}

bool Animation::crossFade(std::string_view name, float fadeLength) {
    syncClips();
    autoPlayPending_ = false;
    AnimationState* s = findOriginal(name);
    if (!s) {
        warnUnknown(name);
        return false;
    }
    if (!(fadeLength > 0.0f)) return play(name);  // also NaN
    // A stopped state fades in from 0; one that is playing, even half faded out, goes on from its
    // present weight without a jump.
    if (!s->enabled) {
        s->enabled = true;
        s->weight = 0.0f;
    }
    s->endsThisFrame_ = false;
    fade(*s, 1.0f, fadeLength, false);
    forEachLive([&](AnimationState& other) {
        if (&other == s || other.layer != s->layer) return;
        // A waiting copy shows nothing that could fade; left alone it would still start later on
        // this layer.
        if (other.pending_)
            stopState(other);
        else if (other.enabled)
            fade(other, 0.0f, fadeLength, true);
    });
    retryBindings_ = true;
    return true;
}

void Animation::fade(AnimationState& s, float target, float length, bool stopWhenFaded) {
    s.stopWhenFaded_ = stopWhenFaded;
    // The same fade asked again (a driver that cross-fades every frame) runs on undisturbed.
    if (s.fading_ && s.fadeTo_ == target && s.fadeLength_ == length) return;
    s.fading_ = true;
    s.fadeFrom_ = s.weight;
    s.fadeTo_ = target;
    s.fadeLength_ = length;
    s.fadeElapsed_ = 0.0f;
}

AnimationState* Animation::playQueued(std::string_view name, QueueMode mode) {
    syncClips();
    autoPlayPending_ = false;
    AnimationState* src = findOriginal(name);
    if (!src) {
        warnUnknown(name);
        return nullptr;
    }
    AnimationState* copy = acquireCopy();
    if (!copy) {
        Log::error("Animation on \"{}\": more than {} queued copies; \"{}\" was not queued",
                   object().path(), kMaxQueuedCopies, name);
        return nullptr;
    }
    // Compared before clip_ is overwritten: a reused copy that last played the same clip keeps its
    // bindings.
    if (copy->clip_ != src->clip_) copy->bound_ = false;
    copy->name_ = src->name_;
    copy->clip_ = src->clip_;
    copy->speed = src->speed;
    copy->layer = src->layer;
    copy->wrapMode = src->wrapMode;
    copy->weight = 1.0f;
    copy->time = 0.0f;
    copy->fading_ = false;
    copy->stopWhenFaded_ = false;
    copy->endsThisFrame_ = false;
    copy->copy_ = true;
    copy->inUse_ = true;
    // Slot order says nothing about age, since a freed early slot may hold the newest request;
    // startPendingCopies goes by this number.
    copy->queueOrder_ = nextQueueOrder_++;

    bool startNow = true;
    if (mode == QueueMode::PlayNow) {
        stopLayer(copy->layer, copy);
    } else {
        // Waiting copies count as well, so a new request cannot overtake an older one. Behind a
        // Loop, PingPong or ClampForever state the copy waits as long as that state stays enabled.
        forEachLive([&](const AnimationState& other) {
            if (&other != copy && other.layer == copy->layer && (other.enabled || other.pending_))
                startNow = false;
        });
    }
    copy->enabled = startNow;
    copy->pending_ = !startNow;
    retryBindings_ = true;
    return copy;
}

AnimationState* Animation::acquireCopy() {
    for (auto& c : copies_) {
        if (!c->inUse_) return c.get();
    }
    if (copies_.size() >= kMaxQueuedCopies) return nullptr;
    return copies_.emplace_back(std::make_unique<AnimationState>()).get();
}

void Animation::stop() {
    autoPlayPending_ = false;
    forEachLive([&](AnimationState& s) { stopState(s); });
}

void Animation::stop(std::string_view name) {
    autoPlayPending_ = false;
    forEachLive([&](AnimationState& s) {
        if (s.name_ == name) stopState(s);
    });
}

void Animation::stopLayer(int layer, const AnimationState* except) {
    forEachLive([&](AnimationState& s) {
        if (&s != except && s.layer == layer) stopState(s);
    });
}

// Leaves weight alone, as play and crossFade set it on the next start. Clearing inUse_ frees a
// copy's slot for the next playQueued.
void Animation::stopState(AnimationState& s) {
    s.enabled = false;
    s.time = 0.0f;
    s.fading_ = false;
    s.stopWhenFaded_ = false;
    s.endsThisFrame_ = false;
    s.pending_ = false;
    if (s.copy_) s.inUse_ = false;
}

bool Animation::isPlaying() const {
    bool any = false;
    forEachLive([&](const AnimationState& s) { any = any || s.enabled; });
    return any;
}

bool Animation::isPlaying(std::string_view name) const {
    bool any = false;
    forEachLive([&](const AnimationState& s) { any = any || (s.enabled && s.name_ == name); });
    return any;
}

AnimationState& Animation::state(std::string_view name) {
    if (AnimationState* s = findState(name)) return *s;
    warnUnknown(name);
    scratch_.speed = 1.0f;
    scratch_.layer = 0;
    scratch_.weight = 1.0f;
    scratch_.time = 0.0f;
    scratch_.wrapMode = WrapMode::Once;
    scratch_.enabled = false;
    return scratch_;
}

AnimationState* Animation::findState(std::string_view name) {
    syncClips();
    return findOriginal(name);
}

void Animation::warnUnknown(std::string_view name) {
    for (const std::string& w : warned_) {
        if (w == name) return;
    }
    warned_.emplace_back(name);
    Log::warning("Animation on \"{}\" has no clip \"{}\"", object().path(), name);
}

void Animation::tryAutoPlay() {
    if (!autoPlayPending_ || !playAutomatically || !clip) return;
    autoPlayPending_ = false;
    if (!isPlaying()) play(clip->name());
}

// Starts at most one copy per layer, as the first one started makes the layer busy for the rest.
// With numbers 5 and 3 waiting in slot order, 5 is passed over because 3 is older, then 3 starts.
void Animation::startPendingCopies() {
    for (auto& c : copies_) {
        if (!c->inUse_ || !c->pending_) continue;
        bool first = true;  // the oldest waiting copy of its layer, and the layer is idle
        forEachLive([&](const AnimationState& other) {
            if (&other == c.get() || other.layer != c->layer) return;
            if (other.enabled || (other.pending_ && other.queueOrder_ < c->queueOrder_))
                first = false;
        });
        if (!first) continue;
        c->pending_ = false;
        c->enabled = true;
        c->time = 0.0f;
        c->weight = 1.0f;
    }
}

// --- The frame -------------------------------------------------------------------------------

void Animation::ensureBound(AnimationState& s) {
    if (!s.clip_) return;
    if (s.bound_ && s.boundRevision_ == s.clip_->revision()) return;
    mixer_.bindClip(transform(), *s.clip_, s.bindings_);
    s.boundRevision_ = s.clip_->revision();
    s.bound_ = true;
}

void Animation::advance(float dt) {
    syncClips();
    tryAutoPlay();
    // The wait for a default clip ends with this frame; one assigned later does not start by
    // itself until the component is enabled again.
    autoPlayPending_ = false;
    if (retryBindings_) {
        mixer_.retryMissing(transform());
        retryBindings_ = false;
    }

    // Time and fades.
    active_.clear();
    forEachLive([&](AnimationState& s) {
        if (!s.enabled) return;
        ensureBound(s);
        s.time += dt * s.speed;
        if (s.fading_) {
            // Plain dt, not scaled by speed: a clip at speed 2 still fades over the seconds asked
            // for.
            s.fadeElapsed_ += dt;
            if (s.fadeElapsed_ + kTimeEpsilon >= s.fadeLength_) {
                s.weight = s.fadeTo_;
                s.fading_ = false;
            } else {
                // At 0.1 s into a 0.4 s fade from 1 to 0, a quarter has passed and the weight is
                // 0.75.
                s.weight = lerp(s.fadeFrom_, s.fadeTo_, s.fadeElapsed_ / s.fadeLength_);
            }
        }
        if (s.wrapMode == WrapMode::Once) {
            float len = s.length();
            bool forwards = s.speed >= 0.0f;
            // Backwards play ends at 0, so time has to be set to the length beforehand; from time
            // 0 such a state ends in its first frame.
            if (forwards ? s.time + kTimeEpsilon >= len : s.time <= kTimeEpsilon) {
                s.endsThisFrame_ = true;
                s.time = forwards ? len : 0.0f;  // the last frame is shown exactly
            }
        }
        active_.push_back(&s);
    });

    // Highest layer first; insertion sort keeps the order of equals and never allocates.
    for (std::size_t i = 1; i < active_.size(); ++i) {
        AnimationState* s = active_[i];
        std::size_t j = i;
        for (; j > 0 && active_[j - 1]->layer < s->layer; --j) active_[j] = active_[j - 1];
        active_[j] = s;
    }

    if (mixer_.bindingCount() > 0) {
        mixer_.begin();
        for (std::size_t i = 0; i < active_.size();) {
            std::size_t end = i;
            while (end < active_.size() && active_[end]->layer == active_[i]->layer) ++end;
            mixer_.beginLayer();
            // The weights of the whole layer are handed over before its first sample, so the mixer
            // can know their total while it blends the samples.
            for (std::size_t k = i; k < end; ++k) {
                const AnimationState& s = *active_[k];
                if (s.clip_) mixer_.addLayerWeight(*s.clip_, s.bindings_, s.weight);
            }
            for (std::size_t k = i; k < end; ++k) {
                const AnimationState& s = *active_[k];
                if (s.clip_) mixer_.addSample(*s.clip_, s.bindings_, s.sampleTime(), s.weight);
            }
            mixer_.endLayer();
            i = end;
        }
        mixer_.apply();
    }

    // A Once clip has shown its last frame; a faded-out state is gone.
    for (AnimationState* s : active_) {
        if (s->endsThisFrame_ || (s->stopWhenFaded_ && !s->fading_)) stopState(*s);
    }
    // Runs after the stops, so a copy behind a state that ended just now is enabled in the same
    // frame; it is first moved and sampled in the next advance.
    startPendingCopies();
}

}  // namespace dw
