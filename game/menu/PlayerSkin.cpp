/*
 * Runs until the creature can be found, dresses it once and disables itself. update first makes
 * sure there are renderers, through findParts when the scene named none, then chosenPosition turns
 * the stored choice into an index and wearSkin applies that texture.
 */
#include "game/menu/PlayerSkin.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/settings/Settings.h"
#include "game/common/SettingKeys.h"
#include "game/common/Tags.h"
#include "game/menu/ModelSkin.h"

DW_COMPONENT(PlayerSkin) {
    c.field("skins", &PlayerSkin::skins)
        .field("renderers", &PlayerSkin::renderers)
        .field("parts", &PlayerSkin::parts)
        .field("trim", &PlayerSkin::trim)
        .field("trimParts", &PlayerSkin::trimParts)
        .field("trimShade", &PlayerSkin::trimShade);
}

int PlayerSkin::chosenPosition() const {
    const dw::Settings& settings = runtime().service<dw::Settings>();
    int p = settings.getInt(settingkeys::kSetTexture);
    // Rejects out-of-range choices and empty slots, which also protects the toString call below
    // from a null texture.
    if (p <= 0 || p >= static_cast<int>(skins.size()) || !skins[static_cast<std::size_t>(p)])
        return 0;
    // The main menu stores ownership under the texture's text form, the store under its own
    // keys ("car0" for position 1, ...): a character bought in either place is worn.
    static constexpr const char* kStoreKeys[] = {settingkeys::kCar0, settingkeys::kCar1,
                                                 settingkeys::kCar2};
    // Position 2 is owned if its texture's key holds 1 or if kCar1 does; positions above 3 have no
    // store key and rely on the texture's key alone.
    bool owned = settings.getInt(skins[static_cast<std::size_t>(p)]->toString()) == 1 ||
                 (p <= 3 && settings.getInt(kStoreKeys[p - 1]) == 1);
    return owned ? p : 0;
}

bool PlayerSkin::findParts() {
    // With no paths to look up there is nothing to wait for; returning true lets update finish and
    // switch off.
    if (parts.empty() && trimParts.empty()) return true;
    dw::SceneObject* creature = runtime().findWithTag(tags::kPlayer);
    if (!creature) return false;
    auto collect = [creature](const std::vector<std::string>& paths,
                              std::vector<dw::Ref<dw::MeshRenderer>>& into) {
        for (const std::string& path : paths) {
            dw::Transform* part = creature->transform().find(path);
            // A path that leads nowhere, or to an object without a renderer, is skipped without a
            // message.
            if (auto* r = part ? part->object().getComponent<dw::MeshRenderer>() : nullptr)
                into.emplace_back(*r);
        }
    };
    collect(parts, renderers);
    collect(trimParts, trim);
    return true;
}

void PlayerSkin::update() {
    if (renderers.empty() && trim.empty() && !findParts()) return;  // the creature is not made yet
    setEnabled(false);
    if (skins.empty()) return;
    // Position 0 is a valid index here because the empty list has already returned.
    const auto& skin = skins[static_cast<std::size_t>(chosenPosition())];
    if (skin) wearSkin(skin, renderers, trim, trimShade);
}
