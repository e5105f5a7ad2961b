#pragma once
// EventSystem: routes fingers (and the mouse, which acts as one finger) to the UI. Each finger
// goes to the topmost visible raycast-target graphic under it and from there to the nearest
// object at or above it that takes pointer events: a touch control, a button, or a component
// with pointer hooks. That object keeps the finger until it comes up; a down and an up on the
// same object click it. Hidden objects and non-interactable buttons get nothing (such a
// button still covers what lies beneath it).
//
// When things happen in a frame:
//   input phase, order 50 (after the platform's events and the input script, before the input
//     state is settled): fingers are hit and held; touch controls hear of them at once, so the
//     stick and buttons show in the same frame's input;
//   pointer phase: onPointerDown / onPointerUp hooks and clicks, in the order they happened,
//     each only if its object is still shown (and its button still interactable).
//
// The automation drives the same road with a finger at the element's centre, and says why
// nothing happened when it cannot: the object is missing, hidden, not interactable, covered.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/PhaseHandle.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Service.h"
#include "engine/ui/PointerEvent.h"

namespace dw {

class Button;
class PointerControl;
class Runtime;
class UiLayout;
class UiSystem;

/// What an automation action did: delivered, or the reason it did nothing.
struct UiActionResult {
    bool delivered = false;
    /// "missing", "hidden", "not interactable", "covered by /Canvas/Panel", ...
    std::string reason;
    explicit operator bool() const noexcept { return delivered; }
};

class EventSystem final : public Service {
public:
    explicit EventSystem(Runtime& runtime);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // --- Fingers: the platform and tests feed these, in pixels from the top-left -------------
    void fingerDown(std::int64_t id, Vec2 position);
    /// Moves of fingers that are not down are ignored (so the mouse may report every move).
    void fingerMove(std::int64_t id, Vec2 position);
    void fingerUp(std::int64_t id, Vec2 position);
    /// Every finger comes up where it is (focus lost, application paused).
    void releaseAllFingers();

    // --- Automation: a finger at the element's centre ------------------------------------
    /// Down and up in this frame: a click.
    UiActionResult clickObject(SceneObject& object);
    UiActionResult pointerDownObject(SceneObject& object);
    /// Lifts a finger that pointerDownObject put on the object.
    UiActionResult pointerUpObject(SceneObject& object);
    /// The same on the first active UI object of the name.
    UiActionResult clickObject(std::string_view name);
    UiActionResult pointerDownObject(std::string_view name);
    UiActionResult pointerUpObject(std::string_view name);
    /// The first active object of the name on a canvas; null (with the reason) when none.
    [[nodiscard]] SceneObject* findUiObject(std::string_view name,
                                            std::string* whyNot = nullptr) const;

    // --- Queries --------------------------------------------------------------------------
    /// The object a finger at the point would reach now (null: nothing, or a non-interactable
    /// button).
    [[nodiscard]] SceneObject* objectAt(Vec2 position);
    /// A finger is down on the object.
    [[nodiscard]] bool isPressed(const SceneObject& object) const noexcept;
    [[nodiscard]] int fingerCount() const noexcept { return static_cast<int>(fingers_.size()); }

    // --- Touch controls register themselves while enabled ----------------------------------
    void addControl(PointerControl& control);
    void removeControl(PointerControl& control);

    /// The input-phase step: fingers of the frame to their objects and controls.
    void route();
    /// The pointer-phase step: the UI's hooks and clicks.
    void deliver();

private:
    enum class RawKind : std::uint8_t { Down, Move, Up };
    struct RawEvent {
        RawKind kind;
        std::int64_t id;
        Vec2 position;
    };
    struct Finger {
        std::int64_t id = 0;
        Vec2 position{0.0f};
        Vec2 pressPosition{0.0f};
        Ref<SceneObject> pressed;
        Ref<PointerControl> control;
        bool hooks = false;  // the object gets pointer hooks and clicks
    };
    enum class DeliveryKind : std::uint8_t { Down, Up, Click };
    struct Delivery {
        DeliveryKind kind;
        Ref<SceneObject> target;
        PointerEvent event;
    };
    struct Receiver {
        SceneObject* object = nullptr;
        PointerControl* control = nullptr;
        bool hooks = false;
        bool blocked = false;  // a non-interactable button
    };
    struct ScriptFinger {
        Ref<SceneObject> object;
        std::int64_t id;
        Vec2 position;
    };

    [[nodiscard]] static Receiver resolve(const UiLayout& layout, int hit);
    Finger* findFinger(std::int64_t id);
    void routeDown(const UiLayout& layout, std::int64_t id, Vec2 position);
    void routeMove(std::int64_t id, Vec2 position);
    void routeUp(const UiLayout& layout, std::int64_t id, Vec2 position);
    /// Checks that a finger at the object's centre would reach it; fills the centre.
    UiActionResult reach(SceneObject& object, Vec2& centre);
    UiActionResult byName(std::string_view name,
                          UiActionResult (EventSystem::*action)(SceneObject&));

    Runtime& runtime_;
    UiSystem& ui_;
    std::vector<RawEvent> queue_;
    std::vector<RawEvent> routing_;  // the queue being routed (a control may queue more)
    std::vector<Finger> fingers_;
    std::vector<Delivery> deliveries_;
    std::vector<Ref<PointerControl>> controls_;
    std::vector<ScriptFinger> scriptFingers_;
    std::int64_t nextScriptId_ = -1000;  // below the mouse's id; platform fingers count from 0
    PhaseHandle routeHandler_;
    PhaseHandle deliverHandler_;
};

}  // namespace dw
