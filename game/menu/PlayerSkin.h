#pragma once
// PlayerSkin: dresses the player's creature in the mission scene in the character chosen in the
// main menu or the character store. The menu records the browsed character in "setTexture" even
// while it is locked, so a character that is neither free nor bought (in the menu or the store)
// plays in the free skin. It dresses the renderers the scene names, or, for a creature a spawner
// makes when the scene starts, the parts named below the creature tagged "Player", as soon as
// that creature is there.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class MeshRenderer;
class Texture2D;
}  // namespace dw

class PlayerSkin : public dw::Component {
public:
    /// The character textures by position, as the main menu lists them (0 is free).
    std::vector<std::shared_ptr<dw::Texture2D>> skins;
    /// The creature's renderers that show the skin (untinted).
    std::vector<dw::Ref<dw::MeshRenderer>> renderers;
    /// Without `renderers`: the paths of those renderers below the creature tagged "Player"
    /// ("Model/Torso/Body").
    std::vector<std::string> parts;
    /// The trim (fins, dorsal, fluke), which wears the skin a shade darker.
    std::vector<dw::Ref<dw::MeshRenderer>> trim;
    /// Without `renderers`: the paths of the trim below the creature tagged "Player".
    std::vector<std::string> trimParts;
    float trimShade = 0.7f;

    /// Dresses the creature once it is there (in the frame it is made), then switches off.
    void update() override;

    /// The position to wear: the stored choice when it is free or bought, else 0.
    [[nodiscard]] int chosenPosition() const;

private:
    /// Fills `renderers` and `trim` from `parts` and `trimParts` of the creature tagged "Player";
    /// false while there is none.
    bool findParts();
};
