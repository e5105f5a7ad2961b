#pragma once
// SuccessSummary: the success window's account of the mission won, written as the window opens:
// what was taken, the time left on the clock and the score with the bonus paid.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class Text;
}
class gameplay;

class SuccessSummary : public dw::Component {
public:
    dw::Ref<gameplay> mission;
    /// "2 Diamonds, 1 Shark"
    dw::Ref<dw::Text> taken;
    /// "01:12"
    dw::Ref<dw::Text> timeLeft;
    /// The stored score, the success bonus included.
    dw::Ref<dw::Text> score;

    /// The window opens: the mission is over and its clock stands still.
    void onEnable() override;

    /// The tallies taken this mission, in the player's words ("2 People, 1 Ship"); "Nothing"
    /// when none.
    [[nodiscard]] static std::string takenText();
    /// Whole seconds as clock text ("01:12", "00:00" for none or less).
    [[nodiscard]] static std::string clockText(float seconds);
};
