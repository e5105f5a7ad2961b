#pragma once
// The geometry of a radially filled image: a triangle fan from the rect's centre sweeping a
// fraction of a full turn from an edge's middle, with a rim point at every corner it passes.
// Angles are measured in the rect's own proportions (a quarter fill always ends at the middle
// of the next edge, whatever the aspect), as a gauge drawn in a square picture expects.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/draw2d/Rect.h"
#include "engine/draw2d/Vertex2D.h"

namespace dw {

/// The edge whose middle a radial fill starts from.
enum class FillOrigin : std::uint8_t { Top, Right, Bottom, Left };

struct RadialFillSpec {
    Rect rect;
    /// Texture coordinates of the rect's corners: u0, v0 (top-left), u1, v1 (bottom-right).
    Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    Vec4 color{1.0f};
    /// 0..1 of a full turn; values outside (and NaN) are clamped.
    float amount = 1.0f;
    FillOrigin origin = FillOrigin::Top;
    /// Clockwise on screen.
    bool clockwise = true;
};

/// Appends the fan (hub first, then the rim in sweep order) and returns how many vertices it
/// added: 0 for an empty fill, else 3 or more.
std::uint32_t appendRadialFill(const RadialFillSpec& spec, std::vector<Vertex2D>& out);

}  // namespace dw
