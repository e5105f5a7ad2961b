/*
 * Ties a touch control's registration with the EventSystem to its enabled state.
 */
#include "engine/ui/PointerControl.h"

#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace dw {

const UiElement* PointerControl::element() const {
    const UiSystem* ui = runtime().findService<UiSystem>();
    return ui ? ui->layout().find(object()) : nullptr;
}

void PointerControl::onEnable() {
    runtime().service<EventSystem>().addControl(*this);
}

void PointerControl::onDisable() {
    if (EventSystem* events = runtime().findService<EventSystem>()) events->removeControl(*this);
    // Runs even when no EventSystem is found, so held input is let go either way.
    controlCancel();
}

}  // namespace dw
