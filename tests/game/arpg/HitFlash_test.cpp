/*
 * Lights up a character of two meshes and checks that both get their own materials back. A flash
 * puts one material per colour on the character and its children, remembers what was there and
 * restores it after a span of real time. The difficult cases are flashes that overlap, a material
 * changed during the flash, and a character hidden before the flash ends.
 */
#include "game/arpg/HitFlash.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace {

constexpr float kFlashFrame = 1.0f / 60.0f;
const dw::Vec4 kRed{1.0f, 0.3f, 0.3f, 1.0f};

// A shark of two meshes: its body and, on a child, its fin.
class Flash : public testing::Test {
protected:
    Flash() {
        shark = &rt.createObject("Shark");
        body = &shark->addComponent<dw::MeshRenderer>();
        // Hangs below the shark's transform, so a flash on the shark has to search its children to
        // reach it.
        fin = &rt.createObject("Fin", &shark->transform()).addComponent<dw::MeshRenderer>();
        body->sharedMaterial = bodyLook;
        fin->sharedMaterial = finLook;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.step(kFlashFrame);
    }

    dw::Runtime rt;
    dw::SceneObject* shark = nullptr;
    dw::MeshRenderer* body = nullptr;
    dw::MeshRenderer* fin = nullptr;
    std::shared_ptr<dw::Material> bodyLook = std::make_shared<dw::Material>("grey");
    std::shared_ptr<dw::Material> finLook = std::make_shared<dw::Material>("dark");
};

TEST_F(Flash, EveryMeshLightsUpThenShowsItsOwnLookAgain) {
    HitFlash::flash(*shark, kRed, 0.1f);
    // Asking again for the same colour gives the same material, so pointers can be compared.
    const auto look = HitFlash::lookOf(kRed);
    EXPECT_EQ(body->sharedMaterial, look);
    EXPECT_EQ(fin->sharedMaterial, look);
    EXPECT_EQ(look->shading, dw::Shading::Unlit);
    EXPECT_EQ(look->color, kRed);
    frames(5);
    EXPECT_EQ(body->sharedMaterial, look);
    frames(2);  // past a tenth of a second
    EXPECT_EQ(body->sharedMaterial, bodyLook);
    EXPECT_EQ(fin->sharedMaterial, finLook);
    EXPECT_FALSE(shark->getComponent<HitFlash>()->isLit());
}

TEST_F(Flash, AnotherHitRestartsItAndTheOwnLooksComeBackOnce) {
    HitFlash::flash(*shark, kRed, 0.1f);
    frames(4);
    HitFlash::flash(*shark, kRed, 0.1f);
    frames(4);
    // Eight frames, 0.13 seconds, are past the first flash's end, but only 0.07 have run since the
    // second.
    EXPECT_EQ(body->sharedMaterial, HitFlash::lookOf(kRed)) << "lit from the second hit on";
    const dw::Vec4 white{1.0f};
    // Starts while the red look is on. Remembering the current materials now would bring back red
    // at the end.
    HitFlash::flash(*shark, white, 0.1f);
    EXPECT_EQ(body->sharedMaterial, HitFlash::lookOf(white));
    frames(7);
    EXPECT_EQ(body->sharedMaterial, bodyLook) << "not the first flash's look";
    EXPECT_EQ(fin->sharedMaterial, finLook);
}

TEST_F(Flash, ItEndsInRealTimeAndLeavesALookSetMeanwhileAlone) {
    rt.time().setTimeScale(0.0f);  // a window opened: game time stands
    HitFlash::flash(*shark, kRed, 0.05f);
    auto skin = std::make_shared<dw::Material>("skin");
    // Replaced during the flash, so the fin no longer wears the flash look and must not be given
    // its old material.
    fin->sharedMaterial = skin;
    // Four frames are 0.067 seconds, past the 0.05 asked for, although game time has not moved.
    frames(4);
    EXPECT_EQ(body->sharedMaterial, bodyLook);
    EXPECT_EQ(fin->sharedMaterial, skin);
    rt.time().setTimeScale(1.0f);
}

TEST_F(Flash, HidingTheCharacterPutsItsLooksBack) {
    HitFlash::flash(*shark, kRed, 1.0f);
    shark->setActive(false);
    // Checked without a step: switching the character off must restore the looks at once, since
    // its updates stop.
    EXPECT_EQ(body->sharedMaterial, bodyLook);
    EXPECT_EQ(fin->sharedMaterial, finLook);
}

}  // namespace
