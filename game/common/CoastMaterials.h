#pragma once
// CoastMaterials: the named materials of the coast, so the scene files can tile their ground
// textures and see through the sea's surface (the mission, the sandbox and the main menu use
// them, and so does the diamond's template): "coast_seabed", "coast_sand",
// "coast_rock", "coast_grass", "coast_water" (translucent, seen from both sides) and
// "coast_den" (the dark mouth of the den).

#include <memory>
#include <string_view>

namespace dw {
class Material;
}

class CoastMaterials {
public:
    /// A fresh material of that name, or nullptr for any other name.
    static std::shared_ptr<dw::Material> byName(std::string_view name);
};
