// eatgameplay: which of prey and carcass shows the eat button, the "Eating" clip, the end of a
// meal on a carcass (it drops, goes a second later, and the creature regains health) and the
// mana a drink gives.

#include "game/mission/eatgameplay.h"

#include "MealScene.h"

namespace missiontest {
namespace {

using dw::Vec3;

using EatingDriver = MealScene;

TEST_F(EatingDriver, StartsTheClockAndTakesItsOwnClipPlayer) {
    // Set to half speed first, so that a scale of 1 afterwards can only come from the component's
    // start.
    rt.time().setTimeScale(0.5f);
    creatureThatEats();
    EXPECT_EQ(rt.time().timeScale(), 1.0f);
    EXPECT_EQ(driver->anim.get(), anim);
    EXPECT_EQ(anim->state("Eating").layer, eatgameplay::kEatingLayer)
        << "chewing plays over the swimming";
}

TEST_F(EatingDriver, FindsTheEatButtonByNameWhenTheSceneNamesNone) {
    creature({0.0f, 0.05f, 0.0f}, [&] { driver = &model->addComponent<eatgameplay>(); });
    eatButton = &onScreenButton<eat>("EatButton");
    dw::SceneObject& late = rt.createObject("Late");
    // This second component is added once the button exists and its eatbtn is left unset, so the
    // step has to fill it in by name.
    eatgameplay& second = late.addComponent<eatgameplay>();
    step();
    EXPECT_EQ(second.eatbtn.get(), &eatButton->object());
}

struct ButtonCase {
    const char* what;
    // Puts a prey's volume around the creature, which on its own is enough to show the button.
    bool inPrey;
    float carcassAt;  // distance to a carcass, negative for none
    // When false the creature loses its player tag, and neither prey nor carcass may show the
    // button.
    bool withPlayer;
    bool shown;
};
class EatButtonRule : public MealScene, public testing::WithParamInterface<ButtonCase> {};

// A carcass overrides the prey's answer in both directions: up to and including 5 units it shows
// the button, farther away it hides it. With a prey around the creature and a carcass at 8, the
// button is therefore hidden.
TEST_P(EatButtonRule, PreyFirstThenTheCarcassHasTheLastWord) {
    const ButtonCase& k = GetParam();
    creatureThatEats();
    if (k.inPrey) prey({0.0f, 1.0f, 0.0f});
    if (k.carcassAt >= 0.0f) carcass(position() + Vec3(k.carcassAt, 0.0f, 0.0f));
    if (!k.withPlayer) player->setTag("Untagged");
    // The button starts in the opposite state, so a driver that never touches it fails every case.
    eatButton->object().setActive(!k.shown);
    step(2);
    EXPECT_EQ(eatButtonShown(), k.shown);
    if (k.carcassAt >= 0.0f && k.withPlayer) {
        EXPECT_NEAR(driver->dist, k.carcassAt, 1e-4f);
    }
}
INSTANTIATE_TEST_SUITE_P(Cases, EatButtonRule,
                         testing::Values(ButtonCase{"Nothing", false, -1.0f, true, false},
                                         ButtonCase{"InAPreysVolume", true, -1.0f, true, true},
                                         ButtonCase{"CarcassAtFive", false, 5.0f, true, true},
                                         ButtonCase{"CarcassFarther", false, 5.5f, true, false},
                                         ButtonCase{"InAPreyWithACarcassFarAway", true, 8.0f, true,
                                                    false},
                                         ButtonCase{"NoPlayer", true, 1.0f, false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(EatingDriver, ChewsWhileEatingAtAPreyOrACarcassAndTurnsStraightWhenLetGo) {
    creatureThatEats();
    prey({0.0f, 1.0f, 0.0f});
    step();
    // A roll of 30 degrees makes it visible when the driver resets the rotation: not while the
    // button is held, but on release.
    model->transform().setLocalEulerAngles({0.0f, 0.0f, 30.0f});
    pressOn(*eatButton);
    step();
    EXPECT_TRUE(anim->isPlaying("Eating"));
    EXPECT_NEAR(model->transform().localEulerAngles().z, 30.0f, 1e-3f) << "held: left as it is";
    releaseOn(*eatButton);
    step();
    // A quaternion and its negative are the same rotation, so a w of 1 or -1 both mean no
    // rotation.
    EXPECT_NEAR(std::abs(model->transform().localRotation().w), 1.0f, 1e-6f);

    // Without this stop the clip from the first half could still be playing and satisfy the last
    // check.
    anim->stop();
    player->transform().setPosition({0.0f, 0.05f, 30.0f});  // out of the prey, by a carcass
    // Placed after the move, because the carcass position is taken relative to where the creature
    // now is.
    carcass(position() + Vec3(2.0f, 0.0f, 0.0f));
    pressOn(*eatButton);
    step(2);
    EXPECT_TRUE(anim->isPlaying("Eating"));
}

// The meal's end runs in every frame in which the flag and `end` are both set, from the frame the
// finger is lifted after the gauge filled, until the carcass goes a second later.
struct Meal {
    // Health before the meal.
    int health;
    std::vector<int> frames;  // health after each frame from the lift on
};
class CarcassMeal : public MealScene, public testing::WithParamInterface<Meal> {};

// The full gauge has already flipped the press flag back to false while the finger is still down.
// Lifting it flips the flag to true again, and only then are the flag and `end` both set, so the
// gain starts with the release.
TEST_P(CarcassMeal, RaisesHealthBy40AFrameWhile199OrLess) {
    const Meal& k = GetParam();
    creatureThatEats();
    dw::SceneObject& body = carcass(position() + Vec3(2.0f, 0.0f, 0.0f));
    status->health = k.health;
    eatUntilFull();
    ASSERT_TRUE(eatgameplay::end);
    ASSERT_FALSE(eat::press);
    step(3);
    EXPECT_EQ(status->health, k.health) << "nothing until the finger is lifted";
    releaseOn(*eatButton);
    for (std::size_t f = 0; f < k.frames.size(); ++f) {
        step();
        EXPECT_EQ(status->health, k.frames[f]) << "frame " << f;
    }
    EXPECT_TRUE(body.getComponent<dw::Rigidbody>()->useGravity) << "the carcass drops";
    EXPECT_FALSE(eatButtonShown());
}
// The limit is tested before each gain, so health can pass it: 100 goes to 140, 180 and 220, then
// stops. 199 still gains once and ends at 239, while 200 gains nothing.
INSTANTIATE_TEST_SUITE_P(Healths, CarcassMeal,
                         testing::Values(Meal{190, {230, 230, 230}},
                                         Meal{100, {140, 180, 220, 220, 220}},
                                         Meal{199, {239, 239}}, Meal{200, {200, 200}}),
                         [](const auto& info) {
                             return "Health" + std::to_string(info.param.health);
                         });

TEST_F(EatingDriver, TheCarcassGoesASecondAfterTheMealEndsAndTheMealIsOver) {
    creatureThatEats();
    carcass(position() + Vec3(2.0f, 0.0f, 0.0f));
    status->health = 100;
    eatUntilFull();
    releaseOn(*eatButton);
    step(64);  // the lift reaches the button in the first of these, which starts the removal
    ASSERT_NE(rt.find("Carcass"), nullptr);
    EXPECT_TRUE(eatgameplay::end);
    // The first step after the lift starts the removal and 64 more make up its second, so the
    // carcass is still there after 64 steps and gone after the 65th.
    step();
    EXPECT_EQ(rt.find("Carcass"), nullptr);
    EXPECT_FALSE(eatgameplay::end);
    EXPECT_FALSE(eat::press);
    EXPECT_EQ(status->health, 220);
    // Longer than another removal would take, so a meal that had not really ended would show up as
    // a further change in health.
    step(70);
    EXPECT_EQ(status->health, 220);
}

// The removal does not remember the carcass that was eaten. When its second runs out it takes
// whichever carcass the look-up holds by then, here one that was never eaten.
TEST_F(EatingDriver, ARemovalTakesTheCarcassTheLookUpHoldsWhenItRunsOut) {
    creatureThatEats();
    carcass(position() + Vec3(2.0f, 0.0f, 0.0f), "First");
    eatUntilFull();
    releaseOn(*eatButton);
    step();
    rt.destroy(*rt.find("First"));  // gone by other means
    carcass(position() + Vec3(3.0f, 0.0f, 0.0f), "Second");
    step(64);
    EXPECT_EQ(rt.find("Second"), nullptr);
}

TEST_F(EatingDriver, DrinkingChewsAndRaisesManaWhile100OrLess) {
    creatureThatEats();
    // Just under the limit: one frame adds 0.06 and gives 100.04, which is above 100, so the
    // following three frames add nothing although the flag is still set.
    status->mana = 99.98f;
    water::drinkWater = true;
    step();
    EXPECT_NEAR(status->mana, 100.04f, 1e-4f);
    EXPECT_TRUE(anim->isPlaying("Eating"));
    step(3);
    EXPECT_NEAR(status->mana, 100.04f, 1e-4f) << "no further gain";
    // The flag is static and outlives this scene's objects.
    water::drinkWater = false;
}

TEST_F(EatingDriver, WithoutACreatureNothingIsShownOrRaised) {
    creatureThatEats();
    player->setTag("Untagged");
    status->mana = 10.0f;
    water::drinkWater = true;
    // Near enough to show the button if the creature still had its tag.
    carcass({0.0f, 1.0f, 1.0f});
    step(2);
    EXPECT_FALSE(eatButtonShown());
    EXPECT_EQ(status->mana, 10.0f);
}

}  // namespace
}  // namespace missiontest
