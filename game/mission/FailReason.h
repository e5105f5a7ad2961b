#pragma once
// FailReason: the fail window says why the mission was lost, as the window opens: the clock ran
// out, or the creature died.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class Text;
}
class gameplay;

class FailReason : public dw::Component {
public:
    dw::Ref<gameplay> mission;
    dw::Ref<dw::Text> text;
    std::string timeRanOut = "Time ran out.";
    std::string creatureDied = "Your creature died.";

    void onEnable() override;
};
