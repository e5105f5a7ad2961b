/*
 * Shares two load states between the ad adapters and the reward buttons. Adapters write through
 * setStatus, which announces a change to "Loaded", while update polls both strings each frame and
 * sets the button to match.
 */
#include "game/ads/adAvailable.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/common/EventManagerSingleton.h"

DW_COMPONENT(adAvailable) {}

std::string adAvailable::StageRewardLoaded = adAvailable::kFailed;
std::string adAvailable::AdmobRewardLoaded = adAvailable::kFailed;

void adAvailable::resetStatus() {
    StageRewardLoaded = kFailed;
    AdmobRewardLoaded = kFailed;
}

void adAvailable::setStatus(std::string& status, const std::string& value) {
    // Compared before the write, which would hide the old value. "called" to "Loaded" raises the
    // event once; "Loaded" to "Loaded" raises nothing.
    const bool becameAvailable = value == kLoaded && status != kLoaded;
    status = value;
    if (becameAvailable) EventManagerSingleton::OnRewardedAdAvailable.invoke();
}

void adAvailable::update() {
    auto* button = getComponent<dw::Button>();
    if (!button) return;
    if (StageRewardLoaded == kLoaded || AdmobRewardLoaded == kLoaded) button->interactable = true;
    // Cannot undo the line above, because it needs both sources to be something other than
    // "Loaded".
    if (StageRewardLoaded == kFailed &&
        (AdmobRewardLoaded == kFailed || AdmobRewardLoaded == kCalled))
        button->interactable = false;
}
