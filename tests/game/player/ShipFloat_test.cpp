// Afloat: a rigid body is held at the surface by buoyancy and comes to rest there, knocks do not
// tip it over, and an object without a body is set on the swelling surface every frame.

#include "game/player/ShipFloat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ShipScene.h"
#include "engine/core/Transform.h"

namespace shiptest {
namespace {

// Drops a 3 by 2 by 8 box from height 3 onto water at -1 and follows its height and spin frame by
// frame. With a body the tests give it seconds to settle and allow some slack; without one, or
// with a kinematic one, the height must match almost exactly.
struct Afloat : ShipWorld {
    explicit Afloat(bool withBody) {
        dw::BuildScope scope(rt);
        thing = &rt.createObject("Thing");
        thing->transform().setPosition({0.0f, 3.0f, 0.0f});
        thing->addComponent<dw::BoxCollider>().size = {3.0f, 2.0f, 8.0f};
        // Without a body the inherited `body` stays null, so cases built with false must not touch
        // it.
        if (withBody) {
            body = &thing->addComponent<dw::Rigidbody>();
            body->mass = 2.0f;
            // No drag on the spin, so any spin lost in the tests is not the drag's doing.
            body->angularDrag = 0.0f;
        }
        floats = &thing->addComponent<ShipFloat>();
        // The rest height in every case follows from these two: -1 + 0.5 = -0.5.
        floats->waterLevel = -1.0f;
        floats->draft = 0.5f;
    }
    [[nodiscard]] float height() const { return thing->transform().position().y; }

    dw::SceneObject* thing = nullptr;
    ShipFloat* floats = nullptr;
};

TEST(ShipFloat, ABodyDroppedOnTheWaterComesToRestAtTheSurface) {
    Afloat a(true);
    a.floats->swellHeight = 0.0f;
    a.advance(8.0f);
    EXPECT_NEAR(a.height(), -0.5f, 0.02f) << "the water level plus the draft";
    EXPECT_NEAR(a.body->velocity().y, 0.0f, 0.02f);
}

TEST(ShipFloat, ABodyRidesTheSwell) {
    Afloat a(true);
    a.floats->swellHeight = 0.3f;
    a.floats->swellPeriod = 4.0f;
    // Two full periods let the drop from height 3 die out before measuring.
    a.advance(8.0f);
    float low = 1e9f, high = -1e9f;
    // 256 frames of 1/64 s make the 4 s of swellPeriod; change one and the other must follow.
    for (int i = 0; i < 256; ++i) {  // one period
        a.step();
        low = std::min(low, a.height());
        high = std::max(high, a.height());
    }
    // Following a swell of 0.3 up and down exactly would span 0.6; the limits leave room for lag
    // and overshoot.
    EXPECT_GT(high - low, 0.3f);
    EXPECT_LT(high - low, 0.7f);
    EXPECT_NEAR((high + low) / 2.0f, -0.5f, 0.05f);
}

TEST(ShipFloat, KnocksDoNotTipABodyOverButItMayStillTurn) {
    Afloat a(true);
    a.step();
    a.body->setAngularVelocity({2.0f, 0.5f, -1.0f});
    a.step(2);
    const dw::Vec3 spin = a.body->angularVelocity();
    EXPECT_NEAR(spin.x, 0.0f, 1e-4f);
    EXPECT_NEAR(spin.z, 0.0f, 1e-4f);
    EXPECT_NEAR(spin.y, 0.5f, 1e-3f);

    // The same knock with keepUpright off keeps its tipping spin, which shows that the flag is
    // what stops it above.
    Afloat free(true);
    free.floats->keepUpright = false;
    free.step();
    free.body->setAngularVelocity({2.0f, 0.5f, -1.0f});
    free.step(2);
    EXPECT_GT(std::abs(free.body->angularVelocity().x), 1.0f);
}

TEST(ShipFloat, WithoutABodyItIsSetOnTheSurfaceEveryFrame) {
    Afloat a(false);
    a.floats->swellHeight = 0.2f;
    for (int i = 0; i < 100; ++i) {
        a.step();
        ASSERT_NEAR(a.height(), a.floats->floatHeight(a.rt.time().time()), 1e-5f) << "frame " << i;
        ASSERT_LE(std::abs(a.height() + 0.5f), 0.2f + 1e-5f);
    }
    // A kinematic body is carried the same way.
    Afloat carried(true);
    carried.body->isKinematic = true;
    carried.floats->swellHeight = 0.0f;
    // Three frames are far too short to fall 3.5 units, so only being set there passes.
    carried.step(3);
    EXPECT_NEAR(carried.height(), -0.5f, 1e-5f);
}

}  // namespace
}  // namespace shiptest
