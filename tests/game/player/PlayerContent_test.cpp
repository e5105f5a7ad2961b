// The creature's shipped content: its template and the templates it names, and its clips (every
// track moves a part the model has). The sandbox scene is checked with the world's content.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/arpg/BulletStatusC.h"
#include "game/arpg/EffectLifetimeC.h"
#include "game/combat/AttackTriggerC.h"
#include "game/combat/BulletShotC.h"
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

}  // namespace
