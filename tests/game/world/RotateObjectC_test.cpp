// RotateObjectC: a combined turn about the own axes per frame.

#include "game/world/RotateObjectC.h"

#include "MoverScene.h"

namespace worldtest {
namespace {

using ObjectSpinner = MoverScene;

TEST_F(ObjectSpinner, WithTheDefaultsItTurnsFiveDegreesASecondAboutItsUpAxis) {
    mover<RotateObjectC>();
    // 32 frames of 1/32 s make one second, so 5 degrees a second gives a yaw of 5.
    step(32);
    EXPECT_NEAR(object->transform().eulerAngles().y, 5.0f, 1e-3f);
    EXPECT_NEAR(object->transform().up().y, 1.0f, 1e-6f);
}

TEST_F(ObjectSpinner, EachFrameTurnsByTheRatesTimesTheFrameTime) {
    mover<RotateObjectC>({}, {0.0f, 45.0f, 0.0f}, [](RotateObjectC& r) {
        r.rotateX = 32.0f;
        r.rotateY = -64.0f;
        r.rotateZ = 96.0f;
    });
    step();
    // The rates times 1/32 s are 1, -2 and 3 degrees. The frame's turn stands on the right of the
    // start rotation, which applies it about the object's own axes; swapped, it would turn about
    // the world's.
    expectSameTurn(object->transform().rotation(),
                   dw::eulerToQuat({0.0f, 45.0f, 0.0f}) * dw::eulerToQuat({1.0f, -2.0f, 3.0f}));
}

}  // namespace
}  // namespace worldtest
