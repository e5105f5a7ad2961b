#include "game/mission/MissionProgress.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/mission/MissionGoals.h"
#include "game/mission/gameplay.h"

DW_COMPONENT(MissionProgress) {
    c.field("mission", &MissionProgress::mission)
        .field("text", &MissionProgress::text)
        .field("separator", &MissionProgress::separator);
}

std::string MissionProgress::progressOf(int mission, const std::string& separator) {
    std::string out;
    for (const GoalCondition& g : MissionGoals::of(mission)) {
        if (!out.empty()) out += separator;
        out += MissionGoals::labelOf(g.tally);
        out += ' ' + std::to_string(*g.tally) + '/' + std::to_string(g.count);
    }
    return out;
}

void MissionProgress::update() {
    if (!mission || !text) return;
    text->text = progressOf(mission->Currentlevel, separator);
}
