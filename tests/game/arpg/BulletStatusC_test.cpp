// The damage a blow carries: drawing it in Setting, and hitting the right targets by side. The
// targets are dummies that take a hit less their defence; how a real status takes it is tested
// with the combat code.

#include "game/arpg/BulletStatusC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "TargetDummy.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/arpg/DamagePopupC.h"
#include "game/arpg/EnemyHealthDisplayC.h"

namespace {

using arpgtest::TargetDummy;

// Hears the push of a blow.
struct FlinchSpy : dw::Component {
    // Keeps every push in the order received, so a test can check both how many came and where
    // each one points.
    std::vector<dw::Vec3> pushes;
    void Flinch(dw::Vec3 dir) { pushes.push_back(dir); }
};
// Ties the message name "Flinch" to the spy's method. The blow knows nothing of FlinchSpy, so a
// push reaches it through this name alone.
const dw::MessageRegistrar<FlinchSpy> kFlinch("Flinch", &FlinchSpy::Flinch);

// Each test gets a fresh Runtime, which owns the objects made here. The helpers hand out plain
// references, valid until a step carries out the object's removal.
class Blow : public testing::Test {
protected:
    Blow() { dw::Log::setEcho(false); }

    // Makes a new object per call, at the origin unless told otherwise. Fields a test leaves alone
    // keep the component's defaults: physical, damage from 10 to below 20, variance 15.
    BulletStatusC& blow(dw::Vec3 at = {0, 0, 0}) {
        dw::SceneObject& o = rt.createObject("blow");
        o.transform().setPosition(at);
        return o.addComponent<BulletStatusC>();
    }
    // Stands two units ahead of a default blow, so the direction from blow to target is defined.
    // The name goes to the object and to the status.
    TargetDummy& character(const char* name, const char* tag, dw::Vec3 at = {0, 0, 2}) {
        dw::SceneObject& o = rt.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        TargetDummy& s = o.addComponent<TargetDummy>();
        s.name = name;
        return s;
    }

    dw::Runtime rt;
};

TEST_F(Blow, SettingTakesTheAttackOfItsKind) {
    BulletStatusC& physical = blow();
    // The first number is the physical attack and the second the magic one. Two different values
    // show which of them was taken.
    physical.Setting(30, 70, "Enemy", nullptr);
    EXPECT_EQ(physical.playerAttack, 30);
    EXPECT_EQ(physical.shooterTag, "Enemy");

    BulletStatusC& magic = blow();
    magic.AttackType = BulletStatusC::AtkType::Magic;
    dw::SceneObject& caster = rt.createObject("caster");
    magic.Setting(30, 70, "Ally", &caster);
    EXPECT_EQ(magic.playerAttack, 70);
    EXPECT_EQ(magic.shooter.get(), &caster);
}

TEST_F(Blow, SettingDrawsWithinTheVarianceBounds) {
    // A fixed seed makes the 2000 draws the same on each run, so the tight bounds below cannot
    // fail by chance.
    rt.random().seed(11);
    int lowest = std::numeric_limits<int>::max();
    int highest = std::numeric_limits<int>::min();
    for (int i = 0; i < 2000; ++i) {
        BulletStatusC& b = blow();
        b.Setting(30, 0, "Player", nullptr);
        lowest = std::min(lowest, b.totalDamage);
        highest = std::max(highest, b.totalDamage);
    }
    // (30 + 10) x 85 / 100 = 34 at the least; (30 + 19) x 114 / 100 = 55 at the most.
    EXPECT_GE(lowest, 34);
    // The inner bounds, 36 here and 53 below, show that the draws reach close to both ends. A
    // formula that always gave 40 would pass the outer bounds alone.
    EXPECT_LE(lowest, 36);
    EXPECT_LE(highest, 55);
    EXPECT_GE(highest, 53);
}

TEST_F(Blow, SettingFormulaInWholeNumbers) {
    struct Case {
        int attack, damage, damageMax, variance, expected;
    };
    // Equal damage and damageMax with variance 0 leave nothing to chance: (30 + 10) x 100 / 100 =
    // 40. The last row adds 10 to the largest int, which must stay there and not wrap to a
    // negative number.
    const std::vector<Case> cases = {
        {30, 10, 10, 0, 40},  // a single value and no spread
        {0, 7, 7, 0, 7},
        {-50, 10, 10, 0, -40},  // a negative attack is carried as it is
        {std::numeric_limits<int>::max(), 10, 10, 0, std::numeric_limits<int>::max()},  // saturates
    };
    for (const Case& c : cases) {
        BulletStatusC& b = blow();
        b.damage = c.damage;
        b.damageMax = c.damageMax;
        b.variance = c.variance;
        b.Setting(c.attack, 0, "Player", nullptr);
        EXPECT_EQ(b.totalDamage, c.expected);
    }
    // The same draws, in the same order, as an independent generator with the same seed.
    rt.random().seed(5);
    // The order of the draws is part of what is checked: first the added damage, then the
    // percentage, both with an exclusive upper end. The division comes last and drops the
    // fraction, so 25 + 13 at 90 percent gives 3420 / 100 = 34.
    dw::Random reference(5);
    BulletStatusC& b = blow();
    b.Setting(25, 0, "Player", nullptr);
    const int r = reference.range(10, 20);
    const int p = reference.range(85, 115);
    EXPECT_EQ(b.totalDamage, (25 + r) * p / 100);
}

TEST_F(Blow, VarianceIsClampedWhenTheBlowStartsAfterTheDraw) {
    // Two blows go past opposite ends of the variance range, 150 and 0. The first step starts them
    // and brings the fields to 100 and 1.
    BulletStatusC& wide = blow();
    wide.variance = 150;
    BulletStatusC& none = blow();
    none.variance = 0;
    none.damageMax = none.damage;
    // Drawn before the first step, while variance is still 0, so the result is exactly 30 + 10 =
    // 40. With the clamped value of 1 a draw of 99 percent could give 39.
    none.Setting(30, 0, "Player", nullptr);
    EXPECT_EQ(none.totalDamage, 40);
    rt.step(1.0f / 32.0f);
    EXPECT_EQ(wide.variance, 100);
    EXPECT_EQ(none.variance, 1);
}

TEST_F(Blow, HitsOnlyTheTargetsOfItsSide) {
    struct Case {
        const char* side;
        const char* target;
        bool hits;
    };
    // The table is not symmetric: a Player blow hits Enemy and innocent, an Ally blow passes
    // Enemy, and an Enemy blow spares innocent. A side or target tag outside the rules, such as
    // Untagged or Wall, gives no hit.
    const std::vector<Case> cases = {
        {"Player", "Enemy", true}, {"Player", "innocent", true}, {"Player", "Player", false},
        {"Player", "Ally", false}, {"Ally", "innocent", true},   {"Ally", "Enemy", false},
        {"Ally", "Player", false}, {"Enemy", "Player", true},    {"Enemy", "Ally", true},
        {"Enemy", "Enemy", false}, {"Enemy", "innocent", false}, {"Untagged", "Enemy", false},
        {"Player", "Wall", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " blow on " << c.target);
        TargetDummy& target = character("target", c.target);
        BulletStatusC& b = blow();
        // Side and damage are set directly and not through Setting, so no random draw takes part
        // and a hit costs exactly 25 of the 1000 health.
        b.shooterTag = c.side;
        b.totalDamage = 25;
        EXPECT_EQ(b.hit(target.object()), c.hits);
        EXPECT_EQ(target.health, c.hits ? 975 : 1000);
        // Asked without a step in between: the blow is marked for removal within hit itself, and
        // its object can still be read here.
        EXPECT_EQ(b.object().isDestroying(), c.hits)
            << "a blow that does not penetrate goes with its hit";
    }
}

TEST_F(Blow, PhysicalAndMagicBlowsCallTheirOwnDamageWithTheirElement) {
    TargetDummy& target = character("shark", "Enemy");
    BulletStatusC& physical = blow();
    physical.totalDamage = 40;
    physical.hit(target.object());

    BulletStatusC& magic = blow();
    magic.AttackType = BulletStatusC::AtkType::Magic;
    magic.element = BulletStatusC::Element::Fire;
    magic.totalDamage = 40;
    magic.hit(target.object());
    // A recorded hit holds whether it was magic, the amount and the element's number. The default
    // element is 0 and Fire is 1, and the list also fixes the order of the calls.
    EXPECT_EQ(target.hits, (std::vector<TargetDummy::Hit>{{false, 40, 0}, {true, 40, 1}}));
}

TEST_F(Blow, ShowsTheDamageDealtAsAPopUp) {
    auto popup =
        dw::makeRecipe("DamagePopup", [](dw::SceneObject& o) { o.addComponent<DamagePopupC>(); });
    TargetDummy& target = character("shark", "Enemy", {4, 0, 3});
    // The pop-up must show what the target really lost, 30 - 5 = 25, and not the 30 the blow
    // carried.
    target.def = 5;
    BulletStatusC& b = blow();
    b.popup = popup;
    b.totalDamage = 30;
    b.hit(target.object());
    // No step has run since the hit, so the pop-up has to exist, with its text set, by the time
    // hit returns.
    auto shown = rt.findObjectsOfType<DamagePopupC>();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->damage, "25");
    EXPECT_EQ(shown[0]->transform().position(), dw::Vec3(4, 0, 3));

    target.dodge = true;
    blow().popup = popup;
    // Fetches the blow made on the line above, as the last one in the list. The first blow is
    // already spent, but no step has removed it yet.
    rt.findObjectsOfType<BulletStatusC>().back()->hit(target.object());
    shown = rt.findObjectsOfType<DamagePopupC>();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]->damage, "Evaded");
}

TEST_F(Blow, HandsTheTargetToTheShootersEnemyHealthDisplay) {
    dw::SceneObject& player = rt.createObject("whale");
    auto& display = player.addComponent<EnemyHealthDisplayC>();
    TargetDummy& target = character("Great White", "Enemy");
    target.maxHealth = 1200;

    BulletStatusC& enemyBlow = blow();
    // The player is given as shooter of an enemy blow on purpose. A display is there to be found,
    // so only the side can keep it from getting the target.
    enemyBlow.Setting(1, 1, "Enemy", &player);
    enemyBlow.shooterTag = "Enemy";
    TargetDummy& self = character("me", "Player");
    enemyBlow.hit(self.object());
    EXPECT_EQ(display.target(), nullptr) << "enemy blows hand nothing over";

    BulletStatusC& b = blow();
    b.Setting(1, 1, "Player", &player);
    b.hit(target.object());
    EXPECT_EQ(display.target(), &target.object());
    // The display gets the name and the maximum health from the target's status, where 1200 was
    // set above.
    EXPECT_EQ(display.targetName(), "Great White");
    EXPECT_EQ(display.targetMaxHealth(), 1200);
    EXPECT_TRUE(display.isShowing());

    BulletStatusC& orphan = blow();  // a shooter that is gone already
    // With no shooter there is no display to look for, yet the hit must still land and return
    // true.
    orphan.Setting(1, 1, "Player", nullptr);
    EXPECT_TRUE(orphan.hit(target.object()));
}

TEST_F(Blow, MakesItsHitEffectAtTheBlow) {
    auto spark = dw::makeRecipe("Spark", [](dw::SceneObject& o) { o.setTag("fx"); });
    TargetDummy& target = character("shark", "Enemy");
    // Placed and turned away from the defaults, so an effect made at the target, at (0, 0, 2), or
    // left unturned would be noticed.
    BulletStatusC& b = blow({1, 2, 3});
    b.transform().setEulerAngles({0, 30, 0});
    b.hitEffect = spark;
    b.hit(target.object());
    dw::SceneObject* fx = rt.findWithTag("fx");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform().position(), dw::Vec3(1, 2, 3));
    EXPECT_LT(dw::angleBetween(fx->transform().rotation(), b.transform().rotation()), 0.01f);
}

TEST_F(Blow, FlinchPushesAlongTheUnitVectorFromBlowToTarget) {
    // The offset (3, 0, 4) has length 5, so the unit vector is (0.6, 0, 0.8), which the checks
    // below expect.
    TargetDummy& target = character("shark", "Enemy", {3, 0, 4});
    auto& spy = target.object().addComponent<FlinchSpy>();
    BulletStatusC& soft = blow();
    soft.hit(target.object());
    EXPECT_TRUE(spy.pushes.empty()) << "no push without the flinch option";

    BulletStatusC& b = blow();
    b.flinch = true;
    b.hit(target.object());
    ASSERT_EQ(spy.pushes.size(), 1u);
    EXPECT_NEAR(spy.pushes[0].x, 0.6f, 1e-6f);
    EXPECT_NEAR(spy.pushes[0].z, 0.8f, 1e-6f);

    // Blow and target share one position, so their difference has length zero, and dividing by
    // that length would give NaN. The push is still sent, as a zero vector.
    BulletStatusC& onTop = blow({3, 0, 4});
    onTop.flinch = true;
    onTop.hit(target.object());
    ASSERT_EQ(spy.pushes.size(), 2u);
    EXPECT_EQ(spy.pushes[1], dw::Vec3(0.0f)) << "no direction, no NaN";
}

TEST_F(Blow, PenetratingBlowsSurviveTheirHits) {
    TargetDummy& a = character("a", "Enemy");
    TargetDummy& c = character("c", "Enemy");
    BulletStatusC& b = blow();
    // With penetrate set the same blow can be used for a second hit. Both targets lose the full
    // 10, so nothing is used up on the first.
    b.penetrate = true;
    b.totalDamage = 10;
    EXPECT_TRUE(b.hit(a.object()));
    EXPECT_TRUE(b.hit(c.object()));
    EXPECT_FALSE(b.object().isDestroying());
    EXPECT_EQ(a.health, 990);
    EXPECT_EQ(c.health, 990);
}

TEST_F(Blow, IgnoresTargetsWithoutStatus) {
    dw::SceneObject& rock = rt.createObject("rock");
    // The tag alone would make the rock a valid target. Without a status there is nothing to
    // damage, so hit returns false and the blow is not spent.
    rock.setTag("Enemy");
    BulletStatusC& b = blow();
    EXPECT_FALSE(b.hit(rock));
    EXPECT_FALSE(b.object().isDestroying());
}

}  // namespace

// --- On contact, through the physics world ------------------------------------------------------

namespace {

// Here nobody calls hit: contacts found by the physics step must lead to it. Blows are moving
// triggers and targets stand in line along +Z.
class BlowContact : public Blow {
protected:
    // A blow sliding along +Z through the scene, one step per frame.
    BulletStatusC& flyingBlow(const char* side, bool penetrate) {
        dw::SceneObject& o = rt.createObject("blow");
        // Kinematic, so the position set by flyTo decides where the blow is and forces do not move
        // it.
        o.addComponent<dw::Rigidbody>().isKinematic = true;
        auto& sphere = o.addComponent<dw::SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.5f;
        auto& b = o.addComponent<BulletStatusC>();
        b.shooterTag = side;
        b.totalDamage = 30;
        b.penetrate = penetrate;
        return b;
    }
    TargetDummy& body(const char* name, const char* tag, float z) {
        TargetDummy& s = character(name, tag, {0, 0, z});
        s.object().addComponent<dw::SphereCollider>().radius = 0.5f;
        return s;
    }
    // Moves in steps of 0.25, well below the 1.0 at which two spheres of radius 0.5 touch, so no
    // target is jumped over. A blow can be removed on the way, after which b must not be used.
    void flyTo(BulletStatusC& b, float z) {
        // The Ref turns empty once the object is destroyed, which ends the loop before the next
        // setPosition.
        dw::Ref<dw::SceneObject> o = &b.object();
        for (float at = 0.0f; at <= z && o; at += 0.25f) {
            o->transform().setPosition({0, 0, at});
            rt.step(1.0f / 32.0f);
        }
    }
};

TEST_F(BlowContact, PlayerBlowPassesFriendsAndStopsAtTheFirstEnemy) {
    TargetDummy& self = body("whale", "Player", 2);
    TargetDummy& pal = body("dolphin friend", "Ally", 4);
    TargetDummy& first = body("shark", "Enemy", 6);
    TargetDummy& second = body("shark 2", "Enemy", 8);
    BulletStatusC& b = flyingBlow("Player", false);
    // Taken before the flight, because afterwards b no longer refers to a living component.
    dw::Ref<dw::SceneObject> blow = &b.object();
    flyTo(b, 10);
    EXPECT_FALSE(blow);
    EXPECT_EQ(self.health, 1000);
    EXPECT_EQ(pal.health, 1000);
    // Contact starts near z = 5, one unit before the shark at 6. The blow goes there with its 30
    // damage, so the shark at 8 is never reached.
    EXPECT_EQ(first.health, 970);
    EXPECT_EQ(second.health, 1000);
}

TEST_F(BlowContact, ABlowThatStopsHitsOnceEvenATargetWithTwoColliders) {
    TargetDummy& shark = body("shark", "Enemy", 4);
    // The second collider sits on the same object and leads to the same status. It reaches 0.8
    // against the body's 0.5, and counting both would leave 940 instead of 970.
    auto& fin = shark.object().addComponent<dw::SphereCollider>();
    fin.isTrigger = true;
    fin.radius = 0.8f;
    BulletStatusC& b = flyingBlow("Player", false);
    flyTo(b, 6);
    EXPECT_EQ(shark.health, 970);
}

TEST_F(BlowContact, PenetratingBlowHitsEveryEnemyOnItsWayOnce) {
    TargetDummy& first = body("shark", "Enemy", 3);
    TargetDummy& second = body("shark 2", "Enemy", 6);
    BulletStatusC& b = flyingBlow("Player", true);
    // The blow overlaps each shark for about two units of travel, which is several steps. A loss
    // of just 30 shows that a hit counts once per target and not once per frame.
    flyTo(b, 9);
    EXPECT_EQ(first.health, 970);
    EXPECT_EQ(second.health, 970);
}

TEST_F(BlowContact, EnemyBlowHitsPlayerAndAllyButNotItsOwnKind) {
    TargetDummy& kin = body("shark", "Enemy", 2);
    TargetDummy& pal = body("friend", "Ally", 4);
    TargetDummy& self = body("whale", "Player", 6);
    // Penetrating, so that hitting the ally at 4 does not keep the blow from the player at 6.
    BulletStatusC& b = flyingBlow("Enemy", true);
    flyTo(b, 8);
    EXPECT_EQ(kin.health, 1000);
    EXPECT_EQ(pal.health, 970);
    EXPECT_EQ(self.health, 970);
}

}  // namespace
