#pragma once
// Canvas: the root of a screen-space UI. Its children (objects with RectTransforms) are laid
// out in canvas units, the pixels of `referenceResolution`, and scaled to the screen:
//   MatchWidthOrHeight: by the screen's width (match 0), its height (match 1) or a blend of
//     both in between (geometric, so 0.5 treats a wider and a taller screen alike);
//   Expand: by the smaller of the two ratios, so the whole reference area stays visible;
//   ConstantPixelSize: one canvas unit is one pixel.
// Canvases draw in order of sortOrder (ties in the order they were made); a higher one draws
// over a lower one and is hit first by fingers. A canvas inside another counts as part of it.
// A click on any of its buttons plays the canvas's `buttonSound` (the nearest canvas above the
// button that has one), so a whole screen of buttons taps alike.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dw {

class Canvas : public Component {
public:
    enum class ScaleMode : std::uint8_t { MatchWidthOrHeight, Expand, ConstantPixelSize };

    int sortOrder = 0;
    Vec2 referenceResolution{1280.0f, 720.0f};
    ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
    /// 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0.5f;
    /// Drawn after the GUI pass as well as over the other canvases: for what must cover the
    /// whole game (a full-screen ad). Give it the highest sortOrder, so fingers find it first.
    bool overGuiPass = false;
    /// Played when a button on the canvas is clicked; none: silent.
    std::shared_ptr<AudioClip> buttonSound;
    float buttonSoundVolume = 0.6f;

    /// Screen pixels per canvas unit on a screen of this size (1 for a broken reference).
    [[nodiscard]] float scaleFactor(Vec2 screenSize) const noexcept;
    /// Making order, for ties of sortOrder.
    [[nodiscard]] std::uint64_t serial() const noexcept { return serial_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    std::uint64_t serial_ = 0;
};

}  // namespace dw
