#pragma once
// MenuIcons: small generated pictures of the menus, named resources so scenes name them:
// "icon_lock" (a padlock, on locked characters). White on clear, tinted by the image's colour.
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
