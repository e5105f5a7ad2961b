// The automation report's "status" section: every fighting character still in the scene, with
// its health, mana and level, and the state of its enemy AI when it has one. Tests read fights
// from it.

#include <nlohmann/json.hpp>

#include "engine/core/ReportSections.h"
#include "engine/core/Runtime.h"
#include "game/combat/StatusC.h"
#include "game/foundation/AIsetC.h"

namespace {

nlohmann::json statusSection(dw::Runtime& rt) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& object : rt.objects()) {
        if (object->isDestroying()) continue;
        const auto* status = object->getComponent<StatusC>();
        if (!status) continue;
        nlohmann::json entry{{"path", object->path()},         {"health", status->health},
                             {"maxHealth", status->maxHealth}, {"mana", status->mana},
                             {"maxMana", status->maxMana},     {"level", status->level}};
        if (const auto* ai = object->getComponent<AIsetC>())
            entry["followState"] = AIsetC::stateName(ai->followState);
        out.push_back(std::move(entry));
    }
    return out;
}

const bool kStatusSection = [] {
    dw::ReportSections::add("status", &statusSection);
    return true;
}();

}  // namespace
