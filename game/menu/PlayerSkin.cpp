#include "game/menu/PlayerSkin.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/settings/Settings.h"
#include "game/common/SettingKeys.h"

DW_COMPONENT(PlayerSkin) {
    c.field("skins", &PlayerSkin::skins).field("renderers", &PlayerSkin::renderers);
}

int PlayerSkin::chosenPosition() const {
    const dw::Settings& settings = runtime().service<dw::Settings>();
    int p = settings.getInt(settingkeys::kSetTexture);
    if (p <= 0 || p >= static_cast<int>(skins.size()) || !skins[static_cast<std::size_t>(p)])
        return 0;
    // The main menu stores ownership under the texture's text form, the store under its own
    // keys ("car0" for position 1, ...): a character bought in either place is worn.
    static constexpr const char* kStoreKeys[] = {settingkeys::kCar0, settingkeys::kCar1,
                                                 settingkeys::kCar2};
    bool owned = settings.getInt(skins[static_cast<std::size_t>(p)]->toString()) == 1 ||
                 (p <= 3 && settings.getInt(kStoreKeys[p - 1]) == 1);
    return owned ? p : 0;
}

void PlayerSkin::start() {
    if (skins.empty()) return;
    const auto& skin = skins[static_cast<std::size_t>(chosenPosition())];
    if (!skin) return;
    for (const auto& r : renderers) {
        if (!r) continue;
        // The skin carries the character's colours: no tint over it.
        dw::Material& m = r->material();
        m.mainTexture = skin;
        m.color = dw::Vec4{1.0f};
    }
}
