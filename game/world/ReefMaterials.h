#pragma once
// ReefMaterials: the named materials of what lives and floats on the reef, so that the parts of
// a seal, a turtle or a buoy of one colour share a material and draw together: "seal_coat",
// "seal_flipper", "seal_nose", "turtle_shell", "turtle_plastron", "turtle_skin", "buoy_float",
// "buoy_pole" and "buoy_light".

#include <memory>
#include <string_view>

namespace dw {
class Material;
}

class ReefMaterials {
public:
    /// A fresh material of that name, or nullptr for any other name.
    static std::shared_ptr<dw::Material> byName(std::string_view name);
};
