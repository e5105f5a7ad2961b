#pragma once
// SpawnPlayerC: brings the player's creature into a scene when the scene starts. A creature that
// is already there (carried over from the previous scene) goes to the spawn point its status
// names, and keeps its own camera: every other "MainCamera" goes. Otherwise a new creature is
// made from `player` at the spawner, and the orbit camera and every enemy AI are pointed at it.
// Either way the scene's companions without a master follow the creature.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace dw {
class SceneObject;
}

class SpawnPlayerC : public dw::Component {
public:
    /// The player's creature template.
    dw::TemplateRef player;
    /// The main camera found after spawning a new creature.
    dw::Ref<dw::Transform> mainCam;

    void start() override;

private:
    void placeCarried(dw::SceneObject& creature);
    void pointCompanions(dw::SceneObject& creature);
    void spawnNew();
};
