/*
 * Turns raw finger events into control calls, pointer hooks and button clicks. The feeding methods
 * only fill a queue. route() works through it in the routing phase, calling PointerControls
 * directly and storing deliveries for buttons and hooks, which deliver() hands out in the pointer
 * events phase. Between a finger's down and up, fingers_ remembers what it landed on, and
 * isPressed() reads the same list. Scripted actions first check with reach() that a finger would
 * get to the object, then go through the same queue.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerControl.h"
#include "engine/ui/UiSystem.h"

namespace dw {
namespace {

// The tap of the nearest canvas above the button that has one; the voice is the audio system's,
// so it plays on when the click loads another scene.
void playButtonSound(Runtime& runtime, const SceneObject& button) {
    // The search starts at the button's own object, and a canvas without a sound is passed over in
    // favour of one further up.
    for (const Transform* t = &button.transform(); t; t = t->parent()) {
        const Canvas* canvas = t->object().getComponent<Canvas>();
        if (canvas && canvas->buttonSound) {
            runtime.service<AudioSystem>().play(canvas->buttonSound, canvas->buttonSoundVolume);
            return;
        }
    }
}

bool hasHookComponent(const SceneObject& o) {
    for (const auto& c : o.components()) {
        // The same test deliver() makes per component, so an object whose hooks are all off does
        // not stop an event on its way up.
        if (c->handlesPointer() && c->isActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace

EventSystem::EventSystem(Runtime& runtime) : runtime_(runtime), ui_(runtime.service<UiSystem>()) {
    // Both handlers capture this, so they must not run after the event system is gone.
    routeHandler_ = runtime.addPhaseHandler(phase::kPointerRouting, [this] { route(); });
    deliverHandler_ = runtime.addPhaseHandler(phase::kPointerEvents, [this] { deliver(); });
}

EventSystem::~EventSystem() = default;

// --- Feeding -------------------------------------------------------------------------------

void EventSystem::fingerDown(std::int64_t id, Vec2 position) {
    queue_.push_back({RawKind::Down, id, position});
}
void EventSystem::fingerMove(std::int64_t id, Vec2 position) {
    queue_.push_back({RawKind::Move, id, position});
}
void EventSystem::fingerUp(std::int64_t id, Vec2 position) {
    queue_.push_back({RawKind::Up, id, position});
}

void EventSystem::releaseAllFingers() {
    // Each finger comes up at its last known position. The entries stay in fingers_ until route()
    // handles these events.
    for (const Finger& f : fingers_) queue_.push_back({RawKind::Up, f.id, f.position});
    // Forgotten here, so a later pointerUpObject() reports "not pressed" instead of queueing a
    // second up.
    scriptFingers_.clear();
}

void EventSystem::addControl(PointerControl& control) {
    // A control listed twice would get controlFrame() twice a frame.
    for (const auto& c : controls_) {
        if (c.get() == &control) return;
    }
    controls_.emplace_back(&control);
}

void EventSystem::removeControl(PointerControl& control) {
    for (auto& c : controls_) {
        if (c.get() == &control) c.reset();  // compacted after routing: a control may be mid-call
    }
    for (Finger& f : fingers_) {
        // A finger still down sends this control no more moves and no up, but its press on the
        // object goes on.
        if (f.control.get() == &control) f.control.reset();
    }
}

bool EventSystem::isPressed(const SceneObject& object) const noexcept {
    for (const Finger& f : fingers_) {
        if (f.pressed.get() == &object) return true;
    }
    return false;
}

// --- Routing -------------------------------------------------------------------------------

EventSystem::Receiver EventSystem::resolve(const UiLayout& layout, int hit) {
    // Climbs from the hit element to the nearest ancestor that takes the event. On each object an
    // enabled control comes first, then a button, then other hooks. A negative hit skips the loop
    // and gives an empty receiver.
    const auto& elements = layout.elements();
    for (int i = hit; i >= 0; i = elements[static_cast<std::size_t>(i)].parent) {
        SceneObject* o = elements[static_cast<std::size_t>(i)].object;
        if (auto* control = o->getComponent<PointerControl>();
            control && control->isActiveAndEnabled()) {
            return {o, control, hasHookComponent(*o), false};
        }
        // A button that is not interactable still ends the climb, marked as blocked, so the press
        // does not fall through to a parent.
        if (auto* button = o->getComponent<Button>(); button && button->isActiveAndEnabled()) {
            return {o, nullptr, true, !button->interactable};
        }
        if (hasHookComponent(*o)) return {o, nullptr, true, false};
    }
    return {};
}

EventSystem::Finger* EventSystem::findFinger(std::int64_t id) {
    for (Finger& f : fingers_) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

void EventSystem::route() {
    if (!queue_.empty()) {
        const UiLayout& layout = ui_.refreshLayout();
        // Events queued by a control during the loop land in the emptied queue_ and wait for the
        // next routing, so the list being walked does not change.
        routing_.swap(queue_);
        for (const RawEvent& e : routing_) {
            switch (e.kind) {
                case RawKind::Down:
                    routeDown(layout, e.id, e.position);
                    break;
                case RawKind::Move:
                    routeMove(e.id, e.position);
                    break;
                case RawKind::Up:
                    routeUp(layout, e.id, e.position);
                    break;
            }
        }
        routing_.clear();
    }
    // Index loop: a control may switch other controls off.
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        // Runs after this frame's moves and also in frames without events, so a control can total
        // up its motion here.
        if (PointerControl* c = controls_[i].get(); c && c->isActiveAndEnabled()) c->controlFrame();
    }
    std::erase_if(controls_, [](const Ref<PointerControl>& c) { return !c; });
}

void EventSystem::routeDown(const UiLayout& layout, std::int64_t id, Vec2 position) {
    // A second down of a finger the platform never lifted: lift it first.
    if (Finger* stale = findFinger(id)) routeUp(layout, id, stale->position);

    Receiver r = resolve(layout, layout.raycast(position));
    Finger f;
    f.id = id;
    f.position = f.pressPosition = position;
    // A press on nothing or on a blocked button is still tracked, but with no object, control or
    // hooks, so its moves and its up have no effect.
    if (r.object && !r.blocked) {
        f.pressed.reset(r.object);
        f.control.reset(r.control);
        f.hooks = r.hooks;
    }
    // Stored before controlDown() runs, so isPressed() is already true there and removeControl()
    // can find the finger.
    fingers_.push_back(f);

    PointerEvent event;
    event.pointerId = id;
    event.position = event.pressPosition = position;
    event.pressedObject = f.pressed.get();
    if (PointerControl* control = f.control.get()) control->controlDown(event);
    if (f.hooks) deliveries_.push_back({DeliveryKind::Down, f.pressed, event});
}

void EventSystem::routeMove(std::int64_t id, Vec2 position) {
    Finger* f = findFinger(id);
    // A move without a known down, such as a pointer that hovers, is ignored.
    if (!f) return;
    PointerEvent event;
    event.pointerId = id;
    event.position = position;
    event.pressPosition = f->pressPosition;
    // Must be taken before the stored position is overwritten below: from (10, 10) to (14, 9) the
    // delta is (4, -1).
    event.delta = position - f->position;
    event.pressedObject = f->pressed.get();
    f->position = position;
    if (PointerControl* control = f->control.get(); control && control->isActiveAndEnabled()) {
        control->controlMove(event);
    }
}

void EventSystem::routeUp(const UiLayout& layout, std::int64_t id, Vec2 position) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [id](const Finger& f) { return f.id == id; });
    if (it == fingers_.end()) return;
    // Copied and erased before any callback, so isPressed() no longer counts this finger when the
    // control, the hooks or the click listeners run.
    Finger f = *it;
    fingers_.erase(it);

    PointerEvent event;
    event.pointerId = id;
    event.position = position;
    event.pressPosition = f.pressPosition;
    event.delta = position - f.position;
    event.pressedObject = f.pressed.get();
    if (PointerControl* control = f.control.get(); control && control->isActiveAndEnabled()) {
        control->controlUp(event);
    }
    // pressed is a Ref and may have become null since the down; then there is nobody left to tell.
    if (!f.hooks || !f.pressed) return;
    deliveries_.push_back({DeliveryKind::Up, f.pressed, event});
    // A click needs the finger to come up over the same object it went down on.
    Receiver r = resolve(layout, layout.raycast(position));
    // Receivers are compared, not the graphics hit: down on a button's label and up on its icon is
    // still a click. It is queued after the up, so hooks hear the up first.
    if (r.object == f.pressed.get() && !r.blocked)
        deliveries_.push_back({DeliveryKind::Click, f.pressed, event});
}

// --- Delivery ------------------------------------------------------------------------------

void EventSystem::deliver() {
    if (deliveries_.empty()) return;
    std::vector<Delivery> batch;
    // The batch is taken out first, so hooks and listeners run over a list of their own.
    batch.swap(deliveries_);
    for (Delivery& d : batch) {
        SceneObject* target = d.target.get();
        // Checked again for each delivery, as the object may have been hidden or destroyed since
        // routing, even by an earlier delivery of this batch.
        if (!target || !target->activeInHierarchy() || target->isDestroying()) continue;
        Button* button = target->getComponent<Button>();
        bool buttonOn = button && button->isActiveAndEnabled();
        // A button switched to not interactable since routing gets no click, and the other hooks
        // on its object get nothing either.
        if (buttonOn && !button->interactable) continue;
        // The raw pointer was stored at routing time, so it is renewed from the reference just
        // checked.
        d.event.pressedObject = target;
        // Clicks go to an enabled button alone; other components hear of downs and ups only.
        if (d.kind == DeliveryKind::Click) {
            if (buttonOn) {
                // Played before the listeners run, while the button still hangs under the canvas
                // that holds the sound.
                playButtonSound(runtime_, *target);
                button->onClick.invoke(&button->runtime());
            }
            continue;
        }
        // Index loop: a hook may add components to its object.
        const auto& components = target->components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            // Fetched by index on every pass, since an added component can move the vector's
            // storage.
            Component* c = components[i].get();
            if (!c->handlesPointer() || !c->isActiveAndEnabled()) continue;
            if (d.kind == DeliveryKind::Down)
                c->onPointerDown(d.event);
            else
                c->onPointerUp(d.event);
            if (!target->activeInHierarchy()) break;  // a hook hid its own object
        }
    }
}

// --- Queries and automation ----------------------------------------------------------------

SceneObject* EventSystem::objectAt(Vec2 position) {
    // The answer is the receiver, not the graphic under the point: over a button's label it is the
    // button.
    const UiLayout& layout = ui_.refreshLayout();
    Receiver r = resolve(layout, layout.raycast(position));
    return r.blocked ? nullptr : r.object;
}

SceneObject* EventSystem::findUiObject(std::string_view name, std::string* whyNot) const {
    // The flags remember why matches were turned down. The search goes on past them, so a hidden
    // object does not mask a visible one of the same name, and "hidden" is reported before "not a
    // UI element".
    bool inactive = false;
    bool offCanvas = false;
    for (const auto& o : runtime_.objects()) {
        if (o->name() != name || o->isDestroying()) continue;
        if (!o->activeInHierarchy()) {
            inactive = true;
            continue;
        }
        if (!o->getComponentInParent<Canvas>()) {
            offCanvas = true;
            continue;
        }
        return o.get();
    }
    if (whyNot) *whyNot = inactive ? "hidden" : (offCanvas ? "not a UI element" : "missing");
    return nullptr;
}

UiActionResult EventSystem::reach(SceneObject& object, Vec2& centre) {
    auto fail = [](std::string reason) { return UiActionResult{false, std::move(reason)}; };
    if (object.isDestroying()) return fail("missing");
    if (!object.activeInHierarchy()) return fail("hidden");
    const UiLayout& layout = ui_.refreshLayout();
    int index = layout.indexOf(object);
    // An object under a canvas but absent from the layout is reported as hidden.
    if (index < 0)
        return fail(object.getComponentInParent<Canvas>() ? "hidden" : "not a UI element");
    // Tested before the position, so a disabled button gives this reason even when it is also off
    // screen or covered.
    if (const Button* b = object.getComponent<Button>();
        b && b->isActiveAndEnabled() && !b->interactable) {
        return fail("not interactable");
    }
    const UiElement& element = layout.elements()[static_cast<std::size_t>(index)];
    centre = element.rect.center();
    Vec2 screen = ui_.screenSize();
    // The far edges are outside: on a screen 1280 wide, a centre at x = 1280 is off and 1279.5 is
    // on.
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x >= screen.x || centre.y >= screen.y) {
        return fail("off screen");
    }
    int hit = layout.raycast(centre);
    if (hit < 0) return fail("takes no pointer events");
    Receiver r = resolve(layout, hit);
    // The finger reaches the object when the object lies between the graphic it hits and the
    // receiver of the event (a text or icon on a button leads to the button).
    bool onPath = false;
    // Take a label on a button on a panel, with the label hit. Asked for the button, the climb
    // passes the label and finds it. Asked for the panel, it stops at the button, which receives
    // the event, so the panel is reported as covered.
    for (int i = hit; i >= 0; i = layout.elements()[static_cast<std::size_t>(i)].parent) {
        if (i == index) onPath = true;
        if (onPath || layout.elements()[static_cast<std::size_t>(i)].object == r.object) break;
    }
    if (!onPath)
        return fail("covered by " +
                    layout.elements()[static_cast<std::size_t>(hit)].object->path());
    // The object is what the finger hits, but neither it nor an ancestor handles the event.
    if (!r.object) return fail("takes no pointer events");
    if (r.blocked) return fail("not interactable");
    return {true, {}};
}

UiActionResult EventSystem::clickObject(SceneObject& object) {
    Vec2 centre;
    UiActionResult result = reach(object, centre);
    if (!result) return result;
    // Ids count down, so each scripted press has its own and several can be held at once.
    std::int64_t id = nextScriptId_--;
    // Both events are handled in order by the next route(). Success means the click was queued,
    // not that its listeners have run.
    fingerDown(id, centre);
    fingerUp(id, centre);
    return result;
}

UiActionResult EventSystem::pointerDownObject(SceneObject& object) {
    Vec2 centre;
    UiActionResult result = reach(object, centre);
    if (!result) return result;
    std::int64_t id = nextScriptId_--;
    fingerDown(id, centre);
    // Remembered so that pointerUpObject() can lift this same finger, at the point where it went
    // down.
    scriptFingers_.push_back({Ref<SceneObject>(&object), id, centre});
    return result;
}

UiActionResult EventSystem::pointerUpObject(SceneObject& object) {
    auto it = std::find_if(scriptFingers_.begin(), scriptFingers_.end(),
                           [&](const ScriptFinger& f) { return f.object.get() == &object; });
    if (it == scriptFingers_.end()) return {false, "not pressed"};
    // Copied because erase() invalidates the iterator, and the id and position are needed below.
    ScriptFinger finger = *it;
    scriptFingers_.erase(it);
    // The finger comes up in any case; whether the object hears of it is the routing's call.
    fingerUp(finger.id, finger.position);
    if (object.isDestroying()) return {false, "missing"};
    if (!object.activeInHierarchy()) return {false, "hidden"};
    if (const Button* b = object.getComponent<Button>();
        b && b->isActiveAndEnabled() && !b->interactable) {
        return {false, "not interactable"};
    }
    return {true, {}};
}

UiActionResult EventSystem::byName(std::string_view name,
                                   UiActionResult (EventSystem::*action)(SceneObject&)) {
    std::string why;
    // On failure the reason from the search becomes the result, so callers by name and by object
    // read errors alike.
    SceneObject* object = findUiObject(name, &why);
    if (!object) return {false, why};
    return (this->*action)(*object);
}

UiActionResult EventSystem::clickObject(std::string_view name) {
    // The cast picks the overload that takes a SceneObject; the bare name would be ambiguous with
    // this one.
    return byName(name, static_cast<UiActionResult (EventSystem::*)(SceneObject&)>(
                            &EventSystem::clickObject));
}

UiActionResult EventSystem::pointerDownObject(std::string_view name) {
    return byName(name, static_cast<UiActionResult (EventSystem::*)(SceneObject&)>(
                            &EventSystem::pointerDownObject));
}

UiActionResult EventSystem::pointerUpObject(std::string_view name) {
    // A held object may have been hidden since: look among the objects the script holds first.
    for (const ScriptFinger& f : scriptFingers_) {
        // Must return straight after the call, which erases an entry from the list being walked.
        if (SceneObject* o = f.object.get(); o && o->name() == name) return pointerUpObject(*o);
    }
    // Reached when the script holds no object of that name; the result then tells a missing or
    // hidden object from one that is not pressed.
    return byName(name, static_cast<UiActionResult (EventSystem::*)(SceneObject&)>(
                            &EventSystem::pointerUpObject));
}

}  // namespace dw
