#pragma once
// ModelSkin: dresses a copy of the creature's model in a skin of its own (the den's mate and
// young wear other skins than the player's creature).

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class MeshRenderer;
class Texture2D;
}  // namespace dw

class ModelSkin : public dw::Component {
public:
    /// The skin texture; without one the model keeps its colours.
    std::shared_ptr<dw::Texture2D> skin;
    /// The renderers that wear it (untinted).
    std::vector<dw::Ref<dw::MeshRenderer>> renderers;

    void start() override;
};
