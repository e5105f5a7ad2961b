/*
 * Registers Image's serialised fields and turns an image into at most one draw record per call. A
 * Simple image becomes a quad; a Filled one appends a triangle fan to the list's shared vertices
 * and records which slice is its own.
 */
#include "engine/ui/Image.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayout.h"

namespace dw {

DW_ENUM(Image::Type, {{"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled}});
DW_ENUM(FillOrigin, {{"Top", FillOrigin::Top},
                     {"Right", FillOrigin::Right},
                     {"Bottom", FillOrigin::Bottom},
                     {"Left", FillOrigin::Left}});

DW_COMPONENT(Image) {
    c.field("sprite", &Image::sprite)
        .field("texture", &Image::texture)
        .field<Vec4>("color", &Image::color)
        .field("type", &Image::type)
        .field("fillAmount", &Image::fillAmount)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field<bool>("raycastTarget", &Image::raycastTarget);
}

void Image::addDrawCommands(UiDrawList& list, const UiElement& element) const {
    // The override sprite wins over `sprite`, and either wins over `texture`, which is consulted
    // only when both are null.
    const Sprite* shown = overrideSprite_ ? overrideSprite_.get() : sprite.get();
    const Texture2D* tex = shown ? shown->texture().get() : texture.get();
    Vec4 uv = shown ? shown->uvRect() : Vec4{0.0f, 0.0f, 1.0f, 1.0f};

    UiDrawCommand c;
    c.object = element.object;
    c.rect = element.rect;
    c.texture = tex;
    c.uv = uv;
    c.color = drawColor();
    if (type == Type::Simple) {
        c.type = UiDrawType::Quad;
        list.commands.push_back(std::move(c));
        return;
    }
    RadialFillSpec spec;
    spec.rect = element.rect;
    spec.uv = uv;
    spec.color = c.color;
    spec.amount = fillAmount;
    spec.origin = fillOrigin;
    spec.clockwise = fillClockwise;
    c.type = UiDrawType::Fan;
    // Must be read before appendRadialFill grows the array, since fan() slices from here.
    c.firstVertex = static_cast<std::uint32_t>(list.vertices.size());
    c.vertexCount = appendRadialFill(spec, list.vertices);
    // An empty fill adds no vertices and so gets no record. A fillAmount of 0.25 gives four: hub,
    // starting edge's middle, one corner, next edge's middle.
    if (c.vertexCount > 0) list.commands.push_back(std::move(c));
}

}  // namespace dw
