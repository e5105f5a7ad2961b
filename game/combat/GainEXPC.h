#pragma once
// GainEXPC: grants a fixed amount of experience to the player once, when it starts.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class SceneObject;
}

class GainEXPC : public dw::Component {
public:
    int expGain = 20;
    /// The receiver; when unset, the object tagged "Player" is looked up and kept here.
    dw::Ref<dw::SceneObject> player;

    void start() override;
};
