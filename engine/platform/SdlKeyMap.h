#pragma once
// SdlKeyMap: SDL key codes and mouse buttons in the game's key numbering.

#include "engine/input/KeyCode.h"

#include <cstdint>

namespace dw {

class SdlKeyMap {
public:
    /// KeyCode::None for keys the game's numbering does not have.
    static KeyCode fromSdlKey(std::int32_t sdlKeycode);
    /// SDL_BUTTON_LEFT / RIGHT / MIDDLE to Mouse0 / Mouse1 / Mouse2; None for others.
    static KeyCode fromSdlMouseButton(std::uint8_t sdlButton);
};

}  // namespace dw
