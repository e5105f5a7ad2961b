/*
 * Moves a short text upward in the world and draws it on the screen at the matching point. start
 * lifts the object and schedules its removal, update advances age_ and the height, and onGui
 * derives size and opacity from age_ alone. Drawing changes no state, so it may run any number of
 * times in a frame.
 */
#include "game/arpg/DamagePopupC.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"

dw::GuiStyle DamagePopupC::defaultStyle() {
    dw::GuiStyle s;
    s.fontSize = 28;
    s.color = {1.0f, 0.92f, 0.3f, 1.0f};
    s.outline = {0.05f, 0.05f, 0.08f, 0.9f};
    s.alignment = dw::TextAlignment::MiddleCenter;
    return s;
}

void DamagePopupC::start() {
    // The rise in update adds to this lift: with the defaults, the text starts 1.5 units up and
    // ends near 3 after one second.
    transform().setPosition(transform().position() + dw::Vec3(0.0f, startHeight, 0.0f));
    runtime().destroy(object(), duration);
}

void DamagePopupC::update() {
    // Age and rise share game time, so a pause freezes the pop, the fade and the movement
    // together.
    age_ += time().deltaTime();
    transform().setPosition(transform().position() +
                            dw::Vec3(0.0f, riseSpeed * time().deltaTime(), 0.0f));
}

void DamagePopupC::onGui(dw::Gui& gui) {
    dw::Camera* cam = dw::Camera::shown(runtime());
    if (!cam) return;
    const dw::Vec3 p = cam->worldToScreenPoint(transform().position());
    // Written as a negated test so that a NaN depth is rejected as well.
    if (!(p.z > 0.0f)) return;  // behind the camera
    // A copy, so the scaling and fading below start from the unchanged textStyle at each draw.
    dw::GuiStyle style = textStyle;
    if (popSeconds > 0.0f && age_ < popSeconds) {
        // Falls in a straight line from popScale to 1: at 0.06 s of 0.12 s, a popScale of 1.4
        // gives 1.2 times the size.
        const float grow = 1.0f + (popScale - 1.0f) * (1.0f - age_ / popSeconds);
        style.fontSize = static_cast<int>(std::round(style.pixelSize() * grow));
    }
    const float fadeFrom = duration * (1.0f - fadeFraction);
    // With both values above zero, fadeFrom lies below duration, so the division below is defined.
    // For a duration of 1 and a fraction of 0.3, the fade begins at 0.7 s and is half done at 0.85
    // s.
    if (fadeFraction > 0.0f && duration > 0.0f && age_ > fadeFrom) {
        const float left = std::clamp(1.0f - (age_ - fadeFrom) / (duration - fadeFrom), 0.0f, 1.0f);
        style.color.w *= left;
        // The rim fades by the same factor; otherwise a dark outline would remain round a vanished
        // text.
        style.outline.w *= left;
    }
    gui.beginFloating();
    // Half the box is taken off each way to centre it: a point at x = 400 with a width of 120
    // spans 340 to 460.
    gui.label({p.x - width * 0.5f, p.y - height * 0.5f, width, height}, damage, style);
    gui.endFloating();
}

DW_COMPONENT(DamagePopupC) {
    c.field("damage", &DamagePopupC::damage)
        .field("duration", &DamagePopupC::duration)
        .field("riseSpeed", &DamagePopupC::riseSpeed)
        .field("startHeight", &DamagePopupC::startHeight)
        .field("width", &DamagePopupC::width)
        .field("height", &DamagePopupC::height)
        .field("textStyle", &DamagePopupC::textStyle)
        .field("popScale", &DamagePopupC::popScale)
        .field("popSeconds", &DamagePopupC::popSeconds)
        .field("fadeFraction", &DamagePopupC::fadeFraction);
}
