#pragma once
// ARPGcameraC: the third-person camera. After every frame's updates it orbits a point above the
// player's creature at a zoomable distance, steered by the virtual input; it pulls itself in
// front of any "Wall" that would hide the creature, turns the creature's body to its heading
// while the player aims or a lock-on is asked for, and publishes `aim`, a rotation pitched a
// little above its view, for the attack controller.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"

class ARPGcameraC : public dw::Component {
public:
    /// The point orbited; replaced every frame by the "Player" object's transform when there is
    /// one.
    dw::Ref<dw::Transform> target;
    /// The body turned to the camera's heading (`target` when unset).
    dw::Ref<dw::Transform> targetBody;
    /// Height of the orbit centre above `target`.
    float targetHeight = 1.2f;
    float distance = 4.0f;
    float maxDistance = 6.0f;
    float minDistance = 1.0f;
    /// Turn speed factors for yaw and pitch.
    float xSpeed = 250.0f;
    float ySpeed = 120.0f;
    /// Pitch limits, degrees.
    float yMinLimit = -10.0f;
    float yMaxLimit = 70.0f;
    float zoomRate = 80.0f;
    /// Kept for scene files; the camera does not use it.
    float rotationDampening = 3.0f;
    /// Current yaw and pitch, degrees (taken from the camera's own rotation at start).
    float x = 20.0f;
    float y = 0.0f;
    /// Aiming rotation for the attack controller; all four components 0 until the first frame.
    dw::Quat aim{0.0f, 0.0f, 0.0f, 0.0f};
    /// Degrees taken off the view's pitch for `aim` (a smaller pitch looks higher).
    float aimAngle = 8.0f;
    /// Keep the body turned to the camera's heading.
    bool lockOn = false;
    /// The last wall the camera was pulled in front of (empty when none).
    dw::RaycastHit hit;
    /// Kept for scene files; the camera does not use it.
    dw::Ref<dw::SceneObject> ragdol;
    /// The "Player" object found in the last frame.
    dw::Ref<dw::SceneObject> player;

    void start() override;
    void lateUpdate() override;

    /// Brings `angle` within one turn of 0, then clamps it to [min, max].
    [[nodiscard]] static float ClampAngle(float angle, float min, float max);

private:
    std::vector<dw::RaycastHit> lineHits_;  // reused by the wall test
};
