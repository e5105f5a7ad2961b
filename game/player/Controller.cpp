/*
 * Turns held keys into forces, roll changes and armed volleys, and eases the shared chase camera
 * values towards its zoom targets. Each frame measures the body's speed and spin once and passes
 * them through the steps in a fixed order. Firing runs apart from the frame: keys only set flags,
 * and the repeating timers begun at the start consume them. Without a rigid body the forces are
 * skipped and the speed counts as 0, while roll, arming and camera carry on.
 */
#include "game/player/Controller.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/arpg/BulletStatusC.h"
#include "game/common/InputNames.h"
#include "game/common/Tags.h"
#include "game/player/FollowShip.h"

namespace {

constexpr char kSpawnPoints[] = "SpawnPoints";

// Reads all three angles first so that writing the roll keeps pitch and heading.
void setRoll(dw::Transform& t, float roll) {
    dw::Vec3 e = t.eulerAngles();
    e.z = roll;
    t.setEulerAngles(e);
}

}  // namespace

DW_COMPONENT(Controller) {
    c.field("maxSpeed", &Controller::maxSpeed)
        .field("speed", &Controller::speed)
        .field("reverse", &Controller::reverse)
        .field("turning", &Controller::turning)
        .field("tra", &Controller::tra)
        .field("change", &Controller::change)
        .field("firedelay", &Controller::firedelay)
        .field("left_cannons", &Controller::left_cannons)
        .field("right_cannons", &Controller::right_cannons)
        .field("forward_cannons", &Controller::forward_cannons)
        .field("t", &Controller::t)
        .field("maxHeight", &Controller::maxHeight)
        .field("maxDist", &Controller::maxDist)
        .field("maxHeightM", &Controller::maxHeightM)
        .field("maxDistM", &Controller::maxDistM)
        .field("rf", &Controller::rf)
        .field("lf", &Controller::lf)
        .field("ff", &Controller::ff)
        .field("rn", &Controller::rn)
        .field("ln", &Controller::ln)
        .field("fn", &Controller::fn)
        .field("opt", &Controller::opt)
        .field("traRot", &Controller::traRot)
        .field("numberCannons", &Controller::numberCannons)
        .field("is_big", &Controller::is_big)
        .field("cannonball", &Controller::cannonball)
        .field("cannonAttack", &Controller::cannonAttack)
        .message("FireL", &Controller::FireL)
        .message("FireR", &Controller::FireR)
        .message("FireF", &Controller::FireF);
}

// --- Names of the cannon points ------------------------------------------------------------------

std::string Controller::leftCannonName(int k) {
    // The conditional binds more loosely than +, so the suffix belongs to the numbered case alone:
    // 0 gives "spawnl", 2 gives "spawn2l".
    return k == 0 ? "spawnl" : "spawn" + std::to_string(k) + "l";
}

std::string Controller::rightCannonName(int k) {
    return k == 0 ? "spawn" : "spawn" + std::to_string(k);
}

std::string Controller::forwardCannonName(int k) {
    return "spawn" + std::to_string(k) + "f";
}

// --- Start and frame -----------------------------------------------------------------------------

void Controller::start() {
    body_ = getComponent<dw::Rigidbody>();
    // Milliseconds to seconds: 100 becomes 0.1. Both the period and is_big are read only here, so
    // changing them later neither retimes a volley nor adds the forward one.
    const float period = firedelay / 1000.0f;
    invokeRepeating([this] { FireL(); }, 0.0f, period, "FireL");
    invokeRepeating([this] { FireR(); }, 0.0f, period, "FireR");
    if (is_big) invokeRepeating([this] { FireF(); }, 0.0f, period, "FireF");
}

// The order matters for the roll: turn writes the lean, then selfRight reads that new angle and
// corrects it within the same frame.
void Controller::update() {
    const float dt = time().deltaTime();
    const dw::Rigidbody* body = body_.get();
    const float shipSpeed = body ? glm::length(body->velocity()) : 0.0f;
    const float turnRate = body ? glm::length(body->angularVelocity()) : 0.0f;
    thrust(dt, shipSpeed);
    turn(dt, shipSpeed, turnRate);
    keepLevel();
    selfRight(dt, shipSpeed);
    armVolleys();
    adjustCamera(shipSpeed);
}

void Controller::thrust(float dt, float shipSpeed) {
    dw::Rigidbody* body = body_.get();
    if (!body || !runtime().service<dw::Input>().getKey(inputnames::kShipThrustKey)) return;
    // The factor dt * 60 is 1 at 60 frames per second, so such a frame pushes with exactly the
    // thrust strength.
    if (shipSpeed < maxSpeed) body->addRelativeForce(dw::kForward * speed * dt * 60.0f);
}

void Controller::turn(float dt, float shipSpeed, float turnRate) {
    const dw::Input& input = runtime().service<dw::Input>();
    if (!input.getKey(inputnames::kShipLeftKey) && !input.getKey(inputnames::kShipRightKey)) return;
    turning = 1.0f;
    if (turnRate >= 1.0f) return;  // spinning already: the rudder does nothing

    const float horizontal = input.getAxis(inputnames::kHorizontal);
    // Both branches measure the lean from upright: 20 and 340 degrees each give a divisor of 3. At
    // 20 degrees, with full axis, speed 5 and a frame of 0.02 s, the roll gains 5 * 0.02 * 10 / 3,
    // about 0.33 degrees.
    const float z = transform().eulerAngles().z;
    // The further the ship leans, the less a turn adds to the lean; at exactly 120 the divisor
    // stays as it was.
    if (z >= 0.0f && z < 120.0f)
        opt = (z + 10.0f) / 10.0f;
    else if (z > 120.0f && z <= 360.0f)
        opt = (370.0f - z) / 10.0f;
    // A divisor never set (0) leans nothing rather than infinitely far.
    if (opt > 0.0f) setRoll(transform(), z + horizontal * shipSpeed * dt * 10.0f / opt);

    // The added 1 lets a ship at rest still turn, although the lean above is then zero.
    if (dw::Rigidbody* body = body_.get())
        body->addRelativeTorque(dw::kUp * horizontal * dt * turning * 30.0f * (shipSpeed + 1.0f));
}

void Controller::keepLevel() {
    dw::Vec3 e = transform().eulerAngles();
    e.x = 0.0f;
    transform().setEulerAngles(e);
}

void Controller::selfRight(float dt, float shipSpeed) {
    // Leaving out the wobble, a roll of 20 gives tra 200 and change -20, while 340 gives 160 and
    // +20, so both sides head for upright. At exactly 120 tra keeps its previous value.
    const float z = transform().eulerAngles().z;
    if (z >= 0.0f && z < 120.0f)
        tra = z + 180.0f;
    else if (z > 120.0f && z <= 360.0f)
        tra = z - 180.0f;
    // Back towards upright at a rate equal to the lean, plus a wobble that grows with speed.
    change = 180.0f - tra + std::sin(t) * (shipSpeed + 1.0f) * 3.0f;
    setRoll(transform(), z + change * dt);
    // Advanced after use, so with the default phase of 0 the first frame has no wobble.
    t += dt;
}

// Flags are only set here and cleared by the volleys, so a tap between two timer runs still fires,
// and a held key arms its side again after each shot.
void Controller::armVolleys() {
    const dw::Input& input = runtime().service<dw::Input>();
    if (input.getKey(inputnames::kVolleyRightKey)) right_cannons = true;
    if (input.getKey(inputnames::kVolleyForwardKey)) forward_cannons = true;
    if (input.getKey(inputnames::kVolleyLeftKey)) left_cannons = true;
}

// Per frame, not per second, as the camera has always been tuned.
void Controller::adjustCamera(float shipSpeed) {
    const float scroll = runtime().service<dw::Input>().getAxis(inputnames::kMouseScrollWheel);
    // A still wheel passes both tests and changes nothing. Rolling by 0.1 lowers the height target
    // by 0.8 and the distance target by 0.2; either one at its limit blocks both, which keeps them
    // moving together.
    const bool mayZoomIn = scroll <= 0.0f || (maxHeight > maxHeightM && maxDist > maxDistM);
    const bool mayZoomOut =
        scroll >= 0.0f || (maxHeight < 2.0f * maxHeightM && maxDist < 2.0f * maxDistM);
    if (mayZoomIn && mayZoomOut) {
        maxHeight -= 8.0f * scroll;
        maxDist -= 2.0f * scroll;
    }

    // Speed pulls the camera towards half its targets. The pull takes at most the whole gap in a
    // frame: a larger share would overshoot past the half and swing wider every frame.
    const float heightPull = std::min(shipSpeed / 3.0f, 1.0f);
    const float distancePull = std::min(shipSpeed / 15.0f, 1.0f);
    // This pull and the easing below work against each other. With a height target of 14 and a
    // speed of 3 or more, the pull sets 7 and the easing adds 0.7, so the height holds at 7.7; at
    // rest it drifts back to 14.
    FollowShip::height -= heightPull * (FollowShip::height - maxHeight / 2.0f);
    FollowShip::distance -= distancePull * (FollowShip::distance - maxDist / 2.0f);

    FollowShip::height += (maxHeight - FollowShip::height) / 10.0f;
    FollowShip::distance += (maxDist - FollowShip::distance) / 5.0f;
}

// --- Volleys -------------------------------------------------------------------------------------

void Controller::FireL() {
    if (!left_cannons) return;
    lf = random().range(0, numberCannons);
    ln = leftCannonName(lf);
    fire("ln_", ln);
    left_cannons = false;
}

void Controller::FireR() {
    if (!right_cannons) return;
    rf = random().range(0, numberCannons);
    rn = rightCannonName(rf);
    fire("rn_", rn);
    right_cannons = false;
}

void Controller::FireF() {
    if (!forward_cannons) return;
    // Draws 1 or 2, as the forward points have no unnumbered name.
    ff = random().range(1, 3);
    fn = forwardCannonName(ff);
    fire("fn_", fn);
    forward_cannons = false;
}

// Logging comes first, so the choice is recorded even when nothing can be launched. The name must
// match a child of the spawn points exactly; otherwise no ball appears, yet the caller still
// disarms the side.
void Controller::fire(const std::string& logPrefix, const std::string& pointName) {
    dw::Log::info("{}{}", logPrefix, pointName);
    const dw::Transform* points = transform().find(kSpawnPoints);
    const dw::Transform* point = points ? points->find(pointName) : nullptr;
    if (!point || !cannonball) return;
    dw::SceneObject* ball = runtime().instantiate(cannonball, point->position(), point->rotation());
    if (!ball) return;
    if (auto* bullet = ball->getComponent<BulletStatusC>())
        bullet->Setting(cannonAttack, cannonAttack, tags::kPlayer, &object());
}
