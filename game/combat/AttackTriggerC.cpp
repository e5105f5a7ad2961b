/*
 * Runs the player's creature in a fight: it picks the enemy to face, aims the attack point, plays
 * combo steps that launch blows, and handles knocks, prey, diamonds and water. The per-frame work
 * is in update, which starts AttackCombo1 on input, while the finisher, Flinch and WhileAttackSet
 * come in as messages. Both combos run through runCombo and share the step c, the request count
 * conCombo and the flag isCasting. The short routines MeleeDash and KnockBack only raise and lower
 * a flag; update reads it and does the moving.
 */
#include "game/combat/AttackTriggerC.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "game/arpg/BulletStatusC.h"
#include "game/arpg/MinimapCameraC.h"
#include "game/arpg/PlayerKinetixAnimationC.h"
#include "game/combat/ClipAnimationDriver.h"
#include "game/combat/StatusC.h"
#include "game/common/InputNames.h"
#include "game/common/MissionTallies.h"
#include "game/common/Tags.h"
#include "game/foundation/ARPGcameraC.h"
#include "game/foundation/CharacterMotorC.h"

using dw::Vec3;

namespace {

const char* const kNoAttackPoint = "Please assign Attack Point";
const char* const kNoComboClip = "Please assign attack animation in Attack Combo";

ARPGcameraC* orbitCameraOf(const dw::Ref<dw::Transform>& cam) {
    return cam ? cam->object().getComponent<ARPGcameraC>() : nullptr;
}

bool isZero(dw::Quat q) {
    return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 0.0f;
}

}  // namespace

// --- Set-up ------------------------------------------------------------------------------------

void AttackTriggerC::awake() {
    if (!mainModel) mainModel = &object();
    status_ = getComponent<StatusC>();
    motor_ = getComponent<CharacterMotorC>();
    controller_ = getComponent<dw::CharacterController>();
    if (status_) {
        status_->mainModel = mainModel;
        status_->useKinetix = useKinetix;
    }

    if (dw::SceneObject* cam = runtime().findWithTag(tags::kMainCamera)) {
        Maincam = &cam->transform();
        if (auto* orbit = cam->getComponent<ARPGcameraC>()) {
            orbit->target = &transform();
            // The camera follows the zoom point only when the aim is not Normal, while targetBody
            // stays the creature itself.
            if (cameraZoomPoint && aimingType != AimType::Normal) orbit->target = cameraZoomPoint;
            orbit->targetBody = &transform();
        }
    }

    if (status_) {
        str = status_->addAtk;
        matk = status_->addMatk;
    }

    if (!attackCombo.empty() && !useKinetix) {
        if (dw::Animation* anim = modelAnimation()) {
            // Puts the combo clips on their own layer of the clip player before the first attack.
            // The walk stops at the first empty slot, so clips after a gap are left to
            // playComboClip, which adds a clip it finds missing.
            for (const auto& clip : attackCombo) {
                if (!clip) break;
                if (!anim->hasClip(clip->name())) anim->addClip(clip);
                anim->state(clip->name()).layer = kComboLayer;
            }
        }
    }

    // The water effect is made once, hidden, and shown while the creature is in water.
    if (bloodParticles.size() > 2 && bloodParticles[2]) {
        if (dw::SceneObject* fx = runtime().instantiate(bloodParticles[2], transform().position(),
                                                        transform().rotation(), &transform())) {
            fx->setActive(false);
            waterEffect_ = fx;
        }
    }

    // A creature with neither an attack point nor a template for one is frozen: update still looks
    // for enemies but goes no further, and the rest of this set-up is skipped.
    if (!attackPoint) {
        if (!attackPointPrefab) {
            dw::Log::warning(kNoAttackPoint);
            freeze = true;
            return;
        }
        if (dw::SceneObject* point = runtime().instantiate(
                attackPointPrefab, transform().position(), transform().rotation(), &transform())) {
            attackPoint = &point->transform();
        }
    }

    if (!useKinetix) {
        if (auto* clipDriver = getComponent<ClipAnimationDriver>()) hurt = clipDriver->flinchClip();
    }
    if (aimingType == AimType::Raycast) {
        if (auto* orbit = orbitCameraOf(Maincam)) orbit->lockOn = true;
    }
    pointMinimapCamera();
}

void AttackTriggerC::pointMinimapCamera() {
    dw::SceneObject* minimap = runtime().findWithTag(tags::kMinimap);
    if (!minimap) return;
    // The minimap camera is the one the "Minimap" object switches on and off: it sits on that
    // object or below it, shown or not.
    if (auto* cam = minimap->getComponentInChildren<MinimapCameraC>(true))
        cam->target = &transform();
}

// --- Frame -------------------------------------------------------------------------------------

void AttackTriggerC::update() {
    // Searched before the guard, so the target remembered for the finisher stays current while the
    // creature is frozen, pausing after a combo or the game stands still.
    searchEnemy();

    if (freeze || atkDelay || (status_ && status_->freeze) || time().timeScale() == 0.0f) return;

    const float dt = time().deltaTime();
    // A knocked creature is only pushed: update neither lunges, aims nor starts a combo until
    // KnockBack clears the flag.
    if (flinch) {
        if (controller_) controller_->move(knock * kKnockbackSpeed * dt);
        return;
    }
    if (meleefwd && controller_) controller_->move(transform().forward() * kLungeSpeed * dt);

    aimAttackPoint();

    const dw::Input& input = runtime().service<dw::Input>();
    const float now = time().time();
    if (input.getButton(inputnames::kFire3) && now > nextFire && !isCasting) {
        if (now > nextFire + kComboResetGap) c = 0;
    }
    // The button is read as held, not as pressed, so holding it starts the next step as soon as
    // nextFire has passed and the last routine has ended. A pause longer than kComboResetGap
    // starts the combo over at its first clip.
    if ((input.getButton(inputnames::kFire2) || input.getKey(inputnames::kComboKey)) &&
        now > nextFire && !isCasting) {
        if (now > nextFire + kComboResetGap) c = 0;
        if (!attackCombo1.empty()) {
            // Counted before the routine starts, since runCombo ends without a blow when it finds
            // no request.
            ++conCombo;
            startRoutine(AttackCombo1(), "AttackCombo1");
        }
    }
}

void AttackTriggerC::searchEnemy() {
    auto& physics = runtime().service<dw::PhysicsWorld>();
    physics.overlapSphere(transform().position(), detectRange, nearby_);
    // The enemies in reach are taken in the order of the player's choice, the best last, and the
    // last wins: first those behind the player's view, then those in front of it, each from the
    // farthest to the nearest. So the finisher turns to the nearest enemy the player can see,
    // and to one behind only when none is in front. The dead are passed over; the remembered
    // one stays when none is near.
    const Vec3 here = transform().position();
    const Vec3 view = viewDirection();
    dw::Transform* best = nullptr;
    bool bestInFront = false;
    float bestDistance = 0.0f;
    for (dw::Collider* collider : nearby_) {
        dw::SceneObject& o = collider->object();
        if (!o.compareTag(tags::kEnemy) || o.isDestroying()) continue;
        if (const StatusC* status = o.getComponentInParent<StatusC>(); status && status->dead)
            continue;
        Vec3 to = collider->transform().position() - here;
        // Height is left out, so an enemy above or below is judged by its ground distance and
        // bearing alone.
        to.y = 0.0f;
        const float distance = glm::length(to);
        // An enemy on the same spot has no direction; it counts as in front, and the short-circuit
        // avoids dividing by zero.
        const bool inFront = distance < 1e-4f || glm::dot(to / distance, view) >= kInFrontCosine;
        // Being in front outweighs distance: an enemy 8 m ahead beats one 1 m behind, whichever is
        // met first, and distance decides only between two on the same side.
        const bool better = !best || (inFront && !bestInFront) ||
                            (inFront == bestInFront && distance < bestDistance);
        if (!better) continue;
        best = &collider->transform();
        bestInFront = inFront;
        bestDistance = distance;
    }
    if (best) Object = best;
}

Vec3 AttackTriggerC::viewDirection() const {
    // Where the player looks: the main camera's heading, else the creature's own.
    Vec3 view = Maincam ? Maincam->forward() : transform().forward();
    view.y = 0.0f;
    // A camera looking straight down has no horizontal heading left, so the creature's own is
    // used, and +Z if that is upright too. The result is a horizontal unit vector, as the cosine
    // test in searchEnemy needs.
    if (glm::length(view) < 1e-4f) view = transform().forward();
    view.y = 0.0f;
    const float length = glm::length(view);
    return length > 1e-4f ? view / length : Vec3(0.0f, 0.0f, 1.0f);
}

void AttackTriggerC::aimAttackPoint() {
    if (!attackPoint) return;
    if (aimingType == AimType::Raycast) {
        aimByRaycast();
        return;
    }
    if (auto* orbit = orbitCameraOf(Maincam)) {
        // Until the camera's first frame its aim is no rotation at all.
        if (!isZero(orbit->aim)) attackPoint->setRotation(orbit->aim);
    }
}

void AttackTriggerC::aimByRaycast() {
    if (!Maincam) return;
    auto* camera = Maincam->object().getComponent<dw::Camera>();
    if (!camera) {
        attackPoint->setRotation(Maincam->rotation());
        return;
    }
    const dw::Ray ray = camera->viewportPointToRay({0.5f, 0.5f});
    // The creature's own colliders and the trigger volumes (water, prey) are not aimed at.
    auto& physics = runtime().service<dw::PhysicsWorld>();
    // The loop takes the first foreign hit, so it counts on the hits coming nearest first;
    // otherwise the point could turn to something behind a wall.
    physics.raycastAll(ray.origin, ray.direction, aimHits_, dw::PhysicsWorld::kInfinity,
                       dw::PhysicsWorld::kAllLayers, false);
    for (const dw::RaycastHit& hit : aimHits_) {
        const dw::Collider* collider = hit.collider.get();
        if (!collider || isOwnCollider(*collider)) continue;
        attackPoint->lookAt(hit.point);
        return;
    }
    // Nothing foreign lies under the screen centre, so the blow leaves parallel to the view.
    attackPoint->setRotation(Maincam->rotation());
}

bool AttackTriggerC::isOwnCollider(const dw::Collider& collider) const {
    return collider.transform().isChildOf(transform());
}

// --- Combos ------------------------------------------------------------------------------------

dw::Routine AttackTriggerC::AttackCombo() {
    return runCombo(attackCombo, false);
}

// On the clip animation player every step of this combo shows its first clip.
dw::Routine AttackTriggerC::AttackCombo1() {
    return runCombo(attackCombo1, true);
}

// One request plays one step. With three clips and c at 0, the first plays clip 0, launches a blow
// and leaves c at 1, so a press soon after plays clip 1; after clip 2, c returns to 0 and the
// closing pause follows. The list is held by reference across the waits, so it must live as long
// as the component and never be a temporary.
dw::Routine AttackTriggerC::runCombo(const std::vector<std::shared_ptr<dw::AnimationClip>>& clips,
                                     bool firstClipOnClipPlayer) {
    auto slot = [&clips](int i) -> std::shared_ptr<dw::AnimationClip> {
        return i >= 0 && i < static_cast<int>(clips.size()) ? clips[static_cast<std::size_t>(i)]
                                                            : nullptr;
    };
    // Checked before isCasting is set or the motor stopped, so leaving here has no state to undo.
    if (!slot(c)) {
        // The request stays counted in conCombo.
        dw::Log::warning(kNoComboClip);
        co_return;
    }
    if (status_) {
        // Read again for every combo, since the status may have changed after awake; launchBlow
        // hands these copies to the blow.
        str = status_->addAtk;
        matk = status_->addMatk;
    }
    isCasting = true;

    if (whileAttack == whileAtk::MeleeFwd) {
        setMotorControl(false);
        startRoutine(MeleeDash(), "MeleeDash");
    } else if (whileAttack == whileAtk::Immobile) {
        setMotorControl(false);
    }
    if (c >= 0 && c < static_cast<int>(sound.attackComboVoice.size()))
        playVoice(sound.attackComboVoice[static_cast<std::size_t>(c)]);

    for (;;) {
        // The normal end: with the requests used up, casting ends and the motor gets control back,
        // also for WalkFree, which never took it.
        if (conCombo <= 0) {
            isCasting = false;
            setMotorControl(true);
            co_return;
        }
        const bool firstOnly = firstClipOnClipPlayer && !useKinetix;
        const float closingPause = playComboClip(firstOnly ? slot(0) : slot(c));
        co_await dw::waitSeconds(atkDelay1);
        ++c;
        // Set when the blow leaves, after atkDelay1, so the wait until the next press counts from
        // the blow and not from the start of the clip.
        nextFire = time().time() + attackSpeed;
        launchBlow();
        --conCombo;
        if (c < static_cast<int>(clips.size())) {
            co_await dw::waitSeconds(attackSpeed);
        } else {
            c = 0;
            // Holds update back for the closing pause, so it does no lunge, aiming or new combo
            // until the pause is over.
            atkDelay = true;
            co_await dw::waitSeconds(closingPause);
            atkDelay = false;
        }
    }
}

// Starts the clip and returns how long runCombo should pause if this was the last step; after
// earlier steps the value goes unused.
float AttackTriggerC::playComboClip(const std::shared_ptr<dw::AnimationClip>& clip) {
    // A step past a shorter list (the combos share their step) plays nothing.
    if (!clip) return 0.0f;
    if (useKinetix) {
        PlayerKinetixAnimationC* driver = getComponent<PlayerKinetixAnimationC>();
        if (!driver && mainModel) driver = mainModel->getComponent<PlayerKinetixAnimationC>();
        if (!driver) return 0.0f;
        driver->AttackAnimation(clip->name());
        dw::Animator* animator = driver->animator();
        // Clamped, since a state shorter than the trim would give a negative wait.
        return animator ? std::max(animator->currentStateLength() - kKinetixPauseTrim, 0.0f) : 0.0f;
    }
    dw::Animation* anim = modelAnimation();
    if (!anim) return clip->length();
    if (!anim->hasClip(clip->name())) anim->addClip(clip);
    // The speed is set on the state that playQueued returns, at each play; the pause returned
    // below is the clip's own length and does not depend on it.
    if (dw::AnimationState* copy = anim->playQueued(clip->name(), dw::QueueMode::PlayNow))
        copy->speed = attackAnimationSpeed;
    return clip->length();
}

void AttackTriggerC::launchBlow() {
    if (!attackPrefab) return;
    // Without an attack point (a frozen creature can still use the finisher) the blow leaves
    // from the creature itself.
    const dw::Transform& from = attackPoint ? *attackPoint : transform();
    dw::SceneObject* blow = runtime().instantiate(attackPrefab, from.position(), from.rotation());
    if (!blow) return;
    // Done right after creation, so strength, side and shooter are in place before the blow can
    // touch anything.
    if (auto* bullet = blow->getComponent<BulletStatusC>())
        bullet->Setting(str, matk, tags::kPlayer, &object());
}

dw::Routine AttackTriggerC::MeleeDash() {
    meleefwd = true;
    co_await dw::waitSeconds(kLungeSeconds);
    meleefwd = false;
}

// --- Finisher, flinch, settings ------------------------------------------------------------

void AttackTriggerC::Attack() {
    if (attackCombo.empty()) return;
    ++conCombo;
    // HitStop begins a hold only at time scale 1, so blows that land while this scale is lower add
    // no stop of their own.
    runtime().time().setTimeScale(kFinisherTimeScale);
    if (dw::Transform* target = Object.get()) {
        // The creature turns about its upright axis only: it stays level on the ground.
        Vec3 at = target->position();
        at.y = transform().position().y;
        // Standing on the target gives no direction to turn to, so the heading is kept.
        if (glm::length(at - transform().position()) > 1e-4f) transform().lookAt(at);
    }
    if (AttackCam) AttackCam->setActive(true);
    StatusC::Power = true;
    startRoutine(AttackCombo(), "AttackCombo");
    // The end of the slow motion is booked apart from the combo, so normal time returns even when
    // runCombo stops at an empty slot.
    invoke([this] { endSlowMotion(); }, kFinisherSeconds, "Finisher");
}

void AttackTriggerC::endSlowMotion() {
    runtime().time().setTimeScale(1.0f);
    if (Maincam) Maincam->object().setActive(true);
    if (AttackCam) AttackCam->setActive(false);
}

void AttackTriggerC::Flinch(Vec3 dir) {
    // A creature without a status, or with no health left, is knocked back without a cry.
    if (sound.hurtVoice && status_ && status_->health > 0) playVoice(sound.hurtVoice);
    // Not normalised: the length of dir scales the push, so a vector of length 2 moves the
    // creature twice as fast as one of length 1.
    knock = dir;
    startRoutine(KnockBack(), "KnockBack");
    if (!useKinetix && hurt) {
        if (dw::Animation* anim = modelAnimation()) {
            if (!anim->hasClip(hurt->name())) anim->addClip(hurt);
            anim->playQueued(hurt->name(), dw::QueueMode::PlayNow);
        }
    }
}

dw::Routine AttackTriggerC::KnockBack() {
    flinch = true;
    co_await dw::waitSeconds(kKnockbackSeconds);
    flinch = false;
}

void AttackTriggerC::WhileAttackSet(int watk) {
    // Any number but 1 and 2 gives MeleeFwd, so 0 and 7 do the same.
    whileAttack = watk == 1   ? whileAtk::Immobile
                  : watk == 2 ? whileAtk::WalkFree
                              : whileAtk::MeleeFwd;
}

// --- Contacts ------------------------------------------------------------------------------

void AttackTriggerC::onTriggerEnter(dw::Collider& other) {
    dw::SceneObject& o = other.object();
    if (o.compareTag(tags::kHuman)) {
        // Effects go by position in bloodParticles: 0 for a human, 1 for a fish, 2 for the water
        // effect made in awake. A list too short for the prey just leaves its effect out.
        swallow(o, bloodParticles.size() > 0 ? bloodParticles[0] : nullptr, MissionTallies::human);
    } else if (o.compareTag(tags::kFish)) {
        swallow(o, bloodParticles.size() > 1 ? bloodParticles[1] : nullptr, MissionTallies::fish);
    } else if (o.compareTag(tags::kDiamond)) {
        collectDiamond(o);
    }
}

// The tally refers to the mission counter itself, so the count outlives the creature.
void AttackTriggerC::swallow(dw::SceneObject& prey, const dw::TemplateRef& effect, int& tally) {
    // A prey met by several of the creature's colliders in one step is swallowed once.
    if (prey.isDestroying()) return;
    dw::Runtime& rt = runtime();
    if (effect) rt.instantiate(effect, prey.transform().position(), prey.transform().rotation());
    rt.destroy(prey);
    ++tally;
    MissionTallies::Isdead = true;
}

void AttackTriggerC::collectDiamond(dw::SceneObject& diamond) {
    // A diamond stays a moment for its sound, but it is taken once: touching it again in that
    // moment does not count it again.
    std::erase_if(takenDiamonds_, [](const dw::Ref<dw::SceneObject>& d) { return !d; });
    for (const auto& taken : takenDiamonds_) {
        if (taken.get() == &diamond) return;
    }
    takenDiamonds_.emplace_back(diamond);
    if (auto* voice = diamond.getComponent<dw::AudioSource>()) voice->play();
    runtime().destroy(diamond, kDiamondDelay);
    ++MissionTallies::diamond;
    MissionTallies::Isdead = true;
}

// Set on every stay and not just on entry: with two overlapping waters, leaving one clears the
// flag and the next stay in the other sets it again.
void AttackTriggerC::onTriggerStay(dw::Collider& other) {
    if (!other.object().compareTag(tags::kWater)) return;
    stayWater = true;
    showWaterEffect(true);
}

void AttackTriggerC::onTriggerExit(dw::Collider& other) {
    if (!other.object().compareTag(tags::kWater)) return;
    stayWater = false;
    showWaterEffect(false);
}

void AttackTriggerC::onDisable() {
    // A creature that leaves the scene (destroyed, deactivated, the scene reloaded) gets no
    // exit from the water it was in; the flag must not outlive it.
    stayWater = false;
}

void AttackTriggerC::showWaterEffect(bool shown) {
    // Called at each stay in water, so the state is compared first and setActive runs only on a
    // change.
    if (dw::SceneObject* fx = waterEffect_.get(); fx && fx->activeSelf() != shown)
        fx->setActive(shown);
}

// --- Helpers -------------------------------------------------------------------------------

void AttackTriggerC::setMotorControl(bool on) {
    if (motor_) motor_->canControl = on;
}

void AttackTriggerC::playVoice(const std::shared_ptr<dw::AudioClip>& clip) {
    if (!clip) return;
    if (auto* source = getComponent<dw::AudioSource>()) {
        source->clip = clip;
        source->play();
    }
}

// Falls back to the creature when the model is unset or gone; the clip player must sit on that
// very object, as children are not searched.
dw::Animation* AttackTriggerC::modelAnimation() const {
    dw::SceneObject* model = mainModel ? mainModel.get() : &object();
    return model->getComponent<dw::Animation>();
}

// --- Registration --------------------------------------------------------------------------

DW_ENUM(AttackTriggerC::whileAtk, {{"MeleeFwd", AttackTriggerC::whileAtk::MeleeFwd},
                                   {"Immobile", AttackTriggerC::whileAtk::Immobile},
                                   {"WalkFree", AttackTriggerC::whileAtk::WalkFree}});
DW_ENUM(AttackTriggerC::AimType, {{"Normal", AttackTriggerC::AimType::Normal},
                                  {"Raycast", AttackTriggerC::AimType::Raycast}});

DW_RECORD(AttackTriggerC::AtkSound) {
    r.field("attackComboVoice", &AttackTriggerC::AtkSound::attackComboVoice)
        .field("magicCastVoice", &AttackTriggerC::AtkSound::magicCastVoice)
        .field("hurtVoice", &AttackTriggerC::AtkSound::hurtVoice);
}

// The strings are the names that content and messages use, so they must stay as they are when a
// member is renamed. Running state such as conCombo and nextFire is listed beside the settings, so
// content can set its starting value.
DW_COMPONENT(AttackTriggerC) {
    c.field("mainModel", &AttackTriggerC::mainModel)
        .field("attackPoint", &AttackTriggerC::attackPoint)
        .field("cameraZoomPoint", &AttackTriggerC::cameraZoomPoint)
        .field("attackPrefab", &AttackTriggerC::attackPrefab)
        .field("useKinetix", &AttackTriggerC::useKinetix)
        .field("whileAttack", &AttackTriggerC::whileAttack)
        .field("aimingType", &AttackTriggerC::aimingType)
        .field("skillPrefab", &AttackTriggerC::skillPrefab)
        .field("skillIcon", &AttackTriggerC::skillIcon)
        .field("skillIconSize", &AttackTriggerC::skillIconSize)
        .field("skillDelay", &AttackTriggerC::skillDelay)
        .field("skillAnimation", &AttackTriggerC::skillAnimation)
        .field("skillAnimationSpeed", &AttackTriggerC::skillAnimationSpeed)
        .field("manaCost", &AttackTriggerC::manaCost)
        .field("atkDelay", &AttackTriggerC::atkDelay)
        .field("freeze", &AttackTriggerC::freeze)
        .field("attackSpeed", &AttackTriggerC::attackSpeed)
        .field("nextFire", &AttackTriggerC::nextFire)
        .field("atkDelay1", &AttackTriggerC::atkDelay1)
        .field("attackCombo", &AttackTriggerC::attackCombo)
        .field("attackCombo1", &AttackTriggerC::attackCombo1)
        .field("attackAnimationSpeed", &AttackTriggerC::attackAnimationSpeed)
        .field("hurt", &AttackTriggerC::hurt)
        .field("detectRange", &AttackTriggerC::detectRange)
        .field("meleefwd", &AttackTriggerC::meleefwd)
        .field("isCasting", &AttackTriggerC::isCasting)
        .field("c", &AttackTriggerC::c)
        .field("conCombo", &AttackTriggerC::conCombo)
        .field("Maincam", &AttackTriggerC::Maincam)
        .field("attackPointPrefab", &AttackTriggerC::attackPointPrefab)
        .field("str", &AttackTriggerC::str)
        .field("matk", &AttackTriggerC::matk)
        .field("flinch", &AttackTriggerC::flinch)
        .field("knock", &AttackTriggerC::knock)
        .field("sound", &AttackTriggerC::sound)
        .field("pet", &AttackTriggerC::pet)
        .field("AttackCam", &AttackTriggerC::AttackCam)
        .field("Object", &AttackTriggerC::Object)
        .field("bloodParticles", &AttackTriggerC::bloodParticles)
        .message("Attack", &AttackTriggerC::Attack)
        .message("Flinch", &AttackTriggerC::Flinch)
        .message("WhileAttackSet", &AttackTriggerC::WhileAttackSet);
}
