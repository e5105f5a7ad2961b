#pragma once
// Rect: an axis-aligned rectangle in screen pixels, x and y of its top-left corner then its
// width and height (the engine's screen space runs from the top-left, y down).

#include <cmath>

#include "engine/core/Math.h"

namespace dw {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}

    [[nodiscard]] constexpr float xMax() const noexcept { return x + width; }
    [[nodiscard]] constexpr float yMax() const noexcept { return y + height; }
    [[nodiscard]] constexpr Vec2 min() const noexcept { return {x, y}; }
    [[nodiscard]] constexpr Vec2 max() const noexcept { return {x + width, y + height}; }
    [[nodiscard]] constexpr Vec2 size() const noexcept { return {width, height}; }
    [[nodiscard]] constexpr Vec2 center() const noexcept {
        return {x + width * 0.5f, y + height * 0.5f};
    }
    /// Edges included on the top-left, excluded on the bottom-right, so two rects that touch
    /// never both contain a point.
    [[nodiscard]] constexpr bool contains(Vec2 p) const noexcept {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    /// Whether the two share any area (touching edges do not).
    [[nodiscard]] constexpr bool overlaps(const Rect& o) const noexcept {
        return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
    }
    /// The smallest rect holding both.
    [[nodiscard]] Rect united(const Rect& o) const noexcept {
        const float x0 = std::fmin(x, o.x), y0 = std::fmin(y, o.y);
        return {x0, y0, std::fmax(xMax(), o.xMax()) - x0, std::fmax(yMax(), o.yMax()) - y0};
    }
    [[nodiscard]] constexpr float area() const noexcept { return width * height; }
    [[nodiscard]] bool isFinite() const noexcept {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) &&
               std::isfinite(height);
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace dw
