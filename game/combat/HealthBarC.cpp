/*
 * Turns the player's status into bar widths and texts on every GUI pass. onGui makes sure it has a
 * player, scales each value to a percentage of its limit and multiplies that by the pixels per
 * percent. The frame picture is drawn first, so the bars and texts that follow lie over it.
 * Without a player or a status nothing is drawn.
 */
#include "game/combat/HealthBarC.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Gui.h"
#include "engine/render/Texture2D.h"
#include "game/combat/StatusC.h"
#include "game/common/Tags.h"

namespace {

// value x 100 / limit as a percentage; a limit of 0 or less gives an empty bar, not a NaN or
// infinite width.
float percentOf(float value, float limit) {
    // There is no upper bound: 150 of 100 gives 150, and the bar runs past its full length.
    return limit > 0.0f ? value * 100.0f / limit : 0.0f;
}

// The whole part of a float, held within int (a bar far past its limit stays drawable).
int wholePart(float v) {
    // NaN would fail both comparisons below and reach the cast, which is undefined for it.
    // Infinities also become 0 here, not a limit.
    if (!std::isfinite(v)) return 0;
    // As a float the int maximum rounds up to one more than int can hold, so equality has to be
    // caught too.
    if (v >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

void HealthBarC::findPlayer() {
    if (!player) player = runtime().findWithTag(tags::kPlayer);
}

void HealthBarC::awake() {
    findPlayer();
    // Replaces whatever hptext held before: a barMultiply of 1.6 gives 160 pixels, the length of a
    // full health bar.
    hptext = barMultiply * 100.0f;
}

void HealthBarC::onGui(dw::Gui& gui) {
    // The player's creature may be spawned after this panel was made: keep looking for it.
    findPlayer();
    if (!player) return;
    const StatusC* s = player->getComponent<StatusC>();
    if (!s) return;

    // With 50 of 200 health this is 25 percent, so 40 pixels at 1.6 pixels per percent.
    const float hpWidth =
        barMultiply * percentOf(static_cast<float>(s->health), static_cast<float>(s->maxHealth));
    const int manaLimit = s->maxMana;
    // The mana width is cut to whole pixels: 50 of 100 at 1.45 gives 72.5, drawn as 72.
    const int mpWidth = wholePart(manaMultiply * percentOf(s->mana, static_cast<float>(manaLimit)));
    const float expWidth =
        barMultiply * percentOf(static_cast<float>(s->exp), static_cast<float>(s->maxExp));
    const float bar = static_cast<float>(barHeight);

    gui.drawTexture({maxHpBarPosition.x, maxHpBarPosition.y, static_cast<float>(maxHpBarWidth),
                     static_cast<float>(maxHpBarHeigh)},
                    maxHpBar);
    gui.drawTexture({hpBarPosition.x, hpBarPosition.y, hpWidth, bar}, hpBar);
    gui.drawTexture({mpBarPosition.x, mpBarPosition.y, static_cast<float>(mpWidth), bar}, mpBar);
    gui.drawTexture(
        {expBarPosition.x, expBarPosition.y, expWidth, static_cast<float>(expBarHeight)}, expBar);
    gui.label({levelPosition.x, levelPosition.y, 50.0f, 50.0f}, std::to_string(s->level),
              textStyle);
    // The text box takes hptext and not hpWidth, so it keeps its size while the bar shrinks.
    gui.label({hpBarPosition.x, hpBarPosition.y, hptext, bar},
              std::to_string(s->health) + "/" + std::to_string(s->maxHealth), hpTextStyle);
    gui.label({mpBarPosition.x, mpBarPosition.y, hptext, bar},
              std::to_string(wholePart(s->mana)) + "/" + std::to_string(manaLimit), hpTextStyle);
}

DW_COMPONENT(HealthBarC) {
    c.field("maxHpBar", &HealthBarC::maxHpBar)
        .field("hpBar", &HealthBarC::hpBar)
        .field("mpBar", &HealthBarC::mpBar)
        .field("expBar", &HealthBarC::expBar)
        .field("maxHpBarPosition", &HealthBarC::maxHpBarPosition)
        .field("hpBarPosition", &HealthBarC::hpBarPosition)
        .field("mpBarPosition", &HealthBarC::mpBarPosition)
        .field("expBarPosition", &HealthBarC::expBarPosition)
        .field("levelPosition", &HealthBarC::levelPosition)
        .field("maxHpBarWidth", &HealthBarC::maxHpBarWidth)
        .field("maxHpBarHeigh", &HealthBarC::maxHpBarHeigh)
        .field("barHeight", &HealthBarC::barHeight)
        .field("expBarHeight", &HealthBarC::expBarHeight)
        .field("textStyle", &HealthBarC::textStyle)
        .field("hpTextStyle", &HealthBarC::hpTextStyle)
        .field("barMultiply", &HealthBarC::barMultiply)
        .field("manaMultiply", &HealthBarC::manaMultiply)
        .field("player", &HealthBarC::player)
        .field("hptext", &HealthBarC::hptext);
}
