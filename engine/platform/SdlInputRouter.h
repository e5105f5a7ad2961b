#pragma once
// SdlInputRouter: SDL's keyboard, mouse and touch events to the game. Keys and mouse buttons go
// to Input in the game's key numbering; fingers go to the UI's EventSystem in drawable pixels
// from the top-left, and the left mouse button acts there as the finger kMousePointerId; the
// GuiContext (the debug inspector's ImGui windows) sees the mouse too.
//
// A mouse press belongs to one listener from its down to its up, chosen when it goes down:
//   - the inspector, when ImGui wants the mouse (over one of its windows): the game hears
//     nothing of the press;
//   - the UI, for a left press on an element that takes pointers: the EventSystem has it and
//     Input's Mouse0 stays up, so a tap on an on-screen button does not also press "Fire1";
//   - the game otherwise: Input's Mouse0/1/2.
// The up goes where the down went, so nothing is left held or released twice. While ImGui wants
// the mouse, its motion and wheel are kept from the game as well.
//
// SDL makes up mouse events from touches and touch events from the mouse; both are skipped, so
// each real finger and the real mouse arrive once. SDL reports the mouse in window points and
// fingers as 0..1 of the window; both become drawable pixels (twice the points on a high-DPI
// screen), the units of the UI layout.

#include <SDL.h>

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace dw {

class Runtime;

/// Who a mouse press belongs to, from its down to its up.
enum class MouseOwner : std::uint8_t { None, Game, Ui, Inspector };

class SdlInputRouter {
public:
    explicit SdlInputRouter(Runtime& runtime) : runtime_(runtime) {}
    SdlInputRouter(const SdlInputRouter&) = delete;
    SdlInputRouter& operator=(const SdlInputRouter&) = delete;

    /// Keys, mouse buttons, motion and wheel, and fingers. False for any other event (the
    /// caller's to handle).
    bool handle(const SDL_Event& event);
    /// After the frame's events: the mouse as ImGui needs it before its next frame.
    void finishEvents();
    /// The mouse left the window: ImGui's windows are no longer hovered.
    void mouseLeftWindow() noexcept;
    /// Focus lost or the application went to the background: every key, mouse button and
    /// finger comes up, and a press held now comes up unheard when SDL reports it later.
    void releaseAll();

    /// The owner of the current press of a button (0 left, 1 right, 2 middle).
    [[nodiscard]] MouseOwner owner(int button) const noexcept;

    /// A finger position (0..1 of the window) in drawable pixels.
    [[nodiscard]] static Vec2 fingerToPixels(float x, float y, Vec2 drawableSize) noexcept;
    /// A mouse position in window points in drawable pixels.
    [[nodiscard]] static Vec2 pointsToPixels(float x, float y, float pixelScale) noexcept;
    /// A mouse event SDL made up from a touch, or a touch event made up from the mouse.
    [[nodiscard]] static bool isSynthetic(const SDL_Event& event) noexcept;
    /// Who a press that goes down now belongs to: the inspector first, then (left button only)
    /// a UI element under the pointer, else the game.
    [[nodiscard]] static MouseOwner pressOwner(int button, bool inspectorWantsMouse,
                                               bool overUiElement) noexcept;

private:
    void mouseButton(const SDL_MouseButtonEvent& e, bool down);
    void mouseMotion(const SDL_MouseMotionEvent& e);
    void mouseWheel(const SDL_MouseWheelEvent& e);
    void finger(const SDL_TouchFingerEvent& e);
    [[nodiscard]] bool inspectorWantsMouse() const;
    [[nodiscard]] Vec2 drawableSize() const;
    [[nodiscard]] float pixelScale() const;

    Runtime& runtime_;
    std::array<MouseOwner, 3> owners_{};
    // The mouse as ImGui sees it: buttons held, and buttons pressed since its last frame (a
    // click shorter than a frame still reaches it).
    Vec2 mousePixels_{0.0f};
    std::array<bool, 3> held_{};
    std::array<bool, 3> pressedThisFrame_{};
    float wheel_ = 0.0f;
};

}  // namespace dw
