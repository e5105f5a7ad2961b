// Each mission starts with its own briefing.

#include "game/mission/MissionBriefing.h"

#include "MissionScene.h"

namespace {

using Briefing = MissionScene;

TEST_F(Briefing, TheRunningMissionsNameAndBriefingAreShown) {
    // Each pass loads the mission scene again and adds a new briefing to it. Mission 12 is the
    // case with an empty name.
    for (int level : {1, 5, 12}) {
        storedLevel(level);
        gameplay& g = startMission();
        auto& briefing = rt.createObject("Briefing").addComponent<MissionBriefing>();
        briefing.mission = g;
        briefing.title = rt.createObject("Title").addComponent<dw::Text>();
        briefing.body = rt.createObject("Body").addComponent<dw::Text>();
        for (int m = 1; m <= gameplay::kMissionCount; ++m) {
            // The lists start at 0 and missions at 1, so mission 5 reads entry 4, "Name 5", and
            // gives "Mission 5: Name 5". An empty name drops the colon too, leaving "Mission 12".
            briefing.names.push_back(m == 12 ? "" : "Name " + std::to_string(m));
            briefing.briefings.push_back("Do " + std::to_string(m));
        }
        frames(1);
        const std::string n = std::to_string(level);
        EXPECT_EQ(text("Title"), level == 12 ? "Mission 12" : "Mission " + n + ": Name " + n);
        EXPECT_EQ(text("Body"), "Do " + n);
    }
}

TEST_F(Briefing, AWindowOpeningEndsTheBriefing) {
    storedLevel(3);
    gameplay& g = startMission();
    dw::SceneObject& banner = rt.createObject("Briefing");
    auto& briefing = banner.addComponent<MissionBriefing>();
    briefing.mission = g;
    // Title and body are left unset, so the briefing also has to run without them. The check
    // before the pause shows that it does not end by itself within two frames.
    frames(2);
    EXPECT_TRUE(banner.activeSelf());
    g.exit();  // the pause window
    frames(1);
    EXPECT_FALSE(banner.activeSelf()) << "not left over the window, nor after it";
}

}  // namespace
