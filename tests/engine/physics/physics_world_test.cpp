// PhysicsWorld queries: sphere overlaps, rays and lines, masks, order, scale and layers.

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "engine/core/Random.h"

namespace dw::test {
namespace {

class QueryTest : public PhysicsScene {};

// A name such as "o12", built by appending: g++ 12 at -O3 reports a false -Wrestrict on
// "o" + std::to_string(i).
std::string numbered(char prefix, std::size_t i) {
    std::string name(1, prefix);
    name += std::to_string(i);
    return name;
}

std::vector<std::string> names(const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->object().name());
    return out;
}

// Twenty spheres on a ring of radius 5, made in a shuffled order, plus some far away.
std::vector<std::string> ringScene(Runtime& rt, std::uint64_t seed) {
    Random random(seed);
    std::vector<int> order(20);
    std::iota(order.begin(), order.end(), 0);
    for (int i = 19; i > 0; --i)
        std::swap(order[static_cast<std::size_t>(i)],
                  order[static_cast<std::size_t>(random.range(0, i + 1))]);
    for (int i : order) {
        float a = glm::radians(18.0f * static_cast<float>(i));
        SceneObject& o = rt.createObject(numbered('s', static_cast<std::size_t>(i)));
        o.transform().setPosition({5.0f * std::cos(a), 0.0f, 5.0f * std::sin(a)});
        o.addComponent<SphereCollider>().radius = 0.5f;
        SceneObject& far = rt.createObject("far" + std::to_string(i));
        far.transform().setPosition({100.0f + static_cast<float>(i), 0.0f, 0.0f});
        far.addComponent<SphereCollider>();
    }
    std::vector<Collider*> found;
    rt.service<PhysicsWorld>().overlapSphere({0.0f, 0.0f, 0.0f}, 6.0f, found);
    return names(found);
}

TEST_F(QueryTest, OverlapSphereFindsTouchingCollidersInTheOrderTheyJoined) {
    std::vector<std::string> first = ringScene(rt, 7);
    ASSERT_EQ(first.size(), 20u);
    Runtime again;
    EXPECT_EQ(ringScene(again, 7), first);  // the same run gives the same order

    // The order is the order of joining, whatever the places.
    std::vector<Collider*> found;
    world().overlapSphere({0.0f, 0.0f, 0.0f}, 6.0f, found);
    for (std::size_t i = 1; i < found.size(); ++i) EXPECT_LT(found[i - 1]->id(), found[i]->id());
}

TEST_F(QueryTest, OverlapSphereIsExact) {
    box("Turned", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f},
        angleAxis(45.0f, kUp));  // corner at x = 1.414
    std::vector<Collider*> found;
    EXPECT_EQ(world().overlapSphere({2.0f, 0.0f, 0.0f}, 0.58f, found), 0);
    EXPECT_EQ(world().overlapSphere({2.0f, 0.0f, 0.0f}, 0.6f, found), 1);
    // A radius of 0 finds what holds the point.
    EXPECT_EQ(world().overlapSphere({0.5f, 0.5f, 0.5f}, 0.0f, found), 1);
}

TEST_F(QueryTest, OverlapSphereFiltersByLayerAndTriggers) {
    BoxCollider& solid = box("Solid", {1.0f, 0.0f, 0.0f}, Vec3{1.0f});
    BoxCollider& volume = box("Volume", {-1.0f, 0.0f, 0.0f}, Vec3{1.0f}, kIdentity, true);
    BoxCollider& enemy = box("Shark", {0.0f, 1.0f, 0.0f}, Vec3{1.0f});
    enemy.object().setLayer(9);
    std::vector<Collider*> found;
    world().overlapSphere({0.0f, 0.0f, 0.0f}, 2.0f, found);
    EXPECT_EQ(names(found), (std::vector<std::string>{"Solid", "Volume", "Shark"}));
    world().overlapSphere({0.0f, 0.0f, 0.0f}, 2.0f, found, PhysicsWorld::kAllLayers, false);
    EXPECT_EQ(names(found), (std::vector<std::string>{"Solid", "Shark"}));
    world().overlapSphere({0.0f, 0.0f, 0.0f}, 2.0f, found, 1 << 9);
    EXPECT_EQ(names(found), (std::vector<std::string>{"Shark"}));
    (void)solid;
    (void)volume;
}

TEST_F(QueryTest, QueriesSeeTransformChangesAtOnce) {
    BoxCollider& b = box("Crate", {0.0f, 0.0f, 0.0f}, Vec3{1.0f});
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({-5.0f, 0.0f, 0.0f}, kRight, hit));
    b.transform().setPosition({0.0f, 10.0f, 0.0f});  // no step in between
    EXPECT_FALSE(world().raycast({-5.0f, 0.0f, 0.0f}, kRight, hit));
    EXPECT_TRUE(world().raycast({-5.0f, 10.0f, 0.0f}, kRight, hit));
    // Fields too: a bigger box is seen by the next query.
    b.size = {1.0f, 30.0f, 1.0f};
    b.transform().setPosition({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(world().raycast({-5.0f, 14.0f, 0.0f}, kRight, hit));
}

// A query masked to a few sparsely filled layers looks at their colliders only; whatever has
// changed since the last step, it finds exactly what a walk of the whole broadphase finds.
TEST_F(QueryTest, AQueryMaskedToAFewSparseLayersFindsWhatTheWholeWalkFinds) {
    constexpr int kTargets = 11;
    Random random(3);
    for (int i = 0; i < 120; ++i) {
        SphereCollider& s =
            sphere("crowd" + std::to_string(i),
                   {random.range(-20.0f, 20.0f), 0.0f, random.range(-20.0f, 20.0f)}, 0.5f);
        s.object().setLayer(i % 3 == 0 ? 9 : 0);
    }
    BoxCollider& crate = box("Crate", {3.0f, 0.0f, 0.0f}, Vec3{1.0f});
    SphereCollider& mouth = sphere("Mouth", {-3.0f, 0.0f, 0.0f}, 1.0f, true);
    CharacterController& creature = controller({0.0f, 0.0f, 4.0f}, "Creature");
    SceneObject& pup = place("Pup", {0.0f, 0.0f, -4.0f});
    {
        BuildScope scope(rt);
        pup.addComponent<Rigidbody>().isKinematic = true;
        pup.addComponent<SphereCollider>().radius = 0.5f;
    }
    // The body joins the targets later: a candidate on a body takes the whole sync first.
    for (SceneObject* o : {&crate.object(), &mouth.object(), &creature.object()})
        o->setLayer(kTargets);
    step();

    // The whole walk, then only the targets' layer kept: the same order.
    auto expected = [&](Vec3 at, float radius, bool triggers) {
        std::vector<Collider*> all;
        world().overlapSphere(at, radius, all, PhysicsWorld::kAllLayers, triggers);
        std::erase_if(all, [](Collider* c) { return c->object().layer() != kTargets; });
        return names(all);
    };
    auto masked = [&](Vec3 at, float radius, bool triggers) {
        std::vector<Collider*> found;
        world().overlapSphere(at, radius, found, 1 << kTargets, triggers);
        return names(found);
    };
    // The masked queries come first: they must not lean on a sync that the whole walk makes.
    auto same = [&](const char* after) {
        struct Query {
            float radius;
            bool triggers;
        };
        const Query queries[] = {{2.0f, true}, {5.0f, true}, {5.0f, false}, {50.0f, true}};
        std::vector<std::vector<std::string>> fast;
        for (const Query& q : queries)
            fast.push_back(masked({0.0f, 0.0f, 0.0f}, q.radius, q.triggers));
        for (std::size_t i = 0; i < std::size(queries); ++i) {
            EXPECT_EQ(fast[i], expected({0.0f, 0.0f, 0.0f}, queries[i].radius, queries[i].triggers))
                << after << ", radius " << queries[i].radius
                << (queries[i].triggers ? "" : ", no triggers");
        }
    };
    same("a step");
    EXPECT_EQ(masked({0.0f, 0.0f, 0.0f}, 50.0f, true),
              (std::vector<std::string>{"Crate", "Mouth", "Creature"}));

    crate.transform().setPosition({30.0f, 0.0f, 0.0f});
    same("a target moved away");
    crate.transform().setPosition({1.5f, 0.0f, 0.0f});
    same("a target came near");
    creature.move({0.0f, 0.0f, -3.0f});
    same("a controller moved");
    pup.setLayer(kTargets);
    same("a body joined the layer");
    pup.transform().setPosition({1.0f, 0.0f, 0.0f});
    same("a body moved");
    rt.find("crowd5")->setLayer(kTargets);
    same("an object moved onto the layer without moving");
    mouth.object().setLayer(0);
    same("an object left the layer");
    sphere("Newcomer", {0.5f, 0.0f, 0.5f}, 0.5f).object().setLayer(kTargets);
    same("a collider joined");
    creature.setEnabled(false);
    same("a collider was disabled");
    pup.setActive(false);
    same("an object was deactivated");
    rt.find("crowd5")->transform().setParent(&crate.transform());
    same("a target was parented to one far away");
}

// A controller that moves and then turns needs no look at the whole world before the next
// query; what hangs on it (its own mouth, a part below it) is still seen where the turn put it.
TEST_F(QueryTest, AControllerThatMovedAndTurnedIsSeenWithWhatHangsOnIt) {
    for (int i = 0; i < 30; ++i) sphere("rock" + std::to_string(i), {40.0f + i, 0.0f, 0.0f}, 0.5f);
    CharacterController& walker = controller({0.0f, 0.0f, 0.0f}, "Walker");
    CharacterController& biter = controller({10.0f, 0.0f, 0.0f}, "Biter");
    {
        BuildScope scope(rt);
        SphereCollider& mouth = biter.object().addComponent<SphereCollider>();
        mouth.center = {0.0f, 0.0f, 2.0f};
        mouth.radius = 0.5f;
        SceneObject& jaw = rt.createObject("Jaw", &biter.transform());
        jaw.transform().setLocalPosition({0.0f, 0.0f, 4.0f});
        jaw.addComponent<SphereCollider>().radius = 0.5f;
    }
    step();
    std::vector<Collider*> found;
    auto at = [&](Vec3 p) {
        world().overlapSphere(p, 0.2f, found);
        return names(found);
    };

    walker.move({0.0f, 0.0f, 1.0f});
    walker.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    EXPECT_EQ(at({0.0f, 0.0f, 1.0f}), std::vector<std::string>{"Walker"});
    EXPECT_TRUE(at({0.0f, 0.0f, 0.0f}).empty()) << "it moved";

    biter.move({0.0f, 0.0f, 1.0f});
    biter.transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // the mouth and the jaw swing to +X
    EXPECT_EQ(at({12.0f, 0.0f, 1.0f}), std::vector<std::string>{"Biter"});
    EXPECT_EQ(at({14.0f, 0.0f, 1.0f}), std::vector<std::string>{"Jaw"});
    EXPECT_TRUE(at({10.0f, 0.0f, 3.0f}).empty()) << "no mouth left where it was";
}

TEST_F(QueryTest, WhatHangsOnAControllerMovesWithItAtOnce) {
    for (int i = 0; i < 30; ++i) sphere("rock" + std::to_string(i), {40.0f + i, 0.0f, 0.0f}, 0.5f);
    CharacterController& walker = controller({0.0f, 0.0f, 0.0f}, "Walker");
    step();
    std::vector<Collider*> found;
    auto at = [&](Vec3 p) {
        world().overlapSphere(p, 0.2f, found);
        return names(found);
    };
    auto walk = [&] {
        walker.move({0.0f, 0.0f, 1.0f});
        walker.transform().setEulerAngles({0.0f, 0.0f, 0.0f});
    };
    // Walking with nothing on it, then with a jaw that joins below it.
    walk();
    walk();
    {
        BuildScope scope(rt);
        SceneObject& jaw = rt.createObject("Jaw", &walker.transform());
        jaw.transform().setLocalPosition({0.0f, 0.0f, 4.0f});
        jaw.addComponent<SphereCollider>().radius = 0.5f;
    }
    walk();
    EXPECT_EQ(at({0.0f, 0.0f, 7.0f}), std::vector<std::string>{"Jaw"});

    // A move alone (no turn after it) carries the jaw too.
    walker.move({0.0f, 0.0f, 1.0f});
    EXPECT_EQ(at({0.0f, 0.0f, 8.0f}), std::vector<std::string>{"Jaw"});
    EXPECT_TRUE(at({0.0f, 0.0f, 7.0f}).empty()) << "no jaw left where it was";

    // A collider put below it from elsewhere rides along as well.
    SphereCollider& tail = sphere("Tail", {0.0f, 0.0f, 2.0f}, 0.5f);
    step();
    tail.transform().setParent(&walker.transform());
    walk();
    EXPECT_EQ(at({0.0f, 0.0f, 3.0f}), std::vector<std::string>{"Tail"});

    // With both gone the walker is still seen where it walks.
    rt.destroy(tail.object());
    rt.destroy(walker.transform().find("Jaw")->object());
    step();
    walk();
    EXPECT_EQ(at({0.0f, 0.0f, 6.0f}), std::vector<std::string>{"Walker"});
}

TEST_F(QueryTest, RaycastHitsTheNearestCollider) {
    BoxCollider& a = box("A", {3.0f, 0.0f, 0.0f}, Vec3{1.0f});
    BoxCollider& b = box("B", {6.0f, 0.0f, 0.0f}, Vec3{1.0f});
    box("C", {9.0f, 0.0f, 0.0f}, Vec3{1.0f});
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f},
                                hit));  // direction need not be unit
    EXPECT_EQ(hit.collider.get(), &a);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
    EXPECT_EQ(hit.transform(), &a.transform());

    a.object().setLayer(3);
    ASSERT_TRUE(
        world().raycast({0.0f, 0.0f, 0.0f}, kRight, hit, PhysicsWorld::kInfinity, ~(1 << 3)));
    EXPECT_EQ(hit.collider.get(), &b);
    EXPECT_FALSE(world().raycast({0.0f, 0.0f, 0.0f}, kRight, hit, 2.4f));  // too short

    std::vector<RaycastHit> all;
    EXPECT_EQ(world().raycastAll({0.0f, 0.0f, 0.0f}, kRight, all), 3);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->object().name(), "A");
    EXPECT_EQ(all[2].collider->object().name(), "C");
    EXPECT_NEAR(all[1].distance, 5.5f, 1e-5f);
}

TEST_F(QueryTest, LinecastStopsAtItsEnd) {
    box("Wall", {0.0f, 0.0f, 5.0f}, {10.0f, 10.0f, 1.0f});
    BoxCollider& near = box("Post", {0.0f, 0.0f, 2.0f}, Vec3{0.5f}, kIdentity, true);
    RaycastHit hit;
    EXPECT_FALSE(
        world().linecast({0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 4.0f}, hit));  // passes over the post
    ASSERT_TRUE(world().linecast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, hit));
    EXPECT_EQ(hit.collider.get(), &near);  // triggers count unless left out
    ASSERT_TRUE(world().linecast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, hit,
                                 PhysicsWorld::kAllLayers, false));
    EXPECT_EQ(hit.collider->object().name(), "Wall");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_FALSE(world().linecast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, hit));
}

TEST_F(QueryTest, RaysStartingInsideAColliderPassOutOfIt) {
    box("Room", {0.0f, 0.0f, 0.0f}, Vec3{4.0f});
    BoxCollider& wall = box("Wall", {5.0f, 0.0f, 0.0f}, Vec3{1.0f});
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0.0f, 0.0f, 0.0f}, kRight, hit));
    EXPECT_EQ(hit.collider.get(), &wall);
}

TEST_F(QueryTest, ScaleAppliesToSizes) {
    BoxCollider& b = box("Big", {0.0f, 0.0f, 0.0f}, Vec3{1.0f});
    b.transform().setLocalScale({4.0f, 1.0f, 1.0f});
    SphereCollider& s = sphere("Egg", {0.0f, 0.0f, 10.0f}, 0.5f);
    s.transform().setLocalScale({1.0f, 3.0f, 1.0f});  // the largest axis scales the radius
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({-5.0f, 0.0f, 0.0f}, kRight, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-5f);
    ASSERT_TRUE(world().raycast({-5.0f, 0.0f, 10.0f}, kRight, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
    // A parent's scale counts as well.
    SceneObject& parent = place("Parent", {0.0f, 0.0f, 20.0f});
    SceneObject& child = rt.createObject("Child", &parent.transform());
    child.addComponent<BoxCollider>();
    parent.transform().setLocalScale(Vec3{2.0f});
    ASSERT_TRUE(world().raycast({-5.0f, 0.0f, 20.0f}, kRight, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
}

TEST_F(QueryTest, CapsulesLieAlongTheirDirection) {
    SceneObject& o = place("Log", {0.0f, 0.0f, 0.0f});
    CapsuleCollider& c = o.addComponent<CapsuleCollider>();
    c.direction = Axis::X;
    c.height = 4.0f;
    c.radius = 0.5f;
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({-5.0f, 0.0f, 0.0f}, kRight, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    ASSERT_TRUE(world().raycast({1.4f, 5.0f, 0.0f}, -kUp, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

TEST_F(QueryTest, MeshCollidersAreHitFromEitherSide) {
    SceneObject& o = place("Shore", {0.0f, 1.0f, 0.0f});
    MeshCollider& m = o.addComponent<MeshCollider>();
    m.setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({1.0f, 10.0f, 1.0f}, -kUp, hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    ASSERT_TRUE(world().raycast({1.0f, -10.0f, 1.0f}, kUp, hit));
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4f);
    std::vector<Collider*> found;
    EXPECT_EQ(world().overlapSphere({0.0f, 1.4f, 0.0f}, 0.5f, found), 1);
    EXPECT_EQ(world().overlapSphere({0.0f, 1.6f, 0.0f}, 0.5f, found), 0);
    EXPECT_EQ(world().overlapSphere({6.0f, 1.0f, 0.0f}, 0.5f, found), 0);
}

TEST_F(QueryTest, EachColliderOfARigidBodyIsFoundOnItsOwn) {
    SceneObject& ship = place("Ship", {0.0f, 0.0f, 0.0f});
    ship.addComponent<Rigidbody>().useGravity = false;
    SceneObject& bow = rt.createObject("Bow", &ship.transform());
    bow.transform().setLocalPosition({0.0f, 0.0f, 3.0f});
    bow.addComponent<BoxCollider>();
    SceneObject& stern = rt.createObject("Stern", &ship.transform());
    stern.transform().setLocalPosition({0.0f, 0.0f, -3.0f});
    stern.addComponent<BoxCollider>();
    std::vector<Collider*> found;
    world().overlapSphere({0.0f, 0.0f, -3.0f}, 0.2f, found);
    EXPECT_EQ(names(found), (std::vector<std::string>{"Stern"}));
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0.0f, 0.0f, 10.0f}, -kForward, hit));
    EXPECT_EQ(hit.collider->object().name(), "Bow");
    EXPECT_EQ(hit.collider->attachedRigidbody(), ship.getComponent<Rigidbody>());
}

TEST_F(QueryTest, DisabledAndInactiveCollidersAreGone) {
    BoxCollider& a = box("A", {0.0f, 0.0f, 0.0f}, Vec3{1.0f});
    BoxCollider& b = box("B", {0.0f, 0.0f, 0.0f}, Vec3{1.0f});
    std::vector<Collider*> found;
    EXPECT_EQ(world().overlapSphere({0.0f, 0.0f, 0.0f}, 1.0f, found), 2);
    a.setEnabled(false);
    b.object().setActive(false);
    EXPECT_EQ(world().overlapSphere({0.0f, 0.0f, 0.0f}, 1.0f, found), 0);
    EXPECT_FALSE(a.isInWorld());
    EXPECT_EQ(a.id(), 0u);
    b.object().setActive(true);
    a.setEnabled(true);  // back, and now after B
    world().overlapSphere({0.0f, 0.0f, 0.0f}, 1.0f, found);
    EXPECT_EQ(names(found), (std::vector<std::string>{"B", "A"}));
}

TEST_F(QueryTest, ManyCollidersComingAndGoingKeepTheOrder) {
    std::vector<SceneObject*> made;
    for (int i = 0; i < 300; ++i) {
        made.push_back(&place(numbered('o', static_cast<std::size_t>(i)),
                              {static_cast<float>(i % 10), 0.0f, 0.0f}));
        made.back()->addComponent<SphereCollider>();
    }
    for (int i = 0; i < 300; ++i) {
        if (i % 3 != 0) rt.destroy(*made[static_cast<std::size_t>(i)]);
    }
    step(2);  // the destroys and a step, which tidies the world's records
    std::vector<Collider*> found;
    EXPECT_EQ(world().overlapSphere({0.0f, 0.0f, 0.0f}, 0.4f, found), 10);
    for (std::size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ(found[i]->object().name(), numbered('o', 30 * i));
}

// One object (or one rigid body) with thousands of colliders, as a generated scene may hold:
// each joins and leaves without looking at the others. Looking up each collider's rigid body
// used to walk every component of its object, every collider joining or leaving a body rebuilt
// the body's whole shape, and colliders of one object were paired with each other in the
// broadphase, where every removal looked through all pairs: 20,000 colliders took minutes.
// This case runs in well under a second.
TEST_F(QueryTest, TwentyThousandCollidersOnOneObjectOrOneBodyComeAndGo) {
    constexpr int kCount = 20000;
    constexpr int kRow = 200;
    // A grid cell per collider, visited in a scattered order (as a file would list them).
    auto cell = [](int i) {
        int k = static_cast<int>((static_cast<unsigned>(i) * 7919u) % kCount);
        return Vec3{static_cast<float>(k % kRow), 0.0f, static_cast<float>(k / kRow)};
    };
    enum class Holder { Object, Triggers, KinematicBody, DynamicBody };
    for (Holder holder :
         {Holder::Object, Holder::Triggers, Holder::KinematicBody, Holder::DynamicBody}) {
        SCOPED_TRACE(static_cast<int>(holder));
        Rigidbody* body = nullptr;
        {
            BuildScope scope(rt);
            SceneObject& many = place("Many", {0.0f, 0.0f, 0.0f});
            if (holder == Holder::KinematicBody || holder == Holder::DynamicBody) {
                body = &many.addComponent<Rigidbody>();
                body->isKinematic = holder == Holder::KinematicBody;
                body->useGravity = false;
            }
            for (int i = 0; i < kCount; ++i) {
                BoxCollider& b = many.addComponent<BoxCollider>();
                b.center = cell(i);
                b.size = Vec3{0.5f};
                b.isTrigger = holder == Holder::Triggers;
            }
        }
        step();
        EXPECT_EQ(world().colliderCount(), kCount);

        std::vector<Collider*> found;
        ASSERT_EQ(world().overlapSphere(cell(1234), 0.1f, found), 1);
        EXPECT_EQ(static_cast<BoxCollider*>(found[0])->center, cell(1234));
        EXPECT_EQ(found[0]->attachedRigidbody(), body);
        RaycastHit hit;
        Vec3 above = cell(kCount - 1) + Vec3{0.0f, 10.0f, 0.0f};
        ASSERT_TRUE(world().raycast(above, -kUp, hit));
        EXPECT_NEAR(hit.distance, 9.75f, 1e-4f);

        rt.destroy(*rt.find("Many"));
        step();
        EXPECT_EQ(world().colliderCount(), 0);
        EXPECT_EQ(world().simulationObjectCount(), 0);
    }
}

}  // namespace
}  // namespace dw::test
