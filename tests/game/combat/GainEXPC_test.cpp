// Experience granted once when the component starts.

#include "game/combat/GainEXPC.h"

#include "CombatScene.h"

namespace {

using GainExp = CombatScene;

TEST_F(GainExp, GrantsToThePlayerFoundByTagOnce) {
    StatusC& player = character("whale", "Player", 0);
    auto& grant = rt.createObject("quest reward").addComponent<GainEXPC>();
    grant.expGain = 30;
    // Three frames, because a grant repeated every frame would add up to 90 instead of 30.
    frames(3);
    EXPECT_EQ(player.exp, 30);
    // The search by tag leaves its result in the component's own field.
    EXPECT_EQ(grant.player.get(), &player.object());
}

TEST_F(GainExp, GrantsToTheAssignedReceiverAndDefaultsTo20) {
    character("whale", "Player", 0);
    StatusC& other = character("friend", "Ally", 0);
    // The whale carries the "Player" tag, yet the receiver assigned before the first frame takes
    // precedence over the search.
    auto& grant = rt.createObject("reward").addComponent<GainEXPC>();
    grant.player = &other.object();
    frames(1);
    EXPECT_EQ(other.exp, 20);
}

TEST_F(GainExp, WithoutAPlayerNothingHappens) {
    auto& grant = rt.createObject("reward").addComponent<GainEXPC>();
    frames(1);
    EXPECT_FALSE(grant.player);
    rt.createObject("no status").setTag("Player");
    // A second component makes its own search, now that a tagged object exists.
    auto& late = rt.createObject("reward 2").addComponent<GainEXPC>();
    frames(1);
    EXPECT_TRUE(late.player);  // found, but it has no status to grant to
}

}  // namespace
