/*
 * Drives the game frame by frame and owns the scene objects through their life. step advances the
 * clocks, then runs phases, fixed steps, starts, update hooks and routines in a set order;
 * endOfFrame carries out the destroys and the scene load that were only asked for during the
 * frame. Objects made in a build stay dormant until the outermost endBuild awakes and enables
 * them. Destroying an object marks and unlists it first, and eraseDead frees the memory later.
 * Hook lists are walked by index and hold null for removed components until compactHooks closes
 * the gaps.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/PhaseHandlers.h"

namespace dw {

Runtime::Runtime() : phaseHandlers_(std::make_shared<PhaseHandlers>()) {}

Runtime::~Runtime() {
    // Objects go before the services, so their destroy handlers can still use them.
    shutdown();
    // Services go in the reverse order of their making: later ones may lean on earlier ones.
    while (!services_.empty()) services_.pop_back();
}

void Runtime::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    runPhase(Phase::Quit);
    for (SceneObject* root : rootObjects()) destroyNow(*root);
    pendingDestroys_.clear();
    eraseDead();
    compactHooks();
    mainQueue_->close();
}

// --- The frame -------------------------------------------------------------------------------

void Runtime::step(float dt) {
    beginFrame(dt);
    runPhase(Phase::Input);                                 // 1
    mainQueue_->drain();                                    // 2
    // Fixed steps come before starts, so a component started in this frame gets its first
    // fixedUpdate in a later frame.
    runFixedSteps();                                        // 3
    runPhase(Phase::Pointer);                               // 4
    runStarts();                                            // 5
    runHook(HookList::Update, &Component::update);          // 5
    routines_.resumeFrame();                                // 6
    runHook(HookList::LateUpdate, &Component::lateUpdate);  // 7
    runPhase(Phase::Animate);                               // 8
    runPhase(Phase::Render);                                // 9
    endOfFrame();                                           // 10
}

void Runtime::beginFrame(float dt) {
    // A NaN, infinite or negative dt counts as 0; a NaN or infinity added to the clocks would stay
    // in them.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    Time& t = time_;
    t.frameCount_ += 1;
    t.unscaledDeltaTime_ = dt;
    t.unscaledTime_ += dt;
    t.realtime_ += dt;
    // Only scaled time is capped. With a dt of 0.02 under the cap and a time scale of 0.5,
    // deltaTime is 0.01 while unscaledTime moves on by 0.02; the cap also limits how many fixed
    // steps one long frame can cause.
    t.deltaTime_ = t.held() ? 0.0f : std::min(dt, Time::kMaximumDeltaTime) * t.timeScale_;
    t.time_ += t.deltaTime_;
    // Scaled time feeds the accumulator, so it stops growing while time is held or the time scale
    // is 0.
    t.accumulator_ += t.deltaTime_;
}

void Runtime::runPhase(Phase phase) {
    phaseHandlers_->run(phase);
}

void Runtime::runFixedSteps() {
    // A small tolerance keeps a frame of exactly one fixed step from losing it to rounding.
    constexpr float kTolerance = 1e-6f;
    Time& t = time_;
    // With a fixed step of 0.02 and 0.05 gathered, two steps run and 0.01 stays for the next
    // frame.
    while (t.accumulator_ + kTolerance >= t.fixedDeltaTime_) {
        t.accumulator_ -= t.fixedDeltaTime_;
        t.fixedTime_ += t.fixedDeltaTime_;
        t.inFixedStep_ = true;
        runHook(HookList::FixedUpdate, &Component::fixedUpdate);
        routines_.resumeFixed();
        runPhase(Phase::FixedStep);
        t.inFixedStep_ = false;
    }
    if (t.accumulator_ < 0.0f) t.accumulator_ = 0.0f;
}

void Runtime::runStarts() {
    // The size is read anew each time: a start may enable further components, which join this list
    // and start in the same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        // Cleared before the test below, so a component skipped here can be queued again.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again when enabled
        // Set before the call, so a start that disables and enables its own component does not
        // queue it again.
        c->started_ = true;
        c->start();
    }
    // By now no component has startQueued_ set, so no startSlot_ into this list is still in use.
    pendingStart_.clear();
}

void Runtime::runHook(HookList list, void (Component::*hook)()) {
    auto& hooks = hookList(list);
    // Index loop: an update may add components (they start next frame).
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        Component* c = hooks[i];
        // Null marks a component destroyed since the last compactHooks. Components wait for their
        // start before any hook here reaches them.
        if (c && c->started_ && c->enabled_ && c->object_->activeInHierarchy_) (c->*hook)();
    }
}

void Runtime::callOnGui(Gui& gui) {
    auto& hooks = hookList(HookList::OnGui);
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        Component* c = hooks[i];
        if (c && c->started_ && c->enabled_ && c->object_->activeInHierarchy_) c->onGui(gui);
    }
}

void Runtime::endOfFrame() {
    processDestroys();
    // Taken out before loading, so a loadScene called from an awake in the new scene stays pending
    // for the next frame's end.
    if (std::optional<SceneRequest> request = std::exchange(pendingScene_, std::nullopt)) {
        // The list may have changed since the request: the load looks again.
        if (request->name.empty()) {
            loadSceneNow(request->index);
        } else if (int index = scenes_.indexOf(request->name); index >= 0) {
            loadSceneNow(index);
        } else {
            Log::error("Scene \"{}\" is no longer in the scene list", request->name);
            failSceneLoad("scene \"" + request->name + "\" is not in the scene list");
        }
    }
    eraseDead();
    compactHooks();
    runPhase(Phase::EndOfFrame);
}

void Runtime::notifyApplicationPause(bool paused) {
    // Both loops go by index because a callback may add objects or components.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        if (!o.activeInHierarchy_) continue;
        for (std::size_t k = 0; k < o.components_.size(); ++k) {
            Component& c = *o.components_[k];
            if (c.enableNotified_ && !c.destroyed_) c.onApplicationPause(paused);
        }
    }
}

PhaseHandle Runtime::addPhaseHandler(PhaseSlot slot, std::function<void()> fn) {
    return PhaseHandle(phaseHandlers_, phaseHandlers_->add(slot, std::move(fn)));
}

// --- Objects ---------------------------------------------------------------------------------

SceneObject& Runtime::createObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    if (parent) {
        o.transform_.parent_ = parent;
        parent->children_.push_back(&o.transform_);
    }
    // Inside a build the object only joins the list, and endBuild decides its activity. Outside
    // one it is live at once, and components added while it is active awake as they are attached.
    if (buildDepth_ > 0) {
        building_.push_back(&o);
    } else {
        o.live_ = true;
        refreshActive(o);
    }
    return o;
}

SceneObject* Runtime::instantiate(const Template& t, Vec3 position, Quat rotation,
                                  Transform* parent) {
    beginBuild();
    SceneObject* root = t.build(*this, parent);
    if (!root) {
        endBuild(false);
        Log::error("Template \"{}\" could not be instantiated", t.name());
        return nullptr;
    }
    // Placed before endBuild, so awake and onEnable already see this position.
    root->transform().setPositionAndRotation(position, rotation);
    endBuild(true);
    return root;
}

SceneObject* Runtime::instantiate(const TemplateRef& t, Vec3 position, Quat rotation,
                                  Transform* parent) {
    if (!t) {
        Log::error("Instantiate called with no template");
        return nullptr;
    }
    return instantiate(*t, position, rotation, parent);
}

void Runtime::destroy(SceneObject& object, float delay) {
    if (object.destroyed_) return;
    if (!(delay > 0.0f)) delay = 0.0f;
    if (delay == 0.0f) object.destroying_ = true;
    // The Ref reads null if the object is destroyed sooner, so a repeated request has no effect.
    pendingDestroys_.push_back({Ref<SceneObject>(object), {}, time_.frameTime() + delay});
}

void Runtime::destroy(Component& component, float delay) {
    if (component.destroyed_) return;
    if (!(delay > 0.0f)) delay = 0.0f;
    pendingDestroys_.push_back({{}, Ref<Component>(component), time_.frameTime() + delay});
}

void Runtime::keepAcrossLoads(SceneObject& object) {
    SceneObject& root = object.transform().root().object();
    if (&root != &object)
        Log::warning("{}: kept across loads with its whole tree from {}", object.name(),
                     root.name());
    // unloadScene tests roots only, so the mark must sit on the root.
    root.kept_ = true;
}

SceneObject* Runtime::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    }
    return nullptr;
}

std::vector<SceneObject*> Runtime::findObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_) {
        if (o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    }
    return out;
}

SceneObject* Runtime::find(std::string_view nameOrPath) const {
    // A plain name finds an active object at any depth; a path starts at a root, and that root may
    // be inactive.
    if (nameOrPath.find('/') == std::string_view::npos) {
        for (const auto& o : objects_) {
            if (o->activeInHierarchy_ && o->name_ == nameOrPath) return o.get();
        }
        return nullptr;
    }
    std::string_view path = nameOrPath;
    while (path.starts_with('/')) path.remove_prefix(1);
    // For "/A/B/C" the root name is A and the rest is B/C; for "/A" the rest is empty and the root
    // itself is the answer.
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& o : objects_) {
        if (o->destroyed_ || o->transform_.parent_ || o->name_ != rootName) continue;
        if (rest.empty()) return o.get();
        // A root without the path does not end the search, as several roots may share a name.
        if (Transform* t = o->transform_.find(rest)) return &t->object();
    }
    return nullptr;
}

SceneObject* Runtime::findIncludingInactive(std::string_view name) const {
    for (const auto& o : objects_) {
        if (!o->destroyed_ && o->live_ && o->name_ == name) return o.get();
    }
    return nullptr;
}

std::vector<SceneObject*> Runtime::rootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_) {
        if (!o->destroyed_ && !o->transform_.parent_) out.push_back(o.get());
    }
    return out;
}

// --- Scenes ----------------------------------------------------------------------------------

void Runtime::loadScene(int index) {
    if (!scenes_.at(index)) {
        Log::error("Scene {} is not in the scene list ({} scenes)", index, scenes_.size());
        failSceneLoad("scene " + std::to_string(index) + " is not in the scene list");
        return;
    }
    // The empty name marks a request by index; a later request in the same frame replaces this
    // one.
    pendingScene_ = SceneRequest{index, {}};
}

void Runtime::loadScene(std::string_view name) {
    int index = scenes_.indexOf(name);
    if (index < 0) {
        Log::error("Scene \"{}\" is not in the scene list", name);
        failSceneLoad("scene \"" + std::string(name) + "\" is not in the scene list");
        return;
    }
    // The name goes along so that endOfFrame can look the index up again.
    pendingScene_ = SceneRequest{index, std::string(name)};
}

// The one way a scene is loaded, now or at the end of a frame.
bool Runtime::loadSceneNow(int index) {
    // Held for the whole load, which may change the list.
    std::shared_ptr<const Scene> scene = scenes_.share(index);
    if (!scene) {
        Log::error("Scene {} is not in the scene list ({} scenes)", index, scenes_.size());
        return failSceneLoad("scene " + std::to_string(index) + " is not in the scene list");
    }
    std::string error;
    if (!scene->prepare(error)) {
        Log::error("Scene \"{}\" was not loaded: {}", scene->name(), error);
        return failSceneLoad(std::move(error));  // the current scene stays
    }
    unloadScene();
    eraseDead();
    beginBuild();
    bool built = scene->build(*this, error);
    if (built) {
        // Set before endBuild, because that is where the new components awake and may ask which
        // scene they are in.
        sceneIndex_ = index;
        sceneName_ = scene->name();
        sceneError_.clear();
        endBuild(true);
    } else {
        endBuild(false);
        // The old scene is already gone, so no scene counts as loaded; kept objects remain.
        sceneIndex_ = -1;
        sceneName_.clear();
        Log::error("Scene \"{}\" failed to load: {}", scene->name(), error);
        failSceneLoad(std::move(error));
    }
    compactHooks();
    return built;
}

bool Runtime::failSceneLoad(std::string error) {
    sceneError_ = std::move(error);
    ++failedSceneLoads_;
    return false;
}

void Runtime::unloadScene() {
    for (SceneObject* root : rootObjects()) {
        if (!root->kept_) destroyNow(*root);
    }
}

// --- Build scopes ----------------------------------------------------------------------------

void Runtime::beginBuild() {
    ++buildDepth_;
}

void Runtime::endBuild(bool commit) {
    if (buildDepth_ == 0) return;
    if (!commit) {
        // Throw the cancelled part away: nothing in it was ever awoken.
        for (auto it = building_.rbegin(); it != building_.rend(); ++it) {
            SceneObject* o = *it;
            o->live_ = true;  // lets destroyNow treat it as any object
            if (!o->destroyed_) destroyNow(*o);
        }
        building_.clear();
        --buildDepth_;
        eraseDead();
        return;
    }
    // An inner build leaves its objects in building_. When a scene's build instantiates a
    // template, the depth goes 1, 2, 1, and everything awakes together when the scene's own
    // endBuild brings it to 0.
    if (--buildDepth_ > 0) return;

    // What was built moves out; building_ takes the last build's storage for the next one.
    std::vector<SceneObject*> built = std::move(builtScratch_);
    built.clear();
    // building_ must be empty before any awake runs, since an awake may instantiate and so open
    // and close a build of its own.
    built.swap(building_);
    // A pass of its own, because the walk below reads live_ on ancestors that may come later in
    // the list.
    for (SceneObject* o : built) o->live_ = true;
    for (SceneObject* o : built) {
        bool active = true;
        // Walks all the way up instead of asking the parent, whose own activeInHierarchy_ may not
        // be worked out yet.
        for (const Transform* t = &o->transform_; t; t = t->parent_) {
            const SceneObject& a = t->object();
            if (!a.live_ || !a.activeSelf_ || a.destroyed_) {
                active = false;
                break;
            }
        }
        o->activeInHierarchy_ = active;
    }
    // Every new component is awoken before any is enabled, so awake can find its neighbours.
    for (SceneObject* o : built) {
        // Size and activity are read again at each turn, as an awake may add components or
        // deactivate the object; the ones left out awake when it becomes active again.
        for (std::size_t k = 0; k < o->components_.size() && o->activeInHierarchy_; ++k) {
            Component& c = *o->components_[k];
            if (c.awoken_ || c.destroyed_) continue;
            c.awoken_ = true;
            c.awake();
        }
    }
    for (SceneObject* o : built) {
        for (std::size_t k = 0; k < o->components_.size() && o->activeInHierarchy_; ++k) {
            Component& c = *o->components_[k];
            if (c.awoken_ && c.enabled_ && !c.destroyed_) enableComponent(c);
        }
    }
    built.clear();
    builtScratch_ = std::move(built);
}

// --- Lifecycle bookkeeping -------------------------------------------------------------------

void Runtime::componentAttached(Component& c) {
    // Listed even while inactive, as runHook does the filtering. The index noted here lets
    // unlistComponent find the entry without a search.
    for (HookList list : kHookLists) {
        if (c.hooks_ & hookBitOf(list)) {
            c.hookIndex_[slotOf(list)] = static_cast<std::uint32_t>(hookList(list).size());
            hookList(list).push_back(&c);
        }
    }
    SceneObject& o = *c.object_;
    if (!o.live_ || !o.activeInHierarchy_) return;  // woken when its object becomes active
    c.awoken_ = true;
    c.awake();
    if (c.enabled_ && o.activeInHierarchy_ && !c.destroyed_) enableComponent(c);
}

void Runtime::refreshActive(SceneObject& o) {
    Transform* parent = o.transform_.parent_;
    bool parentActive = parent ? parent->object().activeInHierarchy_ : true;
    bool now = o.live_ && !o.destroyed_ && o.activeSelf_ && parentActive;
    if (now == o.activeInHierarchy_) return;
    if (now) {
        activateTree(o, true);
    } else {
        deactivateTree(o, false);
    }
}

void Runtime::activateTree(SceneObject& o, bool parentActive) {
    bool now = o.live_ && !o.destroyed_ && o.activeSelf_ && parentActive;
    if (now == o.activeInHierarchy_) return;  // children follow their parent: nothing below changes
    // Set before the callbacks, so they see the object as active; each loop stops once one of them
    // deactivates it.
    o.activeInHierarchy_ = true;
    // A disabled component awakes too; only its onEnable waits until it is enabled.
    for (std::size_t k = 0; k < o.components_.size() && o.activeInHierarchy_; ++k) {
        Component& c = *o.components_[k];
        if (c.awoken_ || c.destroyed_) continue;
        c.awoken_ = true;
        c.awake();
    }
    for (std::size_t k = 0; k < o.components_.size() && o.activeInHierarchy_; ++k) {
        Component& c = *o.components_[k];
        if (c.enabled_ && !c.destroyed_) enableComponent(c);
    }
    for (std::size_t i = 0; i < o.transform_.children_.size() && o.activeInHierarchy_; ++i) {
        activateTree(o.transform_.children_[i]->object(), true);
    }
}

void Runtime::deactivateTree(SceneObject& o, bool parentActive) {
    bool now = o.live_ && !o.destroyed_ && o.activeSelf_ && parentActive;
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = false;
    // onDisable runs for all components before the routines are stopped, so a routine started by
    // an onDisable ends as well.
    for (std::size_t k = 0; k < o.components_.size(); ++k) disableComponent(*o.components_[k]);
    // Routines end with their object's activity.
    for (std::size_t k = 0; k < o.components_.size(); ++k) routines_.stopAll(*o.components_[k]);
    for (std::size_t i = 0; i < o.transform_.children_.size(); ++i) {
        deactivateTree(o.transform_.children_[i]->object(), false);
    }
}

void Runtime::enableComponent(Component& c) {
    if (c.enableNotified_ || c.destroyed_) return;
    c.enableNotified_ = true;
    c.onEnable();
    if (!c.started_) queueStart(c);
}

void Runtime::disableComponent(Component& c) {
    if (!c.enableNotified_) return;
    c.enableNotified_ = false;
    c.onDisable();
}

void Runtime::queueStart(Component& c) {
    if (c.startQueued_) return;
    c.startQueued_ = true;
    c.startSlot_ = static_cast<std::uint32_t>(pendingStart_.size());
    pendingStart_.push_back(&c);
}

void Runtime::unlistComponent(Component& c) {
    for (HookList list : kHookLists) {
        if (c.hooks_ & hookBitOf(list)) {
            // Blanked rather than erased: a loop may be walking the list, and the other
            // components' stored indexes must stay right.
            hookList(list)[c.hookIndex_[slotOf(list)]] = nullptr;
            hooksDirty_ = true;
        }
    }
    if (c.startQueued_) {
        pendingStart_[c.startSlot_] = nullptr;
        c.startQueued_ = false;
    }
}

void Runtime::processDestroys() {
    // Destroy handlers may ask for more destroys; those due now are done in the same frame,
    // round by round. The cap only stops a handler that destroys by making more to destroy
    // (an onDestroy that spawns and destroys a replacement, say) from holding the frame
    // forever: what is due after it waits for the next frame's end, nothing is dropped.
    constexpr int kMaxRounds = 64;
    const float now = time_.frameTime();
    // Most frames only wait on delayed destroys: they look and leave without partitioning.
    auto isDue = [now](const PendingDestroy& d) { return d.due <= now; };
    for (int round = 0; !pendingDestroys_.empty(); ++round) {
        if (std::none_of(pendingDestroys_.begin(), pendingDestroys_.end(), isDue)) return;
        if (round == kMaxRounds) {
            Log::warning(
                "Destroys that cause more destroys went on for {} rounds; the rest "
                "wait for the next frame",
                kMaxRounds);
            return;
        }
        // The due ones move out in their order, the rest close up in theirs; the lists keep
        // their storage from frame to frame.
        std::vector<PendingDestroy> due = std::move(dueScratch_);
        due.clear();
        // (Never moved onto itself: a weak pointer moved onto itself comes out empty.)
        std::size_t kept = 0;
        // For A due, B later, C due, D later: A and C move to due, B drops to place 0 and D to
        // place 1, kept ends at 2 and the erase cuts off the rest.
        for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
            if (isDue(pendingDestroys_[i]))
                due.push_back(std::move(pendingDestroys_[i]));
            else if (kept++ != i)
                pendingDestroys_[kept - 1] = std::move(pendingDestroys_[i]);
        }
        pendingDestroys_.erase(pendingDestroys_.begin() + static_cast<std::ptrdiff_t>(kept),
                               pendingDestroys_.end());
        for (PendingDestroy& d : due) {
            // An entry names an object or a component; the unused Ref, and one whose target went
            // earlier, reads null.
            if (SceneObject* o = d.object.get()) destroyNow(*o);
            if (Component* c = d.component.get()) destroyComponentNow(*c);
        }
        due.clear();
        dueScratch_ = std::move(due);
    }
}

void Runtime::destroyNow(SceneObject& root) {
    if (root.destroyed_) return;
    std::vector<SceneObject*> tree = std::move(treeScratch_);  // a destroy within keeps its own
    tree.clear();
    // Parents enter before their children, and the list grows while it is walked until the whole
    // tree is in it.
    tree.push_back(&root);
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (Transform* child : tree[i]->transform_.children_) tree.push_back(&child->object());
    }
    // Three passes: the tree is disabled, then told, then marked. Refs between its objects
    // therefore still work in onDestroy, as this call expires no lifetime before the third pass.
    for (SceneObject* o : tree) {
        o->destroying_ = true;
        for (auto& c : o->components_) disableComponent(*c);
    }
    for (SceneObject* o : tree) {
        for (std::size_t k = 0; k < o->components_.size(); ++k) {
            Component& c = *o->components_[k];
            routines_.stopAll(c);
            if (c.awoken_ && !c.destroyed_) c.onDestroy();
        }
    }
    for (SceneObject* o : tree) {
        for (auto& c : o->components_) {
            if (!c->destroyed_) unlistComponent(*c);
            c->destroyed_ = true;
            routines_.stopAll(*c);  // in case onDestroy started one
            c->expireLifetime();
        }
        o->activeInHierarchy_ = false;
        o->destroyed_ = true;
        o->expire();
    }
    // Only the root is cut from its parent, which lives on; links inside the tree last until
    // eraseDead.
    if (Transform* parent = root.transform_.parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.transform_),
                       siblings.end());
        root.transform_.parent_ = nullptr;
    }
    deadObjects_ = true;
    tree.clear();
    treeScratch_ = std::move(tree);
}

void Runtime::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    disableComponent(c);
    routines_.stopAll(c);
    if (c.awoken_) c.onDestroy();
    // The hook lists and the start queue hold plain pointers, so the component must leave them
    // before it is freed below.
    unlistComponent(c);
    c.destroyed_ = true;
    routines_.stopAll(c);
    c.expireLifetime();
    SceneObject& o = *c.object_;
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) {
        // Taken out of the list first, so its destructor runs at the end of this block with the
        // object's components already in order.
        std::unique_ptr<Component> gone = std::move(*it);
        o.components_.erase(it);
    }
}

void Runtime::eraseDead() {
    if (!deadObjects_) return;
    deadObjects_ = false;
    // Freed in one go, children and parents together, after every destroy handler has run.
    std::vector<std::unique_ptr<SceneObject>> dead = std::move(deadScratch_);
    dead.clear();
    std::size_t kept = 0;
    // Survivors keep their order, which the find methods use to choose among equals.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i]->destroyed_)
            dead.push_back(std::move(objects_[i]));
        else if (kept++ != i)
            objects_[kept - 1] = std::move(objects_[i]);
    }
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(kept), objects_.end());
    // All links between the dead are cut before the first is freed, so no destructor can follow
    // one to a freed object.
    for (auto& o : dead) {
        o->transform_.children_.clear();
        o->transform_.parent_ = nullptr;
    }
    dead.clear();
    deadScratch_ = std::move(dead);
}

void Runtime::compactHooks() {
    phaseHandlers_->compact();
    // Closing gaps moves entries forward, so this must not run inside a hook loop, which would
    // then skip components.
    if (!hooksDirty_) return;
    hooksDirty_ = false;
    for (HookList kind : kHookLists) {
        auto& list = hookList(kind);
        std::size_t w = 0;
        // For A, null, B, null, C the list becomes A, B, C and the stored indexes 0, 1, 2.
        for (std::size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[r]->hookIndex_[slotOf(kind)] = static_cast<std::uint32_t>(w);
            list[w++] = list[r];
        }
        list.resize(w);
    }
}

}  // namespace dw
