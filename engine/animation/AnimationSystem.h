#pragma once
// AnimationSystem: the runtime service that advances every enabled Animation and Animator in
// the animation phase of the frame, by the scaled frame time (so a time scale of 0 freezes
// them). Components enter its lists when enabled and leave them when disabled.

#include <cstddef>
#include <vector>

#include "engine/core/PhaseHandle.h"
#include "engine/core/Service.h"

namespace dw {

class Animation;
class Animator;
class Runtime;

class AnimationSystem final : public Service {
public:
    explicit AnimationSystem(Runtime& runtime);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void add(Animation& animation);
    void remove(Animation& animation);
    void add(Animator& animator);
    void remove(Animator& animator);

    /// One frame of animation: every listed player advanced by `deltaSeconds` and applied.
    void advance(float deltaSeconds);

    [[nodiscard]] std::size_t animationCount() const noexcept { return animations_.size(); }
    [[nodiscard]] std::size_t animatorCount() const noexcept { return animators_.size(); }

private:
    Runtime& runtime_;
    PhaseHandle phaseHandler_;
    // In the order they were enabled, so a frame is the same from run to run.
    std::vector<Animation*> animations_;
    std::vector<Animator*> animators_;
};

}  // namespace dw
