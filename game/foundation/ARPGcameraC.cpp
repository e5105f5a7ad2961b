#include "game/foundation/ARPGcameraC.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/InputNames.h"
#include "game/common/Tags.h"

using dw::Quat;
using dw::Vec3;

namespace {

// Orbit input is a turn per frame, not per second.
constexpr float kTurnPerFrame = 0.02f;
// Keeps the camera just in front of a wall it is pulled in by.
constexpr float kWallMargin = 0.28f;

}  // namespace

void ARPGcameraC::start() {
    const Vec3 angles = transform().eulerAngles();
    x = angles.y;
    // Euler angles come in [0, 360): a camera tilted up by 10° reads 350°. Taken as it is, the
    // pitch limit would snap such a camera to look steeply down, so read it as -10°.
    y = angles.x > 180.0f ? angles.x - 360.0f : angles.x;
    if (auto* body = getComponent<dw::Rigidbody>()) body->freezeRotation = true;
}

void ARPGcameraC::lateUpdate() {
    dw::SceneObject* found = runtime().findWithTag(tags::kPlayer);
    player.reset(found);
    if (found) target.reset(&found->transform());
    if (!target) return;
    if (!targetBody) targetBody = target;

    // Paused: the camera neither turns nor follows.
    if (time().timeScale() == 0.0f) return;

    const dw::Input& input = runtime().service<dw::Input>();
    x += input.getAxis(inputnames::kMouseX) * xSpeed * kTurnPerFrame;
    x += input.getAxis(inputnames::kHorizontal) * xSpeed * kTurnPerFrame;
    y -= input.getAxis(inputnames::kMouseY) * ySpeed * kTurnPerFrame;

    // Zoom in proportion to the distance, so each notch feels the same near and far.
    distance -= input.getAxis(inputnames::kMouseScrollWheel) * time().deltaTime() * zoomRate *
                std::abs(distance);
    distance = std::max(minDistance, std::min(distance, maxDistance));

    y = ClampAngle(y, yMinLimit, yMaxLimit);

    const Quat rotation = dw::eulerToQuat(Vec3(y, x, 0.0f));
    transform().setRotation(rotation);
    aim = dw::eulerToQuat(Vec3(y - aimAngle, x, 0.0f));

    if (input.getButton(inputnames::kMouseX) || input.getButton(inputnames::kFire2) || lockOn)
        targetBody->setRotation(dw::eulerToQuat(Vec3(0.0f, x, 0.0f)));

    const Vec3 center = target->position() + Vec3(0.0f, targetHeight, 0.0f);
    const Vec3 back = rotation * dw::kForward;
    Vec3 position = center - back * distance;

    // Only walls pull the camera in: the line is tested against everything solid and the
    // nearest "Wall" on it counts, so props, creatures and water volumes never do.
    hit = dw::RaycastHit{};
    const Vec3 line = position - center;
    const float lineLength = glm::length(line);
    if (lineLength > 1e-6f) {
        auto& physics = runtime().service<dw::PhysicsWorld>();
        physics.raycastAll(center, line, lineHits_, lineLength, dw::PhysicsWorld::kAllLayers,
                           false);
        for (const dw::RaycastHit& h : lineHits_) {
            dw::Collider* collider = h.collider.get();
            if (!collider || !collider->object().compareTag(tags::kWall)) continue;
            hit = h;
            position = center - back * (h.distance - kWallMargin);
            break;
        }
    }
    transform().setPosition(position);
}

float ARPGcameraC::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::max(min, std::min(angle, max));
}

DW_COMPONENT(ARPGcameraC) {
    c.field("target", &ARPGcameraC::target)
        .field("targetBody", &ARPGcameraC::targetBody)
        .field("targetHeight", &ARPGcameraC::targetHeight)
        .field("distance", &ARPGcameraC::distance)
        .field("maxDistance", &ARPGcameraC::maxDistance)
        .field("minDistance", &ARPGcameraC::minDistance)
        .field("xSpeed", &ARPGcameraC::xSpeed)
        .field("ySpeed", &ARPGcameraC::ySpeed)
        .field("yMinLimit", &ARPGcameraC::yMinLimit)
        .field("yMaxLimit", &ARPGcameraC::yMaxLimit)
        .field("zoomRate", &ARPGcameraC::zoomRate)
        .field("rotationDampening", &ARPGcameraC::rotationDampening)
        .field("x", &ARPGcameraC::x)
        .field("y", &ARPGcameraC::y)
        .field("aimAngle", &ARPGcameraC::aimAngle)
        .field("lockOn", &ARPGcameraC::lockOn)
        .field("ragdol", &ARPGcameraC::ragdol)
        .field("player", &ARPGcameraC::player);
}
