#include "engine/render/gl/GlTextureCache.h"

#include <algorithm>

namespace dw {
namespace {

/// The next smaller mipmap level of a width x height RGBA8 image: each texel the rounded mean of
/// the 2 x 2 block above it (the edge texel stands in for a missing neighbour of an odd side).
void halve(const std::vector<Rgba8>& from, int width, int height, std::vector<Rgba8>& to) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    to.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const Rgba8& a = from[static_cast<std::size_t>(y0 * width + x0)];
            const Rgba8& b = from[static_cast<std::size_t>(y0 * width + x1)];
            const Rgba8& c = from[static_cast<std::size_t>(y1 * width + x0)];
            const Rgba8& d = from[static_cast<std::size_t>(y1 * width + x1)];
            auto mean = [](int p, int q, int r, int s) {
                return static_cast<std::uint8_t>((p + q + r + s + 2) / 4);
            };
            to[static_cast<std::size_t>(y * w + x)] = {
                mean(a.r, b.r, c.r, d.r), mean(a.g, b.g, c.g, d.g), mean(a.b, b.b, c.b, d.b),
                mean(a.a, b.a, c.a, d.a)};
        }
    }
}

}  // namespace

GlTextureCache::GlTextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [id, e] : entries_) glDeleteTextures(1, &e.name);
    glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::get(const Texture2D* texture) {
    if (!texture) return white_;
    Entry& e = entries_[texture->id()];
    if (!e.name || e.version != texture->version()) upload(e, *texture);
    e.lastUsed = frame_;
    return e.name;
}

void GlTextureCache::upload(Entry& e, const Texture2D& t) {
    if (!e.name) glGenTextures(1, &e.name);
    glBindTexture(GL_TEXTURE_2D, e.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up top row first, so v = 0 is the top of the image (as UI and GUI coordinates
    // expect); the mesh shader flips v for meshes, whose v runs up.
    uploadLevel(t, 0, t.width(), t.height(), t.pixels());
    // An alpha-only texture reads as white with its alpha, as its RGBA8 image would.
    const bool alpha = t.alphaOnly;
    const GLint swizzle[4] = {alpha ? GL_ONE : GL_RED, alpha ? GL_ONE : GL_GREEN,
                              alpha ? GL_ONE : GL_BLUE, alpha ? GL_RED : GL_ALPHA};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    const bool linear = t.filter == TextureFilter::Linear;
    // One mipmap level a pixel, not a blend of two: on a tiled ground or sea the step between
    // levels does not show, and a software rasteriser fetches half the texels.
    GLint minFilter = linear ? (t.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR)
                             : (t.mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t.mipmaps) uploadMipmaps(t);
    e.version = t.version();
}

void GlTextureCache::uploadMipmaps(const Texture2D& t) {
    // Made here rather than by glGenerateMipmap, which a software renderer serves by drawing, and
    // its first draw compiles a shader: tens of milliseconds before the first picture.
    int width = t.width(), height = t.height();
    const std::vector<Rgba8>* level = &t.pixels();
    for (GLint i = 1; width > 1 || height > 1; ++i) {
        std::vector<Rgba8>& next = level == &mipA_ ? mipB_ : mipA_;
        halve(*level, width, height, next);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        uploadLevel(t, i, width, height, next);
        level = &next;
    }
}

void GlTextureCache::uploadLevel(const Texture2D& t, GLint level, int width, int height,
                                 const std::vector<Rgba8>& pixels) {
    if (!t.alphaOnly) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        return;
    }
    alpha_.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) alpha_[i] = pixels[i].a;
    glTexImage2D(GL_TEXTURE_2D, level, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 alpha_.data());
    // A font atlas is sent once: its scratch copy is not worth keeping.
    alpha_ = {};
}

void GlTextureCache::endFrame(int keepFrames) {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > keepFrames) {
            glDeleteTextures(1, &it->second.name);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace dw
