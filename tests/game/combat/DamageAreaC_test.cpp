// Hazard volumes: the player is hurt once per entry; nobody else is.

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
