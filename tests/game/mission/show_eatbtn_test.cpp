// show_eatbtn: a prey's eating volume asks for the eat button while the creature is inside, and
// a meal ended there shows "Exp 10" once and removes the prey half a second later.

#include "game/mission/show_eatbtn.h"

#include "MealScene.h"

namespace missiontest {
namespace {

class PreyVolume : public MealScene {
protected:
    PreyVolume() { popups().clear(); }
};

TEST_F(PreyVolume, TheCreatureInsideAsksForTheButtonAndLeavingTakesItBack) {
    creatureThatEats();
    prey({0.0f, 1.0f, 20.0f});
    step();
    EXPECT_FALSE(show_eatbtn::showeatbtn);
    player->transform().setPosition({0.0f, 0.05f, 20.0f});
    step();
    EXPECT_TRUE(show_eatbtn::showeatbtn);
    EXPECT_TRUE(eatButtonShown());
    player->transform().setPosition({0.0f, 0.05f, 0.0f});
    step();
    EXPECT_FALSE(show_eatbtn::showeatbtn);
    EXPECT_FALSE(eatButtonShown());
}

TEST_F(PreyVolume, OthersInsideDoNotAskForIt) {
    creatureThatEats();
    prey({0.0f, 1.0f, 20.0f});
    dw::SceneObject& fish = rt.createObject("Fish");
    fish.setTag("fish");
    fish.transform().setPosition({0.0f, 1.0f, 20.0f});
    fish.addComponent<dw::SphereCollider>().radius = 0.5f;
    step(3);
    EXPECT_FALSE(show_eatbtn::showeatbtn);
}

TEST_F(PreyVolume, AMealEndedInsideShowsThePopupOnceAndRemovesThePreyHalfASecondLater) {
    creatureThatEats();
    show_eatbtn& seal = prey({0.0f, 1.0f, 0.0f});
    step();
    eatUntilFull();
    ASSERT_TRUE(eatgameplay::end);
    step();  // the next physics step ends the meal at the prey
    EXPECT_EQ(seal.j, 1);
    EXPECT_FALSE(show_eatbtn::showeatbtn);
    EXPECT_FALSE(eatButtonShown());
    step(30);  // every step while the meal stays ended starts another removal
    ASSERT_NE(rt.find("Seal"), nullptr);
    step(2);  // 0.5 s after the first removal started
    EXPECT_EQ(rt.find("Seal"), nullptr);
    EXPECT_FALSE(eatgameplay::end);
    EXPECT_EQ(popups(), std::vector<std::string>{"Exp 10"});
}

TEST_F(PreyVolume, APreyWithoutAPopupIsStillRemoved) {
    creatureThatEats();
    prey({0.0f, 1.0f, 0.0f}, false);
    step();
    eatUntilFull();
    step(33);
    EXPECT_EQ(rt.find("Seal"), nullptr);
    EXPECT_FALSE(eatgameplay::end);
    EXPECT_TRUE(popups().empty());
}

}  // namespace
}  // namespace missiontest
