/*
 * Keeps an image as one row-major array of width times height pixels. Replacing the whole image
 * goes through setPixels, which checks that size rule before touching anything, and the
 * constructor that takes pixels relies on it too. Successful writes raise the version, while the
 * id stays fixed for the life of the object.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace dw {
namespace {

// Atomic, so textures created on different threads still get different ids; relaxed order is
// enough because only uniqueness matters.
std::uint64_t nextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Texture2D::Texture2D(std::string name, int width, int height, Rgba8 fill)
    : name_(std::move(name)),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill),
      id_(nextTextureId()) {}

Texture2D::Texture2D(std::string name, int width, int height, std::vector<Rgba8> pixels)
    : name_(std::move(name)), id_(nextTextureId()) {
    // On refusal the members are set by hand, so the array still matches the 1x1 size.
    if (!setPixels(width, height, std::move(pixels))) {
        width_ = height_ = 1;
        pixels_.assign(1, Rgba8{255, 0, 255, 255});
    }
}

std::shared_ptr<Texture2D> Texture2D::fromRgbaBytes(std::string name, int width, int height,
                                                    const std::uint8_t* bytes, std::size_t size) {
    std::vector<Rgba8> pixels;
    // Input that fails this test leaves the array empty, which the constructor refuses, so the
    // caller gets the magenta texture and not a null pointer.
    if (bytes && width > 0 && height > 0 &&
        size == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        pixels.resize(size / 4);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = {bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]};
        }
    }
    return std::make_shared<Texture2D>(std::move(name), width, height, std::move(pixels));
}

Rgba8 Texture2D::getPixel(int x, int y) const noexcept {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Texture2D::setPixel(int x, int y, Rgba8 p) noexcept {
    // A write outside the image is dropped without raising the version.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = p;
    ++version_;
}

bool Texture2D::setPixels(int width, int height, std::vector<Rgba8> pixels) {
    if (width < 1 || height < 1 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        Log::error("Texture \"{}\": {} pixels do not make a {}x{} image", name_, pixels.size(),
                   width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    ++version_;
    return true;
}

}  // namespace dw
