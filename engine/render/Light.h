#pragma once
// Light: the scene's directional light (the sun). It shines along its object's forward axis.
// The first enabled one found lights the scene.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dw {

class Light : public Component {
public:
    Vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;

    /// The direction the light travels, in world space.
    [[nodiscard]] Vec3 direction() const;
};

}  // namespace dw
