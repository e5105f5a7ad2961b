// The bystanders' wanderer: stand, turn to a random heading, walk straight ahead, repeat.

#include "game/world/TestPatrollingAiC.h"

#include "WorldScene.h"

namespace worldtest {
namespace {

using dw::Vec3;

// Runs the wandering component through simulated time on an object with a CharacterController and
// reads back its state, 0 for standing and 1 for walking, along with the transform. One test
// follows a whole stand, walk and stand cycle in the open; the other removes the stand and sets
// the walker against a solid sphere.
class Wanderer : public WorldScene {};

TEST_F(Wanderer, StandsTwoSecondsThenWalksTwelveUnitsStraightInThreeAndRepeats) {
    dw::SceneObject& o = rt.createObject("Fish");
    o.transform().setEulerAngles({10.0f, 0.0f, 5.0f});
    o.addComponent<dw::CharacterController>();
    auto& wander = o.addComponent<TestPatrollingAiC>();

    // 1.9 s ends just short of the two-second stand and the next 0.2 s crosses it, so the change
    // is pinned between 1.9 and 2.1 s without counting on an exact frame.
    advance(1.9f);
    EXPECT_EQ(wander.state, 0);
    EXPECT_EQ(glm::length(o.transform().position()), 0.0f) << "it stands first";

    advance(0.2f);
    ASSERT_EQ(wander.state, 1);
    const Vec3 euler = o.transform().eulerAngles();
    EXPECT_NEAR(euler.x, 10.0f, 1e-3f) << "pitch kept";
    EXPECT_NEAR(euler.z, 5.0f, 1e-3f) << "roll kept";
    EXPECT_NEAR(euler.y, std::round(euler.y), 1e-3f) << "a whole number of degrees";
    // The walk may already be a few frames old here. At 12 units in 3 s a 1/32 s frame covers
    // 0.125 units, so the 0.5 tolerance below allows four frames of difference.
    const Vec3 start = o.transform().position();
    const Vec3 heading = o.transform().forward();

    advance(3.0f);
    EXPECT_EQ(wander.state, 0);
    const Vec3 walked = o.transform().position() - start;
    EXPECT_NEAR(glm::length(walked), 12.0f, 0.5f);
    EXPECT_NEAR(glm::dot(glm::normalize(walked), heading), 1.0f, 1e-3f) << "straight ahead";

    const Vec3 stood = o.transform().position();
    advance(1.9f);
    EXPECT_EQ(glm::length(o.transform().position() - stood), 0.0f);
    advance(0.2f);
    EXPECT_EQ(wander.state, 1) << "and again";
}

TEST_F(Wanderer, AWallStopsIt) {
    dw::SceneObject& wall = rt.createObject("Pen");
    wall.addComponent<dw::SphereCollider>().radius = 30.0f;
    wall.transform().setPosition({0.0f, 0.0f, 0.0f});
    dw::SceneObject& o = rt.createObject("Human");
    o.transform().setPosition({0.0f, 0.0f, 33.0f});
    o.addComponent<dw::CharacterController>();
    auto& wander = o.addComponent<TestPatrollingAiC>();
    wander.idleDuration = 0.0f;
    wander.moveDuration = 100.0f;
    frames(2);
    // Set after two frames so that it replaces the random heading; the 100 s walk leaves no time
    // for a new one. Unblocked, 3 s at 4 units per second would carry it from z 33 to 21, well
    // inside the sphere.
    o.transform().setEulerAngles({0.0f, 180.0f, 0.0f});  // towards the rock
    advance(3.0f);
    EXPECT_GT(o.transform().position().z, 30.0f) << "the controller keeps it out";
}

}  // namespace
}  // namespace worldtest
