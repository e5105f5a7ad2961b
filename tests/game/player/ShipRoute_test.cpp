// A ship sailing its route: ahead at its speed, the heading turned at its turn rate at most,
// round the points in order and again from the first, a point inside the turning circle taken
// as reached, its height left alone.

#include "game/player/ShipRoute.h"

#include <gtest/gtest.h>

#include <vector>

#include "ShipScene.h"
#include "engine/core/Transform.h"

namespace shiptest {
namespace {

using dw::Vec3;

struct Sailing : ShipWorld {
    explicit Sailing(std::vector<Vec3> route, float heading = 0.0f) {
        dw::BuildScope scope(rt);
        boat = &rt.createObject("Ship");
        boat->transform().setPositionAndRotation({0.0f, 2.0f, 0.0f},
                                                 dw::eulerToQuat({0.0f, heading, 0.0f}));
        sails = &boat->addComponent<ShipRoute>();
        sails->points = std::move(route);
        sails->speed = 4.0f;
        sails->turnRate = 30.0f;
        sails->reachRadius = 3.0f;
    }
    [[nodiscard]] Vec3 position() const { return boat->transform().position(); }
    [[nodiscard]] float heading() const { return boat->transform().eulerAngles().y; }

    dw::SceneObject* boat = nullptr;
    ShipRoute* sails = nullptr;
};

TEST(ShipRoute, SailsAheadAtItsSpeedAndLeavesTheHeightAlone) {
    Sailing s({{0.0f, 0.0f, 100.0f}});
    s.advance(2.0f);
    EXPECT_NEAR(s.position().z, 8.0f, 0.1f);
    EXPECT_NEAR(s.position().x, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(s.position().y, 2.0f);
}

TEST(ShipRoute, TurnsTowardsThePointNoFasterThanItsTurnRate) {
    Sailing s({{50.0f, 0.0f, 0.0f}});  // off to the right: a quarter turn
    float previous = s.heading();
    for (int i = 0; i < 64; ++i) {
        s.step();
        const float turned = dw::deltaAngle(previous, s.heading());
        ASSERT_GE(turned, -1e-3f);
        ASSERT_LE(turned, 30.0f * kDt + 1e-3f) << "frame " << i;
        previous = s.heading();
    }
    EXPECT_NEAR(s.heading(), 30.0f, 0.5f) << "a second at 30 degrees per second";
    const float roll = s.boat->transform().eulerAngles().z;
    EXPECT_GT(roll, 1.0f) << "heeled over in the turn";
}

TEST(ShipRoute, GoesRoundThePointsAndStartsAgain) {
    Sailing s({{0.0f, 0.0f, 30.0f}, {30.0f, 0.0f, 30.0f}, {30.0f, 0.0f, 0.0f}});
    std::vector<int> visited{s.sails->next};
    for (int i = 0; i < 64 * 120 && visited.size() < 5; ++i) {
        s.step();
        if (s.sails->next != visited.back()) visited.push_back(s.sails->next);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST(ShipRoute, APointInsideTheTurningCircleCountsAsReached) {
    // At 4 units per second and 30 degrees per second the ship turns on a circle of radius 7.6;
    // a point 4 units to its side could be circled for ever.
    Sailing s({{4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 60.0f}});
    s.step();
    EXPECT_EQ(s.sails->next, 1);
    s.advance(10.0f);
    EXPECT_GT(s.position().z, 30.0f);
}

TEST(ShipRoute, WithoutPointsItStays) {
    Sailing s({});
    s.advance(1.0f);
    EXPECT_EQ(s.position(), Vec3(0.0f, 2.0f, 0.0f));
    // A next point out of the route's range starts it from the first.
    Sailing t({{0.0f, 0.0f, 50.0f}});
    t.sails->next = 7;
    t.step();
    EXPECT_EQ(t.sails->next, 0);
}

}  // namespace
}  // namespace shiptest
