#pragma once
// MinimapMarkers: marks on the map what the running mission still wants taken (the diamonds, the
// people, the ships, the sharks ... of the goals not yet met), drawn over the map camera's
// picture in the GUI pass. What lies off the map is marked at the map's edge, in its direction.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace dw {
class Camera;
class Texture2D;
}  // namespace dw
class gameplay;

class MinimapMarkers : public dw::Component {
public:
    dw::Ref<gameplay> mission;
    /// The map's camera; nothing is marked while its object is hidden.
    dw::Ref<dw::Camera> mapCamera;
    std::shared_ptr<dw::Texture2D> marker;
    /// Pixels across one mark.
    float size = 14.0f;

    void onGui(dw::Gui& gui) override;

    /// Where the things still wanted by the running mission are.
    [[nodiscard]] std::vector<dw::Vec3> objectives() const;
};
