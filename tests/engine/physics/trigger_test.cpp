// Trigger events: enter on the first step, stay on every step (the first included), exit on
// the first step apart; no exit on destroy or deactivation; both sides hear every event.

#include <string>
#include <vector>

#include "PhysicsScene.h"

namespace dw::test {
namespace {

// Every event an object hears, as "enter:Other", "stay:Other", "exit:Other".
struct Ear : Component {
    // Points at a list owned by the test and must be set before the first event, because note()
    // writes through it unchecked.
    std::vector<std::string>* log = nullptr;
    // Tells listeners apart when several write to the same list; "den " turns an entry into "den
    // enter:Fish".
    std::string prefix;
    void note(const char* what, Collider& other) {
        log->push_back(prefix + what + ":" + other.object().name());
    }
    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerStay(Collider& other) override { note("stay", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }
};

class TriggerTest : public PhysicsScene {
protected:
    // Ears made here share the one events list, so a comparison checks the order between listeners
    // as well as within each. The fields are filled in before any step can bring an event.
    Ear& ear(Collider& c, const std::string& prefix = "") {
        Ear& e = c.object().addComponent<Ear>();
        e.log = &events;
        e.prefix = prefix;
        return e;
    }
    // The events of one frame of one fixed step.
    std::vector<std::string> stepEvents() {
        // Clearing first means that events from earlier plain step() calls do not leak into the
        // result.
        events.clear();
        step();
        return events;
    }
    using Events = std::vector<std::string>;
    std::vector<std::string> events;
};

TEST_F(TriggerTest, EnterStayAndExitInOrder) {
    BoxCollider& volume = box("Water", {0.0f, 0.0f, 0.0f}, Vec3{2.0f}, kIdentity, true);
    SphereCollider& fish = sphere("Fish", {-3.0f, 0.0f, 0.0f}, 0.5f);
    ear(volume);
    EXPECT_EQ(stepEvents(), Events{});
    // The volume reaches 1 from its centre and the fish has radius 0.5, so they meet below a
    // distance of 1.5.
    fish.transform().setPosition({-1.2f, 0.0f, 0.0f});  // touching now
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(stepEvents(), (Events{"enter:Fish", "stay:Fish"}));
    EXPECT_EQ(stepEvents(), (Events{"stay:Fish"}));
    fish.transform().setPosition({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(stepEvents(), (Events{"stay:Fish"}));
    fish.transform().setPosition({3.0f, 0.0f, 0.0f});
    // A step that brings an exit brings no stay for the same pair.
    EXPECT_EQ(stepEvents(), (Events{"exit:Fish"}));
    EXPECT_EQ(stepEvents(), Events{});
}

TEST_F(TriggerTest, BothSidesHearEachOther) {
    BoxCollider& volume = box("Den", {0.0f, 0.0f, 0.0f}, Vec3{2.0f}, kIdentity, true);
    SphereCollider& fish = sphere("Fish", {0.0f, 0.0f, 0.0f}, 0.5f);
    ear(volume, "den ");
    ear(fish, "fish ");
    // The events go out in phases: both sides hear enter before either hears stay. Within a phase
    // the den comes first; it is the trigger and also the first created.
    EXPECT_EQ(stepEvents(),
              (Events{"den enter:Fish", "fish enter:Den", "den stay:Fish", "fish stay:Den"}));
}

TEST_F(TriggerTest, ExitsComeBeforeEntersOfTheSameStep) {
    BoxCollider& a = box("A", {0.0f, 0.0f, 0.0f}, Vec3{2.0f}, kIdentity, true);
    BoxCollider& b = box("B", {5.0f, 0.0f, 0.0f}, Vec3{2.0f}, kIdentity, true);
    SphereCollider& fish = sphere("Fish", {0.0f, 0.0f, 0.0f}, 0.1f);
    // The listener is the plain collider here, so one ear hears about both triggers.
    ear(fish);
    step();
    // Jumps from one volume into the other between two steps, so that the exit and the enter fall
    // in the same step.
    fish.transform().setPosition({5.0f, 0.0f, 0.0f});
    EXPECT_EQ(stepEvents(), (Events{"exit:A", "enter:B", "stay:B"}));
    (void)a;
    (void)b;
}

TEST_F(TriggerTest, NoExitWhenTheOtherIsDestroyedOrDeactivated) {
    BoxCollider& volume = box("Water", {0.0f, 0.0f, 0.0f}, Vec3{4.0f}, kIdentity, true);
    SphereCollider& a = sphere("A", {0.0f, 0.0f, 0.0f}, 0.5f);
    SphereCollider& b = sphere("B", {1.0f, 0.0f, 0.0f}, 0.5f);
    SphereCollider& c = sphere("C", {-1.0f, 0.0f, 0.0f}, 0.5f);
    ear(volume);
    // All three are inside after this step, so each would owe an exit if it left by moving.
    step();
    rt.destroy(a.object());  // at the end of the next frame
    b.object().setActive(false);
    c.setEnabled(false);
    // Destruction waits for the end of the frame, so A still stays for this step, while B and C
    // drop out at once and silently.
    EXPECT_EQ(stepEvents(), Events{"stay:A"});
    EXPECT_EQ(stepEvents(), Events{});
    // Back again: a fresh enter.
    b.object().setActive(true);
    // The earlier contact was forgotten, so B enters anew. C remains disabled and A is gone.
    EXPECT_EQ(stepEvents(), (Events{"enter:B", "stay:B"}));
}

TEST_F(TriggerTest, TriggersMeetEveryKindOfCollider) {
    // Wide enough, from -10 to 10, to hold the whole row below, which is spaced so that the
    // members stay apart.
    BoxCollider& volume = box("Volume", {0.0f, 0.0f, 0.0f}, {20.0f, 2.0f, 2.0f}, kIdentity, true);
    ear(volume);
    box("Static", {-8.0f, 0.0f, 0.0f}, Vec3{1.0f});
    box("Trigger", {-6.0f, 0.0f, 0.0f}, Vec3{1.0f}, kIdentity, true);
    SphereCollider& kinematic = sphere("Kinematic", {-4.0f, 0.0f, 0.0f}, 0.5f);
    kinematic.object().addComponent<Rigidbody>().isKinematic = true;
    SphereCollider& dynamic = sphere("Dynamic", {-2.0f, 0.0f, 0.0f}, 0.5f);
    // Without this the sphere would begin to fall; the test wants it at rest in the volume.
    dynamic.object().addComponent<Rigidbody>().useGravity = false;
    controller({0.0f, 0.0f, 0.0f}, "Controller").height = 1.0f;
    SceneObject& mesh = place("Mesh", {4.0f, 0.0f, 0.0f});
    // A flat triangle through the middle of the volume: a surface with no thickness must count
    // too.
    mesh.addComponent<MeshCollider>().setMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 1, 2});
    EXPECT_EQ(stepEvents(),
              (Events{"enter:Static", "stay:Static", "enter:Trigger", "stay:Trigger",
                      "enter:Kinematic", "stay:Kinematic", "enter:Dynamic", "stay:Dynamic",
                      "enter:Controller", "stay:Controller", "enter:Mesh", "stay:Mesh"}));
}

TEST_F(TriggerTest, ACharacterControllerWalksIntoATrigger) {
    floor();
    BoxCollider& volume =
        box("Prey", {3.0f, 1.2f, 0.0f}, Vec3{2.0f}, kIdentity, true);  // above the floor
    CharacterController& cc = controller({0.0f, 1.08f, 0.0f});
    ear(volume, "prey ");
    ear(cc, "player ");
    step();
    // Drops whatever the settling step brought, since the loop below stops at the first event.
    events.clear();
    // Stops at the first step with events. The bound of 20 moves takes x to 2 at most, so a
    // missing event fails the test instead of hanging it.
    for (int i = 0; i < 20 && events.empty(); ++i) {
        // The downward part keeps the controller on the floor while it walks.
        cc.move({0.1f, -0.3f, 0.0f});
        step();
    }
    EXPECT_EQ(events, (Events{"prey enter:Player", "player enter:Prey", "prey stay:Player",
                              "player stay:Prey"}));
    // Contact comes at x = 1.5, and moves of 0.1 can overshoot by up to one move, hence the
    // tolerance.
    EXPECT_NEAR(cc.transform().position().x, 1.5f, 0.11f);  // it entered as soon as it touched
}

TEST_F(TriggerTest, AFallingBodyEntersATrigger) {
    BoxCollider& volume = box("Water", {0.0f, 0.0f, 0.0f}, {10.0f, 1.0f, 10.0f}, kIdentity, true);
    sphere("Carcass", {0.0f, 3.0f, 0.0f}, 0.5f).object().addComponent<Rigidbody>();
    ear(volume);
    int frames = 0;
    events.clear();
    // The limit on frames ends the loop even when no event comes.
    while (events.empty() && frames < 100) {
        step();
        ++frames;
    }
    EXPECT_EQ(events, (Events{"enter:Carcass", "stay:Carcass"}));
    // The sphere's lowest point is at 2.5 and the water's top at 0.5. At 0.02 s a step the fall
    // takes about 32 frames, and the window leaves room on both sides.
    EXPECT_GT(frames, 20);  // about 0.64 s of falling to cover the 2 m gap
    EXPECT_LT(frames, 45);
}

TEST_F(TriggerTest, TriggerOnARigidBodyTellsTheBodysObjectToo) {
    SceneObject& ship = place("Ship", {0.0f, 0.0f, 0.0f});
    ship.addComponent<Rigidbody>().isKinematic = true;
    SceneObject& hull = rt.createObject("Hull", &ship.transform());
    hull.addComponent<BoxCollider>().isTrigger = true;
    sphere("Player", {0.0f, 0.0f, 0.0f}, 0.5f);
    // Built by hand because ear() wants a collider and the ship has none; its events reach it only
    // through its body.
    Ear& onShip = ship.addComponent<Ear>();
    onShip.log = &events;
    onShip.prefix = "ship ";
    Ear& onHull = hull.addComponent<Ear>();
    onHull.log = &events;
    onHull.prefix = "hull ";
    // In each phase the collider's own object hears first, then the object that carries the body.
    EXPECT_EQ(stepEvents(), (Events{"hull enter:Player", "ship enter:Player", "hull stay:Player",
                                    "ship stay:Player"}));
}

TEST_F(TriggerTest, CollidersOnOneObjectOrBodyDoNotMeet) {
    SceneObject& fish = place("Fish", {0.0f, 0.0f, 0.0f});
    fish.addComponent<SphereCollider>();
    fish.addComponent<BoxCollider>().isTrigger = true;
    // Ten metres away, so the two cases cannot mix: the fish has both colliders on one object, the
    // shark has them on two objects under one body.
    SceneObject& shark = place("Shark", {10.0f, 0.0f, 0.0f});
    shark.addComponent<Rigidbody>().isKinematic = true;
    shark.addComponent<SphereCollider>();
    SceneObject& jaw = rt.createObject("Jaw", &shark.transform());
    jaw.addComponent<BoxCollider>().isTrigger = true;
    ear(*fish.getComponent<BoxCollider>());
    ear(*jaw.getComponent<BoxCollider>());
    EXPECT_EQ(stepEvents(), Events{});
}

TEST_F(TriggerTest, LayersThatDoNotMeetHearNothing) {
    BoxCollider& volume = box("Water", {0.0f, 0.0f, 0.0f}, Vec3{2.0f}, kIdentity, true);
    SphereCollider& ghost = sphere("Ghost", {0.0f, 0.0f, 0.0f}, 0.5f);
    ghost.object().setLayer(5);
    world().setLayerCollision(0, 5, false);
    ear(volume);
    EXPECT_EQ(stepEvents(), Events{});
    // Given in the other order than above, which must reach the same pair of layers.
    world().setLayerCollision(5, 0, true);
    // Nothing moved; the change of rule alone starts the contact.
    EXPECT_EQ(stepEvents(), (Events{"enter:Ghost", "stay:Ghost"}));
    ghost.object().setLayer(5);
    world().setLayerCollision(5, 0, false);
    // Unlike deactivation, parting by a layer rule does report an exit.
    EXPECT_EQ(stepEvents(), (Events{"exit:Ghost"}));
}

TEST_F(TriggerTest, EventsComeInTheOrderCollidersJoined) {
    BoxCollider& volume = box("Net", {0.0f, 0.0f, 0.0f}, Vec3{10.0f}, kIdentity, true);
    // Created as c, a, b, with positions to match neither that order nor the alphabet, so sorting
    // by name or by x would show.
    sphere("c", {3.0f, 0.0f, 0.0f}, 0.5f);
    sphere("a", {-3.0f, 0.0f, 0.0f}, 0.5f);
    sphere("b", {0.0f, 3.0f, 0.0f}, 0.5f);
    ear(volume);
    step();
    EXPECT_EQ(stepEvents(), (Events{"stay:c", "stay:a", "stay:b"}));
}

// A handler that deactivates or destroys what it meets.
struct Eater : Component {
    // Chooses between the two removals: deactivation takes effect at once, destruction only at the
    // end of the frame.
    bool deactivate = true;
    int heard = 0;
    void onTriggerEnter(Collider& other) override {
        ++heard;
        if (deactivate)
            other.object().setActive(false);
        else
            other.runtime().destroy(other.object());
    }
};

TEST_F(TriggerTest, HandlersMayRemoveWhatTheyMeet) {
    BoxCollider& mouth = box("Mouth", {0.0f, 0.0f, 0.0f}, Vec3{4.0f}, kIdentity, true);
    Eater& eater = mouth.object().addComponent<Eater>();
    std::vector<SphereCollider*> prey;
    for (int i = 0; i < 5; ++i)
        prey.push_back(&sphere("Prey" + std::to_string(i), {0.3f * i, 0.0f, 0.0f}, 0.5f));
    Ear& last = ear(*prey.back());
    step();
    // The first removals happen while the remaining events are still being handed out, and none of
    // those may be lost or repeated.
    EXPECT_EQ(eater.heard, 5);
    EXPECT_TRUE(events.empty());  // the last prey was gone before its turn to hear
    // Being inactive, these take no part in the second round, so the count there starts clean.
    for (SphereCollider* p : prey) EXPECT_FALSE(p->object().activeSelf());

    eater.deactivate = false;
    eater.heard = 0;
    for (int i = 0; i < 5; ++i) sphere("Bite" + std::to_string(i), {0.0f, 0.3f * i, 0.0f}, 0.5f);
    step();
    // The bites are still present while the events go out, yet each is counted once because only
    // enter is counted.
    EXPECT_EQ(eater.heard, 5);
    step();  // destroyed at the end of the last frame: no exits, nothing left
    EXPECT_EQ(eater.heard, 5);
    (void)last;
}

// A handler that turns its own trigger off in the middle of the step's events.
struct Shy : Component {
    // Counts stays across both spheres and all steps.
    int heard = 0;
    void onTriggerStay(Collider&) override {
        ++heard;
        // Takes effect within the same step, so the pairs still waiting for their stay must be
        // checked again before delivery.
        getComponent<BoxCollider>()->setEnabled(false);
    }
};

TEST_F(TriggerTest, ATriggerSwitchedOffByItsHandlerHearsNoMore) {
    BoxCollider& volume = box("Volume", {0.0f, 0.0f, 0.0f}, Vec3{4.0f}, kIdentity, true);
    Shy& shy = volume.object().addComponent<Shy>();
    sphere("A", {0.0f, 0.0f, 0.0f}, 0.5f);
    sphere("B", {1.0f, 0.0f, 0.0f}, 0.5f);
    step(3);
    // Two spheres over three steps would make six stays; the first one silences the rest.
    EXPECT_EQ(shy.heard, 1);
}

}  // namespace
}  // namespace dw::test
