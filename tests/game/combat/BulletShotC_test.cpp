// A blow's flight: straight along its launch direction, gone after its time, stopped by walls.

#include "game/combat/BulletShotC.h"

#include "CombatScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/arpg/BulletStatusC.h"

namespace {

class Flight : public CombatScene {
protected:
    // A blow as the attack controller launches it: made from a template at the attack point.
    dw::SceneObject* launch(dw::Vec3 at, dw::Vec3 euler, bool penetrate = false) {
        // The recipe hands the blow its damage fields and hit effect but sets nothing on the
        // flight component, so the tests run on that component's default speed, direction and
        // duration unless they change them after launch.
        auto blow = dw::makeRecipe("Bite", [penetrate, this](dw::SceneObject& o) {
            o.addComponent<dw::Rigidbody>();
            auto& sphere = o.addComponent<dw::SphereCollider>();
            sphere.isTrigger = true;
            sphere.radius = 0.5f;
            auto& bullet = o.addComponent<BulletStatusC>();
            bullet.penetrate = penetrate;
            bullet.hitEffect = spark;
            o.addComponent<BulletShotC>();
        });
        return rt.instantiate(blow, at, dw::eulerToQuat(euler));
    }
    dw::SceneObject& wall(dw::Vec3 at) {
        dw::SceneObject& w = rt.createObject("wall");
        w.setTag("Wall");
        w.transform().setPosition(at);
        // The box is solid, not a trigger, and 0.5 thick, so its near face lies 0.25 in front of
        // the given position: a wall at z 3 begins at z 2.75.
        w.addComponent<dw::BoxCollider>().size = {4, 4, 0.5f};
        return w;
    }

    // The tag is what lets a test find the effect, or its absence, through findWithTag.
    dw::TemplateRef spark = dw::makeRecipe("Spark", [](dw::SceneObject& o) { o.setTag("fx"); });
};

TEST_F(Flight, FliesAlongItsLaunchDirectionAtItsSpeed) {
    dw::SceneObject* blow = launch({0, 1, 0}, {0, 90, 0});
    ASSERT_NE(blow, nullptr);
    EXPECT_TRUE(blow->getComponent<dw::Rigidbody>()->isKinematic)
        << "physics must not move the blow";
    // Half a second is 16 frames of 1/32 s, and the yaw of 90 degrees turns +Z into +X. At the
    // default speed of 20 units a second the blow covers 10 units.
    advance(0.5f);
    const dw::Vec3 p = blow->transform().position();
    EXPECT_NEAR(p.x, 10.0f, 1e-3f);
    EXPECT_NEAR(p.y, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

TEST_F(Flight, KeepsItsCourseWhateverTheCreatureDoesAfterwards) {
    dw::SceneObject& creature = rt.createObject("whale");
    dw::SceneObject& attackPoint = rt.createObject("AttackPoint", &creature.transform());
    attackPoint.transform().setLocalPosition({0, 0, 1});
    creature.transform().setEulerAngles({0, -90, 0});
    // The creature faces -X at this moment, so its attack point, one unit ahead, is at x = -1. The
    // blow is no child of it and takes only the position and angles of this instant.
    dw::SceneObject* blow =
        launch(attackPoint.transform().position(), attackPoint.transform().eulerAngles());
    // Turning the creature round moves the attack point to x = +1. A blow that still followed it
    // would end on the positive side instead of at -1 - 20 x 0.25 = -6.
    creature.transform().setEulerAngles({0, 90, 0});
    advance(0.25f);
    EXPECT_NEAR(blow->transform().position().x, -1.0f - 5.0f, 1e-3f);
    EXPECT_NEAR(blow->transform().position().z, 0.0f, 1e-3f);
}

TEST_F(Flight, RelativeDirectionAndSpeedAreInTheBlowsOwnFrame) {
    dw::SceneObject* blow = launch({0, 0, 0}, {0, 180, 0});
    auto* shot = blow->getComponent<BulletShotC>();
    // Set after launch but before the first frame runs. The yaw of 180 degrees turns the blow's
    // own +X into the world's -X, so 4 units a second for half a second give x = -2.
    shot->relativeDirection = {1, 0, 0};
    shot->Speed = 4.0f;
    advance(0.5f);
    EXPECT_NEAR(blow->transform().position().x, -2.0f, 1e-3f);
    EXPECT_NEAR(blow->transform().position().z, 0.0f, 1e-3f);
}

TEST_F(Flight, RemovesItselfAfterItsDuration) {
    dw::Ref<dw::SceneObject> blow = launch({0, 0, 0}, {0, 0, 0});
    // Rounded up to whole frames this is 31 frames, about 0.97 s, and the next call adds 4 for
    // about 1.09 s, so the two checks enclose a duration of one second. The Ref turns false once
    // the object is gone.
    advance(0.95f);
    EXPECT_TRUE(blow);
    advance(0.1f);
    EXPECT_FALSE(blow);
}

TEST_F(Flight, StopsAtAWallEvenWhenItPenetrates) {
    wall({0, 0, 3});
    dw::Ref<dw::SceneObject> blow = launch({0, 0, 0}, {0, 0, 0}, true);
    blow->getComponent<BulletStatusC>()->hitEffect = spark;
    advance(0.25f);
    EXPECT_FALSE(blow);
    dw::SceneObject* fx = rt.findWithTag("fx");
    ASSERT_NE(fx, nullptr) << "the hit effect taken from the blow's damage";
    // The blow's radius of 0.5 reaches the near face at z 2.75 once its centre passes 2.25. It
    // moves 0.625 a frame, so the range allows for the contact being noticed a frame early or
    // late.
    EXPECT_GT(fx->transform().position().z, 1.5f);
    EXPECT_LT(fx->transform().position().z, 3.0f);
}

TEST_F(Flight, OtherObjectsDoNotStopIt) {
    dw::SceneObject& rock = rt.createObject("rock");
    rock.transform().setPosition({0, 0, 3});
    rock.addComponent<dw::BoxCollider>();
    dw::Ref<dw::SceneObject> blow = launch({0, 0, 0}, {0, 0, 0});
    advance(0.5f);
    EXPECT_TRUE(blow);
    // Beyond 5 the blow has passed right through the rock at z 3, which is solid but lacks the
    // "Wall" tag.
    EXPECT_GT(blow->transform().position().z, 5.0f);
    EXPECT_EQ(rt.findWithTag("fx"), nullptr);
}

}  // namespace
