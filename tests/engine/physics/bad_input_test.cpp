// Bad input: a clear log line and a safe result (nothing moves, nothing is found), never a
// crash or a damaged world.

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "PhysicsScene.h"

namespace dw::test {
namespace {

// Comparisons with NaN are false, so a plain "below or equal to 0" check lets it through; that is
// why it gets cases of its own.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Keeps a reference box at y = 50, far from the origin where the tests put their bad shapes, so
// neither gets in the other's results.
class BadInputTest : public PhysicsScene {
protected:
    // The world still works: a ray finds the reference box and a step runs.
    void expectWorldSound() {
        RaycastHit hit;
        // The ray meets the box's face at x = -0.5. ASSERT leaves this helper on a miss, before
        // the unset collider is read.
        ASSERT_TRUE(world().raycast({-10.0f, 50.0f, 0.0f}, kRight, hit));
        EXPECT_EQ(hit.collider->object().name(), "Reference");
        step();
    }
    void SetUp() override {
        // First, since it clears the log; the box is then placed in a world that is ready.
        PhysicsScene::SetUp();
        box("Reference", {0.0f, 50.0f, 0.0f}, Vec3{1.0f});
    }
};

// One bad shape: make adds the collider to an object and spoils it, and logged is a piece of the
// message it must cause.
struct ShapeCase {
    const char* name;
    std::function<Collider&(SceneObject&)> make;
    const char* logged;
};

// Each shape is made at the origin, looked for, counted in the log, stepped and removed again,
// with the world checked before the removal.
TEST_F(BadInputTest, CollidersOfNoSizeStayOutOfTheWorld) {
    const ShapeCase cases[] = {
        {"zero box",
         [](SceneObject& o) -> Collider& {
             auto& b = o.addComponent<BoxCollider>();
             // Set after the component was added and with no build scope, so the world has to
             // judge the size as it stands when it is next used.
             b.size = {1, 0, 1};
             return b;
         },
         "not above 0 on every axis"},
        {"negative box",
         [](SceneObject& o) -> Collider& {
             auto& b = o.addComponent<BoxCollider>();
             b.size = {-1, 1, 1};
             return b;
         },
         "not above 0 on every axis"},
        {"negative sphere",
         [](SceneObject& o) -> Collider& {
             auto& s = o.addComponent<SphereCollider>();
             s.radius = -0.5f;
             return s;
         },
         "radius that is not above 0"},
        {"flat capsule",
         [](SceneObject& o) -> Collider& {
             auto& c = o.addComponent<CapsuleCollider>();
             c.height = 0.0f;
             return c;
         },
         "radius or height that is not above 0"},
        {"NaN centre",
         [](SceneObject& o) -> Collider& {
             auto& b = o.addComponent<BoxCollider>();
             b.center = {kNaN, 0, 0};
             return b;
         },
         "position that is not a number"},
        {"empty mesh", [](SceneObject& o) -> Collider& { return o.addComponent<MeshCollider>(); },
         "has no triangles"},
        {"mesh index past the end",
         [](SceneObject& o) -> Collider& {
             auto& m = o.addComponent<MeshCollider>();
             // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
             m.setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3});
             return m;
         },
         "index past its last vertex"},
        {"mesh of two and a half triangles",
         [](SceneObject& o) -> Collider& {
             auto& m = o.addComponent<MeshCollider>();
             // Four indices make one triangle and leave one over.
             m.setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0});
             return m;
         },
         "not a multiple of 3"},
        {"mesh with a NaN vertex",
         [](SceneObject& o) -> Collider& {
             auto& m = o.addComponent<MeshCollider>();
             m.setMesh({{0, 0, 0}, {1, kNaN, 0}, {0, 0, 1}}, {0, 1, 2});
             return m;
         },
         "vertex that is not a number"},
    };
    for (const ShapeCase& c : cases) {
        Log::clear();
        SceneObject& o = place(c.name, {0.0f, 0.0f, 0.0f});
        Collider& collider = c.make(o);
        std::vector<Collider*> found;
        // Asked before any step has run, so the query itself must leave out the new collider, and
        // by then the message has been logged.
        EXPECT_EQ(world().overlapSphere({0.0f, 0.0f, 0.0f}, 2.0f, found), 0) << c.name;
        EXPECT_FALSE(collider.isInWorld()) << c.name;
        EXPECT_EQ(Log::count(c.logged), 1u) << c.name;
        step(3);
        EXPECT_EQ(Log::count(c.logged), 1u) << c.name << ": said once, not every step";
        expectWorldSound();
        // The cases share one world and one place, so each shape is gone before the next arrives.
        rt.destroy(o);
        step();
    }
}

TEST_F(BadInputTest, AColliderJoinsOnceItsSizeIsFixed) {
    BoxCollider& b = box("Crate", {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 1.0f});
    step();
    EXPECT_FALSE(b.isInWorld());
    // A plain field write with no call to tell the world: the next step has to notice it and try
    // the collider again.
    b.size = {1.0f, 1.0f, 1.0f};
    step();
    EXPECT_TRUE(b.isInWorld());
    std::vector<Collider*> found;
    // Exactly one, as the reference box is far out of reach.
    EXPECT_EQ(world().overlapSphere({0.0f, 0.0f, 0.0f}, 0.1f, found), 1);
}

TEST_F(BadInputTest, QueriesRefuseBadArgumentsAndFindNothing) {
    std::vector<Collider*> found;
    std::vector<RaycastHit> hits;
    RaycastHit hit;
    // The lambdas share the result variables above by reference, so those must outlive the table.
    struct QueryCase {
        const char* name;
        std::function<bool()> ran;  // true when it found anything
        const char* logged;
    };
    const QueryCase cases[] = {
        {"overlap at NaN",
         [&] {
             return world().overlapSphere({kNaN, 0, 0}, 1.0f, found) > 0;
         },
         "overlapSphere"},
        {"overlap of negative radius",
         [&] {
             // Centred on the reference box, which a good radius would find, so an empty answer
             // comes from the refusal and not from a miss. The rays below are aimed at the same
             // box for the same reason.
             return world().overlapSphere({0, 50, 0}, -1.0f, found) > 0;
         },
         "overlapSphere"},
        {"overlap of infinite radius",
         [&] {
             return world().overlapSphere({0, 50, 0}, std::numeric_limits<float>::infinity(),
                                          found) > 0;
         },
         "overlapSphere"},
        {"ray of no direction",
         [&] {
             return world().raycast({-10, 50, 0}, Vec3{0.0f}, hit);
         },
         "raycast"},
        {"ray from NaN",
         [&] {
             return world().raycast({kNaN, 50, 0}, kRight, hit);
         },
         "raycast"},
        {"ray of negative length",
         [&] {
             // The box is 9.5 ahead, well within the default length.
             return world().raycast({-10, 50, 0}, kRight, hit, -1.0f);
         },
         "raycast"},
        {"ray of NaN length",
         [&] {
             return world().raycast({-10, 50, 0}, kRight, hit, kNaN);
         },
         "raycast"},
        {"all along no direction",
         [&] {
             return world().raycastAll({-10, 50, 0}, Vec3{0.0f}, hits) > 0;
         },
         "raycastAll"},
        {"line to NaN",
         [&] {
             return world().linecast({-10, 50, 0}, {kNaN, 50, 0}, hit);
         },
         "linecast"},
    };
    for (const QueryCase& c : cases) {
        // Needed for each case, as several expect the same word and an earlier message would pass
        // for a later one.
        Log::clear();
        EXPECT_FALSE(c.ran()) << c.name;
        EXPECT_TRUE(Log::contains(c.logged)) << c.name;
    }
    expectWorldSound();
}

TEST_F(BadInputTest, AControllerRefusesNaNAndStaysPut) {
    floor();
    // Resting height on the floor: half the height of 2 plus a skin of 0.08.
    CharacterController& cc = controller({0.0f, 1.08f, 0.0f});
    EXPECT_EQ(cc.move({kNaN, 0.0f, 0.0f}), CollisionFlags::None);
    EXPECT_EQ(cc.move({0.0f, -std::numeric_limits<float>::infinity(), 0.0f}), CollisionFlags::None);
    // Compared exactly, since a refused move must not touch the position at all.
    EXPECT_EQ(cc.transform().position(), (Vec3{0.0f, 1.08f, 0.0f}));
    EXPECT_EQ(Log::count("CharacterController move by"), 1u);  // once until a good move
    // A good move after the refusals still meets the floor, so no bad number was kept.
    EXPECT_TRUE(hasFlag(cc.move({0.0f, -0.1f, 0.0f}), CollisionFlags::Below));
    expectWorldSound();
}

TEST_F(BadInputTest, AControllerOfNoSizeDoesNotMove) {
    CharacterController& cc = controller({0.0f, 5.0f, 0.0f});
    // Changed after the controller was added, so the move has to check the size it finds at that
    // moment.
    cc.radius = 0.0f;
    EXPECT_EQ(cc.move({1.0f, 0.0f, 0.0f}), CollisionFlags::None);
    EXPECT_EQ(cc.transform().position(), (Vec3{0.0f, 5.0f, 0.0f}));
    EXPECT_TRUE(Log::contains("radius or height that is not above 0"));
    cc.radius = 0.5f;
    cc.move({1.0f, 0.0f, 0.0f});
    // With its radius back it covers the whole distance, so the refusal left nothing switched off.
    EXPECT_NEAR(cc.transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(cc.transform().position().y, 5.0f, 1e-5f);
    // A disabled controller does not move either.
    cc.setEnabled(false);
    cc.move({1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(cc.transform().position().x, 1.0f, 1e-5f);
}

TEST_F(BadInputTest, RigidbodiesRefuseBadNumbers) {
    SceneObject& o = place("Rock", {0.0f, 10.0f, 0.0f});
    o.addComponent<SphereCollider>();
    Rigidbody& rb = o.addComponent<Rigidbody>();
    // Refused, so the body keeps the mass it had; dividing a force by 0 would give an infinite
    // acceleration.
    rb.mass = 0.0f;
    rb.addForce({kNaN, 0.0f, 0.0f});
    rb.setVelocity({0.0f, kNaN, 0.0f});
    rb.addTorque({0.0f, 0.0f, std::numeric_limits<float>::infinity()});
    // Enough steps for a NaN let into the force, velocity or torque to reach the position checked
    // below.
    step(10);
    EXPECT_TRUE(Log::contains("mass 0 refused"));
    EXPECT_TRUE(Log::contains("Rigidbody force with a NaN"));
    EXPECT_TRUE(Log::contains("Rigidbody velocity with a NaN"));
    EXPECT_TRUE(Log::contains("Rigidbody torque with a NaN"));
    Vec3 p = o.transform().position();
    EXPECT_TRUE(isFinite(p));
    EXPECT_LT(p.y, 10.0f);  // still falling with its last good mass
    EXPECT_TRUE(isFinite(rb.velocity()));
    expectWorldSound();
}

TEST_F(BadInputTest, WorldSettingsRefuseBadValues) {
    world().setLayerCollision(40, 1, false);
    EXPECT_TRUE(Log::contains("layer 40 refused"));
    // Layer 40 is out of range, and the good layer named with it keeps its own setting.
    EXPECT_TRUE(world().layersCollide(1, 1));
    world().setGravity({0.0f, kNaN, 0.0f});
    EXPECT_TRUE(Log::contains("gravity with a NaN"));
    // The old gravity stays whole: the two good components of the refused vector are not taken
    // over either.
    EXPECT_EQ(world().gravity(), (Vec3{0.0f, -9.81f, 0.0f}));
    world().simulate(kNaN);
    world().simulate(-1.0f);
    // Each refused call is logged here, unlike the controller's moves, which are logged once until
    // a good one.
    EXPECT_EQ(Log::count("seconds refused"), 2u);
    expectWorldSound();
}

}  // namespace
}  // namespace dw::test
