#pragma once
// MissionBriefing: the briefing shown as a mission starts, one per mission: what to do and
// where. It fills the briefing's title and text once the mission controller knows which mission
// runs (in the first frame), and hides the briefing (its own object) when a mission window opens
// while it still shows.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class Text;
}
class gameplay;

class MissionBriefing : public dw::Component {
public:
    dw::Ref<gameplay> mission;
    /// Shows "Mission N" and the mission's name.
    dw::Ref<dw::Text> title;
    dw::Ref<dw::Text> body;
    /// One name per mission (entry n-1 for mission n).
    std::vector<std::string> names;
    /// One briefing per mission (entry n-1 for mission n).
    std::vector<std::string> briefings;

    void update() override;

private:
    bool written_ = false;
};
