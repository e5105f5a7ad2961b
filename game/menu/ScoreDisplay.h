#pragma once
// ScoreDisplay: shows the stored score ("Totalscore") on a text, refreshed every frame, so the
// player sees what there is to spend while browsing characters.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class Text;
}

class ScoreDisplay : public dw::Component {
public:
    dw::Ref<dw::Text> text;
    /// Written before the number ("Score ").
    std::string prefix;

    void update() override;
};
