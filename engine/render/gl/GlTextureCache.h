#pragma once
// GlTextureCache: the GL textures of Texture2D objects, uploaded on first use and again when a
// texture's version changes; textures unused for a while are released. Mipmap levels are made on
// the CPU (a 2 x 2 mean per texel).

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture2D.h"

namespace dw {

class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// The GL texture for `texture` (uploaded if new or changed); a white texture for null.
    GLuint get(const Texture2D* texture);
    /// Releases textures not used in the last `keepFrames` frames.
    void endFrame(int keepFrames = 300);

private:
    struct Entry {
        GLuint name = 0;
        std::uint32_t version = 0;
        std::int64_t lastUsed = 0;
    };
    void upload(Entry& e, const Texture2D& t);
    /// Every level below the first, made on the CPU.
    void uploadMipmaps(const Texture2D& t);
    /// One level, as RGBA8 or, for an alpha-only texture, as its alpha alone.
    void uploadLevel(const Texture2D& t, GLint level, int width, int height,
                     const std::vector<Rgba8>& pixels);

    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<Rgba8> mipA_, mipB_;   // the levels being made, kept for the next upload
    std::vector<std::uint8_t> alpha_;  // an alpha-only level being sent
    GLuint white_ = 0;
    std::int64_t frame_ = 0;
};

}  // namespace dw
