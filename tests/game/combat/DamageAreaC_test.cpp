// Hazard volumes: the player is hurt once per entry, with however many colliders it enters;
// nobody else is.

#include "game/combat/DamageAreaC.h"

#include "CombatScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {

class Hazard : public CombatScene {
protected:
    Hazard() {
        dw::SceneObject& area = rt.createObject("jellyfish field");
        area.transform().setPosition({0, 0, 10});
        area.addComponent<dw::BoxCollider>().isTrigger = true;
        area.getComponent<dw::BoxCollider>()->size = {4, 4, 4};
        hazard = &area.addComponent<DamageAreaC>();
    }
    StatusC& swimmer(const char* tag) {
        StatusC& s = character("swimmer", tag, 0);
        s.health = s.maxHealth = 500;
        s.object().addComponent<dw::SphereCollider>();
        return s;
    }
    void moveTo(StatusC& s, dw::Vec3 p) {
        s.transform().setPosition(p);
        frames(2);
    }

    DamageAreaC* hazard = nullptr;
};

TEST_F(Hazard, HurtsThePlayerOncePerEntry) {
    StatusC& player = swimmer("Player");
    player.def = 10;
    frames(1);
    moveTo(player, {0, 0, 10});
    EXPECT_EQ(player.health, 460);
    frames(30);
    EXPECT_EQ(player.health, 460) << "staying inside does not hurt again";
    moveTo(player, {0, 0, 0});
    moveTo(player, {0, 0, 11});
    EXPECT_EQ(player.health, 420);
}

TEST_F(Hazard, ACreatureWithABodyAndAMouthIsHurtOncePerEntry) {
    // The sandbox's creature: 250 health, defence 10, a hazard of 50 takes 40 a time, so it
    // survives six entries and the seventh kills it.
    StatusC& creature = swimmer("Player");
    creature.health = creature.maxHealth = 250;
    creature.def = 10;
    auto& mouth = creature.object().addComponent<dw::SphereCollider>();
    mouth.isTrigger = true;
    mouth.radius = 0.8f;
    mouth.center = {0, 0, 0.8f};
    frames(1);
    for (int entry = 1; entry <= 6; ++entry) {
        moveTo(creature, {0, 0, 10});
        EXPECT_EQ(creature.health, 250 - 40 * entry) << "entry " << entry;
        moveTo(creature, {0, 0, 0});
    }
    EXPECT_FALSE(creature.dead);
    moveTo(creature, {0, 0, 10});
    EXPECT_TRUE(creature.dead);
}

TEST_F(Hazard, OneColliderLeavingWhileTheOtherStaysIsNoNewEntry) {
    StatusC& creature = swimmer("Player");
    auto& tail = creature.object().addComponent<dw::SphereCollider>();
    tail.center = {0, 0, -3};
    frames(1);
    moveTo(creature, {0, 0, 9});  // the body inside, the tail behind the volume
    EXPECT_EQ(creature.health, 450);
    moveTo(creature, {0, 0, 11});     // the tail comes in
    moveTo(creature, {0, 0, 13.2f});  // the body leaves, the tail stays
    moveTo(creature, {0, 0, 11});     // the body comes back
    EXPECT_EQ(creature.health, 450);
}

TEST_F(Hazard, ACreatureSwitchedOffInsideEntersAfreshWhenItComesBack) {
    StatusC& creature = swimmer("Player");
    frames(1);
    moveTo(creature, {0, 0, 10});
    EXPECT_EQ(creature.health, 450);
    creature.object().setActive(false);  // no exit is sent
    frames(1);
    creature.transform().setPosition({0, 0, 0});
    creature.object().setActive(true);
    frames(2);
    moveTo(creature, {0, 0, 10});
    EXPECT_EQ(creature.health, 400) << "switched off inside, back outside, then in again";

    creature.object().setActive(false);
    creature.object().setActive(true);  // within one frame, still inside
    frames(2);
    EXPECT_EQ(creature.health, 350) << "back in the world inside the hazard";
}

TEST_F(Hazard, NeverHurtsOthers) {
    for (const char* tag : {"Enemy", "Ally", "innocent"}) {
        StatusC& other = swimmer(tag);
        frames(1);
        moveTo(other, {0, 0, 10});
        frames(10);
        EXPECT_EQ(other.health, 500) << tag;
    }
}

TEST_F(Hazard, UsesItsDamageAsANormalHit) {
    hazard->damage = 120;
    StatusC& player = swimmer("Player");
    player.elementEffective[0].effective = 50;
    player.elementEffective[1].effective = 1000;
    frames(1);
    moveTo(player, {0, 0, 10});
    EXPECT_EQ(player.health, 440);
}

}  // namespace
