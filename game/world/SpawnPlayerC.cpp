/*
 * Runs once at start and takes one of two paths: an object already tagged as the player is placed,
 * otherwise one is made from the template. Both paths give the creature to masterless companions.
 * Only the path for a new creature sets the camera's target, locks the cursor and points the
 * enemies; only the other path removes surplus cameras.
 */
#include "game/world/SpawnPlayerC.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/arpg/AIfriendC.h"
#include "game/combat/AttackTriggerC.h"
#include "game/combat/StatusC.h"
#include "game/common/Tags.h"
#include "game/foundation/AIsetC.h"
#include "game/foundation/ARPGcameraC.h"

void SpawnPlayerC::start() {
    if (dw::SceneObject* creature = runtime().findWithTag(tags::kPlayer))
        placeCarried(*creature);
    else
        spawnNew();
}

void SpawnPlayerC::pointCompanions(dw::SceneObject& creature) {
    // The scene's companions (the den's family) cannot name a creature made after the scene:
    // those without a master follow this one, resting or not.
    for (AIfriendC* companion : runtime().findObjectsOfType<AIfriendC>(true)) {
        // A master that is already set is kept, so running this for another creature does not take
        // companions away from the first.
        if (!companion->master) companion->master = &creature.transform();
    }
}

void SpawnPlayerC::placeCarried(dw::SceneObject& creature) {
    dw::Runtime& rt = runtime();
    if (const auto* status = creature.getComponent<StatusC>();
        status && !status->spawnPointName.empty()) {
        // When the name is empty or no such object is found, the creature keeps the position it
        // arrived with.
        if (dw::SceneObject* point = rt.find(status->spawnPointName)) {
            creature.transform().setPositionAndRotation(point->transform().position(),
                                                        point->transform().rotation());
        }
    }
    pointCompanions(creature);
    const auto* attack = creature.getComponent<AttackTriggerC>();
    const dw::Transform* own = attack ? attack->Maincam.get() : nullptr;
    // Without a camera of its own the creature depends on the scene's, so none may be removed.
    if (!own) return;
    for (dw::SceneObject* camera : rt.findObjectsWithTag(tags::kMainCamera)) {
        if (camera != &own->object()) rt.destroy(*camera);
    }
}

void SpawnPlayerC::spawnNew() {
    dw::Runtime& rt = runtime();
    dw::SceneObject* creature =
        rt.instantiate(player, transform().position(), transform().rotation());
    if (!creature) return;
    pointCompanions(*creature);
    if (dw::SceneObject* camera = rt.findWithTag(tags::kMainCamera)) {
        // With no tagged camera in the scene, mainCam keeps its earlier value and the rest of the
        // setup still runs.
        mainCam = &camera->transform();
        if (auto* orbit = camera->getComponent<ARPGcameraC>())
            orbit->target = &creature->transform();
    }
    rt.service<dw::Input>().setCursorLocked(true);
    // Enemies of groups not yet switched on are pointed at the creature too, so that they know
    // it when their mission wakes them.
    for (AIsetC* ai : rt.findObjectsOfType<AIsetC>(true)) {
        // The tag test leaves the follow target of AIs on objects with other tags as it was.
        if (ai->object().compareTag(tags::kEnemy)) ai->followTarget = &creature->transform();
    }
}

DW_COMPONENT(SpawnPlayerC) {
    c.field("player", &SpawnPlayerC::player).field("mainCam", &SpawnPlayerC::mainCam);
}
