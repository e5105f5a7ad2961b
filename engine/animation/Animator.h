#pragma once
// Animator: the state-machine animator. Named states each play a clip at a speed; bool
// parameters and transitions between states (from one state or from any state, when their
// conditions hold and, optionally, past an exit time) are evaluated every frame in the
// animation phase, before the states advance. One base layer.
//
//   auto& animator = model.addComponent<dw::Animator>();
//   animator.addState("Idle", idle);
//   animator.addState("Jump", jump);
//   animator.addParameter("jump");
//   animator.addTransition({.from = "Idle", .to = "Jump", .conditions = {{"jump", true}}});
//   animator.setBool("jump", true);            // Idle -> Jump in this frame's animation phase
//   animator.play("Attack");                   // at once; currentStateLength() reads it now
//
// Scene files set "states", "parameters", "transitions" and "defaultState" (see
// AnimatorDefinition.h). The definition is read when the animator is first used; edits to an
// entry after that take effect through rebuild() (adding entries is noticed by itself).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorDefinition.h"
#include "engine/animation/PoseMixer.h"
#include "engine/core/Component.h"

namespace dw {

class AnimationSystem;

/// What the animator plays on its base layer.
struct AnimatorStateInfo {
    std::string_view name;  // valid while the animator's states stay as they are; empty: none
    float length =
        0.0f;  // seconds one pass takes at the state's speed (the clip's length at speed 0)
    float normalizedTime = 0.0f;  // 1 is the end of the first pass
    float speed = 1.0f;
};

class Animator final : public Component {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimatorParameter> parameters;
    /// The state played first; empty: the first state.
    std::string defaultState;

    Animator() = default;
    ~Animator() override;

    void onEnable() override;
    void onDisable() override;

    // --- Definition in code ------------------------------------------------------------------
    void addState(std::string name, std::shared_ptr<AnimationClip> clip, float speed = 1.0f);
    void addParameter(std::string name, bool defaultValue = false);
    void addTransition(AnimatorTransition transition);
    /// Reads the definition again; parameter values and the playing state are kept by name.
    void rebuild();

    // --- Playing -----------------------------------------------------------------------------
    /// Switches to the state at once, from `normalizedTime` (0: its start), ending any
    /// cross-fade. False (with a log line) when there is no such state.
    bool play(std::string_view state, float normalizedTime = 0.0f);
    /// Cross-fades to the state over `duration` seconds; the current state stays current until
    /// the fade ends. A duration of 0 is play().
    bool crossFade(std::string_view state, float duration, float normalizedTime = 0.0f);

    /// Unknown parameters are reported once and ignored.
    void setBool(std::string_view name, bool value);
    [[nodiscard]] bool getBool(std::string_view name) const;
    [[nodiscard]] bool hasParameter(std::string_view name) const;
    [[nodiscard]] bool hasState(std::string_view name) const;

    [[nodiscard]] AnimatorStateInfo currentStateInfo() const;
    /// currentStateInfo().length.
    [[nodiscard]] float currentStateLength() const { return currentStateInfo().length; }
    /// Empty when the animator has no states.
    [[nodiscard]] const std::string& currentStateName() const;
    [[nodiscard]] bool isInTransition() const;
    /// The state being faded to, or empty.
    [[nodiscard]] const std::string& nextStateName() const;

    /// One frame: transitions, then time, then the clips sampled and applied. The animation
    /// system calls it in the animation phase.
    void advance(float deltaSeconds);

private:
    struct BuiltState {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed = 1.0f;
        std::vector<int> bindings;
        std::uint32_t boundRevision = 0;
        bool bound = false;
    };
    struct BuiltCondition {
        std::size_t parameter = 0;
        bool value = true;
    };
    struct BuiltTransition {
        int from = -1;  // -1: any state
        int to = 0;
        std::vector<BuiltCondition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        float duration = 0.0f;
    };

    void ensureBuilt() const;
    void build();
    int findState(std::string_view name) const;
    int findParameter(std::string_view name) const;
    void warnOnce(std::string_view what, std::string_view name) const;
    void evaluateTransitions();
    void startTransition(int to, float duration, float normalizedTime);
    [[nodiscard]] float clipLength(int state) const;
    [[nodiscard]] float normalizedTimeOf(int state, float time) const;
    void ensureBound(BuiltState& s);

    // The machine is built lazily from the public definition (a component made in code gets its
    // definition after it was enabled), also from const accessors: see ensureBuilt.
    std::vector<BuiltState> built_;
    std::vector<BuiltTransition> builtTransitions_;
    std::vector<std::string> parameterNames_;
    std::vector<char> parameterValues_;
    std::size_t builtSizes_[3] = {};  // states, transitions, parameters when built
    bool isBuilt_ = false;
    mutable std::vector<std::string> warned_;

    int current_ = -1;
    float currentTime_ = 0.0f;
    int next_ = -1;
    float nextTime_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    float fadeLength_ = 0.0f;

    PoseMixer mixer_;
    AnimationSystem* system_ = nullptr;
    bool retryBindings_ = false;
};

}  // namespace dw
