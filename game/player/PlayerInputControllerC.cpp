/*
 * Moves the creature from the player's input and keeps the stamina that sprints and rolls spend.
 * Each update passes through gates in order: a freeze, a stopped clock and a running roll end the
 * frame early, then come recovery, roll detection, sprint end, the motor's input and sprint start.
 * Two routines run beside it: Dasher drains stamina during a sprint, and DodgeRoll times a roll
 * while update moves the body. They share stamina, recover and recoverStamina with update, so a
 * change to one affects the others.
 */
#include "game/player/PlayerInputControllerC.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Texture2D.h"
#include "game/arpg/PlayerKinetixAnimationC.h"
#include "game/combat/AttackTriggerC.h"
#include "game/combat/StatusC.h"
#include "game/common/InputNames.h"
#include "game/foundation/CharacterMotorC.h"

using dw::Vec3;

namespace {

// The double-tap windows of the roll directions, seconds between the two taps (both bounds
// excluded), and the deflection the second tap must reach.
constexpr float kForwardBackMinGap = 0.1f;
constexpr float kForwardBackMaxGap = 0.4f;
// The sideways window is the narrower one: two taps 0.35 s apart roll forward or back but not to a
// side.
constexpr float kSideMinGap = 0.15f;
constexpr float kSideMaxGap = 0.3f;
constexpr float kRollDeflection = 0.03f;

}  // namespace

// Found components may be absent, so later code tests motor, controller and status_ before use. A
// mainModel that is already set wins over the status's model, and useKinetix is read only once,
// here.
void PlayerInputControllerC::start() {
    motor = getComponent<CharacterMotorC>();
    controller = getComponent<dw::CharacterController>();
    status_ = getComponent<StatusC>();
    stamina = maxStamina;
    if (!mainModel && status_) mainModel = status_->mainModel;
    if (auto* attack = getComponent<AttackTriggerC>()) useKinetix = attack->useKinetix;
}

// Without a character controller the creature never counts as grounded, so neither a sprint nor a
// roll can begin.
bool PlayerInputControllerC::grounded() const {
    return controller && controller->isGrounded();
}

void PlayerInputControllerC::update() {
    CharacterMotorC* m = motor.get();
    if (status_ && status_->freeze) {
        // The motor keeps the last direction it was given, so it must be zeroed here or the
        // creature would walk on while frozen.
        if (m) m->inputMoveDirection = Vec3(0.0f);
        return;
    }
    if (time().timeScale() == 0.0f) return;

    const float dt = time().deltaTime();
    if (dodging) {
        // The direction is turned by the facing of this frame, so turning during a roll bends its
        // path. At 8 units per second for 0.5 s a roll covers about 4 units.
        if (controller) controller->move(transform().rotation() * dir * kRollSpeed * dt);
        return;
    }

    // The first point returns after staminaRecover seconds, and later ones come faster because
    // StaminaRecovery leaves the timer just short of the limit. A frame either adds time or
    // returns a point: with the limit at 1.4 and frames of 0.025 s, the timer goes from 1.38 to
    // 1.405, and the next frame returns a point.
    if (recover && !sprint) {
        if (recoverStamina >= staminaRecover)
            StaminaRecovery();
        else
            recoverStamina += dt;
    }

    if (dodgeRollSetting.canDodgeRoll) detectRolls();

    const dw::Input& input = runtime().service<dw::Input>();
    const float h = input.getAxis(inputnames::kHorizontal);
    const float v = input.getAxis(inputnames::kVertical);
    // An attack press ends the sprint even with the sprint key held. The start test further down
    // can then begin a new one in the same frame, with a new run number.
    if (sprint &&
        (v < kSprintMinVertical || stamina <= 0.0f || input.getButtonDown(inputnames::kFire1) ||
         input.getKeyUp(inputnames::kSprintKey))) {
        endSprint();
    }

    // The stick's deflection is squared: half way asks for a quarter of full speed, and a full
    // diagonal for exactly full speed.
    Vec3 move(h, 0.0f, v);
    const float length = glm::length(move);
    // A centred stick has length 0, and dividing by it would give invalid numbers. For h = 0.3 and
    // v = 0.4 the length is 0.5, so the request becomes (0.15, 0, 0.2).
    if (length > 0.0f) {
        const float scale = std::min(1.0f, length);
        move = move / length * (scale * scale);
    }
    if (m) {
        m->inputMoveDirection = transform().rotation() * move;
        m->inputJump = input.getButton(inputnames::kJump);
    }

    if (sprint) {
        setSpeedLimits(sprintSpeed);
    } else if (input.getKey(inputnames::kSprintKey) && v > 0.0f && grounded() && canSprint &&
               stamina > 0.0f) {
        // The sprint's speed limits apply from the next frame.
        sprint = true;
        // Must come before the routine starts, since Dasher remembers the number it finds at its
        // start.
        ++sprintRun_;
        startRoutine(Dasher(), "Dasher");
    }
}

// Clearing the timer makes the whole staminaRecover delay run again before the first point
// returns.
void PlayerInputControllerC::endSprint() {
    sprint = false;
    recover = true;
    setSpeedLimits(walkSpeed);
    recoverStamina = 0.0f;
}

void PlayerInputControllerC::setSpeedLimits(float speed) {
    if (CharacterMotorC* m = motor.get()) {
        m->movement.maxForwardSpeed = speed;
        m->movement.maxSidewaysSpeed = speed;
    }
}

// Finds a double tap by timing button presses, not held buttons. Two forward taps at 2.0 s and
// 2.25 s are 0.25 s apart, inside the window of 0.1 to 0.4, and roll forward.
void PlayerInputControllerC::detectRolls() {
    const dw::Input& input = runtime().service<dw::Input>();
    const float h = input.getAxis(inputnames::kHorizontal);
    const float v = input.getAxis(inputnames::kVertical);
    const bool verticalPressed = input.getButtonDown(inputnames::kVertical);
    const bool horizontalPressed = input.getButtonDown(inputnames::kHorizontal);
    const bool verticalHeld = input.getButton(inputnames::kVertical);
    const bool onGround = grounded();
    const float now = time().time();

    struct Direction {
        bool preconditions;
        float minGap, maxGap;
        bool deflected;
        Vec3 dir;
        const std::shared_ptr<dw::AnimationClip>* clip;
    };
    // At most one entry can pass in a frame: forward and back need h to be 0 and differ in the
    // sign of v, while the sides need h below or above 0.
    const Direction directions[] = {
        {verticalPressed && v > 0.0f && onGround && h == 0.0f,
         kForwardBackMinGap,
         kForwardBackMaxGap,
         v > kRollDeflection,
         {0.0f, 0.0f, 1.0f},
         &dodgeRollSetting.dodgeForward},
        {verticalPressed && v < 0.0f && onGround && h == 0.0f,
         kForwardBackMinGap,
         kForwardBackMaxGap,
         v < -kRollDeflection,
         {0.0f, 0.0f, -1.0f},
         &dodgeRollSetting.dodgeBack},
        {horizontalPressed && h < 0.0f && onGround && !verticalHeld,
         kSideMinGap,
         kSideMaxGap,
         h < -kRollDeflection,
         {-1.0f, 0.0f, 0.0f},
         &dodgeRollSetting.dodgeLeft},
        {horizontalPressed && h > 0.0f && onGround && !verticalHeld,
         kSideMinGap,
         kSideMaxGap,
         h > kRollDeflection,
         {1.0f, 0.0f, 0.0f},
         &dodgeRollSetting.dodgeRight},
    };
    for (const Direction& d : directions) {
        if (!d.preconditions) continue;
        // The gap is taken before lastTime is overwritten. A tap that comes too soon or too late
        // still becomes the first tap of the next pair.
        const float gap = now - lastTime;
        // One timestamp for all four directions: a forward tap then a right tap in the window is
        // a double tap to the right.
        lastTime = now;
        if (gap > d.minGap && gap < d.maxGap && d.deflected) {
            // update returns before this search while a roll runs, so the direction of a roll in
            // progress stays as it was.
            dir = d.dir;
            startRoutine(DodgeRoll(*d.clip), "DodgeRoll");
        }
    }
}

// The pool never passes its maximum: from 99.5 of 100 a point gives 100.5, which is cut to 100 and
// ends the recovery.
void PlayerInputControllerC::StaminaRecovery() {
    stamina += 1.0f;
    if (stamina >= maxStamina) {
        stamina = maxStamina;
        recover = false;
        recoverStamina = 0.0f;
    } else {
        recoverStamina = staminaRecover - kRecoveryStep;
    }
}

// Takes one point after each wait of useStamina seconds. A full pool of 100 at 0.04 s lasts for
// 100 waits, or 4 seconds of waiting.
dw::Routine PlayerInputControllerC::Dasher() {
    // Only the drain of the latest sprint runs: one that ended and started again between two
    // of its checks hands over to the new one instead of draining beside it.
    const unsigned run = sprintRun_;
    while (sprint && run == sprintRun_) {
        co_await dw::waitSeconds(useStamina);
        // A new sprint may have begun during the wait, and its own routine now takes the points.
        if (run != sprintRun_) break;
        stamina = stamina > 0.0f ? std::max(stamina - 1.0f, 0.0f) : 0.0f;
    }
}

// The clip is taken by value so that the routine owns a share of it across the wait.
dw::Routine PlayerInputControllerC::DodgeRoll(std::shared_ptr<dw::AnimationClip> clip) {
    if (stamina < kRollStaminaNeeded || dodging) co_return;
    playRollClip(clip);
    // Set before the wait: it blocks a second roll and makes update move the body instead of
    // reading the stick.
    dodging = true;
    stamina -= static_cast<float>(dodgeRollSetting.staminaUse);
    if (status_) status_->dodge = true;
    if (CharacterMotorC* m = motor.get()) m->canControl = false;

    co_await dw::waitSeconds(kRollSeconds);

    if (status_) status_->dodge = false;
    // update skips recovery during a roll, so the full delay counts from here.
    recover = true;
    if (CharacterMotorC* m = motor.get()) m->canControl = true;
    recoverStamina = 0.0f;
    dodging = false;
}

// Only the look of the roll depends on this: with no clip or no player found, the creature still
// rolls. The state-machine driver is sought on the own object first, then on the model.
void PlayerInputControllerC::playRollClip(const std::shared_ptr<dw::AnimationClip>& clip) {
    if (!clip) return;
    if (useKinetix) {
        auto* driver = getComponent<PlayerKinetixAnimationC>();
        if (!driver && mainModel) driver = mainModel->getComponent<PlayerKinetixAnimationC>();
        if (driver) driver->AttackAnimation(clip->name());
        return;
    }
    dw::SceneObject* model = mainModel ? mainModel.get() : &object();
    auto* anim = model->getComponent<dw::Animation>();
    if (!anim) return;
    if (!anim->hasClip(clip->name())) anim->addClip(clip);
    anim->state(clip->name()).layer = kRollLayer;
    anim->playQueued(clip->name(), dw::QueueMode::PlayNow);
}

void PlayerInputControllerC::onGui(dw::Gui& gui) {
    if (!sprint && !recover && !dodging) return;
    const int w = gui.screenWidth();
    const int h = gui.screenHeight();
    const float left = static_cast<float>(w / 2);
    const float top = static_cast<float>(h);
    // A full pool is 300 pixels wide whatever its size.
    const float fill = maxStamina > 0.0f ? stamina * 100.0f / maxStamina * 3.0f : 0.0f;
    // On a screen 1280 by 720, half a pool draws 150 pixels from x = 490 at y = 600. The border
    // then goes on top, 3 pixels wider on every side of a full gauge.
    gui.drawTexture({left - 150.0f, top - 120.0f, fill, 10.0f}, staminaGauge);
    gui.drawTexture({left - 153.0f, top - 123.0f, 306.0f, 16.0f}, staminaBorder);
}

DW_RECORD(PlayerInputControllerC::DodgeSetting) {
    r.field("canDodgeRoll", &PlayerInputControllerC::DodgeSetting::canDodgeRoll)
        .field("staminaUse", &PlayerInputControllerC::DodgeSetting::staminaUse)
        .field("dodgeForward", &PlayerInputControllerC::DodgeSetting::dodgeForward)
        .field("dodgeLeft", &PlayerInputControllerC::DodgeSetting::dodgeLeft)
        .field("dodgeRight", &PlayerInputControllerC::DodgeSetting::dodgeRight)
        .field("dodgeBack", &PlayerInputControllerC::DodgeSetting::dodgeBack);
}

// start overwrites stamina, motor and controller, so values set for them beforehand do not last.
DW_COMPONENT(PlayerInputControllerC) {
    c.field("mainModel", &PlayerInputControllerC::mainModel)
        .field("walkSpeed", &PlayerInputControllerC::walkSpeed)
        .field("sprintSpeed", &PlayerInputControllerC::sprintSpeed)
        .field("canSprint", &PlayerInputControllerC::canSprint)
        .field("sprint", &PlayerInputControllerC::sprint)
        .field("recover", &PlayerInputControllerC::recover)
        .field("staminaRecover", &PlayerInputControllerC::staminaRecover)
        .field("useStamina", &PlayerInputControllerC::useStamina)
        .field("dodging", &PlayerInputControllerC::dodging)
        .field("staminaGauge", &PlayerInputControllerC::staminaGauge)
        .field("staminaBorder", &PlayerInputControllerC::staminaBorder)
        .field("maxStamina", &PlayerInputControllerC::maxStamina)
        .field("stamina", &PlayerInputControllerC::stamina)
        .field("lastTime", &PlayerInputControllerC::lastTime)
        .field("recoverStamina", &PlayerInputControllerC::recoverStamina)
        .field("dir", &PlayerInputControllerC::dir)
        .field("useKinetix", &PlayerInputControllerC::useKinetix)
        .field("dodgeRollSetting", &PlayerInputControllerC::dodgeRollSetting)
        .field("motor", &PlayerInputControllerC::motor)
        .field("controller", &PlayerInputControllerC::controller);
}
