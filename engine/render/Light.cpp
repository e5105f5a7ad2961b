/*
 * Takes the light's direction from its object's pose, and registers colour and intensity as
 * loadable fields.
 */
#include "engine/render/Light.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace dw {

Vec3 Light::direction() const {
    return transform().forward();
}

DW_COMPONENT(Light) {
    c.field("color", &Light::color).field("intensity", &Light::intensity);
}

}  // namespace dw
