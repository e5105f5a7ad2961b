#pragma once
// Runtime: owns the scene objects of one game, its clocks, routines, services and scene list,
// and runs the frame. Runtime::step is the frame, phase by phase (FramePhases.h):
//   1 input, 2 main-thread queue, 3 fixed steps, 4 pointer events, 5 start and update,
//   6 routines and timers, 7 lateUpdate, 8 animation and audio, 9 render, 10 end of frame.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/FramePhases.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PhaseHandle.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneList.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Service.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace dw {

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // --- The frame -----------------------------------------------------------------------
    /// Runs one frame of `unscaledDeltaSeconds` (negative or NaN counts as 0).
    void step(float unscaledDeltaSeconds);
    /// Asks the main loop to stop after this frame.
    void quit() noexcept { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const noexcept { return quitRequested_; }
    /// Quit phase (stored settings committed), then every object destroyed. Idempotent; the
    /// destructor calls it.
    void shutdown();
    /// The application lost focus or went to the background (true) or came back (false).
    void notifyApplicationPause(bool paused);

    [[nodiscard]] Time& time() noexcept { return time_; }
    [[nodiscard]] Random& random() noexcept { return random_; }
    [[nodiscard]] RoutineScheduler& routines() noexcept { return routines_; }
    [[nodiscard]] MainThreadQueue& mainThreadQueue() noexcept { return *mainQueue_; }
    /// For other threads that may outlive a frame: posting to a closed queue does nothing.
    [[nodiscard]] MainThreadQueuePtr sharedMainThreadQueue() const noexcept { return mainQueue_; }

    // --- Objects ---------------------------------------------------------------------------
    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    /// Builds the template's tree at a world position and rotation; nullptr if it failed.
    SceneObject* instantiate(const Template& t, Vec3 position, Quat rotation,
                             Transform* parent = nullptr);
    SceneObject* instantiate(const TemplateRef& t, Vec3 position, Quat rotation,
                             Transform* parent = nullptr);
    /// Removes the object (and its children) at the end of the frame, or after `delay` seconds
    /// of game time.
    void destroy(SceneObject& object, float delay = 0.0f);
    void destroy(Component& component, float delay = 0.0f);
    /// Keeps the object's whole tree across scene loads.
    void keepAcrossLoads(SceneObject& object);

    /// First active object with the tag, in creation order.
    [[nodiscard]] SceneObject* findWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const;
    /// An active object by name, or by path "/A/B" (a path finds inactive leaves too).
    [[nodiscard]] SceneObject* find(std::string_view nameOrPath) const;
    /// Any object by name, active or not.
    [[nodiscard]] SceneObject* findIncludingInactive(std::string_view name) const;
    template <class T>
    [[nodiscard]] T* findObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (!includeInactive && !o->activeInHierarchy()) continue;
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (!includeInactive && !o->activeInHierarchy()) continue;
            o->appendComponents<T>(out);
        }
        return out;
    }
    /// Every object, in creation order.
    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& objects() const noexcept {
        return objects_;
    }
    [[nodiscard]] std::vector<SceneObject*> rootObjects() const;

    // --- Scenes ----------------------------------------------------------------------------
    [[nodiscard]] SceneList& scenes() noexcept { return scenes_; }
    /// Loads at the end of this frame (the last request of a frame wins): the scene at that
    /// position, or of that name, in the scene list as it is then. Unknown scenes are refused
    /// with a log line, at the request and again at the load if the list changed in between.
    void loadScene(int index);
    void loadScene(std::string_view name);
    /// Loads now; for start-up and tests, outside a frame. Returns false (with a log line) if
    /// the scene is unknown or failed to build. The end of a frame loads through it too.
    bool loadSceneNow(int index);
    [[nodiscard]] int currentSceneIndex() const noexcept { return sceneIndex_; }
    [[nodiscard]] const std::string& currentSceneName() const noexcept { return sceneName_; }
    /// Why the last scene load failed; empty after a load that succeeded.
    [[nodiscard]] const std::string& lastSceneError() const noexcept { return sceneError_; }
    /// Scene loads that failed since the runtime began (unknown, unprepared or unbuilt): a
    /// run in which one failed shows here even after a later load succeeded.
    [[nodiscard]] int failedSceneLoads() const noexcept { return failedSceneLoads_; }

    // --- Build scopes ------------------------------------------------------------------------
    /// Objects made inside a build scope get no lifecycle call until the outermost scope ends;
    /// then every new active component is awoken, then enabled, in creation order.
    void beginBuild();
    /// Ends a scope; with commit false everything built in it is thrown away silently.
    void endBuild(bool commit = true);

    // --- Services and phases -----------------------------------------------------------------
    template <class S>
    S& service() {
        if (S* s = findService<S>()) return *s;
        auto made = std::make_unique<S>(*this);
        S& ref = *made;
        services_.emplace_back(std::type_index(typeid(S)), std::move(made));
        return ref;
    }
    template <class S>
    [[nodiscard]] S* findService() const {
        for (const auto& [type, s] : services_) {
            if (type == std::type_index(typeid(S))) return static_cast<S*>(s.get());
        }
        return nullptr;
    }
    /// Installs a service made elsewhere (a file-backed settings store, say), replacing none.
    template <class S>
    S& installService(std::unique_ptr<S> s) {
        S& ref = *s;
        services_.emplace_back(std::type_index(typeid(S)), std::move(s));
        return ref;
    }
    /// Runs `fn` in the slot's phase every frame (lower order first) while the returned handle
    /// lives.
    PhaseHandle addPhaseHandler(PhaseSlot slot, std::function<void()> fn);

    /// Calls onGui on every active, enabled, started component that has one (the GUI pass).
    void callOnGui(Gui& gui);

private:
    friend class SceneObject;
    friend class Component;

    struct PendingDestroy {
        Ref<SceneObject> object;
        Ref<Component> component;
        float due;
    };
    /// A scene asked for during a frame: by position, or by name when `name` is set.
    struct SceneRequest {
        int index = -1;
        std::string name;
    };

    // Frame phases.
    void beginFrame(float dt);
    void runPhase(Phase phase);
    void runFixedSteps();
    void runStarts();
    void runHook(HookList list, void (Component::*hook)());
    void endOfFrame();

    // Lifecycle bookkeeping.
    //
    // The runtime alone changes these flags, and keeps these rules between any two calls into
    // game code:
    //   SceneObject
    //     live_               false only while the build scope that made it is open; nothing
    //                         of an object that is not live is called.
    //     activeSelf_         its own switch (setActive).
    //     activeInHierarchy_  == live_ && !destroyed_ && activeSelf_ && (no parent, or the
    //                         parent activeInHierarchy_); refreshActive keeps it so.
    //     destroying_         a destroy of it is due at the end of this frame, or under way.
    //     destroyed_          gone: every component destroyed, every Ref to it expired; only
    //                         its memory waits for eraseDead.
    //     kept_               set on roots only: the tree survives scene loads.
    //   Component
    //     enabled_            its own switch (setEnabled).
    //     awoken_             awake ran; it runs once, the first time the object is live and
    //                         active in the hierarchy, before any onEnable of its build.
    //     enableNotified_     onEnable ran and onDisable has not since; it holds exactly while
    //                         awoken_ && enabled_ && !destroyed_ && object activeInHierarchy_.
    //     started_            start ran; once, before its first update, while enableNotified_.
    //     startQueued_        it waits in pendingStart_ at startSlot_; queued on onEnable
    //                         while !started_, taken out when run, unlisted or destroyed.
    //     destroyed_          onDestroy ran (if awoken_); it is off every hook list, its
    //                         routines are stopped, every Ref to it expired.
    //   update, fixedUpdate, lateUpdate and onGui run only while started_ && enabled_ &&
    //   object activeInHierarchy_ (and so never after destroyed_).
    void componentAttached(Component& c);
    void refreshActive(SceneObject& o);
    void activateTree(SceneObject& o, bool parentActive);
    void deactivateTree(SceneObject& o, bool parentActive);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void queueStart(Component& c);
    void unlistComponent(Component& c);
    void processDestroys();
    void destroyNow(SceneObject& o);
    void destroyComponentNow(Component& c);
    void eraseDead();
    void compactHooks();
    void unloadScene();
    bool failSceneLoad(std::string error);
    std::vector<Component*>& hookList(HookList list) noexcept { return hooks_[slotOf(list)]; }

    Time time_;
    Random random_;
    RoutineScheduler routines_{time_};
    MainThreadQueuePtr mainQueue_ = std::make_shared<MainThreadQueue>();
    SceneList scenes_;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> hooks_[kHookListCount];
    std::vector<Component*> pendingStart_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<SceneObject*> building_;
    // Storage kept between frames for the lists the end of a frame and a build work through.
    std::vector<PendingDestroy> dueScratch_;
    std::vector<SceneObject*> treeScratch_;
    std::vector<std::unique_ptr<SceneObject>> deadScratch_;
    std::vector<SceneObject*> builtScratch_;
    int buildDepth_ = 0;
    bool hooksDirty_ = false;
    bool deadObjects_ = false;

    int sceneIndex_ = -1;
    std::string sceneName_;
    std::string sceneError_;
    int failedSceneLoads_ = 0;
    std::optional<SceneRequest> pendingScene_;

    std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> services_;
    // Shared with the handles, which may outlive the runtime.
    std::shared_ptr<PhaseHandlers> phaseHandlers_;
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

/// A build scope as an object: commits when it goes out of scope unless cancelled.
class BuildScope {
public:
    explicit BuildScope(Runtime& r) : runtime_(r) { runtime_.beginBuild(); }
    ~BuildScope() { runtime_.endBuild(commit_); }
    void cancel() noexcept { commit_ = false; }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    Runtime& runtime_;
    bool commit_ = true;
};

}  // namespace dw
