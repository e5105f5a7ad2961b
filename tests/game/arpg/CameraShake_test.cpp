/*
 * Steps a runtime at 60 frames a second and measures how far a shaken camera strays from its fixed
 * place. Placer resets the position every frame, as a following camera would, and the shake has to
 * be added on top of that. With Placer off, the shake must itself return the camera to its place,
 * or the offsets would pile up.
 */
#include "game/arpg/CameraShake.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace {

constexpr float kShakeFrame = 1.0f / 60.0f;
const dw::Vec3 kPlace{2.0f, 3.0f, -7.0f};

// Puts the camera at its place every frame, as the orbit camera does, while it is enabled.
struct Placer : dw::Component {
    void lateUpdate() override { transform().setPosition(kPlace); }
};

class Shake : public testing::Test {
protected:
    Shake() {
        dw::SceneObject& cam = rt.createObject("MainCamera");
        cam.transform().setPosition(kPlace);
        placer = &cam.addComponent<Placer>();
        shake = &cam.addComponent<CameraShake>();
    }
    float off() { return glm::length(shake->transform().position() - kPlace); }

    dw::Runtime rt;
    Placer* placer = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(Shake, ShakesAcrossTheViewLessEachMomentThenRests) {
    rt.step(kShakeFrame);
    shake->shake(0.3f, 0.3f);
    float early = 0.0f, late = 0.0f;
    for (int i = 0; i < 6; ++i) {
        rt.step(kShakeFrame);
        early = std::max(early, off());
        // The first argument of shake is the strength. The offset may pass it a little, up to 1.3
        // times.
        EXPECT_LE(off(), 0.3f * 1.3f);
        EXPECT_NEAR(shake->offset().z, 0.0f, 1e-5f) << "across the view, not along it";
    }
    for (int i = 0; i < 10; ++i) {
        rt.step(kShakeFrame);
        late = std::max(late, off());
    }
    EXPECT_GT(early, 0.1f);
    EXPECT_LT(late, early);
    // These two frames complete 6 + 10 + 2 = 18, which at 60 a second is the full 0.3 seconds.
    rt.step(kShakeFrame);
    rt.step(kShakeFrame);
    EXPECT_FALSE(shake->isShaking());
    EXPECT_EQ(shake->transform().position(), kPlace);
}

TEST_F(Shake, ACameraNobodyPlacesShakesRoundItsPlaceAndComesBackToIt) {
    placer->setEnabled(false);  // a paused game: the orbit camera stands
    rt.step(kShakeFrame);
    shake->shake(0.3f, 0.2f);
    for (int i = 0; i < 20; ++i) {
        rt.step(kShakeFrame);
        EXPECT_LE(off(), 0.3f * 1.3f) << "it does not wander off";
    }
    EXPECT_EQ(shake->transform().position(), kPlace);
}

TEST_F(Shake, AWeakerShakeDoesNotCutAStrongOne) {
    rt.step(kShakeFrame);
    shake->shake(0.4f, 0.5f);
    rt.step(kShakeFrame);
    shake->shake(0.05f, 0.1f);
    for (int i = 0; i < 10; ++i) rt.step(kShakeFrame);
    // Eleven frames, about 0.18 seconds, have passed. The weaker shake would have ended after 0.1,
    // so the strong one must still be running.
    EXPECT_TRUE(shake->isShaking());
}

}  // namespace
