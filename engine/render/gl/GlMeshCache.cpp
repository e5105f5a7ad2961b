/*
 * Keeps one set of GL objects per mesh id, built when a mesh is first bound. bind() records the
 * vertex layout once, leaves the vertex array bound for the caller's draw, and calls upload() when
 * the stored version differs from the mesh's. frame_ is the shared clock: bind() stamps entries
 * with it, and endFrame() advances it and deletes those left unstamped too long.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <vector>

namespace dw {

GlMeshCache::~GlMeshCache() {
    for (auto& [id, b] : entries_) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
        glDeleteBuffers(1, &b.ebo);
    }
}

// The returned reference survives later inserts, as unordered_map elements do not move, but not
// the endFrame() that erases its entry.
const GlMeshCache::Buffers& GlMeshCache::bind(const Mesh& mesh) {
    Buffers& b = entries_[mesh.id()];
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ebo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
        // Eight floats a vertex, 32 bytes: position at byte 0, normal at 12, UV at 24, in the
        // order upload() writes them.
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(0));
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(kUv);
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
    } else {
        glBindVertexArray(b.vao);
    }
    if (b.version != mesh.version()) upload(b, mesh);
    b.lastUsed = frame_;
    return b;
}

// Needs b's vertex array bound, as bind() leaves it, and normals and UVs at least as long as the
// vertices, since one index reads all three.
void GlMeshCache::upload(Buffers& b, const Mesh& mesh) {
    const auto& p = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uvs();
    // Kept from upload to upload: a mesh rewritten every frame allocates nothing here.
    interleaved_.clear();
    interleaved_.reserve(p.size() * 8);
    for (std::size_t i = 0; i < p.size(); ++i) {
        interleaved_.insert(interleaved_.end(),
                            {p[i].x, p[i].y, p[i].z, n[i].x, n[i].y, n[i].z, uv[i].x, uv[i].y});
    }
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved_.size() * sizeof(float)),
                 interleaved_.data(), b.version == 0 ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
    if (b.trianglesVersion != mesh.trianglesVersion()) {
        // The element buffer is part of the bound vertex array's state.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                     mesh.indices().data(), GL_STATIC_DRAW);
        b.indexCount = static_cast<GLsizei>(mesh.indices().size());
        b.trianglesVersion = mesh.trianglesVersion();
    }
    b.version = mesh.version();
}

void GlMeshCache::endFrame(int keepFrames) {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With keepFrames at 300, an entry last used in frame 100 goes when frame_ reaches 401.
        if (frame_ - it->second.lastUsed > keepFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace dw
