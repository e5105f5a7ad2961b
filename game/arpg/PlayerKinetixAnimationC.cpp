#include "game/arpg/PlayerKinetixAnimationC.h"

#include "engine/animation/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "game/arpg/KinetixDriven.h"

void PlayerKinetixAnimationC::awake() {
    // The creature carries one of the two drivers: this one says the model is not played by
    // clips (to the attack controller and the status), whichever of them wakes first.
    for (KinetixDriven* driven : object().getComponents<KinetixDriven>())
        driven->markKinetixDriven();
}

dw::Animator* PlayerKinetixAnimationC::animator() const {
    if (dw::SceneObject* model = mainModel.get()) {
        if (auto* a = model->getComponentInChildren<dw::Animator>(true)) return a;
    }
    return object().getComponentInChildren<dw::Animator>(true);
}

void PlayerKinetixAnimationC::AttackAnimation(std::string stateName) {
    dw::Animator* a = animator();
    if (!a) return;
    a->play(stateName);
    if (a->hasParameter(jumpParameter)) a->setBool(jumpParameter, false);
}

void PlayerKinetixAnimationC::PlayAnim(std::string stateName) {
    if (dw::Animator* a = animator()) a->play(stateName);
}

DW_COMPONENT(PlayerKinetixAnimationC) {
    c.field("mainModel", &PlayerKinetixAnimationC::mainModel)
        .field("jumpParameter", &PlayerKinetixAnimationC::jumpParameter)
        .message("AttackAnimation", &PlayerKinetixAnimationC::AttackAnimation)
        .message("PlayAnim", &PlayerKinetixAnimationC::PlayAnim);
}
