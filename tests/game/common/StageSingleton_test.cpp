// The singleton bases: the instance found or made by Instance, the persistent one that survives
// scene loads while later copies remove themselves, and the plain one that coexists with copies.

#include "game/common/StageSingleton.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/common/EventManagerSingleton.h"

namespace {

// Adds nothing to the plain base, so that the base's own behaviour can be compared with that of
// the persistent hub.
class Jukebox : public StageSingleton<Jukebox> {};

// Asks for the hub while its scene is still being built, before the hub has woken.
class EarlyAsker : public dw::Component {
public:
    EventManagerSingleton* found = nullptr;
    // Keeps the address Instance gave at wake time, so a test can later compare it with the hub
    // that remains.
    void awake() override { found = &EventManagerSingleton::Instance(runtime()); }
};

class Singletons : public testing::Test {
protected:
    // A power of two, so that steps add up without rounding.
    static constexpr float kDt = 1.0f / 32.0f;

    Singletons() { dw::Log::setEcho(false); }

    // Objects carrying a T, by name.
    template <class T>
    std::vector<std::string> holders() {
        std::vector<std::string> names;
        // The names come in the order of the search, and the tests compare whole lists, so a
        // surplus copy or another order fails.
        for (T* t : rt.findObjectsOfType<T>(true)) names.push_back(t->object().name());
        return names;
    }

    dw::Runtime rt;
};

TEST_F(Singletons, TheSecondHubToWakeInTheFirstSceneRemovesItself) {
    rt.scenes().add("first", [](dw::Runtime& r) {
        r.createObject("HubA").addComponent<EventManagerSingleton>();
        r.createObject("HubB").addComponent<EventManagerSingleton>();
    });
    ASSERT_TRUE(rt.loadSceneNow(0));
    rt.step(kDt);
    EXPECT_EQ(holders<EventManagerSingleton>(), std::vector<std::string>{"HubA"});
    EXPECT_EQ(rt.find("HubB"), nullptr);
    // Instance must lead to the survivor, not to the copy that removed itself.
    EXPECT_EQ(&EventManagerSingleton::Instance(rt).object(), rt.find("HubA"));
}

TEST_F(Singletons, InstanceBeforeAnyExistsMakesOneHiddenHolder) {
    EventManagerSingleton& hub = EventManagerSingleton::Instance(rt);
    EXPECT_EQ(&EventManagerSingleton::Instance(rt), &hub);
    // Still one object after two calls: the second found the holder that the first had made.
    EXPECT_EQ(rt.objects().size(), 1u);
    EXPECT_TRUE(hub.object().hiddenInHierarchy());
    EXPECT_TRUE(hub.object().keptAcrossLoads());
    EXPECT_EQ(hub.object().name(), "EventManagerSingleton");

    Jukebox& box = Jukebox::Instance(rt);
    EXPECT_EQ(&Jukebox::Instance(rt), &box);
    EXPECT_TRUE(box.object().hiddenInHierarchy());
    // Here the two bases differ: a plain singleton's holder is hidden too, but is not kept across
    // loads.
    EXPECT_FALSE(box.object().keptAcrossLoads());
    EXPECT_EQ(rt.objects().size(), 2u);
}

TEST_F(Singletons, InstanceBeforeTheHubWokeReturnsItAndItsWakeKeepsIt) {
    rt.scenes().add("first", [](dw::Runtime& r) {
        // The asker is created ahead of the hub, so its awake runs first and Instance has to find
        // a hub that has not woken yet. Were a new holder made instead, the hub would wake as the
        // second one and remove itself.
        r.createObject("Asker").addComponent<EarlyAsker>();
        r.createObject("Hub").addComponent<EventManagerSingleton>();
    });
    ASSERT_TRUE(rt.loadSceneNow(0));
    rt.step(kDt);
    EarlyAsker* asker = rt.findObjectOfType<EarlyAsker>();
    ASSERT_NE(asker->found, nullptr);
    EXPECT_EQ(&asker->found->object(), rt.find("Hub"));
    EXPECT_EQ(holders<EventManagerSingleton>(), std::vector<std::string>{"Hub"});
    EXPECT_EQ(&EventManagerSingleton::Instance(rt), asker->found);
}

TEST_F(Singletons, ThePersistentHubOutlivesLoadsAndLaterCopiesRemoveThemselves) {
    rt.scenes().add("menu", [](dw::Runtime& r) {
        r.createObject("MenuHub").addComponent<EventManagerSingleton>();
    });
    rt.scenes().add("mission", [](dw::Runtime& r) {
        r.createObject("MissionHub").addComponent<EventManagerSingleton>();
    });
    ASSERT_TRUE(rt.loadSceneNow(0));
    EventManagerSingleton* first = &EventManagerSingleton::Instance(rt);
    // Goes to the other scene, back to the first and away again. The return to scene 0 builds a
    // second "MenuHub", which the name alone could not tell from the survivor, so the address is
    // compared with the first one too.
    for (int scene : {1, 0, 1}) {
        SCOPED_TRACE(scene);
        rt.loadScene(scene);
        // loadScene only asks for the load, unlike loadSceneNow, so frames have to run before the
        // result is checked.
        rt.step(kDt);
        rt.step(kDt);
        EXPECT_EQ(holders<EventManagerSingleton>(), std::vector<std::string>{"MenuHub"});
        EXPECT_EQ(&EventManagerSingleton::Instance(rt), first);
    }
}

TEST_F(Singletons, APlainSingletonCoexistsWithCopiesAndGoesWithItsScene) {
    rt.scenes().add("a", [](dw::Runtime& r) {
        r.createObject("BoxA1").addComponent<Jukebox>();
        r.createObject("BoxA2").addComponent<Jukebox>();
    });
    rt.scenes().add("b", [](dw::Runtime& r) { r.createObject("BoxB").addComponent<Jukebox>(); });
    rt.scenes().add("empty", [](dw::Runtime& r) { r.createObject("Nothing"); });
    ASSERT_TRUE(rt.loadSceneNow(0));
    rt.step(kDt);
    EXPECT_EQ(holders<Jukebox>(), (std::vector<std::string>{"BoxA1", "BoxA2"}));
    // With two copies alive, Instance settles on the first of them and leaves the other alone.
    EXPECT_EQ(Jukebox::Instance(rt).object().name(), "BoxA1");

    rt.loadScene(1);
    rt.step(kDt);
    // BoxA1 went with its scene, so Instance must not hand out the old address but find the new
    // scene's box.
    EXPECT_EQ(Jukebox::Instance(rt).object().name(), "BoxB");

    // One made by Instance goes with the next load too.
    rt.loadScene(2);
    rt.step(kDt);
    // This scene has no box, so Instance makes a holder. The pointer must not be used after the
    // next load, which takes that holder away.
    Jukebox* made = &Jukebox::Instance(rt);
    EXPECT_TRUE(made->object().hiddenInHierarchy());
    rt.loadScene(2);
    rt.step(kDt);
    EXPECT_TRUE(holders<Jukebox>().empty());
}

TEST_F(Singletons, AnInstanceOfAnotherRuntimeIsNotReturned) {
    dw::Runtime other;
    // The other runtime's hub is made first, so a lookup that ignored the runtime would return it
    // for rt as well.
    EventManagerSingleton& theirs = EventManagerSingleton::Instance(other);
    EventManagerSingleton& ours = EventManagerSingleton::Instance(rt);
    EXPECT_NE(&theirs, &ours);
    EXPECT_EQ(&ours.runtime(), &rt);
}

}  // namespace
