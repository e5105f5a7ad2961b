#pragma once
// MissionProgress: the HUD's counter of the running mission's goal, one count per thing to take
// ("Diamonds 1/2", "Ships 0/1"), refreshed every frame from the mission tallies.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class Text;
}
class gameplay;

class MissionProgress : public dw::Component {
public:
    /// The mission controller, whose `Currentlevel` is the mission shown.
    dw::Ref<gameplay> mission;
    dw::Ref<dw::Text> text;
    /// Between two counts.
    std::string separator = "   ";

    void update() override;

    /// The counter's text for the mission (1 to 12) as the tallies stand; empty for any other.
    [[nodiscard]] static std::string progressOf(int mission, const std::string& separator);
    /// The same text written over `out`, in its own storage (the HUD's text, every frame).
    static void writeProgress(int mission, const std::string& separator, std::string& out);
};
