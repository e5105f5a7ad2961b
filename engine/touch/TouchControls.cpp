/*
 * Lays out a drag pad, a stick with its knob and four labelled buttons under one root, using small
 * helpers that add the rectangle, the disc image and the control. The disc is computed in code,
 * and one sprite serves the whole set, with the transparency set on each image instead. Static
 * initialisation also registers the texture with Resources by name.
 */
#include "engine/touch/TouchControls.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/touch/TouchButton.h"
#include "engine/touch/TouchPad.h"
#include "engine/touch/TouchStick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace dw {
namespace {

constexpr int kDiscSize = 128;

struct Placement {
    Vec2 anchor;  // also the pivot: the corner the control keeps its distance from
    Vec2 position;
    Vec2 size;
};

// The anchors and the pivot share one point, so the position is the gap from that corner. With
// anchor (1, 1) and position (-40, -40), a 150-unit button covers 40 to 190 units in from the
// right and bottom edges.
SceneObject& place(SceneObject& parent, const std::string& name, const Placement& p) {
    SceneObject& o = parent.runtime().createObject(name, &parent.transform());
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = p.anchor;
    rt.anchoredPosition = p.position;
    rt.sizeDelta = p.size;
    return o;
}

Image& disc(SceneObject& o, float alpha) {
    static const auto sprite = std::make_shared<Sprite>("touch-disc", touchDiscTexture());
    auto& image = o.addComponent<Image>();
    image.sprite = sprite;
    image.color = {1.0f, 1.0f, 1.0f, alpha};
    return image;
}

void button(SceneObject& root, const std::string& name, const Placement& p) {
    SceneObject& o = place(root, name, p);
    disc(o, 0.35f);
    o.addComponent<TouchButton>().buttonName = name;
    SceneObject& label = place(o, "Label", {{0.5f, 0.5f}, {0.0f, 0.0f}, p.size});
    auto& text = label.addComponent<Text>();
    text.text = name;
    text.fontSize = 22;
    text.color = {1.0f, 1.0f, 1.0f, 0.9f};
    text.alignment = TextAlignment::MiddleCenter;
    // The label is as large as the button and lies over it, so it must not take the touches meant
    // for the disc.
    text.raycastTarget = false;
}

void build(SceneObject& root) {
    root.addComponent<RectTransform>().stretchToParent();

    // First, so everything else lies over it.
    SceneObject& pad = root.runtime().createObject("Pad", &root.transform());
    auto& padRect = pad.addComponent<RectTransform>();
    padRect.stretchToParent();
    // Has to follow stretchToParent, which sets the anchors itself. Moving the left anchor to the
    // middle leaves the right half.
    padRect.anchorMin = {0.5f, 0.0f};
    pad.addComponent<Image>().color = {1.0f, 1.0f, 1.0f, 0.0f};  // catches fingers, shows nothing
    pad.addComponent<TouchPad>();

    SceneObject& stick = place(root, "Stick", {{0.0f, 1.0f}, {40.0f, -40.0f}, {240.0f, 240.0f}});
    disc(stick, 0.25f);
    auto& control = stick.addComponent<TouchStick>();
    control.radius = 90.0f;
    SceneObject& knob = place(stick, "Knob", {{0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 110.0f}});
    // The knob covers the middle of the stick, so a finger landing there must reach the stick
    // below.
    disc(knob, 0.6f).raycastTarget = false;
    control.knob = knob.getComponent<RectTransform>();

    const Vec2 corner{1.0f, 1.0f};
    button(root, "Fire1", {corner, {-40.0f, -40.0f}, {150.0f, 150.0f}});
    // Starts 210 units from the right edge, 20 beyond the far side of "Fire1" at 190; "Fire3"
    // keeps the same gap upwards.
    button(root, "Fire2", {corner, {-210.0f, -40.0f}, {110.0f, 110.0f}});
    button(root, "Fire3", {corner, {-40.0f, -210.0f}, {110.0f, 110.0f}});
    button(root, "Jump", {corner, {-190.0f, -190.0f}, {110.0f, 110.0f}});
}

}  // namespace

std::shared_ptr<Texture2D> touchDiscTexture() {
    // Built on the first call and shared afterwards, so changing the returned texture changes it
    // for every user.
    static const std::shared_ptr<Texture2D> texture = [] {
        std::vector<Rgba8> pixels(static_cast<std::size_t>(kDiscSize * kDiscSize));
        const float r = kDiscSize * 0.5f;
        for (int y = 0; y < kDiscSize; ++y) {
            for (int x = 0; x < kDiscSize; ++x) {
                // Distance from the pixel's centre to the disc's, with r = 64. At x = 127, y = 64
                // it is about 63.5, which gives an alpha near one half; a corner pixel is about
                // 89.8 away and clamps to zero.
                float d =
                    std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
                // A one-pixel soft edge keeps the rim smooth when the disc is scaled.
                float a = std::clamp(r - d, 0.0f, 1.0f);
                pixels[static_cast<std::size_t>(y * kDiscSize + x)] = {
                    255, 255, 255, static_cast<std::uint8_t>(a * 255.0f)};
            }
        }
        auto t = std::make_shared<Texture2D>("touch-disc", kDiscSize, kDiscSize, std::move(pixels));
        t->mipmaps = false;
        t->wrap = TextureWrap::Clamp;
        return t;
    }();
    return texture;
}

// Scene files that lay out their own controls draw them with the same disc: "touch-disc".
const bool kDiscResource = [] {
    // Registering does not compute the pixels; that waits until the texture is first needed. Other
    // names get null.
    Resources::addProvider<Texture2D>(
        [](std::string_view name) { return name == "touch-disc" ? touchDiscTexture() : nullptr; });
    return true;
}();

TemplateRef touchControlsTemplate() {
    static const TemplateRef recipe = makeRecipe("TouchControls", &build);
    return recipe;
}

}  // namespace dw
