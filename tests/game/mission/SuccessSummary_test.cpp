// The success window tells what was taken, the time left and the score as it opens.

#include "game/mission/SuccessSummary.h"

#include "MissionScene.h"

namespace {

using Summary = MissionScene;

TEST_F(Summary, TheWindowOpensWithWhatWasTakenTheTimeLeftAndTheScoreWithTheBonus) {
    // Mission 6 takes its time from index 5. Its goal is at least one dolphin and one ship, so the
    // two people below matter to the text but not to the win.
    limits[5] = 100.0f;
    storedLevel(6, 1000);
    gameplay& g = startMission();
    // The window is still closed here, so only a search that includes inactive objects finds it.
    dw::SceneObject& window = *rt.findIncludingInactive("Success");
    auto& summary = window.addComponent<SuccessSummary>();
    summary.mission = g;
    auto newText = [&](const char* name) -> dw::Text& {
        return rt.createObject(name, &window.transform()).addComponent<dw::Text>();
    };
    summary.taken = newText("Taken");
    summary.timeLeft = newText("TimeLeft");
    summary.score = newText("Score");

    advance(20.0f);
    gameplay::dolphin = 1;
    gameplay::ship = 1;
    gameplay::human = 2;
    frames(1);
    advance(3.0f);
    ASSERT_TRUE(shown("Success"));
    EXPECT_EQ(text("Taken"), "2 People, 1 Ships, 1 Dolphins");
    // 100 s less the 20 s played, the frame of the take and the 3-second wait.
    EXPECT_EQ(text("TimeLeft"), "01:16");
    // The take flag is not raised, so the stored 1000 grows by the success bonus alone.
    EXPECT_EQ(text("Score"), std::to_string(1000 + gameplay::kSuccessBonus));
}

TEST(SuccessSummaryTexts, ClockTextAndNothingTaken) {
    // The tallies are static and could hold counts from an earlier test.
    gameplay::resetTallies();
    EXPECT_EQ(SuccessSummary::takenText(), "Nothing");
    const std::pair<float, const char*> clocks[] = {{0.0f, "00:00"},
                                                    {-3.0f, "00:00"},
                                                    {9.7f, "00:09"},
                                                    {75.0f, "01:15"},
                                                    {3725.0f, "01:02:05"}};
    // Fractions are cut (9.7 gives 9) and negatives give zero. 3725 s is 1 h, 2 min and 5 s, which
    // adds an hour part.
    for (const auto& [seconds, expected] : clocks)
        EXPECT_EQ(SuccessSummary::clockText(seconds), expected) << seconds;
}

}  // namespace
