/*
 * Works out how many pixels a canvas unit covers and keeps the canvas registered with the UiSystem
 * while it is enabled. awake() gives the canvas its making order and asks for the event system;
 * onEnable() and onDisable() then add and remove it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace dw {

DW_ENUM(Canvas::ScaleMode, {{"MatchWidthOrHeight", Canvas::ScaleMode::MatchWidthOrHeight},
                            {"Expand", Canvas::ScaleMode::Expand},
                            {"ConstantPixelSize", Canvas::ScaleMode::ConstantPixelSize}});

DW_COMPONENT(Canvas) {
    c.field("sortOrder", &Canvas::sortOrder)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("scaleMode", &Canvas::scaleMode)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("overGuiPass", &Canvas::overGuiPass)
        .field("buttonSound", &Canvas::buttonSound)
        .field("buttonSoundVolume", &Canvas::buttonSoundVolume);
}

float Canvas::scaleFactor(Vec2 screen) const noexcept {
    Vec2 ref = referenceResolution;
    // Keeps the divisions and logarithms below away from zero, negative and non-finite values.
    bool usable = std::isfinite(ref.x) && std::isfinite(ref.y) && ref.x > 0.0f && ref.y > 0.0f &&
                  screen.x > 0.0f && screen.y > 0.0f;
    if (!usable) return 1.0f;
    float byWidth = screen.x / ref.x;
    float byHeight = screen.y / ref.y;
    switch (scaleMode) {
        case ScaleMode::MatchWidthOrHeight: {
            float match = std::isfinite(matchWidthOrHeight) ? clamp01(matchWidthOrHeight) : 0.0f;
            // The blend is done on logarithms: with a reference of 1280x720, a 2560x720 screen has
            // ratios 2 and 1, and a match of 0.5 gives 2^0.5, about 1.41.
            return std::exp2(lerp(std::log2(byWidth), std::log2(byHeight), match));
        }
        case ScaleMode::Expand:
            return std::min(byWidth, byHeight);
        case ScaleMode::ConstantPixelSize:
            return 1.0f;
    }
    return 1.0f;
}

void Canvas::awake() {
    // Shared by all canvases and counted from 1, so no two get the same serial.
    static std::uint64_t next = 1;
    serial_ = next++;
    // Every screen with a canvas takes fingers.
    runtime().service<EventSystem>();
}

void Canvas::onEnable() {
    runtime().service<UiSystem>().addCanvas(*this);
}

void Canvas::onDisable() {
    runtime().service<UiSystem>().removeCanvas(*this);
}

}  // namespace dw
