#pragma once
// A tiny world for the enemy AI and the creatures around it: a runtime stepped at 1/32 s frames
// (exact in binary, so waits land on known frames), a stand-in for the character status, the
// player's creature on the hunted layer, and enemies made on demand. The blow an enemy launches
// records when it was made and what it was handed.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "game/arpg/BulletStatusC.h"
#include "game/common/Layers.h"
#include "game/common/StaticsReset.h"
#include "game/foundation/AIsetC.h"
#include "game/foundation/FighterStatus.h"
#include "game/foundation/PatrolSwitch.h"

namespace enemytest {

/// The character status as the AI sees it, with its values in plain fields.
struct FakeStatus : dw::Component, FighterStatus {
    int atk = 12;
    int matk = 7;
    int health = 100;
    int maxHealth = 100;
    bool freeze = false;
    bool silence = false;
    dw::Ref<dw::SceneObject> model;
    bool kinetix = false;
    std::string name = "Shark";

    std::string OnDamage(int amount, int) override {
        health -= amount;
        return std::to_string(amount);
    }
    std::string OnMagicDamage(int amount, int e) override { return OnDamage(amount, e); }
    [[nodiscard]] int currentHealth() const override { return health; }
    [[nodiscard]] int maximumHealth() const override { return maxHealth; }
    [[nodiscard]] const std::string& displayName() const override { return name; }
    [[nodiscard]] int attackPower() const override { return atk; }
    [[nodiscard]] int magicPower() const override { return matk; }
    [[nodiscard]] bool isFrozen() const override { return freeze; }
    [[nodiscard]] bool isSilenced() const override { return silence; }
    void restoreFullHealth() override { health = maxHealth; }
    void setModel(const dw::Ref<dw::SceneObject>& m, bool k) override {
        model = m;
        kinetix = k;
    }
};

/// The patrol as the AI sees it: remembers the run request.
struct FakePatrol : dw::Component, PatrolSwitch {
    bool run = false;
    int requests = 0;
    void setRun(bool r) override {
        run = r;
        ++requests;
    }
};

/// One blow as it was made.
struct Blow {
    float time;
    dw::Vec3 position;
    BulletStatusC* bullet;
};

class EnemyScene : public testing::Test {
protected:
    static constexpr float kDt = 1.0f / 32.0f;

    EnemyScene() {
        dw::Log::setEcho(false);
        dw::Log::clear();
        StaticsReset::resetAll();
    }
    ~EnemyScene() override { StaticsReset::resetAll(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.step(kDt);
    }
    /// Steps whole frames until at least `seconds` of game time have passed.
    void advance(float seconds) { frames(static_cast<int>(std::ceil(seconds / kDt - 1e-4f))); }
    [[nodiscard]] float now() { return rt.time().time(); }
    /// Removes everything made so far, for the next case of a table.
    void clear() {
        for (dw::SceneObject* o : rt.rootObjects()) rt.destroy(*o);
        frames(1);
        blows.clear();
    }

    /// The player's creature: a 2 m controller on the hunted layer, tagged "Player".
    dw::SceneObject& creature(dw::Vec3 at, const std::string& tag = "Player",
                              int layer = layers::kHunted) {
        dw::SceneObject& o = rt.createObject(tag == "Player" ? "Player" : tag + "Target");
        o.setTag(tag);
        o.setLayer(layer);
        o.transform().setPosition(at);
        o.addComponent<dw::CharacterController>().center = {0.0f, 1.0f, 0.0f};
        return o;
    }

    /// The blow enemies launch: a BulletStatusC that records itself when made.
    dw::TemplateRef blow() {
        return dw::makeRecipe("Bite", [this](dw::SceneObject& root) {
            blows.push_back(
                {now(), root.transform().position(), &root.addComponent<BulletStatusC>()});
        });
    }

    /// An enemy at `at` facing +Z, with the fake status, a controller, an audio source and a
    /// model with the named clips; set up (started) before it returns.
    AIsetC& enemy(dw::Vec3 at, bool aggressive, const std::string& name = "Shark") {
        {
            dw::BuildScope scope(rt);
            dw::SceneObject& o = rt.createObject(name);
            o.setLayer(layers::kShark);
            o.transform().setPosition(at);
            auto& cc = o.addComponent<dw::CharacterController>();
            cc.height = 1.6f;
            cc.radius = 0.5f;
            status = &o.addComponent<FakeStatus>();
            voice = &o.addComponent<dw::AudioSource>();
            voice->playOnAwake = false;
            model = &rt.createObject("Model", &o.transform());
            anim = &model->addComponent<dw::Animation>();
            ai = &o.addComponent<AIsetC>();
            ai->Agressive = aggressive;
            ai->mainModel = model;
            ai->movingAnimation = clip("swim");
            ai->idleAnimation = clip("idle");
            ai->attackAnimation = clip("bite", dw::WrapMode::Once);
            ai->hurtAnimation = clip("hurt", dw::WrapMode::Once);
            ai->bulletPrefab = blow();
        }
        frames(1);
        return *ai;
    }

    static std::shared_ptr<dw::AnimationClip> clip(const std::string& name,
                                                   dw::WrapMode wrap = dw::WrapMode::Loop) {
        return std::make_shared<dw::AnimationClip>(name, 0.5f, wrap);
    }

    dw::Runtime rt;
    AIsetC* ai = nullptr;
    FakeStatus* status = nullptr;
    dw::AudioSource* voice = nullptr;
    dw::SceneObject* model = nullptr;
    dw::Animation* anim = nullptr;
    std::vector<Blow> blows;
};

}  // namespace enemytest
