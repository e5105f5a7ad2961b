#pragma once
// MenuIcons: small generated pictures of the menus and the HUD, named resources so scenes name
// them: "icon_lock" (a padlock, on locked characters; white on clear, tinted by the image's
// colour) and "icon_marker" (a gold mark with a dark rim, for the map).
// Deterministic: the same pixels in every run.

#include <memory>
#include <string_view>

namespace dw {
class Texture2D;
}

class MenuIcons {
public:
    /// The icon of that name, or nullptr for any other name.
    static std::shared_ptr<dw::Texture2D> byName(std::string_view name);
};
