#pragma once
// Generated textures, so the coast looks like a coast without image files. Every generator is
// deterministic: the same call gives the same pixels in every run.

#include <memory>
#include <string_view>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace dw {

class TextureGenerator {
public:
    static std::shared_ptr<Texture2D> solid(std::string name, Rgba8 colour, int size = 4);
    static std::shared_ptr<Texture2D> checker(int size = 64, int cells = 8,
                                              Rgba8 a = {230, 230, 230, 255},
                                              Rgba8 b = {40, 40, 40, 255});
    /// Warm sand with ripples and grain.
    static std::shared_ptr<Texture2D> sand(int size = 128);
    /// Blue-green water with soft caustic bands.
    static std::shared_ptr<Texture2D> water(int size = 128);
    /// Grey rock with cracks.
    static std::shared_ptr<Texture2D> rock(int size = 128);
    /// Vertical gradient from the horizon (bottom rows) to the zenith (top rows).
    static std::shared_ptr<Texture2D> skyGradient(int height = 128,
                                                  Rgba8 horizon = {200, 228, 240, 255},
                                                  Rgba8 zenith = {60, 130, 210, 255});
    /// The sound button's pictures: a speaker with waves ("on") or crossed out ("off").
    static std::shared_ptr<Texture2D> speakerIcon(bool on, int size = 64);

    /// Named textures: "white", "black", "grey", "red", "green", "blue", "yellow", "shade" (dark,
    /// see-through), "checker", "sand", "water", "rock", "sky", "on", "off"; nullptr for any
    /// other name.
    static std::shared_ptr<Texture2D> byName(std::string_view name);
};

}  // namespace dw
