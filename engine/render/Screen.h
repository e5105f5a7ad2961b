#pragma once
// Screen: the size of what is drawn into, in pixels (the window's drawable size, or the
// headless default of 1280 x 720). Cameras and the GUI pass read it; the platform sets it.

#include "engine/core/Service.h"

namespace dw {

class Runtime;

class Screen final : public Service {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    explicit Screen(Runtime&) {}

    [[nodiscard]] int width() const noexcept { return width_; }
    [[nodiscard]] int height() const noexcept { return height_; }
    /// Drawable pixels per window point (2 on a high-DPI display).
    [[nodiscard]] float pixelScale() const noexcept { return pixelScale_; }
    /// Sizes below 1 become 1.
    void setSize(int width, int height) noexcept {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
    }
    void setPixelScale(float scale) noexcept { pixelScale_ = scale > 0.0f ? scale : 1.0f; }

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    float pixelScale_ = 1.0f;
};

}  // namespace dw
