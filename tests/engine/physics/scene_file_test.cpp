// Physics components read from a scene file, by the names and fields the code uses.

#include <filesystem>

#include "PhysicsScene.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/FileScene.h"

namespace dw::test {
namespace {

// Loads a JSON scene that uses the physics components and checks it twice: first the fields on the
// components, then the world built from them, by ray casts and a controller move. The text goes
// through the content library into a scene, which must be added to the runtime before it can be
// loaded by index. A second test asks the component registry which types count as colliders.
class SceneFileTest : public PhysicsScene {};

TEST_F(SceneFileTest, EveryPhysicsComponentAndFieldReadsFromAFile) {
    auto library = ContentLibrary::open(std::filesystem::temp_directory_path());
    auto scene = library->sceneFromText("coast", R"({"objects": [
        {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40], "center": [0, 0, 0]}}]},
        {"name": "Water", "layer": 4,
         "components": [{"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 3, "center": [0, 5, 0]}}]},
        {"name": "Log", "transform": {"position": [10, 3, 0]},
         "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 4, "direction": "X"}},
                        {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0.5, "angularDrag": 1, "useGravity": false,
                                                         "isKinematic": false, "freezeRotation": false,
                                                         "constraints": "FreezeRotation"}}]},
        {"name": "Shore", "transform": {"position": [0, 0, 20]},
         "components": [{"type": "MeshCollider", "fields": {"vertices": [[-5, 0, -5], [5, 0, -5], [0, 3, 5]],
                                                            "indices": [0, 2, 1]}}]},
        {"name": "Player", "transform": {"position": [0, 2, 0]},
         "components": [{"type": "CharacterController", "fields": {"height": 1.8, "radius": 0.4,
             "center": [0, 0.9, 0], "slopeLimit": 40, "stepOffset": 0.25, "skinWidth": 0.05}}]}
    ]})");
    rt.scenes().add(scene);
    // The checks below use the found objects without testing for null, so a failed load has to end
    // the test here.
    ASSERT_TRUE(rt.loadSceneNow(0)) << rt.lastSceneError();
    // A load that logs anything fails. The message after the macro is evaluated only on failure,
    // so front() is not called on an empty list.
    EXPECT_TRUE(Log::lines().empty()) << Log::lines().front().text;

    auto* water = rt.find("Water")->getComponent<SphereCollider>();
    EXPECT_TRUE(water->isTrigger);
    EXPECT_EQ(water->radius, 3.0f);
    auto* log = rt.find("Log")->getComponent<CapsuleCollider>();
    EXPECT_EQ(log->direction, Axis::X);
    auto* body = rt.find("Log")->getComponent<Rigidbody>();
    EXPECT_EQ(body->mass, 2.0f);
    // Enum fields are written in the file by name, as with the capsule's direction above.
    EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_FALSE(body->useGravity);
    auto* cc = rt.find("Player")->getComponent<CharacterController>();
    EXPECT_EQ(cc->slopeLimit, 40.0f);
    EXPECT_EQ(cc->stepOffset, 0.25f);
    EXPECT_EQ(cc->skinWidth, 0.05f);

    // And the world has them as read: the log lies along x, the mesh rises towards +z.
    RaycastHit hit;
    // No step has run since the load, so the colliders must be open to queries at once. The
    // capsule is 4 long and centred at x = 10, so it starts at 8, 3 from the ray's origin.
    // Standing upright with radius 0.5 it would be hit at 4.5 instead.
    ASSERT_TRUE(world().raycast({5.0f, 3.0f, 0.0f}, kRight, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    ASSERT_TRUE(world().raycast({0.0f, 10.0f, 20.0f}, -kUp, hit));
    EXPECT_EQ(hit.collider->object().name(), "Shore");
    // The ray comes down at the middle of the mesh in z, halfway up a slope from 0 to 3.
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    // From y = 2 this asks for -1, so the floor's top at 0 has to stop it. The player starts
    // within the water sphere, which as a trigger must not hold it up.
    cc->move({0.0f, -3.0f, 0.0f});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->transform().position().y, 0.05f, 1e-2f);  // its foot a skin above the floor
}

TEST_F(SceneFileTest, EveryColliderCountsTowardsTheCollidersAnObjectMayCarry) {
    // A collider type added later has to be put into this list to be covered.
    for (const char* type : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
                             "CharacterController"}) {
        SCOPED_TRACE(type);
        const ComponentInfo* info = ComponentRegistry::instance().find(type);
        // Ends the test at a missing type, since the next line reads through the pointer.
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->isCollider);
    }
    EXPECT_FALSE(ComponentRegistry::instance().find("Rigidbody")->isCollider);
}

}  // namespace
}  // namespace dw::test
