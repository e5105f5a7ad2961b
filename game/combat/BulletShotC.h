#pragma once
// BulletShotC: flies a blow straight ahead at a fixed speed, removes it after a fixed time, and
// stops it at walls. The damage itself is the business of the blow's BulletStatusC.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

class BulletShotC : public dw::Component {
public:
    /// Units per second.
    float Speed = 20.0f;
    /// Flight direction in the blow's own frame.
    dw::Vec3 relativeDirection{0.0f, 0.0f, 1.0f};
    /// Seconds of game time until the blow removes itself.
    float duration = 1.0f;
    /// Not read here: the side of a blow lives in its BulletStatusC.
    std::string shooterTag = "Player";
    /// Made where the blow meets a wall; replaced at start by the BulletStatusC's hitEffect.
    dw::TemplateRef hitEffect;

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(dw::Collider& other) override;

private:
    void takeHitEffect();
    bool tookHitEffect_ = false;
};
