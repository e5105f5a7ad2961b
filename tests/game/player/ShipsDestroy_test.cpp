// A ship the creature sinks: only the creature counts; the first ramming sounds and lights the
// fire, the second leaves the wreck and counts one ship; the creature's body and mouth coming in
// together are one ramming; rammings close together count one ship.

#include "game/player/ShipsDestroy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShipScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "game/common/MissionTallies.h"

namespace shiptest {
namespace {

using dw::Vec3;

constexpr Vec3 kAway{40.0f, 0.0f, 0.0f};

/// Marks the wreck that replaced the ship.
struct WreckProbe : dw::Component {};

struct SinkableShip : ShipWorld {
    SinkableShip() {
        wreck =
            dw::makeRecipe("Wreck", [](dw::SceneObject& root) { root.addComponent<WreckProbe>(); });
        dw::BuildScope scope(rt);
        hull = &rt.createObject("Ship");
        hull->transform().setPositionAndRotation({0.0f, 0.0f, 5.0f},
                                                 dw::eulerToQuat({0.0f, 30.0f, 0.0f}));
        auto& volume = hull->addComponent<dw::BoxCollider>();
        volume.isTrigger = true;
        volume.size = {4.0f, 4.0f, 10.0f};
        sinks = &hull->addComponent<ShipsDestroy>();
        sound = &hull->addComponent<dw::AudioSource>();
        sound->playOnAwake = false;
        sound->clip =
            std::make_shared<dw::AudioClip>("crash", 1, 44100, std::vector<float>(44100, 0.1f));
        fire = &rt.createObject("Fire", &hull->transform());
        fire->setActive(false);
        sinks->fireParticles = fire;
        sinks->ShipRagdol = wreck;
        alive = hull;
    }

    /// Something with a solid body and a trigger mouth ahead of it, like the creature, far off.
    dw::SceneObject& swimmer(const std::string& name, const std::string& tag) {
        dw::SceneObject& o = rt.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(kAway);
        o.addComponent<dw::SphereCollider>().radius = 0.8f;
        auto& mouth = o.addComponent<dw::SphereCollider>();
        mouth.isTrigger = true;
        mouth.radius = 1.0f;
        mouth.center = {0.0f, 0.0f, 1.5f};
        return o;
    }
    /// Moves it into the ship's volume (or out again) and lets a step see it.
    void ram(dw::SceneObject& o) {
        o.transform().setPosition(hull->transform().position());
        step();
        o.transform().setPosition(kAway);
        step();
    }

    dw::TemplateRef wreck;
    dw::SceneObject* hull = nullptr;
    dw::SceneObject* fire = nullptr;
    ShipsDestroy* sinks = nullptr;
    dw::AudioSource* sound = nullptr;
    dw::Ref<dw::SceneObject> alive;
};

TEST(ShipsDestroy, OnlyTheCreatureRamsTheShip) {
    SinkableShip s;
    for (const char* tag : {"Enemy", "Untagged", "Ally", "innocent"}) {
        SCOPED_TRACE(tag);
        dw::SceneObject& other = s.swimmer(std::string("Other") + tag, tag);
        s.ram(other);
        s.ram(other);
        s.rt.destroy(other);
    }
    s.step();
    EXPECT_EQ(s.sinks->i, 0);
    EXPECT_FALSE(s.fire->activeSelf());
    EXPECT_FALSE(s.sound->isPlaying());
    EXPECT_TRUE(s.alive);
    EXPECT_EQ(MissionTallies::ship, 0);
    EXPECT_FALSE(MissionTallies::Isdead);
}

TEST(ShipsDestroy, OneRammingSoundsAndLightsTheFireButCountsNothing) {
    SinkableShip s;
    s.ram(s.swimmer("Player", "Player"));
    EXPECT_EQ(s.sinks->i, 1);
    EXPECT_TRUE(s.fire->activeSelf());
    EXPECT_TRUE(s.sound->isPlaying());
    EXPECT_TRUE(s.alive);
    EXPECT_EQ(MissionTallies::ship, 0);
    EXPECT_FALSE(MissionTallies::Isdead);
    EXPECT_TRUE(s.rt.findObjectsOfType<WreckProbe>().empty());
}

TEST(ShipsDestroy, TheSecondRammingLeavesTheWreckAndCountsTheShip) {
    SinkableShip s;
    dw::SceneObject& creature = s.swimmer("Player", "Player");
    s.ram(creature);
    s.ram(creature);
    EXPECT_FALSE(s.alive) << "the ship is gone";
    EXPECT_EQ(MissionTallies::ship, 1);
    EXPECT_TRUE(MissionTallies::Isdead);
    auto wrecks = s.rt.findObjectsOfType<WreckProbe>();
    ASSERT_EQ(wrecks.size(), 1u);
    EXPECT_NEAR(glm::distance(wrecks[0]->transform().position(), Vec3(0.0f, 0.0f, 5.0f)), 0.0f,
                1e-4f);
    EXPECT_NEAR(wrecks[0]->transform().eulerAngles().y, 30.0f, 1e-3f);
}

TEST(ShipsDestroy, BodyAndMouthComingInAreOneRamming) {
    SinkableShip s;
    dw::SceneObject& creature = s.swimmer("Player", "Player");
    // The mouth reaches in first, the body follows a step later, then both leave.
    const Vec3 ship = s.hull->transform().position();
    const Vec3 side = s.hull->transform().right();
    creature.transform().setPosition(ship + side * 4.2f);
    creature.transform().setRotation(dw::lookRotation(-side));
    s.step();
    creature.transform().setPosition(ship + side * 2.0f);
    s.step();
    creature.transform().setPosition(ship);
    s.step(3);
    EXPECT_EQ(s.sinks->i, 1);
    creature.transform().setPosition(kAway);
    s.step();
    EXPECT_EQ(s.sinks->i, 1);
    EXPECT_TRUE(s.alive);
}

TEST(ShipsDestroy, RammingsCloseTogetherCountOneShip) {
    // Three creatures' worth of rammings in one step: the ship sinks once.
    SinkableShip s;
    std::vector<dw::SceneObject*> rammers;
    for (const char* name : {"Player", "Player2", "Player3"})
        rammers.push_back(&s.swimmer(name, "Player"));
    for (dw::SceneObject* r : rammers) r->transform().setPosition(s.hull->transform().position());
    s.step(2);
    EXPECT_FALSE(s.alive);
    EXPECT_EQ(MissionTallies::ship, 1);
    EXPECT_EQ(s.rt.findObjectsOfType<WreckProbe>().size(), 1u);

    // In and out and in again on consecutive steps.
    SinkableShip quick;
    dw::SceneObject& creature = quick.swimmer("Player", "Player");
    for (int i = 0; i < 3; ++i) {
        creature.transform().setPosition(i % 2 == 0 ? quick.hull->transform().position() : kAway);
        quick.step();
    }
    quick.step();
    EXPECT_FALSE(quick.alive);
    EXPECT_EQ(MissionTallies::ship, 1);
    EXPECT_EQ(quick.rt.findObjectsOfType<WreckProbe>().size(), 1u);
}

TEST(ShipsDestroy, ACreatureRemovedInsideDoesNotHoldTheNextRammingBack) {
    SinkableShip s;
    dw::SceneObject& first = s.swimmer("Player", "Player");
    first.transform().setPosition(s.hull->transform().position());
    s.step();
    EXPECT_EQ(s.sinks->i, 1);
    first.setActive(false);  // gone without leaving: no exit is heard
    s.step();
    dw::SceneObject& next = s.swimmer("Player2", "Player");
    s.ram(next);
    EXPECT_FALSE(s.alive);
}

}  // namespace
}  // namespace shiptest
