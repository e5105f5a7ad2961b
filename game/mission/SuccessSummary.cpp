/*
 * Fills three texts when the window is enabled. The things taken come from gameplay's static
 * counters, the clock from the controller's list of times per mission, and the score from the
 * stored settings. Each text is handled separately, so a window without one of them still gets the
 * others.
 */
#include "game/mission/SuccessSummary.h"

#include <cmath>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "game/common/SettingKeys.h"
#include "game/mission/MissionGoals.h"
#include "game/mission/gameplay.h"

DW_COMPONENT(SuccessSummary) {
    c.field("mission", &SuccessSummary::mission)
        .field("taken", &SuccessSummary::taken)
        .field("timeLeft", &SuccessSummary::timeLeft)
        .field("score", &SuccessSummary::score);
}

std::string SuccessSummary::takenText() {
    std::string out;
    for (const int* tally : {&gameplay::diamond, &gameplay::human, &gameplay::fish, &gameplay::ship,
                             &gameplay::shark, &gameplay::dolphin, &gameplay::mermaid}) {
        if (*tally <= 0) continue;
        if (!out.empty()) out += ", ";
        out += std::to_string(*tally) + ' ' + std::string(MissionGoals::labelOf(tally));
    }
    return out.empty() ? "Nothing" : out;
}

std::string SuccessSummary::clockText(float seconds) {
    // Rounded down and held at 0 before the conversion, because a negative float has no defined
    // unsigned value: 72.9 becomes 72 and reads 01:12.
    const auto whole = static_cast<std::uint32_t>(std::max(0.0f, std::floor(seconds)));
    std::string text;
    // Hours appear only from 3600 seconds on: 3661 reads 01:01:01.
    if (whole >= 3600) text = gameplay::doubleDigitFormat(whole / 3600) + ":";
    return text + gameplay::doubleDigitFormat(whole % 3600 / 60) + ":" +
           gameplay::doubleDigitFormat(whole % 60);
}

void SuccessSummary::onEnable() {
    if (taken) taken->text = takenText();
    if (timeLeft && mission) {
        // For mission 0 the index -1 wraps to a huge unsigned value, so the one size check below
        // covers both ends and the clock reads 00:00.
        const auto entry = static_cast<std::size_t>(mission->Currentlevel - 1);
        const auto& clocks = mission->totalTime;
        timeLeft->text = clockText(entry < clocks.size() ? clocks[entry] : 0.0f);
    }
    if (score)
        score->text =
            std::to_string(runtime().service<dw::Settings>().getInt(settingkeys::kTotalscore));
}
