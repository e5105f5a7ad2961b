#include "game/mission/gameplay.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/ReportSections.h"
#include "game/common/StaticsReset.h"

DW_COMPONENT(gameplay) {}

namespace {

const StaticsResetRegistrar kResetTallies("mission tallies", &gameplay::resetTallies);

// The automation report lists the tallies as they stand when the run ends.
const bool kTallySection = [] {
    dw::ReportSections::add("tallies", [](dw::Runtime&) {
        return nlohmann::json{{"human", gameplay::human},     {"shark", gameplay::shark},
                              {"dolphin", gameplay::dolphin}, {"mermaid", gameplay::mermaid},
                              {"fish", gameplay::fish},       {"ship", gameplay::ship},
                              {"diamond", gameplay::diamond}, {"Isdead", gameplay::Isdead},
                              {"playerdead", gameplay::playerdead}};
    });
    return true;
}();

}  // namespace
