#pragma once
// Ray: an origin and a unit direction (camera picking, physics ray queries).

#include "engine/core/Math.h"

namespace dw {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    [[nodiscard]] Vec3 getPoint(float distance) const noexcept {
        return origin + direction * distance;
    }
};

}  // namespace dw
