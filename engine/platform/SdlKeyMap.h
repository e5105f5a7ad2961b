#pragma once
// SdlKeyMap: SDL key codes and mouse buttons in the game's key numbering, and SDL game
// controller axes and buttons as the gamepad mapping names them.

#include <cstdint>

#include "engine/input/GamepadMapping.h"
#include "engine/input/KeyCode.h"

namespace dw {

class SdlKeyMap {
public:
    /// KeyCode::None for keys the game's numbering does not have.
    static KeyCode fromSdlKey(std::int32_t sdlKeycode);
    /// SDL_BUTTON_LEFT / RIGHT / MIDDLE to Mouse0 / Mouse1 / Mouse2; None for others.
    static KeyCode fromSdlMouseButton(std::uint8_t sdlButton);
    /// False for controller axes and buttons the mapping does not use.
    static bool fromSdlControllerAxis(std::uint8_t sdlAxis, GamepadAxis& out);
    static bool fromSdlControllerButton(std::uint8_t sdlButton, GamepadButton& out);
};

}  // namespace dw
