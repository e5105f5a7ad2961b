#include "game/arpg/DamagePopupC.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"

dw::GuiStyle DamagePopupC::defaultStyle() {
    dw::GuiStyle s;
    s.fontSize = 22;
    s.color = {1.0f, 0.92f, 0.3f, 1.0f};
    s.alignment = dw::TextAlignment::MiddleCenter;
    return s;
}

void DamagePopupC::start() {
    transform().setPosition(transform().position() + dw::Vec3(0.0f, startHeight, 0.0f));
    runtime().destroy(object(), duration);
}

void DamagePopupC::update() {
    transform().setPosition(transform().position() +
                            dw::Vec3(0.0f, riseSpeed * time().deltaTime(), 0.0f));
}

void DamagePopupC::onGui(dw::Gui& gui) {
    dw::Camera* cam = dw::Camera::main(runtime());
    if (!cam) return;
    const dw::Vec3 p = cam->worldToScreenPoint(transform().position());
    if (!(p.z > 0.0f)) return;  // behind the camera
    gui.label({p.x - width * 0.5f, p.y - height * 0.5f, width, height}, damage, textStyle);
}

DW_COMPONENT(DamagePopupC) {
    c.field("damage", &DamagePopupC::damage)
        .field("duration", &DamagePopupC::duration)
        .field("riseSpeed", &DamagePopupC::riseSpeed)
        .field("startHeight", &DamagePopupC::startHeight)
        .field("width", &DamagePopupC::width)
        .field("height", &DamagePopupC::height)
        .field("textStyle", &DamagePopupC::textStyle);
}
