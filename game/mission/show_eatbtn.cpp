#include "game/mission/show_eatbtn.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/arpg/DamagePopupC.h"
#include "game/common/Tags.h"
#include "game/mission/eatgameplay.h"

bool show_eatbtn::showeatbtn = false;

void show_eatbtn::onTriggerStay(dw::Collider& other) {
    if (!other.object().compareTag(tags::kPlayer)) return;
    showeatbtn = true;
    if (!eatgameplay::end) return;
    if (popup && j == 0) showPopup();
    // Every step while the meal stays ended starts another removal; the first one to run out
    // removes the prey, and the others end with it.
    startRoutine(destroy(), "destroy");
}

void show_eatbtn::onTriggerExit(dw::Collider& other) {
    if (other.object().compareTag(tags::kPlayer)) showeatbtn = false;
}

void show_eatbtn::showPopup() {
    dw::SceneObject* shown =
        runtime().instantiate(popup, transform().position(), transform().rotation());
    if (!shown) return;
    if (auto* text = shown->getComponentInChildren<DamagePopupC>())
        text->damage = "Exp " + std::to_string(kPopupExp);
    j = 1;
}

dw::Routine show_eatbtn::destroy() {
    showeatbtn = false;
    co_await dw::waitSeconds(kRemoveDelay);
    runtime().destroy(object());
    eatgameplay::end = false;
    j = 0;
}

DW_COMPONENT(show_eatbtn) {
    c.field("popup", &show_eatbtn::popup).field("j", &show_eatbtn::j);
}
