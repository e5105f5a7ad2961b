// CharacterController: ground, walls, slopes, steps, ceilings and the contact report.

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "PhysicsScene.h"
#include "engine/physics/ControllerHit.h"

namespace dw::test {
namespace {

// Gap the controller keeps between its capsule and what it meets. With a radius of 0.5, a wall at
// x = 1.5 stops the centre at 1.5 - 0.5 - 0.08 = 0.92.
constexpr float kSkin = 0.08f;
constexpr float kStand = 1.0f + kSkin;  // centre height of a default controller on y = 0

// Keeps a copy of each contact reported to its object, so a test can read them once the move is
// over.
struct HitLog : Component {
    std::vector<ControllerHit> hits;
    void onControllerColliderHit(const ControllerHit& hit) override { hits.push_back(hit); }
};

// A box whose top face rises along +x at `degrees`, starting at x = `foot` on the floor.
BoxCollider& ramp(Runtime& rt, float degrees, float foot) {
    Quat r = angleAxis(degrees, {0.0f, 0.0f, 1.0f});
    // The box is 20 long and 1 thick, so its top edge at the low end is at (-10, 0.5) from the
    // centre. Going (10, -0.5) from the foot, turned with the ramp, puts that edge exactly on the
    // foot at any angle.
    Vec3 center = Vec3{foot, 0.0f, 0.0f} + r * Vec3{10.0f, -0.5f, 0.0f};
    // Lasts until the return, so the collider joins the world with its real size and not the
    // default one.
    BuildScope scope(rt);
    SceneObject& o = rt.createObject("Ramp");
    o.transform().setPositionAndRotation(center, r);
    BoxCollider& b = o.addComponent<BoxCollider>();
    b.size = {20.0f, 1.0f, 10.0f};
    return b;
}

class CharacterControllerTest : public PhysicsScene {
protected:
    // Walks the way a grounded mover does: the request plus a push down by the step offset.
    CollisionFlags walk(CharacterController& cc, Vec3 horizontal, int moves) {
        CollisionFlags f = CollisionFlags::None;
        // The flags are those of the last move alone; contacts met on the way and left again don't
        // show in them.
        for (int i = 0; i < moves; ++i) f = cc.move(horizontal + Vec3{0.0f, -0.3f, 0.0f});
        return f;
    }
};

TEST_F(CharacterControllerTest, LandsOnFlatGroundAndReportsBelow) {
    floor();
    CharacterController& cc = controller({0.0f, 3.0f, 0.0f});
    // Asks for more than the fall of 1.92 it has room for, so the floor and not the request ends
    // the move. The result must be Below alone, with no side contact.
    CollisionFlags f = cc.move({0.0f, -5.0f, 0.0f});
    EXPECT_EQ(f, CollisionFlags::Below);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().y, kStand, 0.01f);
    // Standing still pressed into the ground stays grounded without sinking.
    for (int i = 0; i < 10; ++i) cc.move({0.0f, -0.3f, 0.0f});
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().y, kStand, 0.01f);
}

TEST_F(CharacterControllerTest, FallsFreelyWithNothingBelow) {
    CharacterController& cc = controller({0.0f, 3.0f, 0.0f});
    // With no floor the request is carried out in full, so the flags are empty and the position is
    // the plain sum.
    EXPECT_EQ(cc.move({0.5f, -1.0f, 0.0f}), CollisionFlags::None);
    EXPECT_FALSE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(cc.transform().position().y, 2.0f, 1e-4f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallKeepingTheTangentialPart) {
    floor();
    box("Wall", {2.0f, 2.0f, 0.0f}, {1.0f, 4.0f, 60.0f});  // face at x = 1.5
    CharacterController& cc = controller({0.0f, kStand, 0.0f});
    // Asks for 20 * 0.1 = 2 on both axes. The wall stops x at 0.92 while z must reach the full 2.
    CollisionFlags f = walk(cc, {0.1f, 0.0f, 0.1f}, 20);
    Vec3 p = cc.transform().position();
    EXPECT_NEAR(p.x, 1.5f - 0.5f - kSkin, 0.01f);
    EXPECT_NEAR(p.z, 2.0f, 0.01f);  // all of the motion along the wall is kept
    EXPECT_NEAR(p.y, kStand, 0.01f);
    EXPECT_TRUE(hasFlag(f, CollisionFlags::Sides));
    EXPECT_TRUE(hasFlag(f, CollisionFlags::Below));
}

TEST_F(CharacterControllerTest, StopsInACorner) {
    floor();
    box("WallX", {2.0f, 2.0f, 0.0f}, {1.0f, 4.0f, 60.0f});
    box("WallZ", {0.0f, 2.0f, 2.0f}, {60.0f, 4.0f, 1.0f});
    CharacterController& cc = controller({0.0f, kStand, 0.0f});
    // Asks for 3 each way. Sliding off one wall must not carry it into the other, so both axes end
    // at 0.92.
    walk(cc, {0.1f, 0.0f, 0.1f}, 30);
    Vec3 p = cc.transform().position();
    EXPECT_NEAR(p.x, 0.92f, 0.01f);
    EXPECT_NEAR(p.z, 0.92f, 0.01f);
}

// One ramp angle and whether the default slope limit lets a controller up it; the cases place that
// limit between 40 and 50 degrees.
struct SlopeCase {
    float degrees;
    bool climbs;
};

class SlopeTest : public CharacterControllerTest, public testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeTest, WalksUpSlopesBelowTheLimitOnly) {
    const SlopeCase c = GetParam();
    floor();
    ramp(rt, c.degrees, 2.0f);
    CharacterController& cc = controller({0.0f, kStand, 0.0f});
    // Asks for 6 across, of which the first 2 are flat ground up to the ramp's foot.
    walk(cc, {0.1f, 0.0f, 0.0f}, 60);
    Vec3 p = cc.transform().position();
    if (c.climbs) {
        // At x = 5 even the 20 degree ramp has risen 3 * tan 20, about 1.09, so the height check
        // below holds for the gentlest case too.
        EXPECT_GT(p.x, 5.0f) << c.degrees;
        // On the slope: the capsule's foot follows the surface.
        EXPECT_GT(p.y, kStand + 1.0f) << c.degrees;
    } else {
        // A slope too steep acts as a wall: the controller stops before the foot and must not
        // creep up bit by bit.
        EXPECT_LT(p.x, 2.0f) << c.degrees;
        EXPECT_NEAR(p.y, kStand, 0.02f) << c.degrees;
    }
}

INSTANTIATE_TEST_SUITE_P(Slopes, SlopeTest,
                         testing::Values(SlopeCase{20.0f, true}, SlopeCase{40.0f, true},
                                         SlopeCase{50.0f, false}, SlopeCase{70.0f, false}));

TEST_F(CharacterControllerTest, WalksDownASlopeStayingOnIt) {
    floor();
    // The foot is at x = -10, so the surface under the controller at x = 0 is 10 * tan 30, about
    // 5.77 high, and the drop from 8 lands on it.
    ramp(rt, 30.0f, -10.0f);
    CharacterController& cc = controller({0.0f, 8.0f, 0.0f});
    cc.move({0.0f, -8.0f, 0.0f});
    ASSERT_TRUE(cc.isGrounded());
    float startY = cc.transform().position().y;
    for (int i = 0; i < 50; ++i) {
        // Each move goes 0.1 out while the surface falls by 0.1 * tan 30, about 0.06. The push of
        // 0.3 more than covers that, so it never leaves the ground.
        cc.move({-0.1f, -0.3f, 0.0f});
        ASSERT_TRUE(cc.isGrounded()) << "move " << i;
    }
    EXPECT_NEAR(cc.transform().position().x, -5.0f, 1e-3f);
    // 50 moves of 0.1 are 5 across, so the height must fall by 5 * tan 30, about 2.89: no hopping
    // and no sliding further than asked.
    EXPECT_NEAR(cc.transform().position().y - startY, -5.0f * std::tan(glm::radians(30.0f)), 0.01f);
}

TEST_F(CharacterControllerTest, TheSlopeLimitIsItsOwn) {
    floor();
    ramp(rt, 40.0f, 2.0f);
    CharacterController& cc = controller({0.0f, kStand, 0.0f});
    // The same 40 degree ramp is climbed with the default limit, so the lower value must be what
    // stops it.
    cc.slopeLimit = 30.0f;
    walk(cc, {0.1f, 0.0f, 0.0f}, 60);
    EXPECT_LT(cc.transform().position().x, 2.0f);
}

// One step height and whether a default controller gets onto it; the cases lie on both sides of
// the step offset, well away from it.
struct StepCase {
    float height;
    bool climbs;
};

class StepTest : public CharacterControllerTest, public testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, ClimbsStepsUpToTheStepOffset) {
    const StepCase c = GetParam();
    floor();
    // The centre is at half the height, so the box stands on the floor and its top is at the
    // height itself.
    box("Step", {5.0f, c.height * 0.5f, 0.0f}, {6.0f, c.height, 10.0f});  // edge at x = 2
    CharacterController& cc = controller({0.0f, kStand, 0.0f});
    walk(cc, {0.1f, 0.0f, 0.0f}, 50);
    Vec3 p = cc.transform().position();
    if (c.climbs) {
        // Asks for 5 across, so passing 4 means the climb cost less than 1 of the way.
        EXPECT_GT(p.x, 4.0f) << c.height;
        EXPECT_NEAR(p.y, kStand + c.height, 0.02f) << c.height;
        EXPECT_TRUE(cc.isGrounded());
    } else {
        // Too high, so the step is a wall with its face at x = 2, and the centre stops at 1.42.
        EXPECT_NEAR(p.x, 2.0f - 0.5f - kSkin, 0.02f) << c.height;
        EXPECT_NEAR(p.y, kStand, 0.02f) << c.height;
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, StepTest,
                         testing::Values(StepCase{0.1f, true}, StepCase{0.25f, true},
                                         StepCase{0.5f, false}, StepCase{1.0f, false}));

TEST_F(CharacterControllerTest, SlowApproachStillClimbsAStep) {
    floor();
    box("Step", {5.0f, 0.125f, 0.0f}, {6.0f, 0.25f, 10.0f});
    CharacterController& cc = controller({0.0f, kStand, 0.0f});
    // Each move is far shorter than the capsule's radius, so the climb can't depend on one move
    // carrying it well onto the step. 400 * 0.01 = 4 is more than enough to reach it.
    walk(cc, {0.01f, 0.0f, 0.0f}, 400);
    EXPECT_NEAR(cc.transform().position().y, kStand + 0.25f, 0.02f);
}

TEST_F(CharacterControllerTest, ACeilingReportsAbove) {
    floor();
    box("Ceiling", {0.0f, 3.0f, 0.0f}, {10.0f, 1.0f, 10.0f});  // underside at y = 2.5
    CharacterController& cc = controller({0.0f, kStand, 0.0f});
    // Standing, the capsule and its skin reach up to 2.16, so there is room for 0.34 of the 1
    // asked for, and the centre stops at 1.42.
    CollisionFlags f = cc.move({0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(hasFlag(f, CollisionFlags::Above));
    // The move went up, so the floor it left must not be reported, although it started out
    // standing there.
    EXPECT_FALSE(hasFlag(f, CollisionFlags::Below));
    EXPECT_NEAR(cc.transform().position().y, 2.5f - 1.0f - kSkin, 0.01f);
    // Walking under it is not "above": only the lift of the step probe met it.
    CollisionFlags w = walk(cc, {0.1f, 0.0f, 0.0f}, 3);
    EXPECT_FALSE(hasFlag(w, CollisionFlags::Above));
}

TEST_F(CharacterControllerTest, ReportsEveryContactWithItsNormalDuringTheMove) {
    BoxCollider& ground = floor();
    CharacterController& cc = controller({0.0f, 2.0f, 0.0f});
    // On the controller's own object, which is where contacts are reported.
    HitLog& log = cc.object().addComponent<HitLog>();
    cc.move({0.0f, -2.0f, 0.0f});
    // One straight landing on a flat floor is one contact; repeats from inside the move would show
    // here.
    ASSERT_EQ(log.hits.size(), 1u);
    const ControllerHit& h = log.hits[0];
    EXPECT_EQ(h.collider, &ground);
    EXPECT_EQ(h.controller, &cc);
    EXPECT_NEAR(h.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(h.moveDirection.y, -1.0f, 1e-5f);
    EXPECT_NEAR(h.point.y, 0.0f, 0.01f);
    // The distance travelled up to the contact, 2 - 1.08 = 0.92, and not the 2 asked for.
    EXPECT_NEAR(h.moveLength, 2.0f - kStand, 0.01f);
    // The transform of what was hit, not of the controller that hit it.
    EXPECT_EQ(&h.transform(), &ground.transform());
}

TEST_F(CharacterControllerTest, GroundContactOnASlopeCarriesTheSlopeNormal) {
    floor();
    BoxCollider& slope = ramp(rt, 30.0f, -10.0f);
    CharacterController& cc = controller({0.0f, 6.0f, 0.0f});
    HitLog& log = cc.object().addComponent<HitLog>();
    cc.move({0.0f, -6.0f, 0.0f});
    ASSERT_FALSE(log.hits.empty());
    // The last contact is the one that counts, as a move may report several.
    const ControllerHit& h = log.hits.back();
    EXPECT_EQ(h.collider, &slope);
    // The ramp rises towards +x, so its normal leans back: (-sin 30, cos 30), about (-0.5, 0.87).
    EXPECT_NEAR(h.normal.x, -std::sin(glm::radians(30.0f)), 2e-3f);
    EXPECT_NEAR(h.normal.y, std::cos(glm::radians(30.0f)), 2e-3f);
}

TEST_F(CharacterControllerTest, WalksOverATriangleMeshFloor) {
    SceneObject& o = place("Sea floor", {0.0f, 0.0f, 0.0f});
    MeshCollider& mesh = o.addComponent<MeshCollider>();
    std::vector<Vec3> v;
    std::vector<std::uint32_t> idx;
    const int n = 20;
    for (int z = 0; z <= n; ++z) {
        // A grid of 21 by 21 points one apart, centred on the origin, so the floor reaches from
        // -10 to 10 both ways.
        for (int x = 0; x <= n; ++x) v.push_back({x - n * 0.5f, 0.0f, z - n * 0.5f});
    }
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            // A row holds n + 1 = 21 points. The cell at x = 2, z = 1 starts at 1 * 21 + 2 = 23
            // and its other corners are 24, 44 and 45. Both triangles are wound so that their
            // normals point up.
            std::uint32_t i = static_cast<std::uint32_t>(z * (n + 1) + x);
            idx.insert(idx.end(), {i, i + static_cast<std::uint32_t>(n) + 1, i + 1, i + 1,
                                   i + static_cast<std::uint32_t>(n) + 1,
                                   i + static_cast<std::uint32_t>(n) + 2});
        }
    }
    mesh.setMesh(v, idx);
    CharacterController& cc = controller({-5.0f, 2.0f, -5.0f});
    cc.move({0.0f, -2.0f, 0.0f});
    ASSERT_TRUE(cc.isGrounded());
    // Crosses many inner edges of the mesh on its way from (-5, -5) to (-5 + 8, -5 + 5.6) = (3,
    // 0.6). An edge taken for a wall would add Sides to the flags or cost some of the distance.
    CollisionFlags f = walk(cc, {0.1f, 0.0f, 0.07f}, 80);
    Vec3 p = cc.transform().position();
    EXPECT_EQ(f, CollisionFlags::Below);
    EXPECT_NEAR(p.x, 3.0f, 0.01f);
    EXPECT_NEAR(p.z, 0.6f, 0.01f);
    EXPECT_NEAR(p.y, kStand, 0.01f);
}

// Moves the controller from inside the fixed step, since the velocity is measured against that
// step's length. The pointer is not owned and must be set before the first step runs.
struct FixedMover : Component {
    CharacterController* cc = nullptr;
    Vec3 each{0.0f};
    void fixedUpdate() override { cc->move(each); }
};

TEST_F(CharacterControllerTest, VelocityIsTheDistanceTravelledOverTheStep) {
    floor();
    box("Wall", {2.0f, 2.0f, 0.0f}, {1.0f, 4.0f, 60.0f});
    CharacterController& cc = controller({0.0f, kStand, 0.0f});
    FixedMover& m = cc.object().addComponent<FixedMover>();
    m.cc = &cc;
    m.each = {0.1f, 0.0f, 0.0f};
    step(2);  // the first frame only starts it
    // A move of 0.1 in a step of 0.02 seconds is 5 per second.
    EXPECT_NEAR(cc.velocity().x, 0.1f / 0.02f, 1e-3f);
    step(20);  // now against the wall
    // The request is still 0.1 per step, but the velocity goes by the distance covered, which is
    // none at the wall.
    EXPECT_NEAR(cc.velocity().x, 0.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, PushedOutOfAColliderThatMovedIntoIt) {
    floor();
    CharacterController& cc = controller({0.0f, kStand, 0.0f});
    // Settles on the floor first, so that the crate is the one new thing in the next move.
    cc.move({0.0f, -0.1f, 0.0f});
    BoxCollider& crate = box("Crate", {0.8f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f});  // overlaps by 0.2
    // Asks for no sideways motion, so a change in x can come only from being pushed out of the
    // crate.
    cc.move({0.0f, -0.1f, 0.0f});
    Vec3 p = cc.transform().position();
    // The crate starts at x = 0.3, so a radius of 0.5 needs the centre at -0.2 or less; the skin
    // is not asked for here.
    EXPECT_LE(p.x, 0.8f - 0.5f - 0.5f + 1e-3f);
    EXPECT_NEAR(p.y, kStand, 0.02f);
    (void)crate;
}

TEST_F(CharacterControllerTest, PushedOutAfterBeingPutInsideSomething) {
    floor();
    box("Rock", {3.0f, 1.0f, 0.0f}, Vec3{2.0f});  // x from 2 to 4
    CharacterController& cc = controller({0.0f, kStand, 0.0f});
    cc.move({0.0f, -0.1f, 0.0f});
    // The rock's near side is at x = 2, which leaves 0.7 to go towards -x against 2.3 or more the
    // other way, so it must come out where it went in.
    cc.transform().setPosition({2.2f, kStand, 0.0f});  // a teleport into the rock's side
    cc.move({0.0f, -0.1f, 0.0f});
    EXPECT_LE(cc.transform().position().x, 2.0f - 0.5f + 1e-3f);
}

TEST_F(CharacterControllerTest, DoesNotStopOnItsOwnTriggersOrChildren) {
    floor();
    CharacterController& cc = controller({0.0f, kStand, 0.0f});
    SceneObject& child = rt.createObject("Sword", &cc.transform());
    // The box reaches from 0.55 to 1.05 ahead of the centre, straight in the path, and moves along
    // as a child. Were it not left out, the controller would be blocked by its own sword.
    child.transform().setLocalPosition({0.8f, 0.0f, 0.0f});
    child.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    // A trigger standing across the path from x = 1 to 2, which must not slow the walk.
    box("Volume", {1.5f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f}, kIdentity, true);
    walk(cc, {0.1f, 0.0f, 0.0f}, 30);
    // All of 30 * 0.1 = 3 is covered, so neither the child nor the trigger took anything away.
    EXPECT_NEAR(cc.transform().position().x, 3.0f, 1e-3f);
}

// Round things in the way: the sweep meets spheres, capsules and other controllers where
// they are, and passes those it only goes by or walks away from. A controller's capsule here
// is 0.58 round (radius and skin) about a core 1 tall, with no step offset.
TEST_F(CharacterControllerTest, MeetsSpheresCapsulesAndOtherControllersOnlyWhereItTouchesThem) {
    struct Case {
        const char* name;
        // Builds the obstacle in the shared runtime when its case runs, so the table can be filled
        // without putting them all in the world together.
        std::function<Collider&(Runtime&)> obstacle;
        Vec3 move;  // per frame
        int frames;
        Vec3 end;
        bool hit;
    };
    auto ball = [](Vec3 at, float radius) {
        // Copies the position and radius, because the function it returns is called after ball()
        // has ended.
        return [=](Runtime& rt) -> Collider& {
            BuildScope scope(rt);
            SceneObject& o = rt.createObject("Obstacle");
            o.transform().setPosition(at);
            auto& s = o.addComponent<SphereCollider>();
            s.radius = radius;
            return s;
        };
    };
    // Beside a sphere of radius 0.5 the centres stay 0.58 + 0.5 = 1.08 apart, so one 1.1 to the
    // side is passed by 0.02. Above or below it, half the core adds another 0.5, which makes 1.58.
    const std::vector<Case> cases = {
        {"head on into a sphere",
         ball({3.0f, 0.0f, 0.0f}, 0.5f),
         {0.1f, 0.0f, 0.0f},
         40,
         {3.0f - 1.08f, 0.0f, 0.0f},
         true},
        {"by a sphere just out of reach",
         ball({2.0f, 0.0f, 1.1f}, 0.5f),
         {0.1f, 0.0f, 0.0f},
         40,
         {4.0f, 0.0f, 0.0f},
         false},
        {"away from a sphere it touches",
         ball({-1.08f, 0.0f, 0.0f}, 0.5f),
         {0.1f, 0.0f, 0.0f},
         10,
         {1.0f, 0.0f, 0.0f},
         false},
        {"down onto a sphere",
         ball({0.0f, -3.0f, 0.0f}, 0.5f),
         {0.0f, -0.2f, 0.0f},
         20,
         {0.0f, -3.0f + 1.08f + 0.5f, 0.0f},
         true},
        {"up into a sphere",
         ball({0.0f, 3.0f, 0.0f}, 0.5f),
         {0.0f, 0.2f, 0.0f},
         20,
         {0.0f, 3.0f - 1.08f - 0.5f, 0.0f},
         true},
        {"into a capsule lying across",
         [](Runtime& rt) -> Collider& {
             BuildScope scope(rt);
             SceneObject& o = rt.createObject("Obstacle");
             o.transform().setPosition({3.0f, 0.0f, 0.0f});
             auto& c = o.addComponent<CapsuleCollider>();
             c.radius = 0.3f;
             c.height = 4.0f;
             // Lies along z, across the path, so its radius faces the controller and the centres
             // stay 0.58 + 0.3 = 0.88 apart.
             c.direction = Axis::Z;
             return c;
         },
         {0.1f, 0.0f, 0.0f},
         40,
         {3.0f - 0.58f - 0.3f, 0.0f, 0.0f},
         true},
        {"into another controller",
         [](Runtime& rt) -> Collider& {
             BuildScope scope(rt);
             SceneObject& o = rt.createObject("Obstacle");
             o.transform().setPosition({3.0f, 0.0f, 0.0f});
             // The obstacle counts with its radius of 0.5 but not its skin, so the distance is
             // 1.08, the same as for a sphere of that size.
             return o.addComponent<CharacterController>();
         },
         {0.1f, 0.0f, 0.0f},
         40,
         {3.0f - 1.08f, 0.0f, 0.0f},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collider& obstacle = c.obstacle(rt);
        CharacterController& cc = controller({0.0f, 0.0f, 0.0f});
        cc.stepOffset = 0.0f;
        HitLog& log = cc.object().addComponent<HitLog>();
        step();
        for (int i = 0; i < c.frames; ++i) cc.move(c.move);
        const Vec3 p = cc.transform().position();
        // Bullet's sweep stops within a millimetre of the contact.
        EXPECT_NEAR(p.x, c.end.x, 2e-3f);
        EXPECT_NEAR(p.y, c.end.y, 2e-3f);
        EXPECT_NEAR(p.z, c.end.z, 2e-3f);
        const bool touched =
            std::any_of(log.hits.begin(), log.hits.end(),
                        [&](const ControllerHit& h) { return h.collider == &obstacle; });
        EXPECT_EQ(touched, c.hit);
        // Both go before the next case, which starts from the same origin in the same runtime and
        // would otherwise meet them.
        rt.destroy(obstacle.object());
        rt.destroy(cc.object());
        step();
    }
}

}  // namespace
}  // namespace dw::test
