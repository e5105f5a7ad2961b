/*
 * When the player's creature enters the volume, its status receives the name of the arrival point,
 * the creature and its camera are marked to be kept, and only then is the new scene requested.
 * Other objects are ignored.
 */
#include "game/world/TeleporterC.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/combat/AttackTriggerC.h"
#include "game/combat/StatusC.h"
#include "game/common/Tags.h"

void TeleporterC::ChangeMap() {
    runtime().loadScene(teleportToMap);
}

void TeleporterC::onTriggerEnter(dw::Collider& other) {
    dw::SceneObject& creature = other.object();
    if (!creature.compareTag(tags::kPlayer)) return;
    // SpawnPlayerC reads this name in the next scene to place the creature.
    if (auto* status = creature.getComponent<StatusC>()) status->spawnPointName = spawnPointName;
    dw::Runtime& rt = runtime();
    rt.keepAcrossLoads(creature);
    if (const auto* attack = creature.getComponent<AttackTriggerC>()) {
        // A creature without an attack component or a camera crosses without one.
        if (dw::Transform* camera = attack->Maincam.get()) rt.keepAcrossLoads(camera->object());
    }
    ChangeMap();
}

DW_COMPONENT(TeleporterC) {
    c.field("teleportToMap", &TeleporterC::teleportToMap)
        .field("spawnPointName", &TeleporterC::spawnPointName)
        .message("ChangeMap", &TeleporterC::ChangeMap);
}
