// The enemy AI: its set-up, the target search, waking, the chase and giving it up, the attack's
// rhythm, the flinch, the crocodile's water clips, the skills, and the passive enemy's patrol
// requests.

#include "game/foundation/AIsetC.h"

#include "EnemyScene.h"
#include "engine/animation/Animator.h"
#include "game/foundation/Enterwater.h"

namespace enemytest {
namespace {

using dw::Vec3;
using State = AIsetC::AIState;

class EnemyAI : public EnemyScene {
protected:
    // Distance on the ground plane, with the height left out: an offset of (3, 7, 4) gives 5. This
    // lets a chase be measured against a target that stands higher or lower.
    [[nodiscard]] float horizontalGap(const dw::SceneObject& target) const {
        const Vec3 d = target.transform().position() - ai->transform().position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
};

// --- Set-up and the target search ----------------------------------------------------------------

TEST_F(EnemyAI, SetsItselfUpFromItsStatusAndTagsItselfEnemy) {
    AIsetC& brain = enemy({0.0f, 1.0f, 0.0f}, true);
    EXPECT_EQ(brain.object().tag(), "Enemy");
    // With no attack point assigned, the enemy uses its own transform.
    EXPECT_EQ(brain.attackPoint.get(), &brain.transform());
    EXPECT_EQ(brain.atk, 12);
    EXPECT_EQ(brain.matk, 7);
    EXPECT_EQ(status->model.get(), model);
    EXPECT_FALSE(status->kinetix);
    EXPECT_EQ(brain.followState, State::Idle);
    EXPECT_TRUE(anim->isPlaying("idle"));
    EXPECT_FLOAT_EQ(brain.detectRange, 15.0f);
}

TEST_F(EnemyAI, AnAggressiveEnemyTakesTheNearestPlayerOrAllyOnTheHuntedLayer) {
    creature({9.0f, 0.0f, 0.0f});
    dw::SceneObject& ally = creature({0.0f, 0.0f, 6.0f}, "Ally");
    creature({0.0f, 0.0f, 2.0f}, "Untagged");  // nearer, but no target
    // Tagged "Player" on another layer: the search does not look there (content keeps every
    // target on the hunted layer).
    creature({0.0f, 0.0f, -1.0f}, "Player", 0);
    // The ally 6 units away wins over the player at 9. The creatures at 2 and 1 units are nearer,
    // but the first has the wrong tag and the second the wrong layer.
    AIsetC& brain = enemy({0.0f, 0.0f, 0.0f}, true);
    EXPECT_EQ(brain.followTarget.get(), &ally.transform());

    // Nothing within reach: the target is kept.
    ally.transform().setPosition({0.0f, 0.0f, 40.0f});
    // The target is cleared so that the search has to find one afresh; with the ally 40 units off,
    // the player 9 units away is what remains.
    brain.followTarget.reset();
    brain.FindClosestEnemy();
    ASSERT_NE(brain.followTarget.get(), nullptr);
    EXPECT_EQ(brain.followTarget->object().name(), "Player");
    rt.find("Player")->transform().setPosition({0.0f, 0.0f, 200.0f});
    // The target is not cleared this time, so a pointer that is still set was kept from the search
    // before.
    brain.FindClosestEnemy();
    EXPECT_NE(brain.followTarget.get(), nullptr) << "kept when none is found";
}

TEST_F(EnemyAI, OfTwoTargetsAtTheSameDistanceTheFirstInTheEnginesOrderStays) {
    dw::SceneObject& first = creature({5.0f, 0.0f, 0.0f});
    creature({-5.0f, 0.0f, 0.0f}, "Ally");
    AIsetC& brain = enemy({0.0f, 0.0f, 0.0f}, true);
    // Both are 5 units away. An equal distance does not replace the target already chosen.
    EXPECT_EQ(brain.followTarget.get(), &first.transform());
}

TEST_F(EnemyAI, AHurtEnemySearchesBeyondItsSightAsFarAsItsLostSight) {
    creature({0.0f, 0.0f, 110.0f});
    AIsetC& brain = enemy({0.0f, 0.0f, 0.0f}, true);
    EXPECT_EQ(brain.followTarget.get(), nullptr) << "110 units away, out of a range of 15";
    // One lost point is enough to count as hurt and widen the search.
    status->health = 99;
    frames(1);
    EXPECT_NE(brain.followTarget.get(), nullptr) << "15 + 100 + 3 = 118 while hurt";
}

// --- Waking -------------------------------------------------------------------------------------

TEST_F(EnemyAI, AnAggressiveEnemyWakesForATargetInRangeAndWithinFourUnitsOfHeight) {
    struct Case {
        Vec3 target;
        bool wakes;
    };
    // The enemy stands at height 1, so the limits are tested around that: 5 - 1 = 4 still wakes
    // it, while 6 - 1 = 5 and 1 - (-4) = 5 do not.
    const Case cases[] = {
        {{0.0f, 1.0f, 10.0f}, true},    // level, 10 away
        {{0.0f, 5.0f, 10.0f}, true},    // 4 higher
        {{0.0f, 6.0f, 10.0f}, false},   // 5 higher
        {{0.0f, -4.0f, 10.0f}, false},  // 5 lower
        {{0.0f, 1.0f, 14.9f}, true},
        {{0.0f, 1.0f, 15.5f}, false},  // found by the search, but not within sight
    };
    for (const Case& c : cases) {
        clear();
        dw::SceneObject& target = creature({0.0f, 0.0f, 0.0f});
        target.transform().setPosition(c.target);
        AIsetC& brain = enemy({0.0f, 1.0f, 0.0f}, true);
        // The target is handed over directly, so that the cases judge the rule for waking and do
        // not depend on what the search finds.
        brain.followTarget = &target.transform();
        frames(2);
        EXPECT_EQ(brain.followState != State::Idle, c.wakes)
            << "target at " << c.target.x << ", " << c.target.y << ", " << c.target.z;
    }
}

TEST_F(EnemyAI, APassiveEnemyNeverNoticesThePlayerByDistanceAndHuntsOnceHurt) {
    dw::SceneObject& player = creature({0.0f, 0.0f, 6.0f});
    AIsetC& brain = enemy({0.0f, 0.0f, 0.0f}, false);
    // The player is 6 units away and already the target, so for 60 frames only the passive nature
    // holds the enemy back.
    brain.followTarget = &player.transform();
    frames(60);
    EXPECT_EQ(brain.followState, State::Idle);
    // A passive enemy's range is zero, so no distance brings the player within it.
    EXPECT_FLOAT_EQ(brain.detectRange, 0.0f);
    EXPECT_TRUE(blows.empty());

    status->health = 90;  // the first wound
    frames(1);
    EXPECT_EQ(brain.followState, State::Moving);
    EXPECT_TRUE(anim->isPlaying("swim"));
    // A passive chaser runs straight ahead: it does not turn to its target while chasing.
    const Vec3 before = brain.transform().position();
    // 8 frames are a quarter of a second, which at 4 units a second makes 1 unit; the check
    // accepts anything over 0.9.
    frames(8);
    EXPECT_GT(brain.transform().position().z, before.z + 0.9f);
}

TEST_F(EnemyAI, APassiveEnemyAsksItsPatrolToRunWhileThePlayerIsNear) {
    dw::SceneObject& player = creature({0.0f, 0.0f, 30.0f});
    AIsetC* brain = nullptr;
    FakePatrol* patrol = nullptr;
    {
        // Built by hand because this enemy needs a patrol beside its AI, to receive the requests
        // to run.
        dw::BuildScope scope(rt);
        dw::SceneObject& o = rt.createObject("Dolphin");
        o.addComponent<FakeStatus>();
        patrol = &o.addComponent<FakePatrol>();
        brain = &o.addComponent<AIsetC>();
    }
    struct Step {
        float z;
        bool run;
    };
    // Raised under 15, lowered over 17, kept in between.
    for (const Step& s : {Step{20.0f, false}, Step{14.0f, true}, Step{16.5f, true},
                          Step{17.5f, false}, Step{16.0f, false}, Step{10.0f, true}}) {
        player.transform().setPosition({0.0f, 0.0f, s.z});
        frames(1);
        // The order of the steps matters, as the answer between 15 and 17 depends on the one
        // before: 16.5 after 14 stays raised, while 16 after 17.5 stays lowered.
        EXPECT_EQ(patrol->run, s.run) << "player at " << s.z;
        // The player stands straight ahead on the Z axis and the enemy stays at the origin, so the
        // distance is simply z.
        EXPECT_NEAR(brain->distance1, s.z, 1e-4f);
        EXPECT_EQ(brain->gos.get(), &player);
    }
}

// --- The chase ----------------------------------------------------------------------------------

TEST_F(EnemyAI, AChaseRunsAtItsSpeedAndTurnsToTheTargetAtItsOwnHeight) {
    // The target is off to the side and one unit lower, so the chase needs a quarter turn and has
    // a height difference to ignore.
    dw::SceneObject& player = creature({10.0f, -1.0f, 0.0f});
    AIsetC& brain = enemy({0.0f, 0.0f, 0.0f}, true);
    frames(1);  // wakes and turns
    ASSERT_EQ(brain.followState, State::Moving);
    const float before = horizontalGap(player);
    // 32 frames make one second, so the gap of about 10 shrinks to about 6.
    frames(32);
    EXPECT_NEAR(before - horizontalGap(player), 4.0f, 0.3f) << "4 units a second";
    EXPECT_NEAR(brain.transform().position().y, 0.0f, 1e-3f) << "no gravity, no climbing";
    // The direction must be level. Looking down at the target's real height from 10 units away
    // would give 10 / sqrt(101) = 0.995, which is outside the tolerance.
    EXPECT_NEAR(glm::dot(brain.transform().forward(), Vec3(1.0f, 0.0f, 0.0f)), 1.0f, 1e-3f);
}

TEST_F(EnemyAI, AChaseThatReachesLostSightEndsIdleWithHealthRestored) {
    dw::SceneObject& player = creature({0.0f, 0.0f, 30.0f});
    AIsetC& brain = enemy({0.0f, 0.0f, 0.0f}, true);
    // At 30 units the player is out of the normal range of 15; the wound is what makes the enemy
    // find it and give chase.
    status->health = 40;
    frames(2);
    ASSERT_EQ(brain.followState, State::Moving);
    // Just past the lost sight of 100. The enemy covers an eighth of a unit per frame, so the few
    // frames it has chased cannot bring the gap back under the limit.
    player.transform().setPosition({0.0f, 0.0f, 101.0f});
    frames(1);
    EXPECT_EQ(brain.followState, State::Idle);
    // Restoring the health matters for the state as well: a hurt enemy would go on searching at
    // the wider reach and could wake again.
    EXPECT_EQ(status->health, 100);
    EXPECT_TRUE(anim->isPlaying("idle"));
    frames(10);
    EXPECT_EQ(brain.followState, State::Idle) << "healthy again, and the target is far";
}

// --- Attacks ------------------------------------------------------------------------------------

TEST_F(EnemyAI, NextToItsTargetItStrikesAfterItsWindUpAndThenEveryEightTenths) {
    creature({0.0f, 0.0f, 1.5f});
    AIsetC& brain = enemy({0.0f, 0.5f, 0.0f}, true);
    ASSERT_EQ(brain.followState, State::Moving);  // woke in its first frame
    frames(1);
    ASSERT_EQ(brain.followState, State::Pausing);
    const float stopped = now();
    EXPECT_TRUE(brain.attacking);
    EXPECT_TRUE(brain.freeze);
    EXPECT_TRUE(anim->isPlaying("bite"));
    advance(3.0f);
    // Blows fall at 0.3, 1.1, 1.9 and 2.7 seconds after the stop, so three seconds hold four of
    // them.
    ASSERT_GE(blows.size(), 4u);
    // Blows can only happen on a frame, hence the tolerance of one frame.
    EXPECT_NEAR(blows[0].time - stopped, 0.3f, kDt);
    for (std::size_t i = 1; i < blows.size(); ++i)
        EXPECT_NEAR(blows[i].time - blows[i - 1].time, 0.8f, kDt) << "blow " << i;
    EXPECT_EQ(brain.followState, State::Pausing);

    // The blow carries the enemy's attack values, its side and the enemy itself.
    const BulletStatusC& bullet = *blows[0].bullet;
    EXPECT_EQ(bullet.shooterTag, "Enemy");
    EXPECT_EQ(bullet.shooter.get(), &brain.object());
    EXPECT_EQ(bullet.playerAttack, 12);
}

TEST_F(EnemyAI, AFlinchDuringTheWindUpDropsTheBlowAndTheEnemyChasesAgain) {
    creature({0.0f, 0.0f, 1.5f});
    AIsetC& brain = enemy({0.0f, 0.5f, 0.0f}, true);
    frames(1);
    ASSERT_TRUE(brain.attacking);
    // Sent by name, the way another object can reach it without knowing the type; the other tests
    // call Flinch directly.
    brain.object().sendMessage("Flinch", Vec3(0.0f, 0.0f, -1.0f));
    EXPECT_TRUE(brain.cancelAttack);
    EXPECT_TRUE(brain.flinch);
    // The state changes at once, while the wind-up already running has yet to end.
    EXPECT_EQ(brain.followState, State::Moving);
    EXPECT_TRUE(anim->isPlaying("hurt"));
    // Knocked back along the blow for 0.2 s; the wind-up ends without a blow.
    const float z0 = brain.transform().position().z;
    // Covers both the knock-back of 0.2 s and the wind-up of 0.3 s, so a blow that had not been
    // dropped would show by now.
    advance(0.3f);
    EXPECT_TRUE(blows.empty());
    EXPECT_FALSE(brain.attacking);
    EXPECT_FALSE(brain.flinch);
    // The target is towards +Z, so a push along -Z drives the enemy away from it, by more than 0.8
    // units.
    EXPECT_LT(brain.transform().position().z, z0 - 0.8f);
    // It closes in again and strikes anew.
    advance(1.5f);
    EXPECT_FALSE(blows.empty());
}

TEST_F(EnemyAI, AStableEnemyIgnoresFlinchAltogether) {
    creature({0.0f, 0.0f, 1.5f});
    AIsetC& brain = enemy({0.0f, 0.5f, 0.0f}, true);
    brain.stability = true;
    brain.hurtVoice = std::make_shared<dw::AudioClip>("yelp", 1, 8000, std::vector<float>(800));
    frames(1);
    brain.Flinch({0.0f, 0.0f, -1.0f});
    EXPECT_FALSE(brain.cancelAttack);
    EXPECT_FALSE(brain.flinch);
    EXPECT_FALSE(anim->isPlaying("hurt"));
    // Long enough for the wind-up of 0.3 s but short of the second blow at 1.1 s, so exactly one
    // blow shows that the flinch changed nothing.
    advance(0.4f);
    EXPECT_EQ(blows.size(), 1u);
}

TEST_F(EnemyAI, AStunnedEnemyStopsStrikingAndStrikesAgainOnceFree) {
    creature({0.0f, 0.0f, 1.5f});
    AIsetC& brain = enemy({0.0f, 0.5f, 0.0f}, true);
    frames(1);
    // Half a second lies between the first blow at 0.3 s and the second at 1.1 s, which puts the
    // stun into the recovery.
    advance(0.5f);
    ASSERT_EQ(blows.size(), 1u);
    status->freeze = true;  // stunned during the recovery
    // Without the stun, further blows would have come at 1.1, 1.9 and 2.7 seconds.
    advance(3.0f);
    EXPECT_EQ(blows.size(), 1u) << "no blow while stunned";
    EXPECT_FALSE(brain.attacking);
    status->freeze = false;
    // Room for a fresh wind-up of 0.3 s and its blow, but not for another one 0.8 s later.
    advance(0.5f);
    EXPECT_EQ(blows.size(), 2u);
}

TEST_F(EnemyAI, WithoutATargetAFinishedAttackFallsBackToIdle) {
    dw::SceneObject& player = creature({0.0f, 0.0f, 1.5f});
    AIsetC& brain = enemy({0.0f, 0.5f, 0.0f}, true);
    frames(1);
    ASSERT_TRUE(brain.attacking);
    // The target disappears in the middle of the wind-up. One second lets the attack run out,
    // after which the enemy has nothing left to chase.
    rt.destroy(player);
    advance(1.0f);
    EXPECT_EQ(brain.followState, State::Idle);
    EXPECT_TRUE(anim->isPlaying("idle"));
}

// --- The crocodile ------------------------------------------------------------------------------

TEST_F(EnemyAI, ACrocodileInWaterSwimsAndBitesWithItsWaterClips) {
    for (bool inWater : {false, true}) {
        clear();
        // The flag is static, so both passes set it outright, the dry one too.
        Enterwater::swim = inWater;
        AIsetC& croc = enemy({0.0f, 0.0f, 0.0f}, true, "crocodile");
        // The water clips are added before the target exists, so they are in place when the chase
        // starts and picks its clip.
        for (const char* name : {AIsetC::kSwimClip, AIsetC::kSwimAttackClip})
            anim->addClip(clip(name, dw::WrapMode::Once));
        creature({0.0f, 0.0f, 6.0f});
        frames(1);
        ASSERT_EQ(croc.followState, State::Moving);
        EXPECT_EQ(anim->isPlaying("Swiming Leg"), inWater);
        EXPECT_EQ(anim->isPlaying("swim"), !inWater);
        // Waits for the attack but gives up after 100 frames, about three seconds, so a crocodile
        // that never bites fails the check below instead of hanging the test. Covering 6 units at
        // 4 units a second takes at most 1.5 s.
        for (int i = 0; i < 100 && !croc.attacking; ++i) frames(1);
        ASSERT_TRUE(croc.attacking);
        EXPECT_EQ(anim->isPlaying("Swiming Attack"), inWater);
        EXPECT_EQ(anim->isPlaying("bite"), !inWater);
    }
}

TEST_F(EnemyAI, OnlyACreatureNamedCrocodileTakesTheWaterClips) {
    // The water and the swimming clip are both there, so the capital C in the name is the one
    // thing that rules the clip out.
    Enterwater::swim = true;
    enemy({0.0f, 0.0f, 0.0f}, true, "Crocodile");
    anim->addClip(clip(AIsetC::kSwimClip));
    creature({0.0f, 0.0f, 6.0f});
    frames(1);
    EXPECT_TRUE(anim->isPlaying("swim"));
    EXPECT_FALSE(anim->isPlaying("Swiming Leg"));
}

// --- Skills -------------------------------------------------------------------------------------

TEST_F(EnemyAI, ASkillWindsUpLaunchesAndRecovers) {
    creature({0.0f, 0.0f, 6.0f});
    AIsetC& brain = enemy({0.0f, 0.0f, 0.0f}, true);
    anim->addClip(clip("cast", dw::WrapMode::Once));
    // Standing still keeps the target 6 units away, beyond the reach of a bite, so the one blow
    // recorded must be the skill's.
    brain.speed = 0.0f;  // stays where it is
    // The wind-up and the recovery take half a second each, and a reach of 10 covers the 6 units
    // to the target.
    brain.ActivateSkill(blow(), 0.5f, 0.5f, "cast", 10.0f);
    EXPECT_TRUE(brain.castSkill);
    EXPECT_TRUE(brain.freeze);
    EXPECT_TRUE(anim->isPlaying("cast"));
    const float cast = now();
    advance(0.6f);
    ASSERT_EQ(blows.size(), 1u);
    EXPECT_NEAR(blows[0].time - cast, 0.5f, kDt);
    EXPECT_EQ(blows[0].bullet->shooterTag, "Enemy");
    // 1.1 s after the cast, past the full second that the skill takes.
    advance(0.5f);
    EXPECT_FALSE(brain.castSkill);
    EXPECT_FALSE(brain.freeze);
}

TEST_F(EnemyAI, ASkillIsRefusedFromTooFarWhileSilencedHeldOrCastingAndAFlinchDropsIt) {
    creature({0.0f, 0.0f, 6.0f});
    AIsetC& brain = enemy({0.0f, 0.0f, 0.0f}, true);
    brain.speed = 0.0f;
    struct Case {
        const char* what;
        float dist;
        bool silenced;
        bool frozen;
    };
    // Each case has a single reason to refuse. The target is 6 units away, so a reach of 6 is
    // already too short, while the other two have reach enough.
    for (const Case& c :
         {Case{"out of reach", 6.0f, false, false}, Case{"silenced", 10.0f, true, false},
          Case{"stunned", 10.0f, false, true}}) {
        status->silence = c.silenced;
        status->freeze = c.frozen;
        brain.ActivateSkill(blow(), 0.2f, 0.2f, "cast", c.dist);
        EXPECT_FALSE(brain.castSkill) << c.what;
        // Longer than the wind-up and recovery together, so a skill that had started in spite of
        // the refusal would have launched.
        advance(0.5f);
        EXPECT_TRUE(blows.empty()) << c.what;
    }
    status->silence = false;
    status->freeze = false;

    brain.ActivateSkill(blow(), 0.3f, 0.3f, "cast", 10.0f);
    brain.ActivateSkill(blow(), 0.05f, 0.05f, "cast", 10.0f);  // another skill runs
    // The second skill would have launched after 0.05 s and the first is due at 0.3 s, so no blow
    // at 0.2 s means that the second was refused.
    advance(0.2f);
    EXPECT_TRUE(blows.empty());
    brain.Flinch({0.0f, 0.0f, -1.0f});
    // Runs to 0.7 s after the cast, well beyond the launch that was due at 0.3 s.
    advance(0.5f);
    EXPECT_TRUE(blows.empty()) << "the flinch dropped the skill";
    EXPECT_FALSE(brain.castSkill);
}

// --- The state-machine animator -----------------------------------------------------------------

TEST_F(EnemyAI, WithAnAnimatorItSetsRunAndHurtAndPlaysTheAttackState) {
    creature({0.0f, 0.0f, 4.0f});
    AIsetC* brain = nullptr;
    dw::Animator* animator = nullptr;
    {
        // Built by hand, because this enemy carries a state-machine Animator in place of the clip
        // player that the other tests check.
        dw::BuildScope scope(rt);
        dw::SceneObject& o = rt.createObject("Shark");
        status = &o.addComponent<FakeStatus>();
        o.addComponent<dw::CharacterController>();
        animator = &o.addComponent<dw::Animator>();
        animator->addState("Idle", clip("idle"));
        animator->addState("bite", clip("bite", dw::WrapMode::Once));
        animator->addParameter("run");
        animator->addParameter("hurt");
        brain = &o.addComponent<AIsetC>();
        brain->Agressive = true;
        // Passed on to the status during set-up, as checked below; an enemy without it leaves the
        // status at false.
        brain->useKinetix = true;
        // The clip shares its name with the "bite" state added above, and that is the state
        // expected to play during the attack.
        brain->attackAnimation = clip("bite", dw::WrapMode::Once);
        brain->bulletPrefab = blow();
    }
    frames(1);
    EXPECT_EQ(brain->animator.get(), animator);
    EXPECT_TRUE(status->kinetix);
    EXPECT_TRUE(animator->getBool("run"));
    // One second at 4 units a second is enough to close the 4 units and begin the attack.
    advance(1.0f);
    ASSERT_TRUE(brain->attacking);
    EXPECT_EQ(animator->currentStateInfo().name, "bite");
    brain->Flinch({0.0f, 0.0f, -1.0f});
    frames(1);
    EXPECT_TRUE(animator->getBool("hurt"));
    // Outlasts the flinch of 0.2 s, at whose end the parameter has to be lowered again.
    advance(0.3f);
    EXPECT_FALSE(animator->getBool("hurt"));
}

}  // namespace
}  // namespace enemytest
