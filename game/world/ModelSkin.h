#pragma once
// ModelSkin: dresses a copy of the creature's model in a look of its own (the den's mate and young
// are the creature's model in other colours): a tint over the renderers' colours, and a skin
// texture when one is given.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace dw {
class MeshRenderer;
class Texture2D;
}  // namespace dw

class ModelSkin : public dw::Component {
public:
    /// The colour the renderers take (over the skin when there is one).
    dw::Vec4 tint{1.0f};
    /// A skin texture (optional).
    std::shared_ptr<dw::Texture2D> skin;
    /// The renderers that wear it.
    std::vector<dw::Ref<dw::MeshRenderer>> renderers;

    void start() override;
};
