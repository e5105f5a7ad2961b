// The water volume: the player's water button, and the one water flag of all enemies.

#include "game/foundation/Enterwater.h"

#include "EnemyScene.h"
#include "engine/physics/BoxCollider.h"

namespace enemytest {
namespace {

using dw::Vec3;

// Each volume is a trigger box reaching 5 m from its centre, and each swimmer a ball of radius
// 0.5. A swimmer at z 20 or 30 is therefore clear of the water, and one at z 0 to 2 is well inside
// it.
class WaterVolume : public EnemyScene {
protected:
    Enterwater& volume(Vec3 at, dw::SceneObject* button) {
        dw::SceneObject& o = rt.createObject("Water");
        o.setTag("Water");
        o.transform().setPosition(at);
        auto& box = o.addComponent<dw::BoxCollider>();
        box.isTrigger = true;
        box.size = {10.0f, 10.0f, 10.0f};
        auto& water = o.addComponent<Enterwater>();
        water.Waterbtn = button;
        return water;
    }
    dw::SceneObject& swimmer(const std::string& tag, Vec3 at) {
        dw::SceneObject& o = rt.createObject(tag + "Swimmer");
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<dw::SphereCollider>().radius = 0.5f;
        return o;
    }
};

TEST_F(WaterVolume, ThePlayerShowsTheWaterButtonWhileInsideIt) {
    dw::SceneObject& button = rt.createObject("WaterButtons");
    volume({0.0f, 0.0f, 0.0f}, &button);
    // The button is created active, so the volume needs this frame to hide it.
    frames(1);
    EXPECT_FALSE(button.activeSelf()) << "hidden at start";
    dw::SceneObject& player = swimmer("Player", {0.0f, 0.0f, 20.0f});
    frames(2);
    EXPECT_FALSE(button.activeSelf());
    player.transform().setPosition({0.0f, 0.0f, 2.0f});
    frames(2);
    EXPECT_TRUE(button.activeSelf());
    EXPECT_FALSE(Enterwater::swim) << "the player is no enemy";
    player.transform().setPosition({0.0f, 0.0f, 20.0f});
    frames(2);
    EXPECT_FALSE(button.activeSelf());
}

TEST_F(WaterVolume, TheLastEnemyToEnterOrLeaveAnyVolumeDecidesTheSwimFlag) {
    // No button is given, because only enemies and a fish enter these volumes.
    volume({0.0f, 0.0f, 0.0f}, nullptr);
    volume({50.0f, 0.0f, 0.0f}, nullptr);
    dw::SceneObject& first = swimmer("Enemy", {0.0f, 0.0f, 20.0f});
    dw::SceneObject& second = swimmer("Enemy", {50.0f, 0.0f, 20.0f});
    frames(2);
    EXPECT_FALSE(Enterwater::swim);
    first.transform().setPosition({0.0f, 0.0f, 0.0f});
    frames(2);
    EXPECT_TRUE(Enterwater::swim);
    // The flag is already true here, so this entry changes nothing that can be seen; it puts the
    // second enemy inside so that it can leave.
    second.transform().setPosition({50.0f, 0.0f, 0.0f});
    frames(2);
    second.transform().setPosition({50.0f, 0.0f, 20.0f});
    frames(2);
    // The flag is static and holds no count of swimmers, so the second enemy's exit clears it for
    // the first one too.
    EXPECT_FALSE(Enterwater::swim) << "one left, though the other is still in water";
    dw::SceneObject& bystander = swimmer("fish", {0.0f, 0.0f, 20.0f});
    // The first enemy leaves before the fish enters, so nothing but the fish could raise the flag
    // again.
    first.transform().setPosition({0.0f, 0.0f, 30.0f});
    frames(2);
    bystander.transform().setPosition({0.0f, 0.0f, 1.0f});
    frames(2);
    EXPECT_FALSE(Enterwater::swim) << "other tags do nothing";
}

}  // namespace
}  // namespace enemytest
