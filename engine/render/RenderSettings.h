#pragma once
// RenderSettings: the scene-wide look that the game may change at any time: ambient light and
// distance fog, with a second fog for under the water in the sea's colour.

#include "engine/core/Math.h"
#include "engine/core/Service.h"

namespace dw {

class Runtime;

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct FogSettings {
    bool enabled = true;
    FogMode mode = FogMode::Linear;
    Vec4 color{0.70f, 0.82f, 0.90f, 1.0f};
    float density = 0.01f;  // exponential modes
    float start = 60.0f;    // linear mode, metres from the camera
    float end = 400.0f;
};

class RenderSettings final : public Service {
public:
    explicit RenderSettings(Runtime&) {}

    Vec4 ambientLight{0.38f, 0.42f, 0.48f, 1.0f};
    /// Above the water.
    FogSettings fog;
    /// Under the water: short, dense and sea-coloured.
    FogSettings underwaterFog{true, FogMode::Exponential, {0.09f, 0.33f, 0.42f, 1.0f}, 0.045f, 0.0f,
                              60.0f};
    /// Which fog is in force; the game flips it as the camera dives and surfaces.
    bool underwater = false;

    [[nodiscard]] const FogSettings& activeFog() const noexcept {
        return underwater ? underwaterFog : fog;
    }
};

}  // namespace dw
