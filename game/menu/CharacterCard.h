#pragma once
// CharacterCard: one character's button in the main menu. It shows, without a tap, whether the
// character is locked (its lock and price) and which card is the one browsed (a highlight), as
// the menu's ownership and browsing stand in this frame.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class SceneObject;
}
class guimenu;

class CharacterCard : public dw::Component {
public:
    dw::Ref<guimenu> menu;
    /// The character's position in the menu's list.
    int position = 0;
    /// Shown while the character is neither free nor bought.
    dw::Ref<dw::SceneObject> lock;
    /// Shown while the menu browses this character.
    dw::Ref<dw::SceneObject> highlight;

    void update() override;
};
