#include "game/combat/TriggerOccupants.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

bool TriggerOccupants::enter(dw::Collider& collider, dw::SceneObject& occupant) {
    // Colliders that left the world without an exit are not inside any more.
    std::erase_if(inside_, [](const Entry& e) {
        return !e.collider || !e.occupant || !e.collider->isInWorld();
    });
    // An enter without an exit since the last one: the collider left the world and came back
    // between two physics steps, so its occupant is entering afresh.
    const bool reentered = std::any_of(inside_.begin(), inside_.end(), [&](const Entry& e) {
        return e.collider.get() == &collider;
    });
    if (reentered) forgetOccupant(occupant);

    const bool first = std::none_of(inside_.begin(), inside_.end(),
                                    [&](const Entry& e) { return e.occupant.get() == &occupant; });
    inside_.push_back(Entry{&collider, &occupant});
    return first;
}

void TriggerOccupants::exit(const dw::Collider& collider) {
    std::erase_if(inside_, [&](const Entry& e) { return e.collider.get() == &collider; });
}

void TriggerOccupants::forgetOccupant(const dw::SceneObject& occupant) {
    std::erase_if(inside_, [&](const Entry& e) { return e.occupant.get() == &occupant; });
}
