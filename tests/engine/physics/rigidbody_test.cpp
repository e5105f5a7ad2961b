// Rigidbody: gravity, kinematic bodies, forces and torques in world and own frame, damping,
// freezes, and the pose written back to the transform.

#include <cmath>

#include "PhysicsScene.h"

namespace dw::test {
namespace {

// Drives rigid bodies through the shared physics scene and checks both the body's velocity and the
// pose that lands on its transform. A test builds objects with body(), sets fields or applies
// forces, advances the world with step(), then compares the result with hand-worked numbers. A
// step is 0.02 s, so counts of steps translate directly into seconds. The later tests turn to
// which body a collider belongs to as bodies and parents come and go, and to contact between
// bodies.
class RigidbodyTest : public PhysicsScene {
protected:
    // The collider goes on before the body, so the body finds a shape already there when it is
    // added. The references stay usable through the test because the scene, not the caller, holds
    // the objects.
    Rigidbody& body(const std::string& name, Vec3 position, Quat rotation = kIdentity) {
        SceneObject& o = place(name, position, rotation);
        o.addComponent<BoxCollider>();
        return o.addComponent<Rigidbody>();
    }
};

TEST_F(RigidbodyTest, DynamicBodiesFallAndKinematicOnesDoNot) {
    Rigidbody& rock = body("Rock", {0.0f, 10.0f, 0.0f});
    Rigidbody& buoy = body("Buoy", {5.0f, 10.0f, 0.0f});
    buoy.isKinematic = true;
    step(50);  // one second
    // The exact fall is 4.905 m. Summing 50 steps with the velocity updated first gives 9.81 *
    // 0.0004 * 1275 = 5.003 m, so the tolerance must cover about 0.1 m of stepping error.
    EXPECT_NEAR(rock.transform().position().y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(rock.velocity().y, -9.81f, 0.01f);
    // Exact equality is meant: a kinematic body must not be touched by gravity even in the last
    // bit.
    EXPECT_EQ(buoy.transform().position().y, 10.0f);
    EXPECT_EQ(buoy.velocity(), Vec3{0.0f});
}

TEST_F(RigidbodyTest, ABodyComesToRestOnTheFloor) {
    floor();
    Rigidbody& crate = body("Crate", {0.0f, 3.0f, 0.0f});
    // The 2.5 m drop takes about 0.71 s, or 36 steps, which leaves over two seconds to settle.
    step(150);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(crate.velocity()), 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, GravitySwitchedOnLetsACarcassDrop) {
    Rigidbody& carcass = body("Carcass", {0.0f, 5.0f, 0.0f});
    carcass.useGravity = false;
    step(100);  // long enough to fall asleep floating
    EXPECT_EQ(carcass.transform().position().y, 5.0f);
    // This is a plain field write on a resting body, so the following steps have to notice the
    // change and wake it.
    carcass.useGravity = true;
    step(10);
    // Ten steps are 0.2 s, a fall of about 0.2 m to 4.8; a body left asleep would still read 5.0.
    EXPECT_LT(carcass.transform().position().y, 4.9f);
}

// Pushes along its own forward every frame, the way the ship's thrust does.
struct Thruster : Component {
    // Not owned, and used by update() without a check, so it has to be set before the first frame
    // runs.
    Rigidbody* rb = nullptr;
    void update() override { rb->addRelativeForce(kForward * 10.0f); }
};

TEST_F(RigidbodyTest, ARelativeForcePushesAlongTheBodysOwnForward) {
    Rigidbody& ship =
        body("Ship", {0.0f, 0.0f, 0.0f}, eulerToQuat({0.0f, 90.0f, 0.0f}));  // facing +x
    ship.useGravity = false;
    ship.object().addComponent<Thruster>().rb = &ship;
    // Fifty pushes remain, each adding 10 N / 1 kg * 0.02 s = 0.2 m/s, which makes 10 m/s.
    step(51);  // the first frame only starts the thruster
    Vec3 v = ship.velocity();
    EXPECT_NEAR(v.x, 10.0f, 0.05f);  // 10 N on 1 kg for 1 s
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);
    // Constant acceleration covers about 5 m in that second; the bound only asks that the
    // transform really followed.
    EXPECT_GT(ship.transform().position().x, 4.0f);
}

TEST_F(RigidbodyTest, RelativeTorqueTurnsAboutTheBodysOwnAxis) {
    Rigidbody& ship =
        body("Ship", {0.0f, 0.0f, 0.0f}, eulerToQuat({0.0f, 0.0f, 90.0f}));  // rolled onto its side
    ship.useGravity = false;
    // Any angular drag would eat into the rate during the ten steps and fail the last check.
    ship.angularDrag = 0.0f;
    ship.addRelativeTorque(kUp, ForceMode::VelocityChange);  // 1 rad/s about its own up
    // Read before any step, because a velocity change takes effect at once instead of waiting for
    // the simulation.
    Vec3 w = ship.angularVelocity();
    Vec3 ownUp = ship.transform().up();
    EXPECT_NEAR(glm::length(w), 1.0f, 1e-5f);
    // With the roll of 90 degrees the body's up lies along world x, so a torque wrongly taken in
    // the world frame would give a dot product of 0 here.
    EXPECT_NEAR(glm::dot(glm::normalize(w), ownUp), 1.0f, 1e-5f);
    step(10);
    EXPECT_NEAR(glm::length(ship.angularVelocity()), 1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, ContinuousForcesActForOneStep) {
    Rigidbody& rb = body("Puck", {0.0f, 0.0f, 0.0f});
    rb.useGravity = false;
    rb.addForce({50.0f, 0.0f, 0.0f});
    step(3);
    // One step of 50 N on 1 kg gives 1 m/s. Had the force stayed on for all three steps, the
    // result would be 3 m/s.
    EXPECT_NEAR(rb.velocity().x, 50.0f * 0.02f, 1e-4f);
    rb.mass = 2.0f;
    rb.addForce({0.0f, 0.0f, 4.0f}, ForceMode::Acceleration);  // the mass does not matter
    rb.addForce({0.0f, 1.0f, 0.0f}, ForceMode::Impulse);       // at once, through the mass
    // Checked before the step: 1 N s on 2 kg is 0.5 m/s, which also shows that the new mass counts
    // without a step in between.
    EXPECT_NEAR(rb.velocity().y, 0.5f, 1e-5f);
    step();
    // The acceleration gives 0.08 m/s; divided by the mass of 2 it would be 0.04.
    EXPECT_NEAR(rb.velocity().z, 4.0f * 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, DragSlowsByItsShareEachStep) {
    Rigidbody& rb = body("Puck", {0.0f, 0.0f, 0.0f});
    rb.useGravity = false;
    rb.drag = 1.0f;
    rb.setVelocity({10.0f, 0.0f, 0.0f});
    step(50);
    // Each step keeps 1 - drag * 0.02 = 0.98 of the speed, leaving about 3.64 m/s after 50. The
    // smooth decay 10 * exp(-1) is 3.68, outside the tolerance, so this pins the per-step formula.
    EXPECT_NEAR(rb.velocity().x, 10.0f * std::pow(1.0f - 0.02f, 50.0f), 0.01f);
}

TEST_F(RigidbodyTest, FrozenRotationIgnoresTorque) {
    Rigidbody& rb = body("Camera", {0.0f, 0.0f, 0.0f});
    rb.useGravity = false;
    rb.freezeRotation = true;
    step();
    rb.addTorque({0.0f, 5.0f, 0.0f});
    step(10);
    EXPECT_EQ(rb.angularVelocity(), Vec3{0.0f});
    EXPECT_NEAR(angleBetween(rb.transform().rotation(), kIdentity), 0.0f, 1e-3f);
    rb.freezeRotation = false;
    // Swaps one restriction for another on a live body, which must take up both changes without
    // being rebuilt by the test.
    rb.constraints = RigidbodyConstraints::FreezePositionY;
    rb.useGravity = true;
    step(10);
    // Free, it would have dropped about 0.2 m in these ten steps; a frozen axis stays exactly
    // where it was.
    EXPECT_EQ(rb.transform().position().y, 0.0f);
}

TEST_F(RigidbodyTest, TheTransformCanSteerADynamicBody) {
    Rigidbody& ship = body("Ship", {0.0f, 0.0f, 0.0f});
    ship.useGravity = false;
    ship.setVelocity({0.0f, 0.0f, 2.0f});
    step(5);
    // Moved and turned from outside: the body follows and keeps its velocity.
    ship.transform().setPosition({100.0f, 0.0f, 0.0f});
    ship.transform().setEulerAngles({0.0f, 0.0f, 30.0f});
    step();
    EXPECT_NEAR(ship.transform().position().x, 100.0f, 1e-4f);
    // The five earlier steps had drifted z to 0.2, but the written position put it back to 0. One
    // step at 2 m/s from there gives 0.04.
    EXPECT_NEAR(ship.transform().position().z, 2.0f * 0.02f, 1e-4f);
    EXPECT_NEAR(ship.transform().eulerAngles().z, 30.0f, 1e-3f);
    EXPECT_NEAR(ship.velocity().z, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ChildCollidersFormTheBodysShape) {
    floor();
    SceneObject& raft = place("Raft", {0.0f, 3.0f, 0.0f});
    // The body comes first and the raft has no collider of its own, so the shape has to grow as
    // the children receive theirs.
    Rigidbody& rb = raft.addComponent<Rigidbody>();
    SceneObject& keel = rt.createObject("Keel", &raft.transform());
    keel.transform().setLocalPosition({0.0f, -1.0f, 0.0f});
    keel.addComponent<BoxCollider>();
    SceneObject& mast = rt.createObject("Mast", &raft.transform());
    // The mast spans half a metre either way of the raft's origin, so its foot meets the keel's
    // top. Being one body, the two do not push each other apart.
    mast.addComponent<BoxCollider>().size = {0.2f, 1.0f, 0.2f};
    step(150);
    // It rests on its keel: the keel's centre half a metre up, the raft one metre above that.
    EXPECT_NEAR(keel.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(raft.transform().position().y, 1.5f, 0.03f);
    EXPECT_EQ(keel.getComponent<BoxCollider>()->attachedRigidbody(), &rb);
    // Without its body the keel is a static collider again.
    rb.setEnabled(false);
    EXPECT_EQ(keel.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    EXPECT_TRUE(keel.getComponent<BoxCollider>()->isInWorld());
}

TEST_F(RigidbodyTest, CollidersJoinTheBodyThatComesLaterOrThatTheyAreMovedUnder) {
    floor();
    SceneObject& crate = place("Crate", {0.0f, 3.0f, 0.0f});
    BoxCollider& shell = crate.addComponent<BoxCollider>();
    EXPECT_EQ(shell.attachedRigidbody(), nullptr);
    Rigidbody& rb = crate.addComponent<Rigidbody>();  // after its collider
    // Ownership changes as soon as the body is added, with no step needed.
    EXPECT_EQ(shell.attachedRigidbody(), &rb);
    BoxCollider& lid = box("Lid", {0.0f, 3.6f, 0.0f}, {1.0f, 0.2f, 1.0f});
    // The lid keeps its world place when it is moved under the crate, so its offset becomes 3.6 -
    // 3.0 = 0.6. That is where the final 0.5 + 0.6 = 1.1 comes from.
    lid.transform().setParent(&crate.transform());
    step(150);
    EXPECT_EQ(lid.attachedRigidbody(), &rb);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);  // resting on the box, the lid on top
    EXPECT_NEAR(lid.transform().position().y, 1.1f, 0.03f);
}

TEST_F(RigidbodyTest, AColliderBelongsToTheFirstBodyOnItsObjectOrTheNearestAbove) {
    SceneObject& hull = place("Hull", {0.0f, 0.0f, 0.0f});
    Rigidbody& hullBody = hull.addComponent<Rigidbody>();
    SceneObject& mast = place("Mast", {0.0f, 2.0f, 0.0f});
    mast.transform().setParent(&hull.transform());
    Rigidbody& first = mast.addComponent<Rigidbody>();
    // Two bodies on one object are allowed; the order in which they were added decides which gets
    // the collider.
    Rigidbody& second = mast.addComponent<Rigidbody>();
    BoxCollider& sail = mast.addComponent<BoxCollider>();
    EXPECT_EQ(sail.attachedRigidbody(), &first);
    first.setEnabled(false);
    EXPECT_EQ(sail.attachedRigidbody(), &second);
    first.setEnabled(true);  // back in the world: first on its object again
    second.setEnabled(false);
    EXPECT_EQ(sail.attachedRigidbody(), &first);
    first.setEnabled(false);
    // With both bodies on the mast off, the search goes on to the parent, so the sail joins the
    // hull's body.
    EXPECT_EQ(sail.attachedRigidbody(), &hullBody);
    step();
    EXPECT_TRUE(sail.isInWorld());
}

TEST_F(RigidbodyTest, LayersThatDoNotMeetPassThrough) {
    BoxCollider& ground = floor();
    // The layer is set after the collider joined the world, so the change must reach a collider
    // that is already there.
    ground.object().setLayer(9);
    Rigidbody& ghost = body("Ghost", {0.0f, 2.0f, 0.0f});
    ghost.object().setLayer(8);
    world().setLayerCollision(8, 9, false);
    // Asked with the layers swapped: the rule holds for the pair, whichever comes first.
    EXPECT_FALSE(world().layersCollide(9, 8));
    step(50);
    // One second of free fall from 2 m ends near -2.9, while a ghost held by the ground would stop
    // at 0.5.
    EXPECT_LT(ghost.transform().position().y, -1.0f);
}

TEST_F(RigidbodyTest, AKinematicBodyPushesADynamicOne) {
    floor();
    Rigidbody& ball = body("Ball", {2.0f, 0.5f, 0.0f});
    Rigidbody& paddle = body("Paddle", {0.0f, 0.5f, 0.0f});
    paddle.isKinematic = true;
    // The paddle moves 0.1 m a step, or 5 m/s. Unit boxes touch with centres 1 m apart, so it
    // meets the ball after about ten steps and ends at x = 3, beyond where the ball began.
    for (int i = 0; i < 30; ++i) {
        paddle.transform().translate({0.1f, 0.0f, 0.0f}, true);
        step();
    }
    // The ball must have been pushed ahead by nearly a full box width, not passed through.
    EXPECT_GT(ball.transform().position().x, paddle.transform().position().x + 0.9f);
}

}  // namespace
}  // namespace dw::test
