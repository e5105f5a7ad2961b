/*
 * Hands out material ids from one counter and copies a material's look without its id.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace dw {

std::uint64_t Material::nextId() {
    // Starts at 1, because touchedMaterial's keys use 0 for "no base material".
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// `id_` is left out, so its default initialiser draws a new one. A field added to the class must
// be added here, or copies get its default.
Material::Material(const Material& other)
    : name(other.name),
      color(other.color),
      mainTexture(other.mainTexture),
      textureScale(other.textureScale),
      textureOffset(other.textureOffset),
      shading(other.shading),
      flatShading(other.flatShading),
      transparent(other.transparent),
      cull(other.cull),
      ignoreFog(other.ignoreFog),
      renderQueue(other.renderQueue) {}

}  // namespace dw
