// The player spawner, with and without a creature carried over, and the teleporter between two
// scenes.

#include "game/world/SpawnPlayerC.h"

#include "WorldScene.h"
#include "engine/physics/BoxCollider.h"
#include "game/arpg/AIfriendC.h"
#include "game/world/TeleporterC.h"

namespace worldtest {
namespace {

using dw::Vec3;

class Spawner : public WorldScene {
protected:
    // The template is assigned after the component is added, so a caller must set up everything
    // else the spawner should find before it runs the next frame.
    SpawnPlayerC& spawner(Vec3 at, float yaw) {
        dw::SceneObject& o = rt.createObject("PlayerSpawner");
        o.transform().setPositionAndRotation(at, dw::eulerToQuat({0.0f, yaw, 0.0f}));
        auto& s = o.addComponent<SpawnPlayerC>();
        s.player = creatureTemplate();
        return s;
    }
};

TEST_F(Spawner, WithoutACreatureItMakesOneAndPointsTheCameraAndEveryEnemyAtIt) {
    ARPGcameraC& cam = camera();
    AIsetC& awake = enemy({20.0f, 0.0f, 0.0f}, false);
    AIsetC& asleep = enemy({-20.0f, 0.0f, 0.0f}, false);
    // The spawner must reach inactive enemies too: one woken later would otherwise start without
    // its target.
    asleep.object().setActive(false);  // a group the mission has not woken
    SpawnPlayerC& s = spawner({3.0f, 0.0f, 4.0f}, 90.0f);
    frames(1);

    dw::SceneObject* made = rt.findWithTag("Player");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Player");
    // With no creature in the scene, the spawner's own position and yaw become those of the new
    // one.
    EXPECT_NEAR(glm::length(made->transform().position() - Vec3(3.0f, 0.0f, 4.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(made->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(s.mainCam.get(), &cam.transform());
    EXPECT_EQ(cam.target.get(), &made->transform());
    EXPECT_TRUE(rt.service<dw::Input>().cursorLocked());
    EXPECT_EQ(awake.followTarget.get(), &made->transform());
    EXPECT_EQ(asleep.followTarget.get(), &made->transform());

    // Enemies made after the spawner ran are left to find the creature themselves.
    AIsetC& later = enemy({0.0f, 0.0f, 30.0f}, false);
    // Targets are handed out once, when the spawner runs. This enemy has had no frame yet, so its
    // target is still empty.
    EXPECT_EQ(later.followTarget.get(), nullptr);
}

TEST_F(Spawner, ACreatureAlreadyThereGoesToItsSpawnPointAndKeepsOnlyItsOwnCamera) {
    ARPGcameraC& own = camera("CarriedCamera");
    dw::SceneObject* carried = rt.instantiate(creatureTemplate(), {50.0f, 0.0f, 50.0f}, {});
    ASSERT_NE(carried, nullptr);
    carried->getComponent<StatusC>()->spawnPointName = "PlayerSpawn1";
    // This frame runs while the carried camera is the only one, so the creature links itself to
    // it. That link is how the spawner later tells the creature's own camera from the scene's.
    frames(1);
    ASSERT_EQ(carried->getComponent<AttackTriggerC>()->Maincam.get(), &own.transform());

    ARPGcameraC& sceneCamera = camera("SceneCamera");
    dw::SceneObject& point = rt.createObject("PlayerSpawn1");
    // The spawn point is placed away from both the creature at (50, 0, 50) and the spawner at the
    // origin, so the final position shows which of the three was used.
    point.transform().setPositionAndRotation({-5.0f, 1.0f, 2.0f},
                                             dw::eulerToQuat({0.0f, 45.0f, 0.0f}));
    AIsetC& shark = enemy({0.0f, 0.0f, 30.0f}, false);
    spawner({0.0f, 0.0f, 0.0f}, 0.0f);
    frames(1);

    EXPECT_EQ(rt.findObjectsWithTag("Player").size(), 1u) << "no second creature";
    EXPECT_NEAR(glm::length(carried->transform().position() - Vec3(-5.0f, 1.0f, 2.0f)), 0.0f,
                1e-4f);
    EXPECT_NEAR(carried->transform().eulerAngles().y, 45.0f, 1e-3f);
    const auto cameras = rt.findObjectsWithTag("MainCamera");
    ASSERT_EQ(cameras.size(), 1u);
    // The camera that stays is picked by the creature's link, not by name or age, and any other
    // tagged MainCamera is removed. Keeping both would leave two cameras following their own
    // settings.
    EXPECT_EQ(cameras[0], &own.object());
    EXPECT_EQ(rt.find("SceneCamera"), nullptr);
    (void)sceneCamera;
    EXPECT_EQ(shark.followTarget.get(), nullptr) << "a carried creature is not handed out";
}

// The spawn point is looked up by name. When none matches, the creature isn't moved, not even to
// the spawner, which here stands at the origin while the creature stays at x = 7.
TEST_F(Spawner, AMissingSpawnPointLeavesTheCarriedCreatureWhereItIs) {
    dw::SceneObject* carried = rt.instantiate(creatureTemplate(), {7.0f, 0.0f, 7.0f}, {});
    ASSERT_NE(carried, nullptr);
    carried->getComponent<StatusC>()->spawnPointName = "Nowhere";
    camera();
    spawner({0.0f, 0.0f, 0.0f}, 0.0f);
    frames(1);
    EXPECT_NEAR(carried->transform().position().x, 7.0f, 1e-4f);
    // The creature has had no frame before the spawner, yet one camera must remain: the removal of
    // spare cameras may not leave the scene without a view.
    EXPECT_EQ(rt.findObjectsWithTag("MainCamera").size(), 1u);
}

TEST_F(Spawner, TheScenesCompanionsWithoutAMasterFollowTheCreature) {
    dw::SceneObject& leader = rt.createObject("Leader");
    auto& led = rt.createObject("Led").addComponent<AIfriendC>();
    // A master set before the spawner runs counts as a choice made by the scene and is kept.
    led.master = &leader.transform();
    auto& free = rt.createObject("Mate").addComponent<AIfriendC>();
    dw::SceneObject& resting = rt.createObject("Young");
    auto& off = resting.addComponent<AIfriendC>();
    // Switched off, the companion can't look for a master itself, so the spawner has to include
    // disabled ones in its search.
    off.setEnabled(false);
    camera();
    spawner({0.0f, 0.0f, 0.0f}, 0.0f);
    frames(1);
    dw::SceneObject* made = rt.findWithTag("Player");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(free.master.get(), &made->transform());
    EXPECT_EQ(off.master.get(), &made->transform()) << "it follows once it is woken";
    EXPECT_EQ(led.master.get(), &leader.transform()) << "a companion with a master keeps it";
}

// Unlike the enemies' targets, which are set only for a newly made creature, companions get their
// master on both paths.
TEST_F(Spawner, TheScenesCompanionsFollowACarriedCreatureToo) {
    dw::SceneObject* carried = rt.instantiate(creatureTemplate(), {7.0f, 0.0f, 7.0f}, {});
    ASSERT_NE(carried, nullptr);
    frames(1);
    auto& mate = rt.createObject("Mate").addComponent<AIfriendC>();
    spawner({0.0f, 0.0f, 0.0f}, 0.0f);
    frames(1);
    EXPECT_EQ(mate.master.get(), &carried->transform());
}

// --- Teleport -----------------------------------------------------------------------------------

class Teleport : public Spawner {
protected:
    /// Two scenes: "sandbox" with the creature, a camera and a teleporter, and "Level1" with its
    /// own camera, a spawner and the spawn point.
    void twoScenes() {
        // The builder runs at each load of the scene, not here. It captures the fixture to use its
        // helpers, so the scenes may only be loaded while the fixture lives.
        rt.scenes().add("sandbox", [this](dw::Runtime&) {
            camera();
            dw::SceneObject& gate = rt.createObject("Teleporter");
            gate.transform().setPosition({0.0f, 1.0f, 10.0f});
            auto& box = gate.addComponent<dw::BoxCollider>();
            box.isTrigger = true;
            // Centred on (0, 1, 10), the trigger spans -1 to 1 in x, 0 to 2 in y and 9 to 11 in z,
            // clear of the spawner at the origin, so a new creature doesn't set it off.
            box.size = {2.0f, 2.0f, 2.0f};
            gate.addComponent<TeleporterC>();
            spawner({0.0f, 0.0f, 0.0f}, 0.0f);
        });
        rt.scenes().add("Level1", [this](dw::Runtime&) {
            // The different name lets the test tell this camera from the one that was carried
            // over.
            camera("ReefCamera");
            dw::SceneObject& point = rt.createObject("PlayerSpawn1");
            point.transform().setPosition({-30.0f, 2.0f, 5.0f});
            spawner({0.0f, 0.0f, 0.0f}, 0.0f);
        });
    }
};

TEST_F(Teleport, EnteringTheTeleporterCarriesTheCreatureToPlayerSpawn1InLevel1) {
    twoScenes();
    ASSERT_TRUE(rt.loadSceneNow(0));
    frames(1);
    dw::SceneObject* creature = rt.findWithTag("Player");
    ASSERT_NE(creature, nullptr);
    auto* status = creature->getComponent<StatusC>();
    // A health set by hand marks this creature, and reading it after the load shows that the
    // component itself survived.
    status->health = 77;
    creature->transform().setPosition({0.0f, 0.0f, 10.0f});
    // The frames give the trigger time to notice the creature, the scene time to load and the new
    // scene's spawner time to move the creature to its point.
    frames(3);

    EXPECT_EQ(rt.currentSceneName(), "Level1");
    ASSERT_EQ(rt.findObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(rt.findWithTag("Player"), creature) << "the same creature, carried";
    EXPECT_EQ(status->health, 77);
    EXPECT_EQ(status->spawnPointName, "PlayerSpawn1");
    EXPECT_NEAR(glm::length(creature->transform().position() - Vec3(-30.0f, 2.0f, 5.0f)), 0.0f,
                1e-3f);
    const auto cameras = rt.findObjectsWithTag("MainCamera");
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(cameras[0]->name(), "MainCamera") << "the creature's own camera came along";
}

TEST_F(Teleport, OnlyThePlayerIsSent) {
    twoScenes();
    ASSERT_TRUE(rt.loadSceneNow(0));
    frames(1);
    dw::SceneObject& rock = rt.createObject("Rock");
    rock.setTag("Enemy");
    // The sphere sits at the centre of the trigger box, so it certainly overlaps; what keeps the
    // scene from changing is that its tag isn't Player.
    rock.addComponent<dw::SphereCollider>().radius = 0.5f;
    rock.transform().setPosition({0.0f, 1.0f, 10.0f});
    frames(3);
    EXPECT_EQ(rt.currentSceneName(), "sandbox");
}

TEST_F(Teleport, ChangeMapLoadsTheSceneWithoutCarryingAnything) {
    twoScenes();
    ASSERT_TRUE(rt.loadSceneNow(0));
    frames(1);
    // The message takes the path without the trigger. The old creature goes with its scene, so the
    // spawner in Level1 makes a new one at its own place, the origin, and not at PlayerSpawn1.
    rt.find("Teleporter")->sendMessage("ChangeMap");
    frames(2);
    EXPECT_EQ(rt.currentSceneName(), "Level1");
    dw::SceneObject* fresh = rt.findWithTag("Player");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NEAR(glm::length(fresh->transform().position()), 0.0f, 1e-4f) << "made anew";
}

}  // namespace
}  // namespace worldtest
