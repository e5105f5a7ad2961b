#pragma once
// ClipAnimationDriver: what the attack controller takes at set-up from the animation driver that
// plays the creature's model by clips (PlayerAnimationC): its flinch clip. The driver implements
// it, so the attack controller does not depend on the player code that is built on top of it.

#include <memory>

namespace dw {
class AnimationClip;
}

class ClipAnimationDriver {
public:
    /// The clip played when the creature flinches, or nullptr.
    [[nodiscard]] virtual std::shared_ptr<dw::AnimationClip> flinchClip() const = 0;

protected:
    ClipAnimationDriver() = default;
    ~ClipAnimationDriver() = default;
    ClipAnimationDriver(const ClipAnimationDriver&) = default;
    ClipAnimationDriver& operator=(const ClipAnimationDriver&) = default;
};
