/*
 * Moves a blow by its transform every frame until its timer or a wall ends it, leaving the
 * BulletStatusC's hit effect at the wall.
 */
#include "game/combat/BulletShotC.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/arpg/BulletStatusC.h"
#include "game/common/Tags.h"

void BulletShotC::awake() {
    // The blow is flown by its transform: physics must not move it, not even in the fixed step
    // that may come before this component starts.
    if (auto* body = getComponent<dw::Rigidbody>()) body->isKinematic = true;
}

void BulletShotC::takeHitEffect() {
    // Set even when there is no BulletStatusC; the hitEffect field then keeps its own value.
    tookHitEffect_ = true;
    if (const BulletStatusC* bullet = getComponent<BulletStatusC>()) hitEffect = bullet->hitEffect;
}

void BulletShotC::start() {
    if (!tookHitEffect_) takeHitEffect();
    runtime().destroy(object(), duration);
}

void BulletShotC::update() {
    // The direction is not normalised, so its length scales Speed: length 2 at Speed 20 flies 40
    // units per second.
    const dw::Vec3 direction = transform().rotation() * relativeDirection;
    transform().setPosition(transform().position() + direction * Speed * time().deltaTime());
}

void BulletShotC::onTriggerEnter(dw::Collider& other) {
    if (!other.object().compareTag(tags::kWall)) return;
    // A wall contact can come before start has run, and the effect must be known by then.
    if (!tookHitEffect_) takeHitEffect();
    if (hitEffect) runtime().instantiate(hitEffect, transform().position(), transform().rotation());
    runtime().destroy(object());
}

DW_COMPONENT(BulletShotC) {
    c.field("Speed", &BulletShotC::Speed)
        .field("relativeDirection", &BulletShotC::relativeDirection)
        .field("duration", &BulletShotC::duration)
        .field("shooterTag", &BulletShotC::shooterTag)
        .field("hitEffect", &BulletShotC::hitEffect);
}
