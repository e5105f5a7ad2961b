// Abnormal states (poison, silence, stun, web) and timed buffs of the character status: the
// resistance rolls, timings in game time, effects and clips, no stacking, and the bonuses.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CombatScene.h"
#include "engine/animation/Animation.h"
#include "engine/core/Messages.h"
#include "engine/core/Template.h"

namespace {

using States = CombatScene;

// Puts characters into a test scene, starts states with ApplyAbnormalStat or buffs with ApplyBuff,
// moves the clock on with advance and reads flags, health and bonuses back. States are numbered 0
// poison, 1 silence, 2 stun and 3 web; buffs are 1 barrier, 2 mbarrier, 3 brave and 4 faith. Time
// moves in frames, so the timing checks stand a little before or after the expected moment. This
// helper counts direct children and skips those already being destroyed, which can stay in the
// scene until the frame ends.
int countChildrenNamed(const dw::SceneObject& o, const std::string& name) {
    int n = 0;
    for (dw::Transform* c : o.transform().children()) {
        if (c->object().name() == name && !c->object().isDestroying()) ++n;
    }
    return n;
}

// Ticks come about 0.7 s apart, and the finite durations tried here give one tick per whole
// second: 5.5 gives five, 2.0 two, 1.0 one and 0.5 none. The poison therefore ends with its fifth
// tick near 3.5 s, not after 5.5 s.
TEST_F(States, PoisonTicksTwoPercentFiveTimesAndEnds) {
    StatusC& s = character("shark");
    s.maxHealth = 120;
    s.health = 100;
    s.ApplyAbnormalStat(0, 5.5f);
    EXPECT_TRUE(s.poison);
    advance(0.65f);
    EXPECT_EQ(s.health, 100);
    advance(0.1f);  // 0.75 s: the first tick (120 * 2 / 100 = 2.4, truncated)
    EXPECT_EQ(s.health, 98);
    advance(2.55f);  // 3.3 s: four ticks
    EXPECT_EQ(s.health, 92);
    EXPECT_TRUE(s.poison);
    advance(0.4f);  // 3.7 s: the fifth and last
    EXPECT_EQ(s.health, 90);
    EXPECT_FALSE(s.poison);
    advance(3.0f);
    EXPECT_EQ(s.health, 90);
}

// With 100 maximum health a tick takes 2, so 3 falls to 1. The next tick would give -1 and is held
// at 1, which keeps poison from causing a death or raising a tally.
TEST_F(States, PoisonNeverKillsNorLiftsHealth) {
    StatusC& s = character("shark");
    s.health = 3;
    s.ApplyAbnormalStat(0, 5.5f);
    advance(0.75f);
    EXPECT_EQ(s.health, 1);
    advance(3.0f);
    EXPECT_EQ(s.health, 1);
    EXPECT_FALSE(s.dead);
    EXPECT_EQ(MissionTallies::shark, 0);

    // A dead character that stays in the scene is not brought back to 1 health.
    StatusC& corpse = character("statue", "Untagged", 0);
    // An untagged character is not removed when it dies, so its poison can still tick. The floor
    // of 1 must not apply to it, or the first tick would lift 0 health to 1.
    corpse.OnDamage(500, 0);
    corpse.ApplyAbnormalStat(0, 3.0f);
    advance(2.5f);
    EXPECT_EQ(corpse.health, 0);
}

// C++ leaves the conversion of NaN or infinity to an integer undefined, so such durations need
// handling before they become a tick count. NaN and negative values start nothing. Infinity keeps
// ticking: 5 health falls to 3, then 1, and stays there.
TEST_F(States, PoisonOfNoOrEndlessDurationIsHandled) {
    StatusC& s = character("shark");
    s.ApplyAbnormalStat(0, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(s.poison);
    s.ApplyAbnormalStat(0, -3.0f);
    EXPECT_FALSE(s.poison);
    s.health = 5;
    s.ApplyAbnormalStat(0, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(s.poison);
    advance(10.0f);
    EXPECT_TRUE(s.poison);
    EXPECT_EQ(s.health, 1) << "a poison that never ends still never kills";
}

// One tick has fallen when the second call comes, and one is still due, so health ends at 100 - 2
// - 2 = 96. A restart with five new ticks would have left 88.
TEST_F(States, RunningPoisonIsNeitherRefreshedNorLengthened) {
    StatusC& s = character("shark");
    s.ApplyAbnormalStat(0, 2.0f);  // two ticks
    advance(1.0f);
    s.ApplyAbnormalStat(0, 5.5f);  // ignored
    advance(4.0f);
    EXPECT_EQ(s.health, 96);
    EXPECT_FALSE(s.poison);
}

// A poison without ticks must not leave its flag up, because a raised flag makes later calls do
// nothing. The 1.0 s poison that follows proves the way is free: it ticks once, to 98, and ends
// with that tick.
TEST_F(States, PoisonShorterThanOneTickEndsAtOnceAndBlocksNothing) {
    StatusC& s = character("shark");
    s.ApplyAbnormalStat(0, 0.5f);
    EXPECT_FALSE(s.poison);
    EXPECT_EQ(s.health, 100);
    s.ApplyAbnormalStat(0, 1.0f);
    EXPECT_TRUE(s.poison);
    advance(0.75f);
    EXPECT_EQ(s.health, 98);
    EXPECT_FALSE(s.poison);
}

TEST_F(States, PoisonShowsItsEffectWhileItLasts) {
    StatusC& s = character("shark");
    s.poisonEffect = dw::makeRecipe("PoisonCloud", [](dw::SceneObject&) {});
    s.ApplyAbnormalStat(0, 2.0f);
    EXPECT_EQ(countChildrenNamed(s.object(), "PoisonCloud"), 1);
    advance(0.75f);
    EXPECT_EQ(countChildrenNamed(s.object(), "PoisonCloud"), 1)
        << "the next tick's effect replaces the first";
    advance(1.0f);
    frames(1);
    EXPECT_EQ(countChildrenNamed(s.object(), "PoisonCloud"), 0);
}

TEST_F(States, ResistanceRolls) {
    struct RollCase {
        int resist;
        int minPasses, maxPasses;  // of 200 tries
    };
    // A resistance of 1 still lets every try through, as 0 and negative values do, while 100 and
    // above block all of them. At 99 a rare pass is allowed. At 50 about 100 passes are expected,
    // with a standard deviation near 7, so the bounds are wide, and the fixed seed makes the run
    // repeatable.
    const std::vector<RollCase> cases = {
        {0, 200, 200}, {1, 200, 200}, {50, 80, 124},   {99, 0, 10},
        {100, 0, 0},   {250, 0, 0},   {-40, 200, 200},
    };
    rt.random().seed(7);
    for (const RollCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "resistance " << c.resist);
        StatusC& s = character("target");
        s.statusResist.silenceResist = c.resist;
        int passes = 0;
        for (int i = 0; i < 200; ++i) {
            // A duration of 0 raises the flag at once and drops it within the next frame. Each try
            // needs that clean start, since a silence still running would ignore the call and be
            // counted as a pass.
            s.ApplyAbnormalStat(1, 0.0f);
            if (s.silence) ++passes;
            frames(1);
            ASSERT_FALSE(s.silence);
        }
        EXPECT_GE(passes, c.minPasses);
        EXPECT_LE(passes, c.maxPasses);
    }
}

TEST_F(States, EachStateRollsAgainstItsOwnResistance) {
    StatusC& s = character("target");
    s.statusResist = {100, 100, 100, 100};
    for (int id = 0; id < 4; ++id) s.ApplyAbnormalStat(id, 5.0f);
    EXPECT_FALSE(s.poison || s.silence || s.stun || s.web || s.freeze);

    // The order of the resistances differs from the state numbers: the third value belongs to web,
    // which is state 3, and not to stun, which is state 2.
    s.statusResist = {100, 100, 0, 100};  // only web gets through
    for (int id = 0; id < 4; ++id) s.ApplyAbnormalStat(id, 5.0f);
    EXPECT_TRUE(s.web);
    EXPECT_TRUE(s.freeze);
    EXPECT_FALSE(s.poison || s.silence || s.stun);
}

// Both states set the one freeze flag, and nothing counts how many hold it. Web ends at 2 s and
// clears it although the stun runs on to 5 s, so the stun flag can be up while freeze is down.
TEST_F(States, WebAndStunShareTheFreeze) {
    StatusC& s = character("whale", "Player", 0);
    s.ApplyAbnormalStat(3, 2.0f);
    s.ApplyAbnormalStat(2, 5.0f);
    EXPECT_TRUE(s.web && s.stun && s.freeze);
    advance(1.9f);
    EXPECT_TRUE(s.freeze);
    advance(0.2f);
    EXPECT_FALSE(s.web);
    EXPECT_FALSE(s.freeze) << "the first of the two to end clears it";
    EXPECT_TRUE(s.stun);
    advance(3.0f);
    EXPECT_FALSE(s.stun);
}

// The second call comes at 0.5 s and is ignored, so the silence still ends at 1.0 s, before the
// check at 1.1 s.
TEST_F(States, SilenceDoesNotFreezeAndARunningStateIsNotLengthened) {
    StatusC& s = character("shark");
    s.ApplyAbnormalStat(1, 1.0f);
    EXPECT_TRUE(s.silence);
    EXPECT_FALSE(s.freeze);
    advance(0.5f);
    s.ApplyAbnormalStat(1, 10.0f);
    advance(0.6f);
    EXPECT_FALSE(s.silence);
}

TEST_F(States, WaitsFollowGameTimeAndHaltWhilePaused) {
    StatusC& s = character("whale", "Player", 0);
    s.ApplyAbnormalStat(2, 1.0f);
    s.ApplyAbnormalStat(0, 5.5f);
    // With a time scale of 0 frames still run but no game time passes, so neither the stun nor the
    // first poison tick comes nearer.
    rt.time().setTimeScale(0.0f);
    frames(400);
    EXPECT_TRUE(s.stun);
    EXPECT_EQ(s.health, 100);
    rt.time().setTimeScale(0.5f);
    advance(1.5f);  // 0.75 s of game time
    EXPECT_TRUE(s.stun);
    EXPECT_EQ(s.health, 98);
    // Another 0.6 s at half speed adds 0.3 s, which brings game time to 1.05 s, just past the 1 s
    // stun.
    advance(0.6f);
    EXPECT_FALSE(s.stun);
}

TEST_F(States, UnknownStateNumbersDoNothing) {
    StatusC& s = character("shark");
    s.ApplyAbnormalStat(4, 5.0f);
    s.ApplyAbnormalStat(-1, 5.0f);
    EXPECT_FALSE(s.poison || s.silence || s.stun || s.web || s.freeze);
}

// Both templates are tilted by 90 degrees and the character is turned by 45, so the two rules for
// rotation give different results. Stun keeps the tilt in world space, while silence drops it and
// takes the character's rotation.
TEST_F(States, EffectsSitOnTheCharacterTurnedAsTheStateWants) {
    StatusC& s = character("shark");
    s.transform().setPosition({2, 0, 7});
    s.transform().setEulerAngles({0, 45, 0});
    auto tilted = [](const char* name) {
        return dw::makeRecipe(name, [](dw::SceneObject& o) {
            o.transform().setLocalEulerAngles({90, 0, 0});
        });
    };
    s.stunEffect = tilted("Stars");
    s.silenceEffect = tilted("Hush");
    s.ApplyAbnormalStat(2, 1.0f);
    s.ApplyAbnormalStat(1, 1.0f);

    dw::Transform* stars = s.transform().find("Stars");
    dw::Transform* hush = s.transform().find("Hush");
    ASSERT_NE(stars, nullptr);
    ASSERT_NE(hush, nullptr);
    EXPECT_LT(glm::length(stars->position() - dw::Vec3(2, 0, 7)), 1e-4f);
    EXPECT_LT(dw::angleBetween(stars->rotation(), dw::eulerToQuat({90, 0, 0})), 0.01f)
        << "stun keeps the template's own rotation";
    EXPECT_LT(dw::angleBetween(hush->rotation(), s.transform().rotation()), 0.01f)
        << "silence turns with the character";

    // The effect is a child at the character's own origin, so turning the character must not move
    // it.
    s.transform().setEulerAngles({0, 135, 0});
    EXPECT_LT(glm::length(stars->position() - dw::Vec3(2, 0, 7)), 1e-4f)
        << "the effect follows the character";
    advance(1.1f);
    frames(1);
    EXPECT_EQ(s.transform().find("Stars"), nullptr);
    EXPECT_EQ(s.transform().find("Hush"), nullptr);
}

// The clip comes from the status and is added to the model under its own name when the stun
// starts. It loops, so it would never stop by itself: the end of the stun at 1 s has to stop it.
TEST_F(States, StunPlaysItsClipOverEverythingOnTheModel) {
    StatusC& s = character("whale", "Player", 0);
    dw::SceneObject& model = rt.createObject("Model", &s.transform());
    auto& anim = model.addComponent<dw::Animation>();
    s.mainModel = &model;
    s.stunAnimation = std::make_shared<dw::AnimationClip>("dizzy", 1.0f, dw::WrapMode::Loop);
    s.ApplyAbnormalStat(2, 1.0f);
    ASSERT_TRUE(anim.hasClip("dizzy"));
    EXPECT_EQ(anim.state("dizzy").layer, 25);
    EXPECT_TRUE(anim.isPlaying("dizzy"));
    advance(0.5f);
    EXPECT_TRUE(anim.isPlaying("dizzy"));
    advance(0.6f);
    EXPECT_FALSE(anim.isPlaying("dizzy"));
}

// Stands in for the state-machine animation driver.
struct KinetixSpy : dw::Component {
    std::vector<std::string> played;
    void PlayAnim(std::string name) { played.push_back(std::move(name)); }
};
// Messages find their method by name, so this registration must exist before a status sends
// PlayAnim. Without it the spy would hear nothing.
const dw::MessageRegistrar<KinetixSpy> kPlayAnim("PlayAnim", &KinetixSpy::PlayAnim);

// With useKinetix set, the clip serves only for its name, which is sent to the driver as a
// message. The size check after 0.6 s shows that the end of the web sends no second one.
TEST_F(States, WebOnAStateMachineModelPlaysItsStateByName) {
    StatusC& s = character("whale", "Player", 0);
    auto& driver = s.object().addComponent<KinetixSpy>();
    s.useKinetix = true;
    s.webbedUpAnimation = std::make_shared<dw::AnimationClip>("Webbed", 1.0f);
    s.ApplyAbnormalStat(3, 0.5f);
    EXPECT_EQ(driver.played, std::vector<std::string>{"Webbed"});
    advance(0.6f);
    EXPECT_EQ(driver.played.size(), 1u);
}

// Three routines wait on the shark when it dies, and its object is gone after that frame. A
// routine that resumed later would work on a destroyed character, so running past all their end
// times is the real check here.
TEST_F(States, DyingDuringAStateEndsItsRoutineQuietly) {
    StatusC& s = character("shark");
    s.stunEffect = dw::makeRecipe("Stars", [](dw::SceneObject&) {});
    s.ApplyAbnormalStat(2, 2.0f);
    s.ApplyAbnormalStat(0, 5.5f);
    s.ApplyBuff(3, 2.0f, 10);
    advance(0.5f);
    s.OnDamage(500, 0);
    advance(3.0f);  // nothing left to resume
    EXPECT_EQ(MissionTallies::shark, 1);
}

// --- Buffs -------------------------------------------------------------------------------------

TEST_F(States, BraveRaisesAttackForItsTimeThenFalls) {
    StatusC& s = character("whale", "Player", 0);
    s.atk = 40;
    s.weaponAtk = 5;
    s.CalculateStatus();
    ASSERT_EQ(s.addAtk, 45);
    s.ApplyBuff(3, 10.0f, 25);
    EXPECT_TRUE(s.brave);
    EXPECT_EQ(s.addAtk, 70);
    advance(2.0f);
    // If this call were taken, the attack would become 95 by stacking or 50 + 45 by replacing. Its
    // 5 s must not count either: the first buff still ends at 10 s, between the checks at 9.9 s
    // and 10.1 s.
    s.ApplyBuff(3, 5.0f, 50);  // neither stacked nor refreshed
    EXPECT_EQ(s.addAtk, 70);
    advance(7.9f);
    EXPECT_EQ(s.addAtk, 70);
    advance(0.2f);
    EXPECT_FALSE(s.brave);
    EXPECT_EQ(s.buffAtk, 0);
    EXPECT_EQ(s.addAtk, 45);
    // The ignored call must leave no timer behind that takes its amount off a second time.
    advance(5.0f);
    EXPECT_EQ(s.addAtk, 45);
}

// While the barrier lasts, defence is 10 + 30, so 50 leaves 10; afterwards it leaves 40. The three
// hits add up to the 100 starting health, so the last one also kills, and the amount is still
// returned.
TEST_F(States, BarrierTakesItsAmountOffPhysicalHits) {
    StatusC& s = character("whale", "Player", 0);
    s.def = 10;
    s.ApplyBuff(1, 8.0f, 30);
    EXPECT_TRUE(s.barrier);
    EXPECT_EQ(s.OnDamage(50, 0), "10");
    EXPECT_EQ(s.OnMagicDamage(50, 0), "50") << "barrier does not guard against magic";
    advance(8.1f);
    EXPECT_FALSE(s.barrier);
    EXPECT_EQ(s.OnDamage(50, 0), "40");
}

TEST_F(States, EachBuffRaisesItsOwnBonus) {
    StatusC& s = character("whale", "Player", 0);
    s.health = s.maxHealth = 10000;
    s.matk = 8;
    s.ApplyBuff(2, 1.0f, 20);
    s.ApplyBuff(4, 1.0f, 12);
    EXPECT_TRUE(s.mbarrier && s.faith);
    EXPECT_EQ(s.buffMdef, 20);
    EXPECT_EQ(s.addMatk, 20);
    EXPECT_EQ(s.OnMagicDamage(50, 0), "30");
    advance(1.1f);
    EXPECT_FALSE(s.mbarrier || s.faith);
    EXPECT_EQ(s.buffMdef, 0);
    EXPECT_EQ(s.addMatk, 8);
}

// A buff recalculates the status at its start and at its end. If the percentage were taken of the
// raised limit, 110 would grow to 121, so the base has to be kept apart from it.
TEST_F(States, ABuffThatStartsAndEndsLeavesTheLimitsAsTheyWere) {
    StatusC& s = character("whale", "Player", 0);
    s.addHPpercent = 10;
    s.addMPpercent = 20;
    s.CalculateStatus();
    s.health = s.maxHealth;
    ASSERT_EQ(s.maxHealth, 110);
    ASSERT_EQ(s.maxMana, 120);
    s.ApplyBuff(3, 1.0f, 5);
    EXPECT_EQ(s.maxHealth, 110);
    advance(1.1f);
    EXPECT_FALSE(s.brave);
    EXPECT_EQ(s.maxHealth, 110);
    EXPECT_EQ(s.maxMana, 120);
    EXPECT_EQ(s.health, 110);

    s.ApplyBuff(1, 1.0f, 5);
    // The end of the buff picks this change up: 150 over the base of 100, where 110 as the base
    // would give 165.
    s.addHPpercent = 50;  // changed while the buff runs
    advance(1.1f);
    EXPECT_EQ(s.maxHealth, 150) << "the new percentage rises over the same base of 100";
}

TEST_F(States, UnknownBuffNumbersDoNothing) {
    StatusC& s = character("whale", "Player", 0);
    s.atk = 3;
    for (int id : {0, 5, -2}) s.ApplyBuff(id, 5.0f, 99);
    EXPECT_FALSE(s.barrier || s.mbarrier || s.brave || s.faith);
    EXPECT_EQ(s.buffAtk + s.buffDef + s.buffMatk + s.buffMdef, 0);
    // A recalculation would have set addAtk to 3, the value of atk.
    EXPECT_EQ(s.addAtk, 0) << "no recalculation happened either";
}

}  // namespace
