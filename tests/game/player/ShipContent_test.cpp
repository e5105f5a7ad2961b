// The ships' templates: the sinkable ship and its wreck and fire, and the player's ship with a
// cannon point for every name its volleys may draw and the cannonball they launch.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/arpg/BulletStatusC.h"
#include "game/combat/BulletShotC.h"
#include "game/common/StaticsReset.h"
#include "game/player/Cannonball.h"
#include "game/player/Controller.h"
#include "game/player/ShipClips.h"
#include "game/player/ShipFloat.h"
#include "game/player/ShipWreck.h"
#include "game/player/ShipsDestroy.h"
#include "tests/support/TemplateMaker.h"

namespace {

// Makes the ship templates out of the content library in a live runtime and checks how the made
// objects are wired, so a broken template fails here. Each test gets its own library and runtime
// from this fixture. The statics are reset both before and after, so neither an earlier test nor
// this one leaks state into the next. A pointer that later lines dereference is checked with
// ASSERT, which ends the test there; plain facts use EXPECT and let it go on.
class ShipContent : public testing::Test {
protected:
    ShipContent() {
        dw::Log::setEcho(false);
        StaticsReset::resetAll();
    }
    ~ShipContent() override { StaticsReset::resetAll(); }

    dw::SceneObject* make(const std::string& name) {
        return dw::test::makeFromTemplate(*library, rt, name);
    }

    // Declared before the runtime, so it is destroyed after it: objects still alive in the runtime
    // never outlast the library they were made from.
    std::shared_ptr<dw::ContentLibrary> library = dw::ContentLibrary::open(DW_CONTENT_DIR);
    dw::Runtime rt;
};

TEST_F(ShipContent, TheSinkableShipHearsOnlyItsRammingVolumeAndLeavesAWreck) {
    dw::SceneObject* ship = make("Ship");
    ASSERT_NE(ship, nullptr);
    auto* volume = ship->getComponent<dw::BoxCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger);
    EXPECT_EQ(ship->getComponent<dw::Rigidbody>(), nullptr)
        << "a body would bring the hull's contacts to the ship";
    // The lookup above returns one box, so this goes through the ship's colliders to catch a
    // second, solid one beside it.
    for (auto* c : ship->getComponents<dw::Collider>()) EXPECT_TRUE(c->isTrigger);
    dw::Transform* hull = ship->transform().find("Hull");
    ASSERT_NE(hull, nullptr);
    // The solid box has to sit on the "Hull" child, apart from the trigger volume on the ship
    // itself.
    ASSERT_NE(hull->object().getComponent<dw::BoxCollider>(), nullptr);
    EXPECT_FALSE(hull->object().getComponent<dw::BoxCollider>()->isTrigger);
    EXPECT_NE(ship->getComponent<ShipFloat>(), nullptr);

    auto* sinks = ship->getComponent<ShipsDestroy>();
    ASSERT_NE(sinks, nullptr);
    ASSERT_TRUE(sinks->fireParticles);
    EXPECT_FALSE(sinks->fireParticles->activeSelf()) << "hidden until the first ramming";
    // The reference must lead to the fire under this very ship, not to some other object, so that
    // it moves along with the ship.
    EXPECT_TRUE(sinks->fireParticles->transform().isChildOf(ship->transform()));
    ASSERT_NE(sinks->ShipRagdol, nullptr);
    // A template reference that is set says nothing about its content, so the wreck is made and
    // its components are looked at.
    dw::SceneObject* wreck = rt.instantiate(sinks->ShipRagdol, {}, dw::kIdentity);
    ASSERT_NE(wreck, nullptr);
    EXPECT_NE(wreck->getComponent<ShipWreck>(), nullptr);
    EXPECT_TRUE(wreck->getComponents<dw::Collider>().empty());
}

TEST_F(ShipContent, TheFireClipMovesThePartsOfTheFire) {
    dw::SceneObject* fire = make("ShipFire");
    ASSERT_NE(fire, nullptr);
    auto clip = dw::Resources::get<dw::AnimationClip>("ship_fire");
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 0.0f);
    EXPECT_FALSE(clip->tracks().empty());
    // A track names its target by a path from the fire's root. A part renamed in the template but
    // not in the clip would leave a track with nothing to move; the path is printed to show which
    // one.
    for (const dw::TransformTrack& track : clip->tracks())
        EXPECT_NE(fire->transform().find(track.path()), nullptr) << track.path();
    auto* anim = fire->getComponent<dw::Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->hasClip("ship_fire"));
    // An unknown name yields null, not some default clip.
    EXPECT_EQ(ShipClips::byName("nothing"), nullptr);
}

TEST_F(ShipContent, ThePlayersShipHasAPointForEveryCannonItMayFire) {
    dw::SceneObject* ship = make("PlayerShip");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->tag(), "Player");
    auto* controller = ship->getComponent<Controller>();
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(ship->getComponent<ShipFloat>(), nullptr);
    // With no cannons the loop below would add no side names, and the sides would pass unchecked.
    EXPECT_GT(controller->numberCannons, 0);
    EXPECT_TRUE(controller->is_big);
    dw::Transform* points = ship->transform().find("SpawnPoints");
    ASSERT_NE(points, nullptr);
    std::vector<std::string> names;
    // Side cannons count from 0: with three, k runs 0 to 2 and gives six names, and the two
    // forward ones make eight.
    for (int k = 0; k < controller->numberCannons; ++k) {
        names.push_back(Controller::leftCannonName(k));
        names.push_back(Controller::rightCannonName(k));
    }
    // The forward cannons are numbered from 1, unlike the side ones, and do not depend on
    // numberCannons.
    names.push_back(Controller::forwardCannonName(1));
    names.push_back(Controller::forwardCannonName(2));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        dw::Transform* point = points->find(name);
        ASSERT_NE(point, nullptr);
        // Each points away from the ship on its side, and clear of the hull.
        const dw::Vec3 out = point->forward();
        // The last letter tells the side: 'l' is left, 'f' is forward, and anything else, such as
        // a digit, is right. The limit of 0.9 on one axis keeps a unit direction within about 26
        // degrees of it. These are world axes, so the check relies on the ship being made
        // unturned.
        const bool left = name.back() == 'l', forward = name.back() == 'f';
        if (forward)
            EXPECT_GT(out.z, 0.9f);
        else
            EXPECT_GT(left ? -out.x : out.x, 0.9f);
        EXPECT_GT(out.y, 0.0f) << "aimed a little up, so the ball flies before it drops";
    }

    ASSERT_NE(controller->cannonball, nullptr);
    dw::SceneObject* ball = rt.instantiate(controller->cannonball, {}, dw::kIdentity);
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(ball->getComponent<BulletStatusC>(), nullptr);
    // Matches the tag of the ship itself, checked above.
    EXPECT_EQ(ball->getComponent<BulletStatusC>()->shooterTag, "Player");
    EXPECT_NE(ball->getComponent<BulletShotC>(), nullptr);
    ASSERT_NE(ball->getComponent<Cannonball>(), nullptr);
    EXPECT_NE(ball->getComponent<Cannonball>()->splash, nullptr);
}

}  // namespace
