/*
 * Rebuilds a text each frame from a prefix and the stored total: "Score " and 3200 give "Score
 * 3200". Without a text it does nothing.
 */
#include "game/menu/ScoreDisplay.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/common/SettingKeys.h"

DW_COMPONENT(ScoreDisplay) {
    c.field("text", &ScoreDisplay::text).field("prefix", &ScoreDisplay::prefix);
}

void ScoreDisplay::update() {
    if (!text) return;
    text->text =
        prefix + std::to_string(runtime().service<dw::Settings>().getInt(settingkeys::kTotalscore));
}
