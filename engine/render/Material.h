#pragma once
// Material: how a mesh looks. Colour times texture, lit by the scene's light or unlit, and
// optionally flat-shaded (one normal per facet, taken from the triangle itself on the GPU, so
// a low-polygon surface looks faceted even with shared vertices).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

namespace dw {

enum class Shading { Lit, Unlit };
enum class CullMode { Back, Front, Off };

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name(std::move(name)) {}
    /// A copy has its own identity, so changing it leaves the original alone.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::string name;
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// The main texture; none samples white.
    std::shared_ptr<Texture2D> mainTexture;
    /// Texture coordinates are uv * scale + offset (tiling of ground and water).
    Vec2 textureScale{1.0f, 1.0f};
    Vec2 textureOffset{0.0f, 0.0f};
    Shading shading = Shading::Lit;
    bool flatShading = false;
    /// Drawn after the opaque meshes, back to front, blended by alpha.
    bool transparent = false;
    CullMode cull = CullMode::Back;
    /// Not fogged (sky dome, effects that must read from afar).
    bool ignoreFog = false;
    /// Draw order: lower first; opaque materials of one queue draw near to far, transparent
    /// ones far to near. The sky dome draws after the scene (kQueueSky), so the depth test
    /// skips the parts the scene hides.
    int renderQueue = kQueueGeometry;

    static constexpr int kQueueGeometry = 2000;
    static constexpr int kQueueSky = 2900;
    static constexpr int kQueueTransparent = 3000;

    /// Process-unique id: draw lists batch by it.
    [[nodiscard]] std::uint64_t id() const noexcept { return id_; }

private:
    std::uint64_t id_ = nextId();
    static std::uint64_t nextId();
};

}  // namespace dw
