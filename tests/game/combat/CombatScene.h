#pragma once
// A tiny scene for the combat tests: a runtime stepped at 1/32 s frames (exact in binary, so
// waits land on known frames), the game's statics reset, and characters made on demand.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/combat/StatusC.h"
#include "game/common/MissionTallies.h"
#include "game/common/SharedFlags.h"

class CombatScene : public testing::Test {
protected:
    static constexpr float kDt = 1.0f / 32.0f;

    CombatScene() {
        resetSharedFlags();
        MissionTallies::resetTallies();
        dw::Log::clear();
        dw::Log::setEcho(false);
    }
    ~CombatScene() override {
        resetSharedFlags();
        MissionTallies::resetTallies();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.step(kDt);
    }
    /// Steps whole frames until at least `seconds` of game time have passed.
    void advance(float seconds) { frames(static_cast<int>(std::ceil(seconds / kDt - 1e-4f))); }

    StatusC& character(const std::string& name, const std::string& tag = "Enemy", int layer = 9) {
        dw::SceneObject& o = rt.createObject(name);
        o.setTag(tag);
        o.setLayer(layer);
        StatusC& s = o.addComponent<StatusC>();
        s.characterName = name;
        return s;
    }

    dw::Runtime rt;
};
