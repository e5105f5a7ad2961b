// A blow that inflicts an abnormal state: its chance, its side and the target's resistance.

#include "game/combat/AbnormalStatAttackC.h"

#include <cstdint>

#include "CombatScene.h"
#include "engine/core/Random.h"
#include "game/arpg/BulletStatusC.h"

namespace {

// Checks when a blow puts an abnormal state on a target, first by calling InflictAbnormalStats
// directly and then through physics contacts. A blow carries a BulletStatusC, which knows the
// attacker's side, next to the AbnormalStatAttackC that rolls the chance and sets the state. The
// direct tests need no colliders; the contact tests let a frame step bring blow and body together.
class AbnormalAttack : public CombatScene {
protected:
    AbnormalStatAttackC& attack(int chance, AbnormalStatAttackC::AbStat state,
                                float duration = 2.0f) {
        dw::SceneObject& o = rt.createObject("spit");
        o.addComponent<BulletStatusC>();
        auto& a = o.addComponent<AbnormalStatAttackC>();
        a.chance = chance;
        a.inflictStatus = state;
        a.statusDuration = duration;
        return a;
    }
};

TEST_F(AbnormalAttack, ChanceDecidesBeforeTheTargetsResistance) {
    struct Case {
        int chance;
        int minHits, maxHits;  // of 200
    };
    // Chances below 0 and above 100 behave like the two ends. At 30 about 60 of the 200 tries
    // should hit, so 40 to 80 leaves room for the spread.
    const std::vector<Case> cases = {
        {0, 0, 0}, {-5, 0, 0}, {100, 200, 200}, {250, 200, 200}, {30, 40, 80}};
    // A fixed seed makes the run at chance 30 give the same count each time.
    rt.random().seed(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chance " << c.chance);
        // With a duration of 0 the state is gone after the one frame stepped in the loop. If it
        // lasted longer, a later failed roll would still find the target silenced and be counted
        // as a hit.
        auto& a = attack(c.chance, AbnormalStatAttackC::AbStat::Silence, 0.0f);
        StatusC& target = character("shark");
        int hits = 0;
        for (int i = 0; i < 200; ++i) {
            a.InflictAbnormalStats(target.object());
            if (target.silence) ++hits;
            frames(1);
        }
        EXPECT_GE(hits, c.minHits);
        EXPECT_LE(hits, c.maxHits);
    }
}

TEST_F(AbnormalAttack, ResistanceStillAppliesAtFullChance) {
    auto& a = attack(100, AbnormalStatAttackC::AbStat::Stun);
    StatusC& target = character("shark");
    // The chance of 100 lets the blow through, so it is the resistance alone that stops the stun
    // here.
    target.statusResist.stunResist = 100;
    a.InflictAbnormalStats(target.object());
    EXPECT_FALSE(target.stun);
    target.statusResist.stunResist = 0;
    a.InflictAbnormalStats(target.object());
    EXPECT_TRUE(target.stun);
    EXPECT_TRUE(target.freeze);
}

TEST_F(AbnormalAttack, InflictsItsStateForItsDuration) {
    auto& a = attack(100, AbnormalStatAttackC::AbStat::WebbedUp, 1.5f);
    StatusC& target = character("whale", "Player", 0);
    a.InflictAbnormalStats(target.object());
    EXPECT_TRUE(target.web);
    // Just short of the 1.5 s duration; the next 0.2 s brings the total to 1.6 s, past its end.
    advance(1.4f);
    EXPECT_TRUE(target.web);
    advance(0.2f);
    EXPECT_FALSE(target.web);

    auto& poison = attack(100, AbnormalStatAttackC::AbStat::Poison);  // 5.5 s: five ticks
    poison.statusDuration = 5.5f;
    poison.InflictAbnormalStats(target.object());
    advance(4.0f);
    EXPECT_EQ(target.health, 90);
}

TEST_F(AbnormalAttack, TakesTheBlowsSideWhenItStarts) {
    auto& a = attack(100, AbnormalStatAttackC::AbStat::Poison);
    // This changes the bullet alone. The attack copies the side when it starts, in the first
    // frame, so until then it still shows its default.
    a.getComponent<BulletStatusC>()->Setting(10, 10, "Enemy", nullptr);
    EXPECT_EQ(a.shooterTag, "Player");
    frames(1);
    EXPECT_EQ(a.shooterTag, "Enemy");
}

TEST_F(AbnormalAttack, TargetWithoutStatusIsLeftAlone) {
    auto& a = attack(100, AbnormalStatAttackC::AbStat::Poison);
    dw::SceneObject& rock = rt.createObject("rock");
    a.InflictAbnormalStats(rock);
    SUCCEED();
}

}  // namespace

// --- On contact, through the physics world ------------------------------------------------------

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

// Adds solid bodies and trigger spits to the direct tests, so that the physics step, not the test,
// delivers the blow.
class AbnormalContact : public AbnormalAttack {
protected:
    StatusC& body(const char* name, const char* tag, dw::Vec3 at) {
        StatusC& s = character(name, tag, 0);
        s.transform().setPosition(at);
        s.object().addComponent<dw::SphereCollider>().radius = 0.5f;
        return s;
    }
    // A spit as an attacker launches it: made from its template, then handed the side.
    AbnormalStatAttackC& spit(dw::Vec3 at, const char* side) {
        auto recipe = dw::makeRecipe("Spit", [](dw::SceneObject& o) {
            o.addComponent<dw::Rigidbody>().isKinematic = true;
            auto& sphere = o.addComponent<dw::SphereCollider>();
            sphere.isTrigger = true;
            sphere.radius = 0.5f;
            o.addComponent<BulletStatusC>().penetrate = true;
            o.addComponent<AbnormalStatAttackC>().statusDuration = 3.0f;
        });
        dw::SceneObject* o = rt.instantiate(recipe, at, dw::kIdentity);
        // The side is handed over before any frame runs, because the first contact can arrive
        // ahead of the component's start.
        o->getComponent<BulletStatusC>()->Setting(5, 5, side, nullptr);
        return *o->getComponent<AbnormalStatAttackC>();
    }
};

TEST_F(AbnormalContact, EnemySpitMadeOnThePlayerPoisonsItAtOnce) {
    StatusC& player = body("whale", "Player", {0, 0, 0});
    frames(1);
    spit({0, 0, 0.2f}, "Enemy");
    frames(1);  // its first physics step comes before its start
    EXPECT_TRUE(player.poison);
}

TEST_F(AbnormalContact, PlayerSpitOnlyTouchesEnemies) {
    StatusC& bystander = body("walker", "innocent", {0, 0, 0});
    StatusC& self = body("whale", "Player", {5, 0, 0});
    StatusC& ally = body("friend", "Ally", {10, 0, 0});
    StatusC& enemy = body("shark", "Enemy", {15, 0, 0});
    frames(1);
    AbnormalStatAttackC& a = spit({0, 0, 0}, "Player");
    // Steps of 0.25 are small against the two radii, 1.0 together, so the sweep overlaps each of
    // the four bodies for several frames and jumps over none.
    for (float x = 0.0f; x <= 15.0f; x += 0.25f) {
        a.transform().setPosition({x, 0, 0});
        frames(1);
    }
    EXPECT_FALSE(bystander.poison);
    EXPECT_FALSE(self.poison);
    EXPECT_FALSE(ally.poison);
    EXPECT_TRUE(enemy.poison);
}

TEST_F(AbnormalContact, ATargetTouchingWithBodyAndMouthGetsOneRollPerEntry) {
    StatusC& player = body("whale", "Player", {0, 0, 0});
    auto& mouth = player.object().addComponent<dw::SphereCollider>();
    mouth.isTrigger = true;
    mouth.radius = 0.8f;
    frames(1);
    AbnormalStatAttackC& a = spit({0, 0, 0.2f}, "Enemy");
    a.chance = 50;
    // A seed whose first draw fails the chance and whose second would pass it: a roll for the
    // second collider would poison the creature.
    std::uint64_t seed = 1;
    // The draws must keep the range and order of the component's own roll for the seed to fit. A
    // pair such as 70 then 20 ends the search.
    for (;; ++seed) {
        dw::Random draws(seed);
        if (draws.range(0, 100) > 50 && draws.range(0, 100) <= 50) break;
    }
    // Seeded after the set-up and right before the frame of contact, so no other draw uses up the
    // first number.
    rt.random().seed(seed);
    frames(1);
    EXPECT_FALSE(player.poison);
}

}  // namespace
