// The companion summon and the timed removal.

#include "game/world/SpawnPetC.h"

#include "WorldScene.h"
#include "game/arpg/AIfriendC.h"
#include "game/world/RespawnMonsterC.h"

namespace worldtest {
namespace {

using dw::Vec3;

class Summon : public WorldScene {
protected:
    // The recipe is built once and shared by the tests. The companion needs both its status and
    // its friend AI, and the tag is what companions() counts by.
    Summon() {
        pet = dw::makeRecipe("Pet", [](dw::SceneObject& root) {
            root.setTag("Ally");
            root.setLayer(layers::kHunted);
            root.addComponent<StatusC>();
            root.addComponent<AIfriendC>();
        });
    }
    /// The summoning blow, launched by `caster` at `at`.
    void summon(dw::SceneObject& caster, Vec3 at) {
        dw::TemplateRef spell = dw::makeRecipe("Summon", [this](dw::SceneObject& root) {
            root.addComponent<BulletStatusC>();
            root.addComponent<SpawnPetC>().petPrefab = pet;
        });
        dw::SceneObject* blow = rt.instantiate(spell, at, {});
        // The caster is handed over after the blow is made but before a frame runs, because the
        // summon needs it by then: a blow that reaches its frames without one makes no companion.
        blow->getComponent<BulletStatusC>()->Setting(10, 10, "Player", &caster);
        frames(1);
    }
    [[nodiscard]] std::vector<dw::SceneObject*> companions() const {
        return rt.findObjectsWithTag("Ally");
    }

    dw::TemplateRef pet;
};

TEST_F(Summon, SummoningTwiceLeavesExactlyOneCompanionFollowingTheCaster) {
    dw::SceneObject* caster = rt.instantiate(creatureTemplate(), {0.0f, 0.0f, 0.0f},
                                             dw::eulerToQuat({0.0f, 30.0f, 0.0f}));
    auto* attack = caster->getComponent<AttackTriggerC>();
    summon(*caster, {2.0f, 0.0f, 0.0f});
    ASSERT_EQ(companions().size(), 1u);
    dw::SceneObject* first = companions()[0];
    EXPECT_EQ(attack->pet.get(), first);
    // The blow lies at height 0 and has no rotation, so the 0.3 comes from the lift and the 30
    // degrees can only come from the caster.
    EXPECT_NEAR(first->transform().position().y, 0.3f, 1e-4f) << "raised by additionY";
    EXPECT_NEAR(first->transform().eulerAngles().y, 30.0f, 1e-3f) << "the caster's rotation";
    EXPECT_EQ(first->getComponent<AIfriendC>()->master.get(), &caster->transform());
    EXPECT_EQ(rt.find("Summon"), nullptr) << "the blow is gone";

    // The second summon removes the companion the caster already has and puts the new one in the
    // attack's pet field, so the count stays at one.
    summon(*caster, {-2.0f, 0.0f, 0.0f});
    ASSERT_EQ(companions().size(), 1u);
    EXPECT_NE(companions()[0], first);
    EXPECT_EQ(attack->pet.get(), companions()[0]);
}

TEST_F(Summon, ABlowWithoutACasterMakesNothingAndGoes) {
    dw::TemplateRef spell = dw::makeRecipe("Summon", [this](dw::SceneObject& root) {
        root.addComponent<BulletStatusC>();
        root.addComponent<SpawnPetC>().petPrefab = pet;
    });
    rt.instantiate(spell, {0.0f, 0.0f, 0.0f}, {});
    frames(2);
    EXPECT_TRUE(companions().empty());
    EXPECT_EQ(rt.find("Summon"), nullptr);
}

TEST_F(Summon, ATimedRemovalWithoutDelayRemovesItsObjectAfterOneSecond) {
    dw::SceneObject& o = rt.createObject("Corpse");
    o.addComponent<RespawnMonsterC>().delay = 0.0f;
    frames(1);
    // A delay of 0 still means one second: 0.9 s is short of it, and the further 0.15 s brings the
    // total past 1.05 s.
    advance(0.9f);
    EXPECT_NE(rt.find("Corpse"), nullptr);
    advance(0.15f);
    EXPECT_EQ(rt.find("Corpse"), nullptr);
}

}  // namespace
}  // namespace worldtest
