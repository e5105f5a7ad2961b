/*
 * Turns trigger entries by the player's colliders into counted rammings. Entries and exits keep
 * inside_ up to date, and an entry calls ram only when no other collider of the same object is
 * already inside. ram then plays the effects and, on the second count, swaps the ship for its
 * wreck and updates the shared tallies.
 */
#include "game/player/ShipsDestroy.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/common/MissionTallies.h"
#include "game/common/Tags.h"

DW_COMPONENT(ShipsDestroy) {
    c.field("fireParticles", &ShipsDestroy::fireParticles)
        .field("ShipRagdol", &ShipsDestroy::ShipRagdol)
        .field("i", &ShipsDestroy::i);
}

void ShipsDestroy::onTriggerEnter(dw::Collider& other) {
    if (!other.object().compareTag(tags::kPlayer)) return;
    // Colliders that left without an exit (removed, switched off) are not inside any more.
    std::erase_if(inside_, [](const dw::Ref<dw::Collider>& c) { return !c || !c->isInWorld(); });
    const bool sameRamming = std::any_of(inside_.begin(), inside_.end(), [&](const auto& c) {
        return &c->object() == &other.object();
    });
    // Added only after the check above, or the collider would match itself and no ramming would
    // count.
    inside_.emplace_back(&other);
    if (!sameRamming) ram();
}

void ShipsDestroy::onTriggerExit(dw::Collider& other) {
    std::erase_if(inside_, [&](const dw::Ref<dw::Collider>& c) { return !c || c.get() == &other; });
}

void ShipsDestroy::onDisable() {
    inside_.clear();  // a volume that leaves the world hears no exits
}

void ShipsDestroy::ram() {
    if (auto* sound = getComponent<dw::AudioSource>()) sound->play();
    if (dw::SceneObject* fire = fireParticles.get()) fire->setActive(true);
    ++i;
    // Exactly two: a further ramming before the object is gone neither spawns a second wreck nor
    // counts the ship twice.
    if (i != 2) return;
    // The wreck takes the ship's pose; without a template the ship still goes and is counted.
    if (ShipRagdol)
        runtime().instantiate(ShipRagdol, transform().position(), transform().rotation());
    runtime().destroy(object());
    MissionTallies::Isdead = true;
    ++MissionTallies::ship;
}
