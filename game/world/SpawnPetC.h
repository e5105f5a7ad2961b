#pragma once
// SpawnPetC: sits on the blow of a summoning skill. When the blow starts, the caster's companion
// is replaced: the old one dies and leaves, a new one is made from `petPrefab` at the blow and
// follows the caster; then the blow goes.

#include "engine/core/Component.h"
#include "engine/core/Template.h"

class SpawnPetC : public dw::Component {
public:
    /// The companion template (carries AIfriendC).
    dw::TemplateRef petPrefab;
    /// Height added to the blow's position.
    float additionY = 0.3f;

    void start() override;
};
