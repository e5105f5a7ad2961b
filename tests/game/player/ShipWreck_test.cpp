// A wreck lists over to its angle, goes down at its speed and is gone when its time is up.

#include "game/player/ShipWreck.h"

#include <gtest/gtest.h>

#include "ShipScene.h"
#include "engine/core/Transform.h"

namespace shiptest {
namespace {

// Runs one wreck through its whole life, with round figures that make each stage easy to work out:
// 1 unit down and 10 degrees over per second, up to 20 degrees, gone after 4 s.
TEST(ShipWreck, ListsSinksAndGoes) {
    ShipWorld w;
    dw::SceneObject* wreck = nullptr;
    ShipWreck* sinking = nullptr;
    {
        dw::BuildScope scope(w.rt);
        wreck = &w.rt.createObject("Wreck");
        wreck->transform().setPositionAndRotation({3.0f, 0.0f, 0.0f},
                                                  dw::eulerToQuat({0.0f, 90.0f, 0.0f}));
        sinking = &wreck->addComponent<ShipWreck>();
        sinking->sinkSpeed = 1.0f;
        sinking->listAngle = 20.0f;
        sinking->listSpeed = 10.0f;
        sinking->lifetime = 4.0f;
    }
    // Turns false once the wreck is destroyed, when the raw pointer must no longer be used.
    dw::Ref<dw::SceneObject> alive = wreck;
    w.step();  // it starts
    // Taken after the first frame, so the depth covers exactly 1 s, while the angle includes that
    // frame too.
    const float startY = wreck->transform().position().y;
    w.advance(1.0f);
    EXPECT_NEAR(wreck->transform().position().y, startY - 1.0f, 0.02f);
    EXPECT_NEAR(wreck->transform().eulerAngles().z, 10.0f + 10.0f * kDt, 0.2f);
    EXPECT_NEAR(wreck->transform().eulerAngles().y, 90.0f, 1e-2f) << "about its own length";
    // At 3 s an unlimited list would be 30 degrees.
    w.advance(2.0f);
    EXPECT_NEAR(wreck->transform().eulerAngles().z, 20.0f, 1e-2f) << "no further than its angle";
    EXPECT_TRUE(alive);
    w.advance(1.05f);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace shiptest
