#pragma once
// findMate: on the mate's model; the mate starts the scene resting.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class Animation;
}

class findMate : public dw::Component {
public:
    /// The clip animation player of this object.
    dw::Ref<dw::Animation> anim;

    void start() override;
};
