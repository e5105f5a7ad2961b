/*
 * Steps a Runtime by hand with chosen frame times and checks when component hooks run, when
 * destroyed objects go, and how lookups, templates and transforms behave. Recorder components
 * append their hook calls to one global list, and the tests compare that list with the exact order
 * expected. Creation hooks run at once or at the end of a build scope, start waits for a step, and
 * destroys take effect at the end of a frame. Refs are used to watch objects go, since a plain
 * pointer would dangle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace dw {
namespace {

// Shared by the components in these tests, so its order shows how calls from different objects
// interleave. It outlives a single test and is cleared in SetUp.
std::vector<std::string> gCalls;

// Writes its id and the hook's name on every call, so "a.start" tells both who ran and what.
struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string i = "r") : id(std::move(i)) {}
    void awake() override { gCalls.push_back(id + ".awake"); }
    void onEnable() override { gCalls.push_back(id + ".onEnable"); }
    void start() override { gCalls.push_back(id + ".start"); }
    void update() override { gCalls.push_back(id + ".update"); }
    void lateUpdate() override { gCalls.push_back(id + ".lateUpdate"); }
    void onDisable() override { gCalls.push_back(id + ".onDisable"); }
    void onDestroy() override { gCalls.push_back(id + ".onDestroy"); }
};

// A component with no per-frame hooks: the runtime must not list it at all.
struct Quiet : Component {};
// Overrides a single per-frame hook, which makes it the smallest case for the hook mask and a
// plain type to search for.
struct Updater : Component {
    int n = 0;
    void update() override { ++n; }
};

class Lifecycle : public testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    Runtime rt;
};

TEST_F(Lifecycle, OrderOfFirstFrames) {
    SceneObject& o = rt.createObject("A");
    o.addComponent<Recorder>("a");
    // Awake and onEnable have already run inside addComponent, before any step.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.awake", "a.onEnable"}));
    rt.step(0.016f);
    rt.step(0.016f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.awake", "a.onEnable", "a.start", "a.update",
                                                "a.lateUpdate", "a.update", "a.lateUpdate"}));
}

// Inside a build scope no hook runs. At its end the awakes go first for the whole batch, so an
// onEnable may count on the other components built with it having been awakened.
TEST_F(Lifecycle, BuildScopeAwakesAllBeforeEnablingAny) {
    rt.beginBuild();
    SceneObject& p = rt.createObject("P");
    p.addComponent<Recorder>("p");
    SceneObject& c = rt.createObject("C", &p.transform());
    c.addComponent<Recorder>("c");
    EXPECT_TRUE(gCalls.empty());
    // Even an object that was never switched off counts as inactive until the scope ends.
    EXPECT_FALSE(p.activeInHierarchy());
    rt.endBuild();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.awake", "c.awake", "p.onEnable", "c.onEnable"}));
}

TEST_F(Lifecycle, StartComesBeforeFirstUpdateEvenWhenMadeDuringUpdate) {
    struct Spawner : Component {
        bool done = false;
        void update() override {
            // The component updates on each step but must create only one object, or the second
            // step would add more calls to the list.
            if (done) return;
            done = true;
            object().runtime().createObject("late").addComponent<Recorder>("late");
        }
    };
    rt.createObject("S").addComponent<Spawner>();
    rt.step(0.016f);
    // An object made during update sits out the rest of that frame: neither its start nor its
    // lateUpdate runs before the next step.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"late.awake", "late.onEnable"}));
    rt.step(0.016f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"late.awake", "late.onEnable", "late.start",
                                                "late.update", "late.lateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectsWaitForAwakeUntilActivated) {
    rt.beginBuild();
    SceneObject& o = rt.createObject("A");
    // Switched off before the scope ends, so endBuild has nothing to awaken here.
    o.setActive(false);
    o.addComponent<Recorder>("a");
    rt.endBuild();
    rt.step(0.016f);
    EXPECT_TRUE(gCalls.empty());
    o.setActive(true);
    rt.step(0.016f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.awake", "a.onEnable", "a.start", "a.update",
                                                "a.lateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
    Recorder& r = rt.createObject("A").addComponent<Recorder>("a");
    r.setEnabled(false);
    rt.step(0.016f);
    // The component was disabled before its first step, so start has not run. It stays owed and
    // comes after the next onEnable.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.awake", "a.onEnable", "a.onDisable"}));
    gCalls.clear();
    r.setEnabled(true);
    rt.step(0.016f);
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"a.onEnable", "a.start", "a.update", "a.lateUpdate"}));
}

TEST_F(Lifecycle, DeactivatingParentDisablesChildren) {
    SceneObject& p = rt.createObject("P");
    SceneObject& c = rt.createObject("C", &p.transform());
    c.addComponent<Recorder>("c");
    rt.step(0.016f);
    gCalls.clear();
    p.setActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
    // The child's own flag is untouched by the parent. That is what lets it come back by itself
    // once the parent is active again.
    EXPECT_TRUE(c.activeSelf());
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.onDisable"}));
    rt.step(0.016f);
    // Still just the onDisable from before: the step added no update.
    EXPECT_EQ(gCalls.size(), 1u);
    p.setActive(true);
    EXPECT_EQ(gCalls.back(), "c.onEnable");
}

TEST_F(Lifecycle, DestroyHappensAtTheEndOfTheFrame) {
    struct SelfDestroy : Component {
        void update() override {
            object().runtime().destroy(object());
            // Runs after the destroy request, to show that the object is still usable for the rest
            // of its update.
            gCalls.push_back("after-destroy-request");
        }
        void lateUpdate() override { gCalls.push_back("still-here"); }
        void onDestroy() override { gCalls.push_back("onDestroy"); }
    };
    SceneObject& o = rt.createObject("A");
    o.addComponent<SelfDestroy>();
    Ref<SceneObject> ref(o);
    rt.step(0.016f);
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"after-destroy-request", "still-here", "onDestroy"}));
    // The ref turns null once the object is gone, while the reference o must no longer be used.
    EXPECT_FALSE(ref);
    EXPECT_EQ(rt.find("A"), nullptr);
}

TEST_F(Lifecycle, DestroyWithDelayFollowsGameTime) {
    SceneObject& o = rt.createObject("A");
    Ref<SceneObject> ref(o);
    rt.destroy(o, 0.5f);
    for (int i = 0; i < 20; ++i) rt.step(0.02f);  // 0.4 s
    EXPECT_TRUE(ref);
    // With the time scale at 0 these 50 steps add no game time, so the delay stays at 0.4 s of 0.5
    // s.
    rt.time().setTimeScale(0);
    for (int i = 0; i < 50; ++i) rt.step(0.02f);
    EXPECT_TRUE(ref);
    rt.time().setTimeScale(1);
    // Six steps add 0.12 s, which brings the total to 0.52 s and past the delay.
    for (int i = 0; i < 6; ++i) rt.step(0.02f);
    EXPECT_FALSE(ref);
}

// Pop-ups and sparks wait on delayed destroys while blows are destroyed at once, frame after
// frame: the waiting ones still go when their time comes, whatever their place in the queue.
TEST_F(Lifecycle, DelayedDestroysKeepTheirTurnWhileOthersFallDueAroundThem) {
    std::vector<Ref<SceneObject>> waiting;
    for (int i = 0; i < 3; ++i) {
        SceneObject& w = rt.createObject("Popup");
        waiting.emplace_back(w);
        // The delays are 0.1, 0.2 and 0.3 s, each queued next to a destroy that is due at once.
        rt.destroy(w, 0.1f * static_cast<float>(i + 1));
        rt.destroy(rt.createObject("Blow"));  // due at this frame's end
    }
    rt.step(0.02f);
    EXPECT_EQ(rt.find("Blow"), nullptr);
    for (const auto& w : waiting) EXPECT_TRUE(w);
    for (int i = 0; i < 8; ++i) {
        rt.destroy(rt.createObject("Blow"));
        rt.step(0.02f);
    }
    // Nine steps make 0.18 s, which lies between the first delay and the second.
    EXPECT_FALSE(waiting[0]);
    EXPECT_TRUE(waiting[1]);
    // Ten more steps reach 0.38 s, past the longest delay.
    for (int i = 0; i < 10; ++i) rt.step(0.02f);
    for (const auto& w : waiting) EXPECT_FALSE(w);
    EXPECT_EQ(rt.find("Popup"), nullptr);
}

TEST_F(Lifecycle, DestroyingParentDestroysChildrenAndTheirRefs) {
    SceneObject& p = rt.createObject("P");
    SceneObject& c = rt.createObject("C", &p.transform());
    Recorder& r = c.addComponent<Recorder>("c");
    Ref<Recorder> rr(r);
    Ref<Transform> ct(c.transform());
    rt.destroy(p);
    rt.step(0.016f);
    EXPECT_FALSE(rr);
    EXPECT_FALSE(ct);
    EXPECT_EQ(gCalls.back(), "c.onDestroy");
    EXPECT_TRUE(rt.objects().empty());
}

TEST_F(Lifecycle, DestroysThatCauseDestroysFinishInTheFrameUpToACapAndTheRestNextFrame) {
    // Each link's onDestroy destroys the next one: one round per link.
    struct Link : Component {
        Ref<SceneObject> next;
        void onDestroy() override {
            // The next object may already be gone, so the ref is checked before its target is
            // destroyed.
            if (SceneObject* n = next.get()) object().runtime().destroy(*n);
        }
    };
    // Makes a row of objects in which each one but the last destroys its successor, then asks for
    // the first to be destroyed. The refs are returned so that the caller can count the survivors
    // after each step.
    auto chain = [&](int length) {
        std::vector<Ref<SceneObject>> links;
        for (int i = 0; i < length; ++i) links.emplace_back(rt.createObject("L"));
        for (int i = 0; i + 1 < length; ++i)
            links[static_cast<std::size_t>(i)]->addComponent<Link>().next =
                links[static_cast<std::size_t>(i) + 1];
        rt.destroy(*links.front());
        return links;
    };
    auto alive = [](const std::vector<Ref<SceneObject>>& links) {
        return std::count_if(links.begin(), links.end(), [](const auto& r) { return bool(r); });
    };

    auto shortChain = chain(10);
    rt.step(0.016f);
    EXPECT_EQ(alive(shortChain), 0);

    Log::clear();
    auto longChain = chain(100);
    rt.step(0.016f);
    // One link goes per round and a frame stops after 64 rounds, so 36 of the 100 are left. The
    // next step finishes them, as 36 is below the cap.
    EXPECT_EQ(alive(longChain), 100 - 64);
    EXPECT_TRUE(Log::contains("went on for 64 rounds"));
    rt.step(0.016f);
    EXPECT_EQ(alive(longChain), 0);
}

TEST_F(Lifecycle, DestroyComponentOnly) {
    SceneObject& o = rt.createObject("A");
    Recorder& r = o.addComponent<Recorder>("a");
    rt.destroy(r);
    rt.step(0.016f);
    // Only the component goes; the object itself remains and can still be asked for it.
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(gCalls.back(), "a.onDestroy");
}

TEST_F(Lifecycle, OnlyOverriddenHooksAreListed) {
    EXPECT_EQ(hookMaskOf<Quiet>(), 0u);
    EXPECT_EQ(hookMaskOf<Updater>(), kHookUpdate);
    // Recorder also overrides awake, start and others, but the mask shows only its two per-frame
    // hooks.
    EXPECT_EQ(hookMaskOf<Recorder>(), kHookUpdate | kHookLateUpdate);
}

TEST_F(Lifecycle, LookupsByTagNameAndType) {
    SceneObject& a = rt.createObject("Player");
    a.setTag("Player");
    SceneObject& b = rt.createObject("Hidden");
    b.setTag("Player");
    b.setActive(false);
    SceneObject& child = rt.createObject("Jaw", &a.transform());
    child.addComponent<Updater>();
    EXPECT_EQ(rt.findWithTag("Player"), &a);
    // Two objects carry the tag, but the inactive one is not counted.
    EXPECT_EQ(rt.findObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(rt.find("Hidden"), nullptr);
    EXPECT_EQ(rt.findIncludingInactive("Hidden"), &b);
    EXPECT_EQ(rt.find("/Player/Jaw"), &child);
    // A plain lookup stays on the object itself, and only the InChildren form reaches the jaw.
    EXPECT_EQ(a.getComponent<Updater>(), nullptr);
    EXPECT_EQ(a.getComponentInChildren<Updater>(), child.getComponent<Updater>());
    EXPECT_EQ(child.path(), "/Player/Jaw");
    EXPECT_EQ(rt.findObjectsOfType<Updater>().size(), 1u);
}

TEST_F(Lifecycle, TemplatesBuildFreshTreesAtAPose) {
    TemplateRef shark = makeRecipe("Shark", [](SceneObject& root) {
        root.setTag("Enemy");
        root.addComponent<Recorder>("shark");
        root.runtime()
            .createObject("Fin", &root.transform())
            .transform()
            .setLocalPosition({0, 1, 0});
    });
    SceneObject* s = rt.instantiate(shark, {5, 0, 0}, eulerToQuat({0, 90, 0}));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"shark.awake", "shark.onEnable"}));
    Transform* fin = s->transform().find("Fin");
    ASSERT_NE(fin, nullptr);
    // Fin sits straight above the root, so a turn about the up axis leaves it there: (5, 0, 0)
    // plus (0, 1, 0).
    EXPECT_NEAR(fin->position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(fin->position().x, 5.0f, 1e-5f);
    // A yaw of 90 turns forward from +z to +x.
    EXPECT_NEAR(s->transform().forward().x, 1.0f, 1e-5f);
    SceneObject* s2 = rt.instantiate(shark, {}, kIdentity);
    EXPECT_NE(s, s2);
}

TEST_F(Lifecycle, TransformHierarchyKeepsWorldPose) {
    SceneObject& p = rt.createObject("P");
    p.transform().setPosition({10, 0, 0});
    p.transform().setEulerAngles({0, 90, 0});
    p.transform().setLocalScale({2, 2, 2});
    SceneObject& c = rt.createObject("C", &p.transform());
    c.transform().setLocalPosition({0, 0, 1});
    // The local offset of 1 along z is doubled by the parent's scale and turned to +x by its yaw:
    // 10 + 2 = 12.
    EXPECT_NEAR(c.transform().position().x, 12.0f, 1e-4f);
    c.transform().setParent(nullptr);
    EXPECT_NEAR(c.transform().position().x, 12.0f, 1e-4f);
    c.transform().setParent(&p.transform());
    // Taking the parent again keeps the world place, so the local offset is worked back from 2 to
    // 1.
    EXPECT_NEAR(c.transform().localPosition().z, 1.0f, 1e-4f);
    p.transform().setParent(&c.transform());  // a cycle is refused
    EXPECT_EQ(p.transform().parent(), nullptr);
}

}  // namespace
}  // namespace dw
