#pragma once
// CharacterSkins: the generated skins of the four playable characters, named resources so the
// main menu scene lists them by name: "skin_tide" (the free one), "skin_coral", "skin_abyss"
// and "skin_gold". Deterministic: the same pixels in every run.

#include <memory>
#include <string_view>
#include <vector>

namespace dw {
class Texture2D;
}

class CharacterSkins {
public:
    /// The skin of that name, or nullptr for any other name.
    static std::shared_ptr<dw::Texture2D> byName(std::string_view name);
    /// The four names, free character first.
    static const std::vector<std::string_view>& names();
};
