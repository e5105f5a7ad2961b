#pragma once
// Sprite: a rectangle of a texture, as UI images and the GUI pass draw it.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

namespace dw {

class Sprite {
public:
    /// The whole texture.
    Sprite(std::string name, std::shared_ptr<Texture2D> texture);
    /// `rect` in pixels of the texture: x, y from the top-left, then width and height.
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, Vec4 rect);

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    [[nodiscard]] const std::shared_ptr<Texture2D>& texture() const noexcept { return texture_; }
    /// Pixels of the texture: x, y (top-left), width, height.
    [[nodiscard]] Vec4 rect() const noexcept { return rect_; }
    /// The rect in texture coordinates: u0, v0 (top-left), u1, v1 (bottom-right), v down.
    [[nodiscard]] Vec4 uvRect() const noexcept;

private:
    std::string name_;
    std::shared_ptr<Texture2D> texture_;
    Vec4 rect_{0.0f};
};

}  // namespace dw
