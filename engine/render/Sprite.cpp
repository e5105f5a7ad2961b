/*
 * Pairs a shared texture with a pixel rectangle and converts that rectangle to texture coordinates
 * on request.
 */
#include "engine/render/Sprite.h"

namespace dw {

Sprite::Sprite(std::string name, std::shared_ptr<Texture2D> texture)
    : name_(std::move(name)), texture_(std::move(texture)) {
    if (texture_)
        rect_ = {0.0f, 0.0f, static_cast<float>(texture_->width()),
                 static_cast<float>(texture_->height())};
}

Sprite::Sprite(std::string name, std::shared_ptr<Texture2D> texture, Vec4 rect)
    : name_(std::move(name)), texture_(std::move(texture)), rect_(rect) {}

Vec4 Sprite::uvRect() const noexcept {
    // Without a texture there is no size to divide by.
    if (!texture_) return {0.0f, 0.0f, 1.0f, 1.0f};
    float w = static_cast<float>(texture_->width());
    float h = static_cast<float>(texture_->height());
    // On a 64x64 texture, the rect {16, 0, 16, 32} gives {0.25, 0, 0.5, 0.5}.
    return {rect_.x / w, rect_.y / h, (rect_.x + rect_.z) / w, (rect_.y + rect_.w) / h};
}

}  // namespace dw
