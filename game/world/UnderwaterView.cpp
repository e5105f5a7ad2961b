#include "game/world/UnderwaterView.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

void UnderwaterView::awake() {
    if (const auto* camera = getComponent<dw::Camera>()) dryBackground_ = camera->backgroundColor;
}

void UnderwaterView::lateUpdate() {
    show(surface && transform().position().y < surface->position().y,
         &runtime().service<dw::RenderSettings>());
}

void UnderwaterView::onDisable() {
    // The fog is the scene's, not the camera's: a camera switched off leaves it dry. (Looked up,
    // not made: this also runs while the game shuts down.)
    show(false, runtime().findService<dw::RenderSettings>());
}

void UnderwaterView::show(bool underwater, dw::RenderSettings* settings) {
    if (settings) settings->underwater = underwater;
    if (tint && tint->activeSelf() != underwater) tint->setActive(underwater);
    if (sky && sky->activeSelf() == underwater) sky->setActive(!underwater);
    if (underwater != underwater_) {
        if (auto* camera = getComponent<dw::Camera>()) {
            camera->backgroundColor =
                underwater && settings ? settings->underwaterFog.color : dryBackground_;
        }
    }
    underwater_ = underwater;
}

DW_COMPONENT(UnderwaterView) {
    c.field("surface", &UnderwaterView::surface)
        .field("tint", &UnderwaterView::tint)
        .field("sky", &UnderwaterView::sky);
}
