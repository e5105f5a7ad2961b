/*
 * Keeps a list of open SDL controllers and, on each read, polls all of them into one merged
 * mapping. Controllers enter by device index but are stored and removed by instance id, because
 * SDL's device indices shift as controllers come and go. Merging starts from a mapping at rest and
 * folds in one controller at a time.
 */
#include "engine/platform/SdlGamepads.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/SdlKeyMap.h"

namespace dw {

// SDL's controller subsystem must still be up here, unless closeAll has already emptied the list.
SdlGamepads::~SdlGamepads() {
    closeAll();
}

bool SdlGamepads::open(int deviceIndex) {
    // SDL announces the controllers present at start-up as added too; opening one twice would
    // only count a second reference to it.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const Controller& c : controllers_) {
        if (c.instanceId == id) return true;
    }
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        Log::warning("Game controller {} could not be opened: {}", deviceIndex, SDL_GetError());
        return false;
    }
    // Taken from the opened handle, so the stored id is the one that the removal event will carry.
    const SDL_JoystickID opened = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    controllers_.push_back({handle, opened});
    Log::info("Game controller \"{}\" plugged in",
              SDL_GameControllerName(handle) ? SDL_GameControllerName(handle) : "?");
    return true;
}

void SdlGamepads::close(std::int32_t instanceId) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (it->instanceId != instanceId) continue;
        SDL_GameControllerClose(it->handle);
        // Erasing invalidates the iterator, hence the immediate return.
        controllers_.erase(it);
        return;
    }
}

void SdlGamepads::closeAll() {
    for (const Controller& c : controllers_) SDL_GameControllerClose(c.handle);
    controllers_.clear();
}

void SdlGamepads::read(GamepadMapping& mapping) const {
    // combine only ever raises values, so last frame's state has to be cleared first.
    mapping.reset();
    GamepadMapping one;
    for (const Controller& c : controllers_) {
        // One scratch mapping serves all controllers; without this reset, inputs skipped for one
        // could keep the previous one's values.
        one.reset();
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
            GamepadAxis axis{};
            // Axes without a counterpart in the game's numbering are passed over.
            if (!SdlKeyMap::fromSdlControllerAxis(static_cast<std::uint8_t>(a), axis)) continue;
            const Sint16 raw =
                SDL_GameControllerGetAxis(c.handle, static_cast<SDL_GameControllerAxis>(a));
            one.setAxis(axis, GamepadMapping::normaliseAxis(raw));
        }
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
            GamepadButton button{};
            if (!SdlKeyMap::fromSdlControllerButton(static_cast<std::uint8_t>(b), button)) continue;
            one.setButton(button, SDL_GameControllerGetButton(
                                      c.handle, static_cast<SDL_GameControllerButton>(b)) != 0);
        }
        combine(mapping, one);
    }
}

void SdlGamepads::combine(GamepadMapping& into, const GamepadMapping& controller) noexcept {
    for (std::size_t a = 0; a < static_cast<std::size_t>(GamepadAxis::Count); ++a) {
        const auto axis = static_cast<GamepadAxis>(a);
        // Magnitudes are compared but the signed value is kept: -0.8 against 0.5 gives -0.8. On a
        // tie the earlier controller's value stays.
        if (std::abs(controller.axis(axis)) > std::abs(into.axis(axis)))
            into.setAxis(axis, controller.axis(axis));
    }
    for (std::size_t b = 0; b < static_cast<std::size_t>(GamepadButton::Count); ++b) {
        const auto button = static_cast<GamepadButton>(b);
        // Only presses are copied; writing false would release a button that another controller
        // holds.
        if (controller.button(button)) into.setButton(button, true);
    }
}

}  // namespace dw
