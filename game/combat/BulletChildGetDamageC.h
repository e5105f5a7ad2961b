#pragma once
// BulletChildGetDamageC: a secondary piece of a blow (a splash, a shard) carries the damage and
// side of the blow it belongs to: when it starts, it copies them from the master's
// BulletStatusC into its own. Later changes on the master are not followed.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dw {
class SceneObject;
}

class BulletChildGetDamageC : public dw::Component {
public:
    /// The blow whose BulletStatusC this piece copies.
    dw::Ref<dw::SceneObject> master;

    void start() override;
};
