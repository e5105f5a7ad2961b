#include "game/menu/MenuIcons.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/render/Texture2D.h"

namespace {

constexpr int kSize = 64;

// A padlock: a ring for the shackle over a square body with a keyhole, on a clear ground.
std::shared_ptr<dw::Texture2D> paintLock() {
    std::vector<dw::Rgba8> pixels(kSize * kSize, dw::Rgba8{255, 255, 255, 0});
    const float cx = 31.5f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // Rows count from the top of the picture.
            const bool body = fy >= 28.0f && fy <= 58.0f && std::fabs(fx - cx) <= 21.0f;
            const float ring = std::hypot(fx - cx, fy - 28.0f);
            const bool shackle = fy <= 30.0f && ring >= 9.0f && ring <= 15.0f;
            const bool keyhole = (std::hypot(fx - cx, fy - 40.0f) <= 4.0f) ||
                                 (fy >= 40.0f && fy <= 50.0f && std::fabs(fx - cx) <= 1.6f);
            if ((body && !keyhole) || shackle)
                pixels[static_cast<std::size_t>(y * kSize + x)] = dw::Rgba8{255, 255, 255, 255};
        }
    }
    return std::make_shared<dw::Texture2D>("icon_lock", kSize, kSize, std::move(pixels));
}

// A map mark: a gold disc with a dark rim, so it reads over sea and land.
std::shared_ptr<dw::Texture2D> paintMarker() {
    std::vector<dw::Rgba8> pixels(kSize * kSize, dw::Rgba8{0, 0, 0, 0});
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float r =
                std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
            dw::Rgba8& p = pixels[static_cast<std::size_t>(y * kSize + x)];
            if (r <= 22.0f)
                p = dw::Rgba8{255, 214, 70, 255};
            else if (r <= 30.0f)
                p = dw::Rgba8{20, 20, 20, 230};
        }
    }
    return std::make_shared<dw::Texture2D>("icon_marker", kSize, kSize, std::move(pixels));
}

const bool kRegistered = [] {
    dw::Resources::addProvider<dw::Texture2D>(
        [](std::string_view name) { return MenuIcons::byName(name); });
    return true;
}();

}  // namespace

std::shared_ptr<dw::Texture2D> MenuIcons::byName(std::string_view name) {
    if (name == "icon_lock") return paintLock();
    if (name == "icon_marker") return paintMarker();
    return nullptr;
}
