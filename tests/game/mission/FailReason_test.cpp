// The fail window says why the mission was lost.

#include "game/mission/FailReason.h"

#include "MissionScene.h"

namespace {

class Reason : public MissionScene {
protected:
    /// Starts mission 1 with a reason on its fail window.
    void start() {
        storedLevel(1);
        gameplay& g = startMission();
        dw::SceneObject& window = *rt.findIncludingInactive("Fail");
        auto& reason = window.addComponent<FailReason>();
        reason.mission = g;
        reason.text = rt.createObject("Why", &window.transform()).addComponent<dw::Text>();
    }
};

TEST_F(Reason, TheClockRunningOutSaysSo) {
    limits[0] = 2.0f;
    start();
    advance(2.5f);
    ASSERT_TRUE(shown("Fail"));
    EXPECT_EQ(text("Why"), "Time ran out.");
}

TEST_F(Reason, TheCreatureDyingSaysSoWithTimeStillOnTheClock) {
    start();
    advance(5.0f);
    gameplay::playerdead = true;
    frames(1);
    ASSERT_TRUE(shown("Fail"));
    EXPECT_EQ(text("Why"), "Your creature died.");
}

}  // namespace
