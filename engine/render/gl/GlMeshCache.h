#pragma once
// GlMeshCache: vertex arrays of Mesh objects (interleaved position, normal, UV, and 32-bit
// indices), uploaded on first use and again when a mesh's version changes, so a surface that
// is rewritten every frame is uploaded once per frame. Meshes unused for a while are released.

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"

namespace dw {

class GlMeshCache {
public:
    /// Attribute locations shared with the mesh shader.
    static constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2;

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    struct Buffers {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        std::uint32_t version = 0, trianglesVersion = 0;
        std::int64_t lastUsed = 0;
    };
    /// The mesh's buffers, its vertex array bound.
    const Buffers& bind(const Mesh& mesh);
    void endFrame(int keepFrames = 300);

private:
    void upload(Buffers& b, const Mesh& mesh);
    std::unordered_map<std::uint64_t, Buffers> entries_;
    std::int64_t frame_ = 0;
    std::vector<float> interleaved_;
};

}  // namespace dw
