// The creature's shipped content, which carries components from every folder up to the
// mission's: the creature's template with its eating driver, its family in the den, and what it
// eats (the prey with their eating volumes and the crumbs of a finished meal).

#include <gtest/gtest.h>

#include "ContentScene.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/arpg/AIfriendC.h"
#include "game/arpg/BulletStatusC.h"
#include "game/arpg/DamagePopupC.h"
#include "game/combat/AttackTriggerC.h"
#include "game/combat/BulletShotC.h"
#include "game/combat/HealthBarC.h"
#include "game/combat/StatusC.h"
#include "game/foundation/CharacterMotorC.h"
#include "game/mission/InDen.h"
#include "game/mission/eatgameplay.h"
#include "game/mission/enterINDen.h"
#include "game/mission/findMate.h"
#include "game/mission/show_eatbtn.h"
#include "game/player/PlayerAnimationC.h"
#include "game/player/PlayerInputControllerC.h"
#include "game/player/SwitchAimModeC.h"
#include "game/world/DestroyObjectC.h"
#include "game/world/ModelSkin.h"

namespace missiontest {
namespace {

using CreatureContent = ContentScene;

// The creature is made alone from its template, with no scene around it, so a part missing here is
// missing from the template itself. ASSERT checks stand before pointers that later lines
// dereference; EXPECT checks let the test go on, so one run can report several missing parts.
TEST_F(CreatureContent, TheCreatureCarriesEverythingItPlaysWith) {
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
    // A reference can be set and still point at the wrong child, so each one is first checked for
    // being set, which makes the dereference valid, and then compared by the name of what it
    // points at.
    ASSERT_TRUE(attack->attackPoint);
    EXPECT_EQ(attack->attackPoint->object().name(), "AttackPoint");
    ASSERT_TRUE(attack->mainModel);
    EXPECT_EQ(attack->mainModel->name(), "Model");
    ASSERT_TRUE(attack->AttackCam);
    // The attack camera has to start switched off. activeSelf reads the object's own flag, so the
    // result does not depend on its parents.
    EXPECT_FALSE(attack->AttackCam->activeSelf());
    EXPECT_NE(attack->AttackCam->getComponent<dw::Camera>(), nullptr);
    ASSERT_NE(attack->hurt, nullptr);
    // These two loops only reject null entries and do not pin how many blows a combo has. The
    // blood particles are different: their count is fixed at three first, so their loop cannot
    // pass over an empty list.
    for (const auto& c : attack->attackCombo) EXPECT_NE(c, nullptr);
    for (const auto& c : attack->attackCombo1) EXPECT_NE(c, nullptr);
    ASSERT_EQ(attack->bloodParticles.size(), 3u);
    for (const auto& fx : attack->bloodParticles) EXPECT_NE(fx, nullptr);
    ASSERT_NE(attack->waterEffect(), nullptr);
    EXPECT_NE(attack->sound.hurtVoice, nullptr);

    // The blow it launches carries the damage and flies.
    ASSERT_NE(attack->attackPrefab, nullptr);
    // The template reference being set says nothing about what it builds, so one blow is really
    // made and its components are looked up on the result. Position and rotation are left neutral
    // because no check depends on them.
    dw::SceneObject* blow = rt.instantiate(attack->attackPrefab, {}, dw::kIdentity);
    ASSERT_NE(blow, nullptr);
    EXPECT_NE(blow->getComponent<BulletStatusC>(), nullptr);
    EXPECT_NE(blow->getComponent<BulletShotC>(), nullptr);

    const auto* status = p->getComponent<StatusC>();
    // Strictly above zero: a template that leaves the value at 0 would pass every component check
    // above and still fail here.
    EXPECT_GT(status->addAtk, 0) << "blows draw their damage from it";
    // The list is checked for being empty before its first entry is read, since indexing an empty
    // list is undefined.
    ASSERT_FALSE(status->deathBody.empty());
    EXPECT_NE(status->deathBody[0], nullptr);

    // It switches its aim, and its model eats and drinks.
    EXPECT_NE(p->getComponent<SwitchAimModeC>(), nullptr);
    // The eating driver and the clip player are looked up on the model, not on the root that holds
    // the other components. Moving either one to the root would fail here.
    auto* driver = attack->mainModel->getComponent<eatgameplay>();
    ASSERT_NE(driver, nullptr);
    auto* anim = attack->mainModel->getComponent<dw::Animation>();
    ASSERT_NE(anim, nullptr);
    // Clips are found by exact name. "EndRest" and "End Rest" are two different clips and both are
    // needed: the den ends sleeping and staying with the first, and sitting with the second.
    for (const char* clip : {"Eating", "StartRest", "EndRest", "Go To Sleep", "Rest", "End Rest"})
        EXPECT_TRUE(anim->hasClip(clip)) << clip;
}

// One body checks both relatives, and the trace names the one that failed. The struct holds the
// single thing in which they are expected to differ.
TEST_F(CreatureContent, TheMateAndTheYoungAreTheCreaturesModelInOtherSizesAndSkins) {
    struct Member {
        const char* name;
        bool startsResting;
    };
    for (const Member& m : {Member{"Mate", true}, Member{"Young", false}}) {
        SCOPED_TRACE(m.name);
        dw::SceneObject* o = make(m.name);
        ASSERT_NE(o, nullptr);
        EXPECT_NE(o->getComponent<AIfriendC>(), nullptr) << "follows the creature";
        EXPECT_NE(o->getComponent<dw::CharacterController>(), nullptr);
        // Only the x scale is read, and any value below 1 passes, so the relatives can be resized
        // without touching this test as long as they stay smaller than full size.
        EXPECT_LT(o->transform().localScale().x, 1.0f);
        dw::Transform* model = o->transform().find("Model");
        ASSERT_NE(model, nullptr);
        auto* anim = model->object().getComponent<dw::Animation>();
        ASSERT_NE(anim, nullptr);
        // The same resting clips as the creature's, without "Eating", which the relatives are not
        // required to have.
        for (const char* clip : {"StartRest", "EndRest", "Go To Sleep", "Rest", "End Rest"})
            EXPECT_TRUE(anim->hasClip(clip)) << clip;
        // The comparison works in both directions: it fails when the mate's model lacks findMate
        // and also when the young's model has it.
        EXPECT_EQ(model->object().getComponent<findMate>() != nullptr, m.startsResting);
        auto* skin = model->object().getComponent<ModelSkin>();
        ASSERT_NE(skin, nullptr);
        // Vec4(1) is plain opaque white. Any other tint passes, so the exact colour stays free to
        // change.
        EXPECT_NE(skin->tint, dw::Vec4(1.0f)) << "a colour of its own";
        EXPECT_EQ(skin->renderers.size(), 3u);
        for (const auto& r : skin->renderers) EXPECT_TRUE(r);
    }
}

// The den is made from its own template. The entrance needs both its parts on one object: a
// trigger box and the enterINDen component. The family members are only checked for being there
// under their names, which a rename in the template would break.
TEST_F(CreatureContent, TheDenHasItsEntranceAndTheFamily) {
    dw::SceneObject* den = make("Den");
    ASSERT_NE(den, nullptr);
    dw::Transform* entrance = den->transform().find("DenEntrance");
    ASSERT_NE(entrance, nullptr);
    auto* volume = entrance->object().getComponent<dw::BoxCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger);
    EXPECT_NE(entrance->object().getComponent<enterINDen>(), nullptr);
    for (const char* member : {"Mate", "Young"})
        EXPECT_NE(den->transform().find(member), nullptr) << member;
}

// Each prey is followed along the whole chain: its trigger box, the eating component beside it,
// the pop-up that component refers to, and at last an instance of that pop-up.
TEST_F(CreatureContent, PreyHaveEatingVolumesAndAMealLeavesCrumbsAndItsExperience) {
    for (const char* name : {"Seal", "Turtle"}) {
        SCOPED_TRACE(name);
        dw::SceneObject* o = make(name);
        ASSERT_NE(o, nullptr);
        auto* volume = o->getComponent<dw::BoxCollider>();
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->isTrigger);
        auto* eating = o->getComponent<show_eatbtn>();
        ASSERT_NE(eating, nullptr);
        ASSERT_NE(eating->popup, nullptr);
        dw::SceneObject* popup = rt.instantiate(eating->popup, {}, dw::kIdentity);
        ASSERT_NE(popup, nullptr);
        // The text component may sit anywhere in the pop-up, so the children are searched too.
        // DestroyObjectC is looked for on the root alone; on a child it would not satisfy the
        // check.
        EXPECT_NE(popup->getComponentInChildren<DamagePopupC>(), nullptr) << "the text is set";
        EXPECT_NE(popup->getComponent<DestroyObjectC>(), nullptr) << "the crumbs go by themselves";
    }
}

}  // namespace
}  // namespace missiontest
