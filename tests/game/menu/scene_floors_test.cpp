// Every scene with water has its sea floor at the height the creature's lowering expects: the
// down button and the lower key lower the creature 0.7 a frame while its height is above 19.25,
// so the deepest floor under any water lies between 19.25 - 0.7 and 19.25. Lower, and the
// creature could never sink to it; higher, and the last lowering would push it into the floor.
// The main menu's preview lies under a sea too, but one without water to swim in.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClipReader.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/FileScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/common/StaticsReset.h"
#include "game/player/PlayerAnimationC.h"
#include "game/world/TBS_Water.h"

namespace {

using dw::Vec3;

constexpr float kFloorRule = PlayerAnimationC::kFloorHeight;
constexpr float kLowerStep = PlayerAnimationC::kRaisePerFrame;

// Ground is what stays where it is: nothing with a body or a character controller on it or above.
bool isGround(const dw::Collider& collider) {
    if (collider.isTrigger) return false;
    for (const dw::Transform* t = &collider.transform(); t; t = t->parent()) {
        if (t->object().getComponent<dw::Rigidbody>() ||
            t->object().getComponent<dw::CharacterController>())
            return false;
    }
    return true;
}

class SceneFloors : public testing::Test {
protected:
    SceneFloors() {
        dw::Log::setEcho(false);
        StaticsReset::resetAll();
        dw::AnimationClipReader::addFolder(library->dir() / "clips");
    }
    ~SceneFloors() override { StaticsReset::resetAll(); }

    /// The deepest ground found under a grid of points across every water volume of the loaded
    /// scene; +infinity when the scene has water but no ground under it.
    float deepestFloorUnderWater(int& volumes) {
        dw::PhysicsWorld& physics = rt.service<dw::PhysicsWorld>();
        physics.syncTransforms();
        float deepest = std::numeric_limits<float>::infinity();
        std::vector<dw::RaycastHit> hits;
        volumes = 0;
        for (dw::SceneObject* water : rt.findObjectsWithTag("Water")) {
            auto* box = water->getComponent<dw::BoxCollider>();
            if (!box || !box->isTrigger) continue;
            ++volumes;
            const Vec3 scale = water->transform().lossyScale();
            const Vec3 half = box->size * scale * 0.5f;
            const Vec3 centre = water->transform().position() + box->center * scale;
            constexpr int kSteps = 12;
            for (int i = 0; i <= kSteps; ++i) {
                for (int k = 0; k <= kSteps; ++k) {
                    // Inset a little: the ground's own edges are not its floor.
                    const float u = -0.9f + 1.8f * static_cast<float>(i) / kSteps;
                    const float v = -0.9f + 1.8f * static_cast<float>(k) / kSteps;
                    const Vec3 top = centre + Vec3(u * half.x, half.y + 1.0f, v * half.z);
                    physics.raycastAll(top, {0.0f, -1.0f, 0.0f}, hits, 2.0f * half.y + 60.0f,
                                       dw::PhysicsWorld::kAllLayers, false);
                    for (const dw::RaycastHit& hit : hits) {
                        if (!hit.collider || !isGround(*hit.collider)) continue;
                        deepest = std::min(deepest, hit.point.y);
                        break;  // the ground there: what lies under it is not the floor
                    }
                }
            }
        }
        return deepest;
    }

    std::shared_ptr<dw::ContentLibrary> library = dw::ContentLibrary::open(DW_CONTENT_DIR);
    dw::Runtime rt;
};

TEST_F(SceneFloors, EverySceneWithWaterHasItsSeaFloorAtTheLoweringsFloorHeight) {
    std::vector<dw::ContentError> errors;
    const auto scenes = library->readSceneList(errors);
    ASSERT_TRUE(errors.empty());
    int scenesWithWater = 0;
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene->name());
        rt.scenes().add(scene);
        ASSERT_TRUE(rt.loadSceneNow(rt.scenes().size() - 1)) << rt.lastSceneError();
        int volumes = 0;
        const float floor = deepestFloorUnderWater(volumes);
        if (volumes == 0) continue;
        ++scenesWithWater;
        EXPECT_LE(floor, kFloorRule) << "the creature could not sink to the floor";
        EXPECT_GE(floor, kFloorRule - kLowerStep)
            << "its last lowering would put it under the floor";
    }
    EXPECT_GE(scenesWithWater, 2) << "the mission and the sandbox have water";
}

TEST_F(SceneFloors, TheMainMenusPreviewLiesUnderAWavingSeaItsCameraAlwaysSeesFromBelow) {
    std::vector<dw::ContentError> errors;
    for (const auto& scene : library->readSceneList(errors)) {
        if (scene->name() == "mainmenu") rt.scenes().add(scene);
    }
    ASSERT_EQ(rt.scenes().size(), 1u);
    ASSERT_TRUE(rt.loadSceneNow(0)) << rt.lastSceneError();
    EXPECT_TRUE(rt.findObjectsWithTag("Water").empty()) << "nothing to swim in";
    dw::Camera* camera = dw::Camera::main(rt);
    ASSERT_NE(camera, nullptr);
    rt.step(1.0f / 60.0f);
    EXPECT_TRUE(camera->underwater) << "no water volume tells it so: it stays set";
    dw::SceneObject* sea = rt.find("PreviewSea");
    ASSERT_NE(sea, nullptr);
    EXPECT_NE(sea->getComponent<TBS_Water>(), nullptr);
    EXPECT_GT(sea->transform().position().y, camera->transform().position().y);
}

}  // namespace
