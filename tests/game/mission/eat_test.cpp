// eat and water: the hold-to-eat and hold-to-drink buttons, their flags that flip at every press
// and release, and their gauges that fill per frame.

#include "game/mission/eat.h"

#include "MealScene.h"

namespace missiontest {
namespace {

class Buttons : public MealScene {
protected:
    /// The creature by a carcass, so the eat button shows.
    void creatureByACarcass() {
        creatureThatEats();
        carcass(position() + dw::Vec3(2.0f, 0.0f, 0.0f));
        step();
    }
};

TEST_F(Buttons, HeldFromEmptyTheEatGaugeEndsTheMealOnThe24thFrame) {
    creatureByACarcass();
    pressOn(*eatButton);
    step(23);
    EXPECT_TRUE(eat::press);
    EXPECT_FALSE(eatgameplay::end);
    EXPECT_NEAR(eatFill(), 23 * 0.03f, 1e-5f);
    step();
    EXPECT_TRUE(eatgameplay::end);
    EXPECT_FALSE(eat::press) << "the full gauge flips the flag back";
    EXPECT_EQ(eatFill(), 0.0f);
}

TEST_F(Buttons, APressLetGoEarlyKeepsItsFillForTheNext) {
    creatureByACarcass();
    pressOn(*eatButton);
    step(10);
    releaseOn(*eatButton);
    step(5);
    EXPECT_FALSE(eat::press);
    EXPECT_NEAR(eatFill(), 10 * 0.03f, 1e-5f);
    pressOn(*eatButton);
    step(13);
    EXPECT_FALSE(eatgameplay::end);
    step();
    EXPECT_TRUE(eatgameplay::end) << "24 frames of holding in all";
}

TEST_F(Buttons, ATapLeavesTheFlagAsItWas) {
    creatureByACarcass();
    for (bool before : {false, true}) {
        eat::press = before;
        const float fill = eatFill();
        ASSERT_TRUE(rt.service<dw::EventSystem>().clickObject(eatButton->object()));
        // The update of the tap's frame still sees the flag as it was.
        step();
        EXPECT_EQ(eat::press, before);
        EXPECT_NEAR(eatFill(), fill + (before ? 0.03f : 0.0f), 1e-6f);
    }
}

TEST_F(Buttons, HeldFromEmptyTheDrinkGaugeEndsOnThe18thFrameAndHidesTheButton) {
    creatureByACarcass();
    pressOn(*drinkButton);
    step(17);
    EXPECT_TRUE(water::drinkWater);
    EXPECT_TRUE(drinkButton->object().activeSelf());
    EXPECT_NEAR(drinkFill(), 17 * 0.05f, 1e-5f);
    step();
    EXPECT_FALSE(water::drinkWater);
    EXPECT_FALSE(drinkButton->object().activeSelf());
    EXPECT_EQ(drinkFill(), 0.0f);
    // The finger comes up on the hidden button: the flag stays clear.
    EXPECT_FALSE(rt.service<dw::EventSystem>().pointerUpObject(drinkButton->object()));
    step();
    EXPECT_FALSE(water::drinkWater);
}

TEST_F(Buttons, GaugesWithoutAnImageFillNothingAndEndNothing) {
    creatureByACarcass();
    eatButton->im = nullptr;
    eat::press = true;
    step(40);
    EXPECT_FALSE(eatgameplay::end);
    EXPECT_TRUE(eat::press);
}

}  // namespace
}  // namespace missiontest
