#pragma once
// Animation: the clip animation player of a scene object. It holds one state per clip, by name,
// and plays them on layers: a higher layer plays over a lower one, states of one layer blend by
// their weights. States advance in the animation phase of the frame by the scaled frame time (a
// time scale of 0 freezes them), and their key-frame tracks move the object and its children.
//
//   auto& anim = model.addComponent<dw::Animation>();
//   anim.addClip(swim);                       // a state named after the clip
//   anim.state("bite").layer = 15;
//   anim.crossFade("swim");                   // fades the others on its layer out over 0.3 s
//   anim.playQueued("bite", dw::QueueMode::PlayNow)->speed = 1.5f;
//
// Scene files set "clips" (clip resource names), "clip" (the default clip) and
// "playAutomatically" (the default clip starts when the component is enabled).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/animation/PoseMixer.h"
#include "engine/core/Component.h"

namespace dw {

class AnimationSystem;

/// How playQueued starts its copy.
enum class QueueMode {
    CompleteOthers,  // once everything else on the copy's layer has stopped
    PlayNow,         // at once, stopping the others on its layer
};

class Animation final : public Component {
public:
    static constexpr float kDefaultFadeLength = 0.3f;
    /// Queued copies alive at once, at most (a guard against a runaway queue).
    static constexpr std::size_t kMaxQueuedCopies = 64;

    /// Clips that get a state when the component is first used (set in the scene).
    std::vector<std::shared_ptr<AnimationClip>> clips;
    /// The default clip: play() plays it, and it starts by itself when playAutomatically is set.
    std::shared_ptr<AnimationClip> clip;
    bool playAutomatically = true;

    Animation() = default;
    ~Animation() override;

    void onEnable() override;
    void onDisable() override;

    // --- Clips -------------------------------------------------------------------------------
    /// A state named `name` for the clip; an existing state of that name takes the new clip.
    void addClip(std::shared_ptr<AnimationClip> clip, std::string name);
    void addClip(std::shared_ptr<AnimationClip> clip);
    /// Drops the state (and its queued copies); references to it are no longer valid.
    bool removeClip(std::string_view name);
    [[nodiscard]] bool hasClip(std::string_view name) const;
    [[nodiscard]] int clipCount() const;

    // --- Playing -----------------------------------------------------------------------------
    /// Plays the default clip; false when there is none.
    bool play();
    /// Plays the clip at full weight and stops the others on its layer. A state already playing
    /// keeps its time; a stopped one starts from the beginning. False when there is no such clip.
    bool play(std::string_view name);
    /// Fades the clip in to full weight, and the others on its layer out to 0, linearly over
    /// `fadeLength` seconds; the faded ones stop at the end. Calling it again while the same fade
    /// runs changes nothing. False when there is no such clip.
    bool crossFade(std::string_view name, float fadeLength = kDefaultFadeLength);
    /// A fresh copy of the clip's state (same speed, layer and wrap mode, from time 0) that plays
    /// once it starts and is released when it stops. Returns the copy (set its speed there), or
    /// nullptr when there is no such clip. The pointer stays valid memory, but the copy it names
    /// may be reused once it has stopped.
    AnimationState* playQueued(std::string_view name, QueueMode mode = QueueMode::CompleteOthers);
    /// Stops every state (queued copies included) and rewinds them.
    void stop();
    /// Stops the clip's state and its queued copies.
    void stop(std::string_view name);

    [[nodiscard]] bool isPlaying() const;
    /// The clip's state or one of its copies is playing.
    [[nodiscard]] bool isPlaying(std::string_view name) const;

    /// The clip's state. For an unknown name a log line says so and a throwaway state comes back
    /// (nothing set on it has any effect); use findState to test first.
    AnimationState& state(std::string_view name);
    /// The clip's state, or nullptr.
    AnimationState* findState(std::string_view name);

    /// One frame: states advance by `deltaSeconds` (game time), fades move, the tracks are
    /// sampled and applied. The animation system calls it in the animation phase.
    void advance(float deltaSeconds);

private:
    AnimationState* findOriginal(std::string_view name) const;
    void syncClips();
    void ensureBound(AnimationState& s);
    void stopState(AnimationState& s);
    void stopLayer(int layer, const AnimationState* except);
    void fade(AnimationState& s, float target, float length, bool stopWhenFaded);
    void startPendingCopies();
    void tryAutoPlay();
    void warnUnknown(std::string_view name);
    AnimationState* acquireCopy();
    template <class Fn>
    void forEachLive(Fn&& fn);
    template <class Fn>
    void forEachLive(Fn&& fn) const;

    std::vector<std::unique_ptr<AnimationState>> states_;  // one per clip, stable addresses
    std::vector<std::unique_ptr<AnimationState>> copies_;  // pool of queued copies
    std::vector<AnimationState*> active_;                  // scratch: playing states by layer
    std::vector<const AnimationClip*> syncedClips_;        // `clips` as last turned into states
    const AnimationClip* syncedDefault_ = nullptr;
    std::vector<std::string> warned_;  // unknown names already reported
    AnimationState scratch_;
    PoseMixer mixer_;
    AnimationSystem* system_ = nullptr;
    std::uint64_t nextQueueOrder_ = 1;
    bool autoPlayPending_ = false;
    bool retryBindings_ = false;
};

}  // namespace dw
