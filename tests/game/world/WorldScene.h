#pragma once
// A tiny world for the spawning, patrol and bystander tests: the enemy AI's scene (1/32 s frames,
// the statics reset), with the player's creature made the way the game makes it — a controller,
// the character status and the attack controller — and a camera tagged "MainCamera".

#include <string>

#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "game/combat/AttackTriggerC.h"
#include "game/combat/StatusC.h"
#include "game/foundation/ARPGcameraC.h"
#include "tests/game/foundation/EnemyScene.h"

namespace worldtest {

class WorldScene : public enemytest::EnemyScene {
protected:
    WorldScene() { rt.service<dw::Input>(); }

    /// The orbit camera, tagged "MainCamera".
    ARPGcameraC& camera(const std::string& name = "MainCamera") {
        dw::SceneObject& o = rt.createObject(name);
        o.setTag("MainCamera");
        return o.addComponent<ARPGcameraC>();
    }

    /// The creature's template: what the spawner makes.
    static dw::TemplateRef creatureTemplate() {
        return dw::makeRecipe("Player", [](dw::SceneObject& root) {
            root.setTag("Player");
            root.setLayer(layers::kHunted);
            root.addComponent<dw::CharacterController>().center = {0.0f, 1.0f, 0.0f};
            root.addComponent<StatusC>();
            dw::SceneObject& point = root.runtime().createObject("AttackPoint", &root.transform());
            root.addComponent<AttackTriggerC>().attackPoint = &point.transform();
        });
    }
};

}  // namespace worldtest
