#pragma once
// A tiny world for the tests of the creature: a floor, the orbit camera and the creature with the
// combat components it carries in the game (controller, mouth volume, motor, status, attack
// controller, voice) and a model child with the clip animation player. The player's tests add
// their components through addDrivers. The runtime runs frames of 1/64 s with a fixed step of
// the same length, so every frame runs one motor step and every wait ends on a known frame.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/arpg/BulletStatusC.h"
#include "game/combat/AttackTriggerC.h"
#include "game/combat/StatusC.h"
#include "game/common/StaticsReset.h"
#include "game/foundation/ARPGcameraC.h"
#include "game/foundation/CharacterMotorC.h"

namespace combattest {

inline constexpr float kDt = 1.0f / 64.0f;

/// A clip that moves nothing, of a length.
inline std::shared_ptr<dw::AnimationClip> clip(const std::string& name, float length,
                                               dw::WrapMode mode = dw::WrapMode::Once) {
    auto c = std::make_shared<dw::AnimationClip>(name, length, mode);
    c->track("").addPositionKey(0.0f, dw::Vec3(0.0f));
    return c;
}

/// Remembers the game time at which each blow was made.
struct BlowProbe : dw::Component {
    static std::vector<float>& launched() {
        static std::vector<float> times;
        return times;
    }
    void awake() override { launched().push_back(time().time()); }
};

class CreatureScene : public testing::Test {
protected:
    CreatureScene() {
        dw::Log::setEcho(false);
        dw::Log::clear();
        StaticsReset::resetAll();
        BlowProbe::launched().clear();
        rt.time().setFixedDeltaTime(kDt);
        input = &rt.service<dw::Input>();
        blow = dw::makeRecipe("Blow", [](dw::SceneObject& root) {
            root.addComponent<BulletStatusC>();
            root.addComponent<BlowProbe>();
        });
    }
    ~CreatureScene() override { StaticsReset::resetAll(); }

    /// A level floor whose top is at `top`.
    dw::SceneObject& floor(float top = 0.0f, float halfWidth = 60.0f) {
        dw::SceneObject& o = rt.createObject("Floor");
        o.transform().setPosition({0.0f, top - 0.5f, 0.0f});
        o.addComponent<dw::BoxCollider>().size = {2.0f * halfWidth, 1.0f, 2.0f * halfWidth};
        return o;
    }

    /// The main camera with its orbit camera, behind the origin.
    ARPGcameraC& camera() {
        dw::SceneObject& o = rt.createObject("MainCamera");
        o.setTag("MainCamera");
        o.transform().setPositionAndRotation({0.0f, 3.0f, -6.0f},
                                             dw::eulerToQuat({10.0f, 0.0f, 0.0f}));
        o.addComponent<dw::Camera>();
        orbit = &o.addComponent<ARPGcameraC>();
        return *orbit;
    }

    /// A trigger volume (a box) with a tag.
    dw::SceneObject& volume(const std::string& name, const std::string& tag, dw::Vec3 center,
                            dw::Vec3 size) {
        dw::SceneObject& o = rt.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(center);
        auto& box = o.addComponent<dw::BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        return o;
    }

    /// The creature at `feet`, facing +Z. `configure` runs before any component wakes, as the
    /// fields of a scene file are read before; the creature's first frame runs before return
    /// unless `firstFrame` is false.
    dw::SceneObject& creature(dw::Vec3 feet = {0.0f, 0.05f, 0.0f},
                              const std::function<void()>& configure = {}, bool firstFrame = true) {
        {
            dw::BuildScope scope(rt);
            player = &rt.createObject("Player");
            player->setTag("Player");
            player->transform().setPosition(feet);
            auto& cc = player->addComponent<dw::CharacterController>();
            cc.center = {0.0f, 1.0f, 0.0f};
            cc.radius = 0.5f;
            controller = &cc;
            auto& mouth = player->addComponent<dw::SphereCollider>();
            mouth.isTrigger = true;
            mouth.radius = 0.8f;
            mouth.center = {0.0f, 1.0f, 0.8f};
            motor = &player->addComponent<CharacterMotorC>();
            status = &player->addComponent<StatusC>();
            status->addAtk = 20;
            status->addMatk = 7;
            attack = &player->addComponent<AttackTriggerC>();
            addDrivers();
            voice = &player->addComponent<dw::AudioSource>();
            voice->playOnAwake = false;

            model = &rt.createObject("Model", &player->transform());
            anim = &model->addComponent<dw::Animation>();
            anim->playAutomatically = false;
            for (auto* c : {&idle, &run, &walk, &hurt, &bite1, &bite2, &bite3, &roll})
                anim->addClip(*c);

            point = &rt.createObject("AttackPoint", &player->transform());
            point->transform().setLocalPosition({0.0f, 1.0f, 1.2f});

            attack->mainModel = model;
            attack->attackPoint = &point->transform();
            attack->attackPrefab = blow;
            attack->attackCombo = {bite1, bite2, bite3};
            attack->attackCombo1 = {bite1, bite2, bite3};
            attack->hurt = hurt;
            configureDrivers();
            if (configure) configure();
        }
        if (firstFrame) step();
        return *player;
    }

    /// Adds the components that drive the creature (after the attack controller, before the
    /// voice); none here.
    virtual void addDrivers() {}
    /// Sets the drivers' fields, before `configure` of creature.
    virtual void configureDrivers() {}

    /// Frames of another length from now on (the fixed step follows).
    void setFrameTime(float dt) {
        frameDt = dt;
        rt.time().setFixedDeltaTime(dt);
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) rt.step(frameDt);
    }
    /// Whole frames until at least `seconds` of game time have passed (at time scale 1).
    void advance(float seconds) { step(static_cast<int>(std::ceil(seconds / frameDt - 1e-4f))); }
    /// Frames until the creature stands on the floor.
    void settle() {
        for (int i = 0; i < 100 && !controller->isGrounded(); ++i) step();
    }

    void button(const char* name, bool held) {
        input->setButton(name, dw::InputSource::Script, held);
    }
    void axis(const char* name, float value) {
        input->setAxis(name, dw::InputSource::Script, value);
    }
    void key(dw::KeyCode k, bool held) { input->setKey(k, held); }

    [[nodiscard]] dw::Vec3 position() const { return player->transform().position(); }
    [[nodiscard]] int blows() const { return static_cast<int>(BlowProbe::launched().size()); }

    dw::Runtime rt;
    float frameDt = kDt;
    dw::Input* input = nullptr;
    dw::TemplateRef blow;
    std::shared_ptr<dw::AnimationClip> idle = clip("idle", 1.0f, dw::WrapMode::Loop);
    std::shared_ptr<dw::AnimationClip> run = clip("run", 0.8f, dw::WrapMode::Loop);
    std::shared_ptr<dw::AnimationClip> walk = clip("walk", 1.2f, dw::WrapMode::Loop);
    std::shared_ptr<dw::AnimationClip> hurt = clip("hurt", 0.4f);
    std::shared_ptr<dw::AnimationClip> bite1 = clip("bite1", 0.5f);
    std::shared_ptr<dw::AnimationClip> bite2 = clip("bite2", 0.6f);
    std::shared_ptr<dw::AnimationClip> bite3 = clip("bite3", 0.7f);
    std::shared_ptr<dw::AnimationClip> roll = clip("roll", 0.5f);

    ARPGcameraC* orbit = nullptr;
    dw::SceneObject* player = nullptr;
    dw::SceneObject* model = nullptr;
    dw::SceneObject* point = nullptr;
    dw::CharacterController* controller = nullptr;
    CharacterMotorC* motor = nullptr;
    StatusC* status = nullptr;
    AttackTriggerC* attack = nullptr;
    dw::AudioSource* voice = nullptr;
    dw::Animation* anim = nullptr;
};

}  // namespace combattest
