// The shipped templates of blows, pop-ups and effects load without errors and carry the parts
// the game relies on.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/arpg/BulletStatusC.h"
#include "game/arpg/DamagePopupC.h"
#include "game/arpg/EffectLifetimeC.h"
#include "game/arpg/HitFeedbackC.h"
#include "game/combat/AbnormalStatAttackC.h"
#include "game/combat/BulletShotC.h"
#include "tests/support/TemplateMaker.h"

namespace {

// Builds objects from the shipped content by template name and checks that the components and
// settings used in play are there. Each test gets a fresh library and runtime, and make places the
// object at (1, 2, 3), so a template that ignores its given position shows up. Apart from the hit
// spark, which is run until it is gone, nothing is simulated: the objects are inspected as they
// were built.
class ShippedTemplates : public testing::Test {
protected:
    ShippedTemplates() { dw::Log::setEcho(false); }

    dw::SceneObject* make(const std::string& name) {
        return dw::test::makeFromTemplate(*library, rt, name, {1, 2, 3});
    }

    // The library is declared before the runtime, so it is destroyed after it and outlives the
    // objects built from it.
    std::shared_ptr<dw::ContentLibrary> library = dw::ContentLibrary::open(DW_CONTENT_DIR);
    dw::Runtime rt;
};

TEST_F(ShippedTemplates, DamagePopupCarriesItsText) {
    dw::SceneObject* o = make("DamagePopup");
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->getComponent<DamagePopupC>(), nullptr);
    EXPECT_EQ(o->getComponent<DamagePopupC>()->textStyle.fontSize, 28);
    EXPECT_GT(o->getComponent<DamagePopupC>()->textStyle.outline.w, 0.5f) << "rimmed to read";
}

// No step runs inside the loop, so even a short-lived effect still exists when its position is
// read.
TEST_F(ShippedTemplates, EffectsBuild) {
    for (const char* name : {"HitSpark", "PoisonCloud", "StunStars", "SilenceMark", "WebbedUp"}) {
        SCOPED_TRACE(name);
        dw::SceneObject* o = make(name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->transform().position(), dw::Vec3(1, 2, 3));
    }
    dw::SceneObject* spark = make("HitSpark");
    ASSERT_NE(spark, nullptr);
    dw::Ref<dw::SceneObject> alive = spark;
    EXPECT_NE(spark->getComponent<EffectLifetimeC>(), nullptr);
    // Twelve steps of 1/32 s make 0.375 s, within which the spark has to be gone. The reference
    // turns empty with the destruction, so it can be tested where the plain pointer could not.
    for (int i = 0; i < 12; ++i) rt.step(1.0f / 32.0f);
    EXPECT_FALSE(alive) << "a hit spark removes itself";
}

TEST_F(ShippedTemplates, BlowsCarryTheirDamageFlightAndEffects) {
    for (const char* name : {"PlayerBite", "EnemyBite", "PoisonSpit"}) {
        SCOPED_TRACE(name);
        dw::SceneObject* o = make(name);
        ASSERT_NE(o, nullptr);
        auto* bullet = o->getComponent<BulletStatusC>();
        ASSERT_NE(bullet, nullptr);
        EXPECT_NE(bullet->popup, nullptr);
        EXPECT_NE(bullet->hitEffect, nullptr);
        EXPECT_NE(o->getComponent<BulletShotC>(), nullptr);
        ASSERT_NE(o->getComponent<dw::SphereCollider>(), nullptr);
        // A trigger reports what it touches without pushing it away, and a kinematic body is moved
        // by code instead of forces, so a blow can fly through its target and still register the
        // hit.
        EXPECT_TRUE(o->getComponent<dw::SphereCollider>()->isTrigger);
        EXPECT_TRUE(o->getComponent<dw::Rigidbody>()->isKinematic);
    }
    dw::SceneObject* spit = make("PoisonSpit");
    ASSERT_NE(spit, nullptr);
    ASSERT_NE(spit->getComponent<AbnormalStatAttackC>(), nullptr);
    EXPECT_EQ(spit->getComponent<AbnormalStatAttackC>()->inflictStatus,
              AbnormalStatAttackC::AbStat::Poison);
    EXPECT_EQ(spit->getComponent<BulletStatusC>()->AttackType, BulletStatusC::AtkType::Magic);
    // Being pushed back depends on this flag of the blow, so losing it in the template would
    // change how enemy bites feel without any error.
    EXPECT_TRUE(make("EnemyBite")->getComponent<BulletStatusC>()->flinch);
    // The player's bite is felt: it carries the hit's flash, stop and shake, and the kill's sound.
    auto* feedback = make("PlayerBite")->getComponent<HitFeedbackC>();
    ASSERT_NE(feedback, nullptr);
    EXPECT_NE(feedback->killSound, nullptr);
    // The feedback belongs to the player's own bite. An enemy's bite must not carry it, or its
    // hits would set off the same effects.
    EXPECT_EQ(make("EnemyBite")->getComponent<HitFeedbackC>(), nullptr);
}

}  // namespace
