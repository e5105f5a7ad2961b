#pragma once
// SdlGamepads: the game controllers plugged in, opened as SDL reports them and read once a frame
// into one GamepadMapping, which feeds the gamepad source of Input. Every controller plays at
// once: per axis the largest deflection wins, and a button is held while any controller holds
// it. Reading the state each frame (rather than following axis and button events) means a
// controller that goes away, or events missed while the window was in the background, leave
// nothing held.
//
//   SdlGamepads pads;                     // needs SDL's game controller subsystem
//   pads.open(event.cdevice.which);       // SDL_CONTROLLERDEVICEADDED: a device index
//   pads.close(event.cdevice.which);      // SDL_CONTROLLERDEVICEREMOVED: an instance id
//   pads.read(mapping); mapping.apply(input);

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/input/GamepadMapping.h"

namespace dw {

class SdlGamepads {
public:
    SdlGamepads() = default;
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    /// Opens the controller at the device index; one already open is kept as it is. False
    /// (with a log line) when SDL cannot open it.
    bool open(int deviceIndex);
    /// Closes the controller with the instance id; unknown ids are ignored.
    void close(std::int32_t instanceId);
    /// Closes every controller (before SDL's game controller subsystem goes).
    void closeAll();
    [[nodiscard]] int count() const noexcept { return static_cast<int>(controllers_.size()); }

    /// The combined state of every open controller into `mapping` (at rest when none is open).
    void read(GamepadMapping& mapping) const;
    /// Adds one controller's state to `into`: the larger deflection of each axis, any button.
    static void combine(GamepadMapping& into, const GamepadMapping& controller) noexcept;

private:
    struct Controller {
        SDL_GameController* handle = nullptr;
        std::int32_t instanceId = -1;
    };
    std::vector<Controller> controllers_;
};

}  // namespace dw
