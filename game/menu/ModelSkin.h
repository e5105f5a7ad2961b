#pragma once
// wearSkin: dresses a creature's model in one character skin. The main parts wear it as it is;
// the trim (fins, dorsal, fluke) wears it a shade darker, so the whole model shows the
// character's colours and the fins still read apart from the body.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace dw {
class MeshRenderer;
class Texture2D;
}  // namespace dw

void wearSkin(const std::shared_ptr<dw::Texture2D>& skin,
              const std::vector<dw::Ref<dw::MeshRenderer>>& parts,
              const std::vector<dw::Ref<dw::MeshRenderer>>& trim, float trimShade);
