// Rotate: only the rate about the own up axis turns the object.

#include "game/world/Rotate.h"

#include "MoverScene.h"

namespace worldtest {
namespace {

using Spinner = MoverScene;

TEST_F(Spinner, WithTheDefaultsItDoesNotTurn) {
    Rotate& r = mover<Rotate>({0.0f, 1.0f, 0.0f}, {10.0f, 30.0f, 0.0f});
    EXPECT_EQ(r.angleXPerSecond, 0.0f);
    EXPECT_EQ(r.angleYPerSecond, 0.0f);
    EXPECT_EQ(r.angleZPerSecond, 140.0f);
    step(32);
    expectSameTurn(object->transform().rotation(), dw::eulerToQuat({10.0f, 30.0f, 0.0f}));
}

TEST_F(Spinner, TurnsAboutItsOwnUpAxisByTheYRateAlone) {
    // Tipped over by 90 degrees of roll, its own up axis lies along the world's -X.
    mover<Rotate>({}, {0.0f, 0.0f, 90.0f}, [](Rotate& r) {
        r.angleXPerSecond = 50.0f;
        r.angleYPerSecond = 90.0f;
        r.angleZPerSecond = 140.0f;
    });
    const dw::Vec3 up = object->transform().up();
    step(32);  // one second
    expectSameTurn(object->transform().rotation(),
                   dw::eulerToQuat({0.0f, 0.0f, 90.0f}) * dw::eulerToQuat({0.0f, 90.0f, 0.0f}));
    EXPECT_NEAR(glm::distance(object->transform().up(), up), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace worldtest
