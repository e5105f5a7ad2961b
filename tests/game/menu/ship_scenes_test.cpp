// The scenes with ships as the menu leads to them: the harbour, sailed with keys or touch and left
// by its menu button, and the mission's ship entries with their routes and the first ship's spot.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/content/FileScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/touch/TouchButton.h"
#include "engine/touch/TouchPad.h"
#include "engine/touch/TouchStick.h"
#include "engine/ui/Button.h"
#include "game/arpg/BulletStatusC.h"
#include "game/combat/StatusC.h"
#include "game/common/StaticsReset.h"
#include "game/player/FollowShip.h"
#include "game/player/ShipFloat.h"
#include "game/player/ShipRoute.h"
#include "game/player/ShipsDestroy.h"

namespace {

// Loads the real scene files by name and checks how their objects are wired together: components,
// references, keys and positions. No test steps a frame, so the checks see each scene as loading
// leaves it. The static game state is reset before and after each test, so nothing carries over
// from one to the next.
class ShipScenes : public testing::Test {
protected:
    ShipScenes() {
        dw::Log::setEcho(false);
        StaticsReset::resetAll();
    }
    ~ShipScenes() override { StaticsReset::resetAll(); }

    // Loads the scene just added by taking the last index, so the caller needs no fixed number. On
    // failure it returns false, and the tests then print the runtime's last scene error.
    bool load(const std::string& scene) {
        rt.scenes().add(library->sceneFile(scene));
        return rt.loadSceneNow(rt.scenes().size() - 1);
    }

    // Declared before the runtime, so it is opened first and destroyed last: the runtime is gone
    // before this handle on the content is released.
    std::shared_ptr<dw::ContentLibrary> library = dw::ContentLibrary::open(DW_CONTENT_DIR);
    dw::Runtime rt;
};

TEST_F(ShipScenes, TheHarbourIsSailedWithKeysOrTouch) {
    ASSERT_TRUE(load("harbour")) << rt.lastSceneError();
    dw::SceneObject* ship = rt.find("PlayerShip");
    ASSERT_NE(ship, nullptr);
    auto* body = ship->getComponent<dw::Rigidbody>();
    ASSERT_NE(body, nullptr) << "the scene gives the ship its body";
    // Only the signs are checked, so the handling can be tuned in the scene file without touching
    // this test.
    EXPECT_GT(body->mass, 0.0f);
    EXPECT_GT(body->drag, 0.0f);
    EXPECT_GT(body->angularDrag, 0.0f);
    dw::SceneObject* camera = rt.findWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->getComponent<FollowShip>(), nullptr);
    EXPECT_EQ(camera->getComponent<FollowShip>()->target.get(), &ship->transform());

    // Floating targets that cannonballs break.
    int targets = 0;
    // Every StatusC in the harbour is taken for a target, so one added there for another purpose
    // must also float, be hittable by the player's shots and have a death body.
    for (auto* status : rt.findObjectsOfType<StatusC>()) {
        SCOPED_TRACE(status->object().name());
        EXPECT_TRUE(BulletStatusC::canHit("Player", status->object().tag()));
        EXPECT_NE(status->getComponent<ShipFloat>(), nullptr);
        // Stops the test on an empty list, since the next line reads its first element.
        ASSERT_FALSE(status->deathBody.empty());
        EXPECT_NE(status->deathBody[0], nullptr);
        ++targets;
    }
    EXPECT_GE(targets, 4);

    auto sticks = rt.findObjectsOfType<dw::TouchStick>();
    ASSERT_EQ(sticks.size(), 1u);
    EXPECT_EQ(sticks[0]->leftKey, 276);
    EXPECT_EQ(sticks[0]->rightKey, 275);
    std::vector<int> keys;
    for (auto* b : rt.findObjectsOfType<dw::TouchButton>()) keys.push_back(b->key);
    // Each of these keys needs a touch button of its own. Their order does not matter and further
    // buttons are allowed, so a missing key is reported by its number.
    for (int k : {273, 122, 120, 99})
        EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;
    auto pads = rt.findObjectsOfType<dw::TouchPad>();
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_EQ(pads[0]->verticalAxis, "Mouse ScrollWheel");

    dw::SceneObject* menu = rt.find("MenuButton");
    ASSERT_NE(menu, nullptr);
    auto* button = menu->getComponent<dw::Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->onClick.sceneCalls.size(), 1u);
    // This is the name of the method that the SceneMoves tests call on the test component to
    // arrive at scene 0.
    EXPECT_EQ(button->onClick.sceneCalls[0].message, "Scene");
}

TEST_F(ShipScenes, TheMissionsShipsSailRoutesAndTheFirstHasItsSpot) {
    ASSERT_TRUE(load("mission")) << rt.lastSceneError();
    for (const char* entry : {"Enemies/01_ShipA", "Enemies/09_ShipB", "Enemies/10_ShipC"}) {
        SCOPED_TRACE(entry);
        dw::SceneObject* group = rt.find(entry);
        ASSERT_NE(group, nullptr);
        // The ship must be the group's only child, because the next line takes child 0 without
        // looking at its name.
        ASSERT_EQ(group->transform().childCount(), 1);
        dw::SceneObject& ship = group->transform().child(0)->object();
        EXPECT_NE(ship.getComponent<ShipsDestroy>(), nullptr);
        auto* route = ship.getComponent<ShipRoute>();
        ASSERT_NE(route, nullptr);
        // The route is closed from its last point back to its first, as the mission goals test
        // walks it. Two points would give only a line sailed back and forth; three are the fewest
        // that can go round an area.
        EXPECT_GE(route->points.size(), 3u);
    }
    dw::SceneObject* first = rt.find("Enemies/01_ShipA/Ship0");
    ASSERT_NE(first, nullptr);
    dw::Transform* spot = first->transform().find("ShipSpot0");
    ASSERT_NE(spot, nullptr);
    // Off the ship's side, outside its ramming volume with room for the creature.
    auto* volume = first->getComponent<dw::BoxCollider>();
    ASSERT_NE(volume, nullptr);
    // The spot is a child of the ship and the collider's center is in the ship's own space, so the
    // two can be subtracted without regard to where the ship stands or how it is turned.
    const dw::Vec3 local = spot->localPosition() - volume->center;
    // The absolute value accepts either side of the ship. For a volume 4 wide, the spot must lie
    // more than 4 / 2 + 3 = 5 from its center along x, measured in the ship's local units.
    EXPECT_GT(std::abs(local.x), volume->size.x / 2.0f + 3.0f);
}

}  // namespace
