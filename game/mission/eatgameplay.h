#pragma once
// eatgameplay: the eating driver on the player's model. Every frame it decides whether the eat
// button is shown (for a prey whose volume the creature is in, or for a carcass within reach),
// plays "Eating" while the creature eats or drinks, raises its mana while it drinks, and carries
// out the end of a meal on a carcass: the carcass drops, is removed a second later, and the
// creature regains 40 health (in every frame the end lasts, while its health is 199 or less).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace dw {
class Animation;
class SceneObject;
}  // namespace dw

class eatgameplay : public dw::Component {
public:
    /// The clip played while eating or drinking, over the swimming clips (layer 0).
    static constexpr char kEatingClip[] = "Eating";
    static constexpr int kEatingLayer = 2;
    /// A carcass at most this far from the creature shows the eat button.
    static constexpr float kReach = 5.0f;
    /// Health gained per frame of a meal's end, while the health is at most kHealthyUpTo.
    static constexpr int kMealHealth = 40;
    static constexpr int kHealthyUpTo = 199;
    /// Mana gained per frame (not per second) of drinking, while the mana is at most kManaUpTo.
    static constexpr float kDrinkMana = 0.06f;
    static constexpr float kManaUpTo = 100.0f;
    /// Seconds from the end of a meal to the carcass's removal.
    static constexpr float kCarcassDelay = 1.0f;

    /// A meal has just been completed and is being ended (one flag for the whole game).
    static bool end;
    /// The carcass of this frame: the first object tagged "ragdol", or none.
    dw::Ref<dw::SceneObject> ragdol;
    /// The creature, tagged "Player", looked up every frame.
    dw::Ref<dw::SceneObject> player;
    /// The clip animation player of this object.
    dw::Ref<dw::Animation> anim;
    /// Distance from the creature to the carcass.
    float dist = 0.0f;
    /// The eat button; the object named "EatButton" when unset (the creature is made after the
    /// scene, which cannot name the button for it).
    dw::Ref<dw::SceneObject> eatbtn;

    void start() override;
    void update() override;

    /// Removes the carcass of that moment a second later and ends the meal.
    dw::Routine ragdolDestroy();

private:
    void showEatButton(bool shown);
    void play();
    void endMeal();
};
