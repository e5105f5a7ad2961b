#pragma once
// Enterwater: a trigger volume that marks water. The player's creature shows the water button
// while it is inside; an enemy inside raises the shared `swim` flag, by which the enemy AI and
// the patrol choose the crocodile's swimming clips. `swim` is one flag for every enemy and every
// volume: the last enemy to enter or leave any volume decides it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class SceneObject;
}

class Enterwater : public dw::Component {
public:
    /// Shown while the player's creature is in the volume (hidden at start).
    dw::Ref<dw::SceneObject> Waterbtn;
    /// An enemy is in a water volume.
    static bool swim;

    void start() override;
    void onTriggerEnter(dw::Collider& other) override;
    void onTriggerExit(dw::Collider& other) override;

private:
    void showButton(bool shown);
};
