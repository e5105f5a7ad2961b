// DestroyObjectC: the object goes its lifetime after it starts; DontDestroyOnloadC is a marker.

#include "game/world/DestroyObjectC.h"

#include "MoverScene.h"
#include "game/world/DontDestroyOnloadC.h"

namespace worldtest {
namespace {

using SelfRemoval = MoverScene;

// The lifetime counts from the object's start and is compared in frames of 1/32 s.
TEST_F(SelfRemoval, WithTheDefaultsTheObjectGoesAfterOneAndAHalfSeconds) {
    EXPECT_EQ(mover<DestroyObjectC>().duration, 1.5f);
    step(47);  // 1.46875 s
    EXPECT_NE(rt.find("Mover"), nullptr);
    // Frame 48 lands on exactly 1.5 s and frame 49 on 1.53125 s, so the check holds whichever of
    // the two removes the object.
    step(2);
    EXPECT_EQ(rt.find("Mover"), nullptr);
}

TEST_F(SelfRemoval, WithNoLifetimeItGoesAtTheEndOfItsFirstFrame) {
    mover<DestroyObjectC>({}, {}, [](DestroyObjectC& d) { d.duration = 0.0f; });
    step();
    EXPECT_EQ(rt.find("Mover"), nullptr);
}

TEST_F(SelfRemoval, TheKeepMarkerChangesNothing) {
    rt.scenes().add("first", [](dw::Runtime& r) {
        r.createObject("Marked").addComponent<DontDestroyOnloadC>();
    });
    // Scenes are loaded by the order they were added: index 0 is "first", index 1 is "second".
    rt.scenes().add("second", [](dw::Runtime& r) { r.createObject("Next"); });
    ASSERT_TRUE(rt.loadSceneNow(0));
    step();
    ASSERT_NE(rt.find("Marked"), nullptr);
    ASSERT_TRUE(rt.loadSceneNow(1));
    EXPECT_EQ(rt.find("Marked"), nullptr) << "only keepAcrossLoads keeps an object";
}

}  // namespace
}  // namespace worldtest
