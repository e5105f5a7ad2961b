#pragma once
// PatrolSwitch: the patrol component beside a passive enemy's AI, as that AI sees it. The AI
// asks it to turn and walk at once while the player is near ("Run"), and lets it go again when
// the player is far; the patrol component of the world code implements it.

class PatrolSwitch {
public:
    virtual void setRun(bool run) = 0;

protected:
    PatrolSwitch() = default;
    ~PatrolSwitch() = default;
    PatrolSwitch(const PatrolSwitch&) = default;
    PatrolSwitch& operator=(const PatrolSwitch&) = default;
};
