#pragma once
// DamageReceiver: what blows and their displays need of a fighting character's status — the two
// damage operations and the health they read back. The character status component implements
// it; the action-RPG model reaches it through here, so it does not depend on the combat code
// that is built on top of it.

#include <string>

class DamageReceiver {
public:
    /// A physical hit; returns the damage dealt as decimal text, or "Evaded".
    virtual std::string OnDamage(int amount, int element) = 0;
    /// A magic hit; returns the damage dealt as decimal text, or "Evaded".
    virtual std::string OnMagicDamage(int amount, int element) = 0;

    [[nodiscard]] virtual int currentHealth() const = 0;
    [[nodiscard]] virtual int maximumHealth() const = 0;
    [[nodiscard]] virtual const std::string& displayName() const = 0;

protected:
    DamageReceiver() = default;
    ~DamageReceiver() = default;
    DamageReceiver(const DamageReceiver&) = default;
    DamageReceiver& operator=(const DamageReceiver&) = default;
};
