/*
 * Runs a state machine over animation clips and poses the object from the result. The public
 * definition is compiled into index-based tables on first use, and playing, queries and advance()
 * go through ensureBuilt() first so that those indices are valid. Each advance() picks a
 * transition, moves the clocks, finishes or continues a fade, and hands one or two weighted clips
 * to the mixer. current_ and next_ carry the state between these steps: next_ is -1 outside a
 * fade, and play() and build() reset it.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace dw {

DW_RECORD(AnimatorState) {
    r.field("name", &AnimatorState::name)
        .field("clip", &AnimatorState::clip)
        .field("speed", &AnimatorState::speed);
}
DW_RECORD(AnimatorParameter) {
    r.field("name", &AnimatorParameter::name)
        .field("defaultValue", &AnimatorParameter::defaultValue);
}
DW_RECORD(AnimatorCondition) {
    r.field("parameter", &AnimatorCondition::parameter).field("value", &AnimatorCondition::value);
}
DW_RECORD(AnimatorTransition) {
    r.field("from", &AnimatorTransition::from)
        .field("to", &AnimatorTransition::to)
        .field("conditions", &AnimatorTransition::conditions)
        .field("hasExitTime", &AnimatorTransition::hasExitTime)
        .field("exitTime", &AnimatorTransition::exitTime)
        .field("duration", &AnimatorTransition::duration);
}
DW_COMPONENT(Animator) {
    c.field("states", &Animator::states)
        .field("parameters", &Animator::parameters)
        .field("transitions", &Animator::transitions)
        .field("defaultState", &Animator::defaultState);
}

namespace {
constexpr float kTimeEpsilon = 1e-5f;  // see Animation.cpp
const std::string kNone;
}  // namespace

// The system holds a raw pointer, so an animator destroyed while still enabled has to leave the
// list here; after onDisable system_ is null and nothing happens.
Animator::~Animator() {
    if (system_) system_->remove(*this);
}

void Animator::onEnable() {
    system_ = &runtime().service<AnimationSystem>();
    system_->add(*this);
}

void Animator::onDisable() {
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

// --- Definition --------------------------------------------------------------------------------

void Animator::addState(std::string name, std::shared_ptr<AnimationClip> clip, float speed) {
    states.push_back(AnimatorState{std::move(name), std::move(clip), speed});
}

void Animator::addParameter(std::string name, bool defaultValue) {
    parameters.push_back(AnimatorParameter{std::move(name), defaultValue});
}

void Animator::addTransition(AnimatorTransition transition) {
    transitions.push_back(std::move(transition));
}

void Animator::rebuild() {
    build();
}

void Animator::ensureBuilt() const {
    if (isBuilt_ && builtSizes_[0] == states.size() && builtSizes_[1] == transitions.size() &&
        builtSizes_[2] == parameters.size())
        return;
    // Components are never const objects (the runtime owns them), so building from a const
    // accessor changes no object that was defined const.
    const_cast<Animator*>(this)->build();
}

// Replaces the tables in dependency order: states and parameters first, since transitions are
// resolved to indices into both. The playing state's name and the parameter values are copied out
// beforehand because clearing the tables invalidates the old indices.
void Animator::build() {
    std::string path = object().path();
    // Kept by name across a rebuild.
    std::string currentName =
        current_ >= 0 ? built_[static_cast<std::size_t>(current_)].name : std::string();
    std::vector<std::pair<std::string, char>> oldValues;
    for (std::size_t i = 0; i < parameterNames_.size(); ++i)
        oldValues.emplace_back(parameterNames_[i], parameterValues_[i]);

    built_.clear();
    for (const AnimatorState& def : states) {
        if (def.name.empty() || findState(def.name) >= 0) {
            Log::error(
                "Animator on \"{}\": state \"{}\" {}", path, def.name,
                def.name.empty() ? "has no name" : "is defined twice; the first one is kept");
            continue;
        }
        BuiltState s;
        s.name = def.name;
        s.clip = def.clip;
        // A NaN or infinite speed would spread into the clock and stay there, so it becomes 1;
        // zero and negative speeds are kept.
        s.speed = std::isfinite(def.speed) ? def.speed : 1.0f;
        built_.push_back(std::move(s));
    }

    parameterNames_.clear();
    parameterValues_.clear();
    for (const AnimatorParameter& p : parameters) {
        if (p.name.empty() || findParameter(p.name) >= 0) {
            Log::error("Animator on \"{}\": parameter \"{}\" {}", path, p.name,
                       p.name.empty() ? "has no name" : "is defined twice; the first one is kept");
            continue;
        }
        parameterNames_.push_back(p.name);
        parameterValues_.push_back(p.defaultValue ? 1 : 0);
    }
    // Defaults are already in place, so a new parameter keeps its default while a surviving one
    // gets its old value back: a "jump" set to true stays true even if its default is false.
    for (const auto& [name, value] : oldValues) {
        int i = findParameter(name);
        if (i >= 0) parameterValues_[static_cast<std::size_t>(i)] = value;
    }

    builtTransitions_.clear();
    for (const AnimatorTransition& def : transitions) {
        BuiltTransition t;
        t.from = def.from.empty() ? -1 : findState(def.from);
        t.to = findState(def.to);
        // An index of -1 means any state when the from name is empty but an unknown state when it
        // is not. Without the name check a misspelt source would fire from any state.
        if ((!def.from.empty() && t.from < 0) || t.to < 0) {
            Log::error(
                "Animator on \"{}\": transition \"{}\" -> \"{}\" names an unknown state and was "
                "dropped",
                path, def.from.empty() ? "any state" : def.from, def.to);
            continue;
        }
        bool valid = true;
        for (const AnimatorCondition& c : def.conditions) {
            int p = findParameter(c.parameter);
            if (p < 0) {
                Log::error(
                    "Animator on \"{}\": transition \"{}\" -> \"{}\" tests unknown parameter "
                    "\"{}\" and was dropped",
                    path, def.from.empty() ? "any state" : def.from, def.to, c.parameter);
                valid = false;
                break;
            }
            t.conditions.push_back(BuiltCondition{static_cast<std::size_t>(p), c.value});
        }
        if (!valid) continue;
        t.hasExitTime = def.hasExitTime;
        t.exitTime = std::isfinite(def.exitTime) ? def.exitTime : 1.0f;
        t.duration = std::isfinite(def.duration) && def.duration > 0.0f ? def.duration : 0.0f;
        if (t.conditions.empty() && !t.hasExitTime) {
            // Without either it would fire every frame; it fires at the end of the state.
            Log::warning(
                "Animator on \"{}\": transition \"{}\" -> \"{}\" has no condition and no exit "
                "time; it fires "
                "at the end of the state",
                path, def.from.empty() ? "any state" : def.from, def.to);
            t.hasExitTime = true;
            t.exitTime = 1.0f;
        }
        builtTransitions_.push_back(std::move(t));
    }

    // The sizes are those of the definition, not of the built tables: with three states of which
    // one is a duplicate, 3 is stored though two were built. Storing 2 would make ensureBuilt()
    // rebuild on each call.
    builtSizes_[0] = states.size();
    builtSizes_[1] = transitions.size();
    builtSizes_[2] = parameters.size();
    isBuilt_ = true;

    // The old index of a fade target may now mean another state, so a running fade is dropped.
    next_ = -1;
    int keep = currentName.empty() ? -1 : findState(currentName);
    if (keep >= 0) {
        current_ = keep;
        return;
    }
    current_ = -1;
    currentTime_ = 0.0f;
    if (built_.empty()) return;
    current_ = 0;
    if (!defaultState.empty()) {
        int d = findState(defaultState);
        if (d >= 0)
            current_ = d;
        else
            Log::error("Animator on \"{}\": default state \"{}\" does not exist; \"{}\" plays",
                       path, defaultState, built_.front().name);
    }
    retryBindings_ = true;
}

int Animator::findState(std::string_view name) const {
    for (std::size_t i = 0; i < built_.size(); ++i) {
        if (built_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int Animator::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameterNames_.size(); ++i) {
        if (parameterNames_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// The kind is part of the key, so a missing state and a missing parameter of the same name are
// each logged once. warned_ is not cleared by a rebuild.
void Animator::warnOnce(std::string_view what, std::string_view name) const {
    std::string key = std::string(what) + ":" + std::string(name);
    for (const std::string& w : warned_) {
        if (w == key) return;
    }
    warned_.push_back(key);
    Log::warning("Animator on \"{}\" has no {} \"{}\"", object().path(), what, name);
}

bool Animator::hasParameter(std::string_view name) const {
    ensureBuilt();
    return findParameter(name) >= 0;
}

bool Animator::hasState(std::string_view name) const {
    ensureBuilt();
    return findState(name) >= 0;
}

// --- Parameters ------------------------------------------------------------------------------

void Animator::setBool(std::string_view name, bool value) {
    ensureBuilt();
    int i = findParameter(name);
    if (i < 0) return warnOnce("parameter", name);
    parameterValues_[static_cast<std::size_t>(i)] = value ? 1 : 0;
}

bool Animator::getBool(std::string_view name) const {
    ensureBuilt();
    int i = findParameter(name);
    if (i < 0) {
        warnOnce("parameter", name);
        return false;
    }
    return parameterValues_[static_cast<std::size_t>(i)] != 0;
}

// --- Playing ---------------------------------------------------------------------------------

float Animator::clipLength(int state) const {
    const BuiltState& s = built_[static_cast<std::size_t>(state)];
    return s.clip ? s.clip->length() : 0.0f;
}

// The time is not wrapped, so a 2 s clip at 3 s gives 1.5. Without a clip or with length 0 the
// result is 0, which avoids the division.
float Animator::normalizedTimeOf(int state, float time) const {
    float len = clipLength(state);
    return len > 0.0f ? time / len : 0.0f;
}

bool Animator::play(std::string_view state, float normalizedTime) {
    ensureBuilt();
    int i = findState(state);
    if (i < 0) {
        warnOnce("state", state);
        return false;
    }
    current_ = i;
    currentTime_ = (std::isfinite(normalizedTime) ? normalizedTime : 0.0f) * clipLength(i);
    next_ = -1;
    retryBindings_ = true;
    return true;
}

bool Animator::crossFade(std::string_view state, float duration, float normalizedTime) {
    ensureBuilt();
    int i = findState(state);
    if (i < 0) {
        warnOnce("state", state);
        return false;
    }
    // Written as a negated test so that a NaN duration also ends up in play().
    if (current_ < 0 || !(duration > 0.0f)) return play(state, normalizedTime);
    startTransition(i, duration, std::isfinite(normalizedTime) ? normalizedTime : 0.0f);
    return true;
}

// Called during a fade, through crossFade(), it replaces the target and restarts the fade from 0,
// while current_ keeps its own time.
void Animator::startTransition(int to, float duration, float normalizedTime) {
    float start = normalizedTime * clipLength(to);
    retryBindings_ = true;
    if (duration <= 0.0f) {
        current_ = to;
        currentTime_ = start;
        next_ = -1;
        return;
    }
    next_ = to;
    nextTime_ = start;
    fadeElapsed_ = 0.0f;
    fadeLength_ = duration;
}

AnimatorStateInfo Animator::currentStateInfo() const {
    ensureBuilt();
    AnimatorStateInfo info;
    if (current_ < 0) return info;
    const BuiltState& s = built_[static_cast<std::size_t>(current_)];
    float len = clipLength(current_);
    info.name = s.name;
    info.speed = s.speed;
    // A 2 s clip at speed -2 takes 1 s a pass; abs keeps the length positive, and speed 0 skips
    // the division.
    info.length = s.speed != 0.0f ? len / std::abs(s.speed) : len;
    info.normalizedTime = normalizedTimeOf(current_, currentTime_);
    return info;
}

const std::string& Animator::currentStateName() const {
    ensureBuilt();
    return current_ >= 0 ? built_[static_cast<std::size_t>(current_)].name : kNone;
}

bool Animator::isInTransition() const {
    ensureBuilt();
    return next_ >= 0;
}

const std::string& Animator::nextStateName() const {
    ensureBuilt();
    return next_ >= 0 ? built_[static_cast<std::size_t>(next_)].name : kNone;
}

// --- The frame -------------------------------------------------------------------------------

void Animator::evaluateTransitions() {
    if (current_ < 0 || next_ >= 0) return;  // a cross-fade runs to its end
    float normalized = normalizedTimeOf(current_, currentTime_);
    // Transitions from any state are tried first, then those of the current state, each list in
    // its order; the first that may fire does.
    for (int pass = 0; pass < 2; ++pass) {
        for (const BuiltTransition& t : builtTransitions_) {
            if (pass == 0 ? t.from != -1 : t.from != current_) continue;
            // Into the state already playing only at an exit time, or it would restart every frame.
            if (t.to == current_ && !t.hasExitTime) continue;
            // Normalized time counts on through loops, so an exit time of 0.5 is also met at 1.2.
            // The epsilon lets 0.999995 count as 1 when the summed time falls slightly short.
            if (t.hasExitTime && normalized + kTimeEpsilon < t.exitTime) continue;
            bool hold = true;
            // With no conditions hold stays true and the exit time alone decides. Parameters are
            // not reset when a transition fires; a true one stays true until setBool() changes it.
            for (const BuiltCondition& c : t.conditions)
                hold = hold && (parameterValues_[c.parameter] != 0) == c.value;
            if (!hold) continue;
            startTransition(t.to, t.duration, 0.0f);
            return;
        }
    }
}

void Animator::ensureBound(BuiltState& s) {
    if (!s.clip) return;
    if (s.bound && s.boundRevision == s.clip->revision()) return;
    mixer_.bindClip(transform(), *s.clip, s.bindings);
    s.boundRevision = s.clip->revision();
    s.bound = true;
}

void Animator::advance(float dt) {
    ensureBuilt();
    if (current_ < 0) return;
    // Transitions come before the clocks move, so a newly entered state already gets this frame's
    // dt.
    evaluateTransitions();
    if (retryBindings_) {
        mixer_.retryMissing(transform());
        retryBindings_ = false;
    }

    currentTime_ += dt * built_[static_cast<std::size_t>(current_)].speed;
    float blend = 0.0f;  // weight of the state being faded to
    if (next_ >= 0) {
        nextTime_ += dt * built_[static_cast<std::size_t>(next_)].speed;
        // The clocks scale with each state's speed but the fade runs in plain seconds: at speed 2
        // and dt 0.05 the clip moves 0.1 s and the fade 0.05 s.
        fadeElapsed_ += dt;
        // With a 0.2 s fade and dt 0.05, blend is 0.25, 0.5, 0.75, and on the fourth frame the
        // target becomes current with its clock carried over. blend is then still 0, so it plays
        // at full weight. The epsilon stops a rounding shortfall from costing another frame.
        if (fadeElapsed_ + kTimeEpsilon >= fadeLength_) {
            current_ = next_;
            currentTime_ = nextTime_;
            next_ = -1;
        } else {
            blend = fadeElapsed_ / fadeLength_;
        }
    }

    // Taken after the hand-over, so cur is the new state when the fade has just ended. For a
    // transition into the same state cur and nxt are one entry, told apart only by their two
    // clocks.
    BuiltState& cur = built_[static_cast<std::size_t>(current_)];
    ensureBound(cur);
    BuiltState* nxt = next_ >= 0 ? &built_[static_cast<std::size_t>(next_)] : nullptr;
    if (nxt) ensureBound(*nxt);
    // Time has already moved, so transitions and fades go on even when no track is bound.
    if (mixer_.bindingCount() == 0) return;

    mixer_.begin();
    mixer_.beginLayer();
    // Both states' weights are added before either sample, and each sample repeats its state's
    // weight: with blend 0.25 the current state gets 0.75 and the next 0.25. A state without a
    // clip adds nothing.
    if (cur.clip) mixer_.addLayerWeight(*cur.clip, cur.bindings, 1.0f - blend);
    if (nxt && nxt->clip) mixer_.addLayerWeight(*nxt->clip, nxt->bindings, blend);
    if (cur.clip) {
        mixer_.addSample(*cur.clip, cur.bindings,
                         wrapClipTime(currentTime_, cur.clip->length(), cur.clip->wrapMode()),
                         1.0f - blend);
    }
    if (nxt && nxt->clip) {
        mixer_.addSample(*nxt->clip, nxt->bindings,
                         wrapClipTime(nextTime_, nxt->clip->length(), nxt->clip->wrapMode()),
                         blend);
    }
    mixer_.endLayer();
    mixer_.apply();
}

}  // namespace dw
