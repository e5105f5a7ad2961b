// The creature's shipped content: its template and the templates it names, its clips (every
// track moves a part the model has), and the sandbox scene with everything a person needs to
// try each move.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/FileScene.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/touch/TouchButton.h"
#include "engine/touch/TouchPad.h"
#include "engine/touch/TouchStick.h"
#include "engine/ui/Button.h"
#include "game/arpg/BulletStatusC.h"
#include "game/arpg/EffectLifetimeC.h"
#include "game/combat/AttackTriggerC.h"
#include "game/combat/BulletShotC.h"
#include "game/combat/DamageAreaC.h"
#include "game/combat/HealthBarC.h"
#include "game/combat/StatusC.h"
#include "game/common/StaticsReset.h"
#include "game/foundation/ARPGcameraC.h"
#include "game/foundation/CharacterMotorC.h"
#include "game/player/CreatureClips.h"
#include "game/player/PlayerAnimationC.h"
#include "game/player/PlayerInputControllerC.h"
#include "tests/support/TemplateMaker.h"

namespace {

class PlayerContent : public testing::Test {
protected:
    PlayerContent() {
        dw::Log::setEcho(false);
        StaticsReset::resetAll();
    }
    ~PlayerContent() override { StaticsReset::resetAll(); }

    dw::SceneObject* make(const std::string& name) {
        return dw::test::makeFromTemplate(*library, rt, name, {0, 19, 0});
    }

    std::shared_ptr<dw::ContentLibrary> library = dw::ContentLibrary::open(DW_CONTENT_DIR);
    dw::Runtime rt;
};

TEST_F(PlayerContent, TheCreatureCarriesEverythingItPlaysWith) {
    dw::SceneObject* p = make("Player");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name(), "Player");
    EXPECT_EQ(p->tag(), "Player");
    EXPECT_NE(p->getComponent<dw::CharacterController>(), nullptr);
    EXPECT_NE(p->getComponent<CharacterMotorC>(), nullptr);
    EXPECT_NE(p->getComponent<StatusC>(), nullptr);
    EXPECT_NE(p->getComponent<PlayerInputControllerC>(), nullptr);
    EXPECT_NE(p->getComponent<PlayerAnimationC>(), nullptr);
    EXPECT_NE(p->getComponent<HealthBarC>(), nullptr);
    EXPECT_NE(p->getComponent<dw::AudioSource>(), nullptr);
    auto* mouth = p->getComponent<dw::SphereCollider>();
    ASSERT_NE(mouth, nullptr);
    EXPECT_TRUE(mouth->isTrigger);

    auto* attack = p->getComponent<AttackTriggerC>();
    ASSERT_NE(attack, nullptr);
    EXPECT_FALSE(attack->freeze);
    ASSERT_TRUE(attack->attackPoint);
    EXPECT_EQ(attack->attackPoint->object().name(), "AttackPoint");
    ASSERT_TRUE(attack->mainModel);
    EXPECT_EQ(attack->mainModel->name(), "Model");
    ASSERT_TRUE(attack->AttackCam);
    EXPECT_FALSE(attack->AttackCam->activeSelf());
    EXPECT_NE(attack->AttackCam->getComponent<dw::Camera>(), nullptr);
    ASSERT_NE(attack->hurt, nullptr);
    for (const auto& c : attack->attackCombo) EXPECT_NE(c, nullptr);
    for (const auto& c : attack->attackCombo1) EXPECT_NE(c, nullptr);
    ASSERT_EQ(attack->bloodParticles.size(), 3u);
    for (const auto& fx : attack->bloodParticles) EXPECT_NE(fx, nullptr);
    ASSERT_NE(attack->waterEffect(), nullptr);
    EXPECT_NE(attack->sound.hurtVoice, nullptr);

    // The blow it launches carries the damage and flies.
    ASSERT_NE(attack->attackPrefab, nullptr);
    dw::SceneObject* blow = rt.instantiate(attack->attackPrefab, {}, dw::kIdentity);
    ASSERT_NE(blow, nullptr);
    EXPECT_NE(blow->getComponent<BulletStatusC>(), nullptr);
    EXPECT_NE(blow->getComponent<BulletShotC>(), nullptr);

    const auto* status = p->getComponent<StatusC>();
    EXPECT_GT(status->addAtk, 0) << "blows draw their damage from it";
    ASSERT_FALSE(status->deathBody.empty());
    EXPECT_NE(status->deathBody[0], nullptr);
}

TEST_F(PlayerContent, EveryClipTrackMovesAPartOfTheModel) {
    dw::SceneObject* p = make("Player");
    ASSERT_NE(p, nullptr);
    dw::Transform* modelRoot = p->transform().find("Model");
    ASSERT_NE(modelRoot, nullptr);
    auto* anim = modelRoot->object().getComponent<dw::Animation>();
    ASSERT_NE(anim, nullptr);
    dw::SceneObject* bubbles = make("WaterBubbles");
    ASSERT_NE(bubbles, nullptr);
    for (const char* name : CreatureClips::names()) {
        SCOPED_TRACE(name);
        auto clip = dw::Resources::get<dw::AnimationClip>(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.0f);
        const dw::Transform& root =
            std::string(name) == "creature_bubbles" ? bubbles->transform() : *modelRoot;
        for (const dw::TransformTrack& track : clip->tracks())
            EXPECT_NE(root.find(track.path()), nullptr) << track.path();
        if (std::string(name) != "creature_bubbles") {
            EXPECT_TRUE(anim->hasClip(name));
        }
    }
    EXPECT_EQ(CreatureClips::byName("nothing"), nullptr);
}

TEST_F(PlayerContent, TheCreaturesOtherTemplatesBuild) {
    for (const char* name : {"BloodCloud", "FishBlood"}) {
        SCOPED_TRACE(name);
        dw::SceneObject* o = make(name);
        ASSERT_NE(o, nullptr);
        EXPECT_NE(o->getComponent<EffectLifetimeC>(), nullptr) << "goes by itself";
    }
    for (const char* name : {"PlayerCarcass", "TargetCarcass"}) {
        SCOPED_TRACE(name);
        dw::SceneObject* o = make(name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->tag(), "ragdol") << "edible";
    }
    dw::SceneObject* cam = make("OrbitCamera");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->name(), "MainCamera");
    EXPECT_EQ(cam->tag(), "MainCamera");
    EXPECT_NE(cam->getComponent<ARPGcameraC>(), nullptr);
    EXPECT_NE(cam->getComponent<dw::Camera>(), nullptr);
}

TEST_F(PlayerContent, TheSandboxHasAPlaceForEveryMove) {
    rt.scenes().add(library->sceneFile("sandbox"));
    ASSERT_TRUE(rt.loadSceneNow(0)) << rt.lastSceneError();
    // The buttons are counted as the scene is built, before the water volumes show or hide the
    // rise and sink buttons.
    std::vector<std::string> buttons;
    std::vector<int> keys;
    for (auto* b : rt.findObjectsOfType<dw::TouchButton>()) {
        if (!b->buttonName.empty()) buttons.push_back(b->buttonName);
        if (b->key) keys.push_back(b->key);
    }
    rt.step(1.0f / 60.0f);  // the spawner makes the creature

    dw::SceneObject* player = rt.findWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->name(), "Player");
    EXPECT_NE(rt.findWithTag("MainCamera"), nullptr);
    EXPECT_EQ(player->getComponent<AttackTriggerC>()->Maincam.get(),
              &rt.findWithTag("MainCamera")->transform());

    struct Target {
        const char* name;
        int layer;
    };
    for (const Target& t :
         {Target{"MermaidTarget", 8}, Target{"SharkTarget", 9}, Target{"DolphinTarget", 10}}) {
        SCOPED_TRACE(t.name);
        dw::SceneObject* o = rt.find(t.name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->tag(), "Enemy");
        EXPECT_EQ(o->layer(), t.layer);
        auto* status = o->getComponent<StatusC>();
        ASSERT_NE(status, nullptr);
        ASSERT_FALSE(status->deathBody.empty());
        EXPECT_NE(status->deathBody[0], nullptr);
    }
    EXPECT_GE(rt.findObjectsWithTag("human").size(), 2u);
    EXPECT_GE(rt.findObjectsWithTag("fish").size(), 2u);
    EXPECT_GE(rt.findObjectsWithTag("Water").size(), 2u);
    EXPECT_EQ(rt.find("Wall")->tag(), "Wall");
    EXPECT_EQ(rt.findObjectsOfType<DamageAreaC>().size(), 1u);
    for (const char* name : {"SeaFloor", "SteepSlope", "Ramp", "Step", "Ledge", "Sun"})
        EXPECT_NE(rt.find(name), nullptr) << name;

    EXPECT_EQ(rt.findObjectsOfType<dw::TouchStick>().size(), 1u);
    EXPECT_EQ(rt.findObjectsOfType<dw::TouchPad>().size(), 1u);
    for (const char* name : {"Fire1", "Fire2", "Fire3", "Jump"})
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), name), buttons.end()) << name;
    for (int k : {304, 282, 283})
        EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;

    dw::SceneObject* finisher = rt.find("Finisher");
    ASSERT_NE(finisher, nullptr);
    auto* button = finisher->getComponent<dw::Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->onClick.sceneCalls.size(), 1u);
    EXPECT_EQ(button->onClick.sceneCalls[0].targetTag, "Player") << "the creature made at start";
    EXPECT_EQ(button->onClick.sceneCalls[0].message, "Attack");
}

}  // namespace
