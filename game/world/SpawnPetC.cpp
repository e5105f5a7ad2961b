#include "game/world/SpawnPetC.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/arpg/AIfriendC.h"
#include "game/arpg/BulletStatusC.h"
#include "game/combat/AttackTriggerC.h"
#include "game/combat/StatusC.h"

void SpawnPetC::start() {
    dw::Runtime& rt = runtime();
    const auto* blow = getComponent<BulletStatusC>();
    dw::SceneObject* caster = blow ? blow->shooter.get() : nullptr;
    auto* attack = caster ? caster->getComponent<AttackTriggerC>() : nullptr;
    if (attack) {
        if (dw::SceneObject* old = attack->pet.get()) {
            if (auto* status = old->getComponent<StatusC>()) status->Death();
            // A companion's death leaves its body standing (it is no tallied character), so the
            // old one is taken away here: a caster has one companion at a time.
            if (!old->isDestroying()) rt.destroy(*old);
        }
    }
    if (caster) {
        const dw::Vec3 at = transform().position() + dw::Vec3(0.0f, additionY, 0.0f);
        if (dw::SceneObject* pet = rt.instantiate(petPrefab, at, caster->transform().rotation())) {
            if (auto* friendAi = pet->getComponent<AIfriendC>())
                friendAi->master = &caster->transform();
            if (attack) attack->pet = pet;
        }
    }
    rt.destroy(object());
}

DW_COMPONENT(SpawnPetC) {
    c.field("petPrefab", &SpawnPetC::petPrefab).field("additionY", &SpawnPetC::additionY);
}
