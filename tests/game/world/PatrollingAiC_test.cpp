// The patrol beside an enemy AI: its stand-and-walk rhythm with the AI's clips, its stillness while
// the AI stands and attacks, the AI's run request, and the crocodile's water clip.

#include "game/world/PatrollingAiC.h"

#include "WorldScene.h"
#include "game/foundation/Enterwater.h"

namespace worldtest {
namespace {

using dw::Vec3;
using State = AIsetC::AIState;

class Patrol : public WorldScene {
protected:
    /// A passive enemy with its patrol; the player far away.
    PatrollingAiC& patrolled(const std::string& name = "Dolphin") {
        AIsetC& brain = enemy({0.0f, 0.0f, 0.0f}, false, name);
        brain.walkAnimation = clip("walk");
        anim->addClip(brain.walkAnimation);
        for (const char* n : {AIsetC::kSwimClip}) anim->addClip(clip(n));
        patrol = &brain.object().addComponent<PatrollingAiC>();
        frames(1);
        return *patrol;
    }
    [[nodiscard]] Vec3 position() const { return patrol->transform().position(); }

    PatrollingAiC* patrol = nullptr;
};

TEST_F(Patrol, TakesItsClipsModelAndAIFromTheAIBesideIt) {
    PatrollingAiC& p = patrolled();
    EXPECT_EQ(p.ai.get(), ai);
    EXPECT_EQ(p.movingAnimation, ai->movingAnimation);
    EXPECT_EQ(p.walkAnimation, ai->walkAnimation);
    EXPECT_EQ(p.idleAnimation, ai->idleAnimation);
    EXPECT_EQ(p.mainModel.get(), model);
    EXPECT_FALSE(p.useKinetix);
}

TEST_F(Patrol, StandsThenTurnsAndWalksWithTheWalkClipThenStandsWithTheIdleClip) {
    PatrollingAiC& p = patrolled();
    advance(1.9f);
    EXPECT_EQ(p.state, 0);
    EXPECT_EQ(glm::length(position()), 0.0f);
    advance(0.2f);
    ASSERT_EQ(p.state, 1);
    EXPECT_TRUE(anim->isPlaying("walk"));
    EXPECT_EQ(p.i, 0) << "a turn with the clip player clears the latch";
    const Vec3 start = position();
    advance(3.0f);
    EXPECT_EQ(p.state, 0);
    EXPECT_NEAR(glm::length(position() - start), 12.0f, 0.5f);
    EXPECT_TRUE(anim->isPlaying("idle"));
}

TEST_F(Patrol, WhileTheAIStandsAndAttacksThePatrolNeitherMovesNorCounts) {
    PatrollingAiC& p = patrolled();
    for (State still : {State::Pausing, State::Patrol}) {
        ai->followState = still;
        const float wait = p.wait;
        const Vec3 at = position();
        advance(6.0f);
        EXPECT_FLOAT_EQ(p.wait, wait) << AIsetC::stateName(still);
        EXPECT_EQ(position(), at) << AIsetC::stateName(still);
    }
    ai->followState = State::Moving;  // a chase lets it wander on
    const float wait = p.wait;
    frames(1);
    EXPECT_GT(p.wait, wait);
}

TEST_F(Patrol, ARunRequestTurnsItAtOnceAndAKeptRequestTurnsItTwiceAtEveryTurn) {
    PatrollingAiC& p = patrolled();
    frames(2);
    ASSERT_EQ(p.state, 0);
    p.setRun(true);
    frames(1);
    EXPECT_EQ(p.state, 1) << "walking at once";
    EXPECT_EQ(p.i, 1) << "the latch holds the request";
    // Walk 3 s, stand 2 s: the rhythm's own turn clears the latch...
    int framesToTurn = 0;
    while (!(p.state == 0 && p.wait > 0.0f)) frames(1);
    while (p.state == 0 && ++framesToTurn < 200) frames(1);
    ASSERT_EQ(p.state, 1);
    EXPECT_EQ(p.i, 0);
    EXPECT_FLOAT_EQ(p.wait, kDt);
    // ... so the request, still set, turns it once more in the next frame, and the walk starts
    // over.
    frames(1);
    EXPECT_EQ(p.i, 1);
    EXPECT_FLOAT_EQ(p.wait, kDt);
}

TEST_F(Patrol, ACrocodilesPatrolSwimsWhileAnEnemyIsInWater) {
    PatrollingAiC& p = patrolled("crocodile");
    Enterwater::swim = true;
    p.turn();
    EXPECT_TRUE(anim->isPlaying("Swiming Leg"));
    EXPECT_FALSE(anim->isPlaying("walk"));
    Enterwater::swim = false;
    p.turn();
    EXPECT_TRUE(anim->isPlaying("walk"));
}

}  // namespace
}  // namespace worldtest
