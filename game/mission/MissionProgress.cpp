/*
 * Writes label, tally and target of each goal into the HUD text every frame. update() hands the
 * text's own string to writeProgress(), which clears and refills it; progressOf() wraps the same
 * code for callers that want a separate string.
 */
#include "game/mission/MissionProgress.h"

#include <charconv>

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/mission/MissionGoals.h"
#include "game/mission/gameplay.h"

DW_COMPONENT(MissionProgress) {
    c.field("mission", &MissionProgress::mission)
        .field("text", &MissionProgress::text)
        .field("separator", &MissionProgress::separator);
}

namespace {

// std::to_chars writes to the stack buffer, so no temporary string is made; 16 characters hold any
// 32-bit int with its sign.
void appendNumber(std::string& out, int n) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

}  // namespace

std::string MissionProgress::progressOf(int mission, const std::string& separator) {
    std::string out;
    writeProgress(mission, separator, out);
    return out;
}

void MissionProgress::writeProgress(int mission, const std::string& separator, std::string& out) {
    out.clear();
    for (const GoalCondition& g : MissionGoals::of(mission)) {
        if (!out.empty()) out += separator;
        out += MissionGoals::labelOf(g.tally);
        out += ' ';
        appendNumber(out, *g.tally);
        out += '/';
        appendNumber(out, g.count);
    }
}

void MissionProgress::update() {
    if (!mission || !text) return;
    writeProgress(mission->Currentlevel, separator, text->text);
}
