#pragma once
// TriggerOccupants: the objects inside a trigger volume, each once however many of its colliders
// are inside. The creature meets a volume with its body and its mouth; a hazard or a
// state-inflicting blow acts on an object once per entry, not once per collider.
//
// The physics world sends no exit for a collider that is destroyed, disabled or deactivated: such
// a collider no longer counts, and its next enter starts a new entry.

#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Ref.h"

namespace dw {
class Collider;
class SceneObject;
}  // namespace dw

class TriggerOccupants {
public:
    /// Records that `collider`, a part of `occupant`, entered the volume; true when `occupant`
    /// had no collider inside before, so it has just entered.
    bool enter(dw::Collider& collider, dw::SceneObject& occupant);
    /// Records that `collider` left the volume.
    void exit(const dw::Collider& collider);

private:
    struct Entry {
        dw::Ref<dw::Collider> collider;
        dw::Ref<dw::SceneObject> occupant;
    };
    void forgetOccupant(const dw::SceneObject& occupant);

    dw::PoolVector<Entry> inside_;  // pooled: every blow that poisons or stuns has one
};
