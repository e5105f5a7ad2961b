#pragma once
// RenderSettings: the scene-wide look that the game may change at any time: ambient light and
// distance fog, with a second fog for under the water in the sea's colour. A camera whose eye is
// under water (Camera::underwater, set by the game as it dives and surfaces) draws with the
// second one: the sea's tint and fog over everything, the sky too, light dancing on what faces
// up, and the surface lit from above as it is seen from below.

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
    /// Every colour is multiplied by it before the fog (the water takes the red out first).
    Vec4 tint{1.0f, 1.0f, 1.0f, 1.0f};
};

class RenderSettings final : public Service {
public:
    explicit RenderSettings(Runtime&) {}

    Vec4 ambientLight{0.38f, 0.42f, 0.48f, 1.0f};
    /// Above the water.
    FogSettings fog;
    /// Under the water: short, dense and sea-coloured.
    FogSettings underwaterFog{
        true,  FogMode::Exponential,       {0.09f, 0.33f, 0.42f, 1.0f}, 0.045f, 0.0f,
        60.0f, {0.62f, 0.86f, 0.92f, 1.0f}};
    /// How strongly light plays on what faces up under the water (0: not at all).
    float caustics = 0.35f;

    [[nodiscard]] const FogSettings& fogFor(bool underwater) const noexcept {
        return underwater ? underwaterFog : fog;
    }
};

}  // namespace dw
