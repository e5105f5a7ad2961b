#include "game/mission/MissionBriefing.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/mission/gameplay.h"

DW_COMPONENT(MissionBriefing) {
    c.field("mission", &MissionBriefing::mission)
        .field("title", &MissionBriefing::title)
        .field("body", &MissionBriefing::body)
        .field("names", &MissionBriefing::names)
        .field("briefings", &MissionBriefing::briefings);
}

void MissionBriefing::update() {
    // The controller reads the mission from the stored level in its start call, which runs
    // before any frame update.
    if (!mission) return;
    if (!written_) {
        written_ = true;
        const int n = mission->Currentlevel;
        const std::size_t entry = static_cast<std::size_t>(n - 1);
        if (title) {
            title->text = "Mission " + std::to_string(n);
            if (entry < names.size() && !names[entry].empty()) title->text += ": " + names[entry];
        }
        if (body && entry < briefings.size()) body->text = briefings[entry];
    }
    // A window opened while the briefing still shows: the briefing is over.
    for (const auto* w : {&mission->Success, &mission->fail, &mission->pause}) {
        if (*w && (*w)->activeSelf()) {
            object().setActive(false);
            return;
        }
    }
}
