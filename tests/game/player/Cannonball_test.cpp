// A cannonball drops under the straight flight of its blow, and where it meets the water it
// makes its splash there and is gone.

#include "game/player/Cannonball.h"

#include <gtest/gtest.h>

#include "ShipScene.h"
#include "engine/core/Transform.h"
#include "game/combat/BulletShotC.h"

namespace shiptest {
namespace {

using dw::Vec3;

struct SplashProbe : dw::Component {};

TEST(Cannonball, ArcsDownAndSplashesWhereItMeetsTheWater) {
    ShipWorld w;
    dw::TemplateRef splash =
        dw::makeRecipe("Splash", [](dw::SceneObject& root) { root.addComponent<SplashProbe>(); });
    dw::SceneObject* ball = nullptr;
    {
        dw::BuildScope scope(w.rt);
        ball = &w.rt.createObject("Ball");
        ball->transform().setPosition({0.0f, 2.0f, 0.0f});
        auto& shot = ball->addComponent<BulletShotC>();
        shot.Speed = 10.0f;
        shot.duration = 5.0f;
        auto& drop = ball->addComponent<Cannonball>();
        drop.waterLevel = 0.5f;
        drop.splash = splash;
    }
    dw::Ref<dw::SceneObject> alive = ball;
    w.advance(0.25f);
    const Vec3 early = ball->transform().position();
    EXPECT_LT(early.y, 2.0f - 0.2f) << "below its straight line";
    EXPECT_GT(early.z, 2.0f);

    w.advance(1.0f);
    EXPECT_FALSE(alive);
    auto splashes = w.rt.findObjectsOfType<SplashProbe>();
    ASSERT_EQ(splashes.size(), 1u);
    const Vec3 at = splashes[0]->transform().position();
    EXPECT_FLOAT_EQ(at.y, 0.5f) << "on the surface";
    // 1.5 units down take about 0.55 s: about 5.5 units ahead.
    EXPECT_NEAR(at.z, 5.5f, 0.4f);
}

}  // namespace
}  // namespace shiptest
