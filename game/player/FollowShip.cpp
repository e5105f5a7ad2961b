/*
 * Eases heading and height separately towards the target's, while distance applies at once.
 * Working in lateUpdate lets it use the pose and the shared values already written during this
 * frame's updates.
 */
#include "game/player/FollowShip.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/common/StaticsReset.h"

float FollowShip::distance = FollowShip::kStartDistance;
float FollowShip::height = FollowShip::kStartHeight;

void FollowShip::resetStatics() {
    distance = kStartDistance;
    height = kStartHeight;
}

namespace {
const StaticsResetRegistrar kReset("chase camera", &FollowShip::resetStatics);
}

DW_COMPONENT(FollowShip) {
    c.field("target", &FollowShip::target)
        .field("heightDamping", &FollowShip::heightDamping)
        .field("rotationDamping", &FollowShip::rotationDamping);
}

void FollowShip::lateUpdate() {
    const dw::Transform* followed = target.get();
    if (!followed) return;
    const float dt = time().deltaTime();
    const dw::Vec3 targetPosition = followed->position();
    const float wantedHeading = followed->eulerAngles().y;
    const float wantedHeight = targetPosition.y + height;

    dw::Transform& self = transform();
    // The heading turns the shorter way round, through 0 when that is shorter.
    float heading = self.eulerAngles().y;
    // Clamping the share to 1 stops a long frame from swinging past the target. From 350 towards
    // 10 the gap is +20; at rate 3 and 0.1 s it covers 6, giving 356.
    heading += dw::deltaAngle(heading, wantedHeading) * dw::clamp01(rotationDamping * dt);
    float currentHeight = self.position().y;
    currentHeight += (wantedHeight - currentHeight) * dw::clamp01(heightDamping * dt);

    dw::Vec3 position =
        targetPosition - dw::eulerToQuat({0.0f, heading, 0.0f}) * dw::kForward * distance;
    // Replaces the target's own height, which the offset carried over, with the smoothed one.
    position.y = currentHeight;
    self.setPosition(position);
    self.lookAt(targetPosition);
}
