#pragma once
// FighterStatus: what the enemy AI needs of its character's status — the attack values it hands
// its blows, the health that wakes it and that a lost chase restores, the abnormal states that
// hold it still or silence it, and the model it animates. The character status component of the
// combat code implements it; the AI reaches it through here, below the combat code.

#include "engine/core/Ref.h"
#include "game/arpg/DamageReceiver.h"

namespace dw {
class SceneObject;
}

class FighterStatus : public DamageReceiver {
public:
    [[nodiscard]] virtual int attackPower() const = 0;
    [[nodiscard]] virtual int magicPower() const = 0;
    /// Stunned or webbed: the character may not act.
    [[nodiscard]] virtual bool isFrozen() const = 0;
    /// Silenced: the character may not cast skills.
    [[nodiscard]] virtual bool isSilenced() const = 0;
    /// Health back to its maximum.
    virtual void restoreFullHealth() = 0;
    /// The model the character's animations play on, and whether a state-machine animator
    /// drives it instead of the clip animation player.
    virtual void setModel(const dw::Ref<dw::SceneObject>& model, bool useKinetix) = 0;

protected:
    FighterStatus() = default;
    ~FighterStatus() = default;
    FighterStatus(const FighterStatus&) = default;
    FighterStatus& operator=(const FighterStatus&) = default;
};
