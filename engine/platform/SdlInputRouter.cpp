/*
 * Translates SDL events into calls on Input, the EventSystem and the GuiContext, converting
 * positions to drawable pixels on the way. Events go through handle one by one; each mouse press
 * records an owner that its release and drag later consult. Input and the UI are told at once,
 * whereas the mouse state for ImGui gathers in members until finishEvents hands it over and clears
 * the per-frame part. That call therefore belongs after the frame's last event.
 */
#include "engine/platform/SdlInputRouter.h"

#include <cfloat>

#include "engine/core/Runtime.h"
#include "engine/gui/GuiContext.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlKeyMap.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvent.h"

namespace dw {
namespace {

// Input's mouse numbering: 0 left, 1 right, 2 middle; -1 for buttons the game does not use.
int mouseIndex(std::uint8_t sdlButton) {
    KeyCode key = SdlKeyMap::fromSdlMouseButton(sdlButton);
    if (key == KeyCode::None) return -1;
    // Relies on the mouse key codes being consecutive from Mouse0; mouseKey reverses the same
    // arithmetic.
    return static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0);
}

KeyCode mouseKey(int index) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + index);
}

}  // namespace

// --- Pure decisions --------------------------------------------------------------------------

Vec2 SdlInputRouter::fingerToPixels(float x, float y, Vec2 drawableSize) noexcept {
    // On a 1920x1080 drawable, (0.5, 0.25) becomes (960, 270).
    return {x * drawableSize.x, y * drawableSize.y};
}

Vec2 SdlInputRouter::pointsToPixels(float x, float y, float pixelScale) noexcept {
    // With a scale of 2, the point (100, 50) becomes pixel (200, 100).
    return {x * pixelScale, y * pixelScale};
}

bool SdlInputRouter::isSynthetic(const SDL_Event& e) noexcept {
    // SDL_Event is a union, so the device id is read from the member that matches the type.
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e.button.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEMOTION:
            return e.motion.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEWHEEL:
            return e.wheel.which == SDL_TOUCH_MOUSEID;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return e.tfinger.touchId == SDL_MOUSE_TOUCHID;
        default:
            return false;
    }
}

MouseOwner SdlInputRouter::pressOwner(int button, bool inspectorWantsMouse,
                                      bool overUiElement) noexcept {
    // The inspector is tested first because its windows lie over the UI; a right press over a UI
    // element still goes to the game.
    if (inspectorWantsMouse) return MouseOwner::Inspector;
    // Only the left button acts as a finger on the UI.
    if (button == 0 && overUiElement) return MouseOwner::Ui;
    return MouseOwner::Game;
}

MouseOwner SdlInputRouter::owner(int button) const noexcept {
    if (button < 0 || button >= static_cast<int>(owners_.size())) return MouseOwner::None;
    return owners_[static_cast<std::size_t>(button)];
}

// --- Events ----------------------------------------------------------------------------------

bool SdlInputRouter::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeats count as handled but change nothing, since the key is already down.
            // Unmapped keys are likewise swallowed.
            if (e.key.repeat) return true;
            KeyCode key = SdlKeyMap::fromSdlKey(e.key.keysym.sym);
            if (key != KeyCode::None) runtime_.service<Input>().setKey(key, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Made-up events still return true, so the caller does not act on them either.
            if (!isSynthetic(e)) mouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        case SDL_MOUSEMOTION:
            if (!isSynthetic(e)) mouseMotion(e.motion);
            return true;
        case SDL_MOUSEWHEEL:
            if (!isSynthetic(e)) mouseWheel(e.wheel);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (!isSynthetic(e)) finger(e.tfinger);
            return true;
        default:
            return false;
    }
}

void SdlInputRouter::mouseButton(const SDL_MouseButtonEvent& e, bool down) {
    const int index = mouseIndex(e.button);
    if (index < 0) return;
    // The index addresses three-entry arrays, so it has to stay within 0..2.
    const auto at = static_cast<std::size_t>(index);
    Input& input = runtime_.service<Input>();
    const Vec2 position =
        pointsToPixels(static_cast<float>(e.x), static_cast<float>(e.y), pixelScale());
    // The position is updated before the button, so whoever reacts to the press sees where it
    // happened.
    input.setMousePosition(position);
    mousePixels_ = position;
    // No canvas, no event system: nothing of the UI can be under the pointer.
    EventSystem* events = runtime_.findService<EventSystem>();

    if (down) {
        // Recorded whoever owns the press, because ImGui is told about all of them in
        // finishEvents.
        held_[at] = true;
        pressedThisFrame_[at] = true;
        const bool inspector = inspectorWantsMouse();
        // The UI is searched only when the answer can matter. A true result also implies that
        // events is not null, which the fingerDown call below depends on.
        const bool overUi =
            index == 0 && !inspector && events && events->objectAt(position) != nullptr;
        const MouseOwner o = pressOwner(index, inspector, overUi);
        owners_[at] = o;
        if (o == MouseOwner::Game) input.setKey(mouseKey(index), true);
        if (o == MouseOwner::Ui) events->fingerDown(kMousePointerId, position);
        return;
    }

    held_[at] = false;
    // After releaseAll the owner is None, so a late release matches neither branch and goes
    // unheard.
    const MouseOwner o = owners_[at];
    owners_[at] = MouseOwner::None;
    if (o == MouseOwner::Game) input.setKey(mouseKey(index), false);
    // Checked again because the event system may have gone since the press went down.
    if (o == MouseOwner::Ui && events) events->fingerUp(kMousePointerId, position);
}

void SdlInputRouter::mouseMotion(const SDL_MouseMotionEvent& e) {
    Input& input = runtime_.service<Input>();
    const float scale = pixelScale();
    const Vec2 position = pointsToPixels(static_cast<float>(e.x), static_cast<float>(e.y), scale);
    input.setMousePosition(position);
    mousePixels_ = position;
    // Only the movement is withheld from the game; the position above stays current. Movement is
    // scaled as well: 3 points at scale 2 count as 6 pixels.
    if (!inspectorWantsMouse()) {
        input.addMouseDelta(
            pointsToPixels(static_cast<float>(e.xrel), static_cast<float>(e.yrel), scale));
    }
    // Only the left button can be owned by the UI, so one entry is enough. The drag keeps
    // reporting even after the pointer leaves the element.
    if (owners_[0] == MouseOwner::Ui) {
        if (EventSystem* events = runtime_.findService<EventSystem>())
            events->fingerMove(kMousePointerId, position);
    }
}

void SdlInputRouter::mouseWheel(const SDL_MouseWheelEvent& e) {
    float wheel = e.preciseY;
    // SDL reports flipped scrolling with the sign reversed; negating restores the usual direction.
    if (e.direction == SDL_MOUSEWHEEL_FLIPPED) wheel = -wheel;
    // Several wheel events in a frame add up, so 0.5 and 0.25 reach ImGui as 0.75, while Input
    // gets each one separately.
    wheel_ += wheel;
    if (!inspectorWantsMouse()) runtime_.service<Input>().addScroll(wheel);
}

void SdlInputRouter::finger(const SDL_TouchFingerEvent& e) {
    // Touches reach the game only through the UI (the on-screen controls are UI elements).
    EventSystem* events = runtime_.findService<EventSystem>();
    if (!events) return;
    const Vec2 position = fingerToPixels(e.x, e.y, drawableSize());
    const auto id = static_cast<std::int64_t>(e.fingerId);
    switch (e.type) {
        case SDL_FINGERDOWN:
            events->fingerDown(id, position);
            break;
        case SDL_FINGERMOTION:
            events->fingerMove(id, position);
            break;
        // handle passes on just three finger types, so this is the finger coming up.
        default:
            events->fingerUp(id, position);
            break;
    }
}

void SdlInputRouter::finishEvents() {
    if (GuiContext* gui = runtime_.findService<GuiContext>()) {
        // For a press and release within one frame, held_ is already false but pressedThisFrame_
        // is true: ImGui sees the button down now and up at the next call.
        gui->setMouse(mousePixels_, held_[0] || pressedThisFrame_[0],
                      held_[1] || pressedThisFrame_[1], held_[2] || pressedThisFrame_[2], wheel_);
    }
    // Cleared even without a GuiContext, so old clicks and scrolling do not pile up for one
    // created later.
    pressedThisFrame_.fill(false);
    wheel_ = 0.0f;
}

void SdlInputRouter::mouseLeftWindow() noexcept {
    // Lasts until the next mouse motion or button event stores a real position.
    mousePixels_ = {-FLT_MAX, -FLT_MAX};  // ImGui's "no mouse"
}

void SdlInputRouter::releaseAll() {
    runtime_.service<Input>().releaseAll();
    if (EventSystem* events = runtime_.findService<EventSystem>()) events->releaseAllFingers();
    // Forgetting the owners also ends an inspector drag, which would otherwise keep the mouse from
    // the game.
    owners_.fill(MouseOwner::None);
    held_.fill(false);
    pressedThisFrame_.fill(false);
    wheel_ = 0.0f;
}

// --- Helpers ---------------------------------------------------------------------------------

bool SdlInputRouter::inspectorWantsMouse() const {
    // A held press keeps the mouse with the inspector even when the pointer has left its windows.
    for (MouseOwner o : owners_) {
        if (o == MouseOwner::Inspector) return true;  // a drag that started on an ImGui window
    }
    const GuiContext* gui = runtime_.findService<GuiContext>();
    // Without a GuiContext the inspector never claims the mouse.
    return gui && gui->wantsMouse();
}

Vec2 SdlInputRouter::drawableSize() const {
    const Screen& screen = runtime_.service<Screen>();
    return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

float SdlInputRouter::pixelScale() const {
    return runtime_.service<Screen>().pixelScale();
}

}  // namespace dw
