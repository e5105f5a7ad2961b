// The reward button's availability: interactable once a source has loaded, not while both have
// failed (or AdMob is reloading), and otherwise as it was.

#include "game/ads/adAvailable.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsSequence.h"

namespace {

TEST(adAvailableTest, TheButtonFollowsTheRewardStatusStrings) {
    AdsSequence::resetStatics();
    dw::Runtime rt;
    dw::SceneObject& o = rt.createObject("WatchButton");
    dw::Button& button = o.addComponent<dw::Button>();
    o.addComponent<adAvailable>();
    rt.step(1.0f / 32.0f);
    EXPECT_FALSE(button.interactable);  // both start "Failed"

    struct Step {
        const char* stage;
        const char* admob;
        bool interactable;
    };
    const Step steps[] = {
        {"Failed", "Loaded", true},   // AdMob has one
        {"Failed", "Failed", false},  // its load failed
        {"Loaded", "Failed", true},  {"Loaded", "called", true},
        {"Failed", "called", false},  // reloading, nothing from Stage Ads
        {"called", "called", false},  // neither rule: as it was
        {"Loaded", "called", true},  {"called", "Failed", true},  // neither rule: as it was
    };
    for (const Step& s : steps) {
        adAvailable::StageRewardLoaded = s.stage;
        adAvailable::AdmobRewardLoaded = s.admob;
        rt.step(1.0f / 32.0f);
        EXPECT_EQ(button.interactable, s.interactable) << s.stage << " / " << s.admob;
    }
    AdsSequence::resetStatics();
}

}  // namespace
