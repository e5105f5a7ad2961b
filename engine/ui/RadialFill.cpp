#include "engine/ui/RadialFill.h"

#include <algorithm>
#include <cmath>

namespace dw {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// The rim point, in the rect's unit square [-1, 1]^2 (y down), of a direction `degrees` of
// sweep away from the origin edge's middle.
Vec2 rimPoint(float degrees, FillOrigin origin, bool clockwise) {
    float originDegrees = 90.0f * static_cast<float>(static_cast<int>(origin));
    float screenDegrees = clockwise ? originDegrees + degrees : originDegrees - degrees;
    float a = screenDegrees * kDegToRad;
    // Screen angle 0 points up (y down), growing clockwise.
    Vec2 d{std::sin(a), -std::cos(a)};
    float reach = std::max(std::abs(d.x), std::abs(d.y));
    Vec2 p = d / reach;
    // Land exactly on the edges and corners despite rounding.
    auto snap = [](float v) {
        return std::abs(std::abs(v) - 1.0f) < 1e-5f ? std::copysign(1.0f, v) : v;
    };
    auto zero = [](float v) { return std::abs(v) < 1e-6f ? 0.0f : v; };
    return {zero(snap(p.x)), zero(snap(p.y))};
}

Vertex2D vertexAt(const RadialFillSpec& s, Vec2 unit) {
    Vec2 t = (unit + Vec2{1.0f}) * 0.5f;  // 0..1 across the rect from its top-left
    Vertex2D v;
    v.position = {s.rect.x + t.x * s.rect.width, s.rect.y + t.y * s.rect.height};
    v.uv = {s.uv.x + t.x * (s.uv.z - s.uv.x), s.uv.y + t.y * (s.uv.w - s.uv.y)};
    v.color = s.color;
    return v;
}

}  // namespace

std::uint32_t appendRadialFill(const RadialFillSpec& spec, std::vector<Vertex2D>& out) {
    float amount = std::isfinite(spec.amount) ? clamp01(spec.amount) : 0.0f;
    if (amount <= 0.0f) return 0;
    float sweep = amount * 360.0f;
    std::size_t first = out.size();
    out.push_back(vertexAt(spec, {0.0f, 0.0f}));
    out.push_back(vertexAt(spec, rimPoint(0.0f, spec.origin, spec.clockwise)));
    // Starting at an edge's middle, the sweep meets a corner every quarter turn, the first one
    // an eighth of a turn in, whichever edge it starts from and whichever way it turns.
    for (float corner = 45.0f; corner < sweep; corner += 90.0f) {
        out.push_back(vertexAt(spec, rimPoint(corner, spec.origin, spec.clockwise)));
    }
    out.push_back(vertexAt(spec, rimPoint(sweep, spec.origin, spec.clockwise)));
    return static_cast<std::uint32_t>(out.size() - first);
}

}  // namespace dw
