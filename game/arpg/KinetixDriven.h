#pragma once
// KinetixDriven: a component of a creature whose model the state-machine animation driver
// (PlayerKinetixAnimationC) plays instead of the clip animation player. The driver tells every
// such component on its object when it wakes; the attack controller and the character status
// implement it, so the driver does not depend on the combat code that is built on top of it.

class KinetixDriven {
public:
    /// The creature's model is played by its state-machine animator from now on.
    virtual void markKinetixDriven() = 0;

protected:
    KinetixDriven() = default;
    ~KinetixDriven() = default;
    KinetixDriven(const KinetixDriven&) = default;
    KinetixDriven& operator=(const KinetixDriven&) = default;
};
