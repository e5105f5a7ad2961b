// Character status: damage through defence and elements, the finisher, deaths and the tallies,
// healing, experience and derived values.

#include <limits>
#include <vector>

#include "CombatScene.h"
#include "engine/core/Messages.h"
#include "engine/core/Template.h"
#include "game/arpg/BulletStatusC.h"

namespace {

using Status = CombatScene;

// Feeds hits, healing and experience to a status and checks the returned text, the remaining
// health and the mission tallies. A hit first loses the summed defence, is then scaled by the
// percentage of its element and never deals less than 1; when health runs out, death follows in
// the same call. The finisher flag and the tallies are static, so all characters share them.
// Removal waits for the end of the frame, which is why some tests go on using a dead character and
// others run a frame first.
struct HitCase {
    int amount;
    int def, addDef, buffDef;
    int effective;
    int expected;
};

// The result is max(1, amount - defences) * effective / 100 in whole numbers, raised to 1 if it
// falls below. For 50 against 10 + 5 + 5 at 100% that is 30. The extreme amounts need a wider type
// than int on the way: doubling the largest int or taking 5 from the smallest would overflow.
TEST_F(Status, PhysicalDamageGoesThroughDefenceAndElement) {
    const std::vector<HitCase> cases = {
        {10, 15, 0, 0, 100, 1},   // defence above the hit: the minimum of 1
        {50, 10, 0, 0, 150, 60},  // raw 40, product 6000
        {50, 49, 0, 0, 100, 1},   // raw 1, product 100
        {50, 49, 0, 0, 99, 1},    // product 99 is below 100
        {101, 0, 0, 0, 99, 99},   // 9999 / 100, fraction dropped
        {50, 10, 5, 5, 100, 30},  // equipment and buff defence add up
        {100, 0, 0, 0, 200, 200},
        {100, 0, 0, 0, 50, 50},
        {100, 0, 0, 0, 0, 1},    // a multiplier of 0 still leaves 1
        {-20, 0, 0, 0, 100, 1},  // negative amounts deal 1
        {std::numeric_limits<int>::max(), 0, 0, 0, 200,
         std::numeric_limits<int>::max()},  // saturates
        {std::numeric_limits<int>::min(), 5, 0, 0, 100, 1},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " vs def " << c.def << "+" << c.addDef << "+"
                                        << c.buffDef << " at " << c.effective << "%");
        StatusC& s = character("target");
        // The largest possible health lets ordinary hits be read off as a difference without a
        // death getting in the way.
        s.maxHealth = s.health = std::numeric_limits<int>::max();
        s.def = c.def;
        s.addDef = c.addDef;
        s.buffDef = c.buffDef;
        s.mdef = 1000;  // not used by physical hits
        // The second argument of OnDamage picks this entry of the table, so both must name the
        // same index.
        s.elementEffective[2].effective = c.effective;
        const int before = s.health;
        EXPECT_EQ(s.OnDamage(c.amount, 2), std::to_string(c.expected));
        // The saturating hit equals the whole health, so that case rests on the returned text
        // alone.
        if (c.expected < before) {
            EXPECT_EQ(s.health, before - c.expected);
        }
    }
}

TEST_F(Status, MagicDamageUsesMagicDefence) {
    const std::vector<HitCase> cases = {
        // def, addDef, buffDef stand for mdef, addMdef, buffMdef here
        {50, 10, 0, 0, 150, 60},
        {50, 10, 5, 5, 100, 30},
        {10, 15, 0, 0, 100, 1},
    };
    for (const HitCase& c : cases) {
        StatusC& s = character("target");
        s.health = s.maxHealth = 1000;
        // If this defence were used by mistake, every case would drop to the minimum of 1.
        s.def = 1000;  // not used by magic hits
        s.mdef = c.def;
        s.addMdef = c.addDef;
        s.buffMdef = c.buffDef;
        s.elementEffective[1].effective = c.effective;
        EXPECT_EQ(s.OnMagicDamage(c.amount, 1), std::to_string(c.expected));
        EXPECT_EQ(s.health, 1000 - c.expected);
    }
}

TEST_F(Status, ElementOutsideTheTableCountsAsNeutralAndIsLogged) {
    StatusC& s = character("target");
    // Entry 0 is set to 300 to expose a fallback to the first entry: the hit of 30 would then
    // return 90. Neutral means 100%, so 30 and 20 come through unchanged and leave 50 health.
    s.elementEffective[0].effective = 300;
    EXPECT_EQ(s.OnDamage(30, 7), "30");
    EXPECT_EQ(s.OnMagicDamage(20, -1), "20");
    EXPECT_EQ(s.health, 50);
    EXPECT_TRUE(dw::Log::contains("no entry 7 in elementEffective"));
    s.elementEffective.clear();  // a scene that left the table empty
    EXPECT_EQ(s.OnDamage(10, 0), "10");
}

TEST_F(Status, DodgeEvadesEveryHitOfAnyCharacter) {
    for (const char* tag : {"Player", "Enemy"}) {
        StatusC& s = character("dodger", tag);
        s.dodge = true;
        EXPECT_EQ(s.OnDamage(500, 0), "Evaded");
        EXPECT_EQ(s.OnMagicDamage(500, 0), "Evaded");
        // Dodge is decided before the finisher, so even a raised flag neither kills nor changes
        // the answer. The flag is shared, so it is lowered again before the next tag is tried.
        StatusC::Power = true;
        EXPECT_EQ(s.OnDamage(500, 0), "Evaded");
        StatusC::Power = false;
        EXPECT_EQ(s.health, 100);
        EXPECT_FALSE(s.dead);
    }
}

// The player has to be hit first, because the shark's death lowers the flag. Under the finisher a
// hit of 3 ends 5000 health, while the player's 40 is only reported. After the death the same 40
// is really taken, which leaves 60.
TEST_F(Status, FinisherKillsEnemiesOutrightAndSparesThePlayer) {
    StatusC& player = character("whale", "Player", 0);
    StatusC& shark = character("shark", "Enemy", 9);
    shark.health = shark.maxHealth = 5000;
    StatusC::Power = true;

    EXPECT_EQ(player.OnDamage(40, 0), "40");  // the damage is reported, but not taken
    EXPECT_EQ(player.health, 100);
    EXPECT_TRUE(StatusC::Power);

    EXPECT_EQ(shark.OnDamage(3, 0), "3");
    EXPECT_EQ(shark.health, 0);
    EXPECT_TRUE(shark.dead);
    EXPECT_EQ(MissionTallies::shark, 1);
    EXPECT_FALSE(StatusC::Power) << "every death lowers the finisher flag";

    player.OnDamage(40, 0);
    EXPECT_EQ(player.health, 60);
}

// Both characters simply lose 30. Nobody dies, so the flag stays up for the next physical hit.
TEST_F(Status, MagicHitsIgnoreTheFinisher) {
    StatusC& player = character("whale", "Player", 0);
    StatusC& shark = character("shark", "Enemy", 9);
    StatusC::Power = true;
    player.OnMagicDamage(30, 0);
    shark.OnMagicDamage(30, 0);
    EXPECT_EQ(player.health, 70);
    EXPECT_EQ(shark.health, 70);
    EXPECT_TRUE(StatusC::Power);
}

TEST_F(Status, AnyDeathClearsTheFinisher) {
    StatusC& bystander = character("walker", "innocent", 0);
    StatusC::Power = true;
    bystander.Death();
    EXPECT_FALSE(StatusC::Power);
}

struct DeathCase {
    const char* tag;
    int layer;
    int mermaid, shark, dolphin;
    bool isdead;
    bool removed;  // destroyed and replaced by its death body
};

// For enemies the layer picks the tally: 8 mermaid, 9 shark, 10 dolphin. An innocent raises none
// on either layer tried, but still sets Isdead and is removed. Enemies on another layer and
// characters with other tags die and are disabled, yet stay in the scene without a body.
TEST_F(Status, DeathRaisesTheTallyOfTagAndLayer) {
    const std::vector<DeathCase> cases = {
        {"Enemy", 8, 1, 0, 0, true, true},    {"Enemy", 9, 0, 1, 0, true, true},
        {"Enemy", 10, 0, 0, 1, true, true},   {"innocent", 0, 0, 0, 0, true, true},
        {"innocent", 9, 0, 0, 0, true, true}, {"Enemy", 3, 0, 0, 0, false, false},
        {"Ally", 9, 0, 0, 0, false, false},   {"Untagged", 8, 0, 0, 0, false, false},
    };
    auto corpse = dw::makeRecipe("Carcass", [](dw::SceneObject& o) { o.setTag("ragdol"); });
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " on layer " << c.layer);
        // The tallies outlast a character, so without this reset the counts of earlier cases would
        // add up.
        MissionTallies::resetTallies();
        StatusC& s = character("victim", c.tag, c.layer);
        s.deathBody = {corpse};
        s.transform().setPosition({3, 4, 5});
        // The reference turns empty once the object is destroyed, so it can be asked about the
        // victim after the frame, when a plain pointer would dangle.
        dw::Ref<dw::SceneObject> victim = &s.object();

        EXPECT_EQ(s.OnDamage(500, 0), "500");
        EXPECT_TRUE(s.dead);
        EXPECT_EQ(s.health, 0);
        EXPECT_FALSE(s.enabled());
        EXPECT_EQ(MissionTallies::mermaid, c.mermaid);
        EXPECT_EQ(MissionTallies::shark, c.shark);
        EXPECT_EQ(MissionTallies::dolphin, c.dolphin);
        EXPECT_EQ(MissionTallies::Isdead, c.isdead);
        EXPECT_FALSE(MissionTallies::playerdead);

        frames(1);
        EXPECT_EQ(static_cast<bool>(victim), !c.removed);
        dw::SceneObject* body = rt.findWithTag("ragdol");
        EXPECT_EQ(body != nullptr, c.removed);
        if (body) {
            EXPECT_EQ(body->transform().position(), dw::Vec3(3, 4, 5));
            // The body and any victim left over are cleared away, or the next case's search by tag
            // could find this one's body.
            rt.destroy(*body);
        }
        if (victim) rt.destroy(*victim);
        frames(1);
    }
}

// The player is switched off instead of destroyed, so its transform can still be compared with the
// body's after a frame. Being inactive, it is no longer found by its tag.
TEST_F(Status, PlayerDeathRaisesPlayerdeadAndLeavesItsBody) {
    StatusC& s = character("whale", "Player", 0);
    s.deathBody = {dw::makeRecipe("WhaleCarcass", [](dw::SceneObject& o) { o.setTag("ragdol"); })};
    s.transform().setPosition({1, 2, 3});
    s.transform().setEulerAngles({0, 90, 0});
    s.OnDamage(100, 0);
    EXPECT_TRUE(MissionTallies::playerdead);
    EXPECT_FALSE(MissionTallies::Isdead) << "the player's death is no take";
    EXPECT_FALSE(s.object().activeSelf());
    frames(1);
    dw::SceneObject* body = rt.findWithTag("ragdol");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->transform().position(), dw::Vec3(1, 2, 3));
    EXPECT_LT(dw::angleBetween(body->transform().rotation(), s.transform().rotation()), 0.01f);
    EXPECT_EQ(rt.findWithTag("Player"), nullptr);
}

// The first hit leaves 10, the second kills. No frame runs in between, so the dead shark can still
// be hit: the damage is reported as usual, but health, tally and flag must stay as they are.
TEST_F(Status, SharkDeathCountsOnceAndFurtherHitsChangeNothing) {
    StatusC& s = character("shark", "Enemy", 9);
    s.health = 30;
    EXPECT_EQ(s.OnDamage(20, 0), "20");
    EXPECT_EQ(s.OnDamage(20, 0), "20");
    EXPECT_EQ(MissionTallies::shark, 1);
    // Lowering the flag by hand makes a second raise visible; left up, it would hide one.
    MissionTallies::Isdead = false;  // the mission controller has paid the take bonus
    EXPECT_EQ(s.OnDamage(77, 0), "77");
    EXPECT_EQ(s.OnMagicDamage(12, 0), "12");
    EXPECT_EQ(s.health, 0);
    EXPECT_EQ(MissionTallies::shark, 1);
    EXPECT_FALSE(MissionTallies::Isdead);
}

// Hears the push of a blow.
struct FlinchSpy : dw::Component {
    int pushes = 0;
    void Flinch(dw::Vec3) { ++pushes; }
};
const dw::MessageRegistrar<FlinchSpy> kFlinch("Flinch", &FlinchSpy::Flinch);

TEST_F(Status, AKillingBlowCountsOnceAndStillPushesTheBodyLeftUntilTheFrameEnds) {
    StatusC& shark = character("shark", "Enemy", 9);
    shark.health = 20;
    auto& spy = shark.object().addComponent<FlinchSpy>();
    BulletStatusC& blow = rt.createObject("blow").addComponent<BulletStatusC>();
    blow.totalDamage = 50;
    blow.flinch = true;
    // One call deals the damage and then sends Flinch. The damage of 50 kills and disables the
    // shark, but its object still hears the message because no frame has ended yet.
    blow.hit(shark.object());
    EXPECT_TRUE(shark.dead);
    EXPECT_EQ(MissionTallies::shark, 1);
    EXPECT_EQ(spy.pushes, 1) << "the shark is still in the scene until the frame ends";
}

// The list holds one empty entry, which has to be skipped without stopping the tally or the
// removal.
TEST_F(Status, DeathWithoutDeathBodyStillRemovesTheCharacter) {
    StatusC& s = character("shark", "Enemy", 9);
    s.deathBody = {nullptr};
    dw::Ref<dw::SceneObject> victim = &s.object();
    s.OnDamage(500, 0);
    frames(1);
    EXPECT_FALSE(victim);
    EXPECT_EQ(MissionTallies::shark, 1);
}

TEST_F(Status, HealStopsAtTheLimits) {
    struct HealCase {
        int health, maxHealth, hp;
        float mana;
        int maxMana, mp;
        int healthAfter;
        float manaAfter;
    };
    // Only the upper limit is enforced: 95 + 10 mana stops at 100, while 50 - 60 goes down to -10.
    // The last case would overflow an int if the healing were added before it is compared with the
    // limit. Mana is a float, so the half in 20.5 survives.
    const std::vector<HealCase> cases = {
        {50, 100, 30, 20.5f, 100, 10, 80, 30.5f},
        {90, 100, 30, 95.0f, 100, 10, 100, 100.0f},
        {50, 100, -30, 50.0f, 100, -60, 20, -10.0f},  // negative amounts are not refused
        {std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max(), 50, 0.0f, 10, 0,
         std::numeric_limits<int>::max(), 0.0f},
    };
    for (const HealCase& c : cases) {
        StatusC& s = character("c");
        s.health = c.health;
        s.maxHealth = c.maxHealth;
        s.mana = c.mana;
        s.maxMana = c.maxMana;
        s.Heal(c.hp, c.mp);
        EXPECT_EQ(s.health, c.healthAfter);
        EXPECT_FLOAT_EQ(s.mana, c.manaAfter);
    }
}

// Answers the skill window's message, so level-ups can be seen.
struct SkillWindowSpy : dw::Component {
    std::vector<int> learned;
    void LearnSkillByLevel(int lv) { learned.push_back(lv); }
};
const dw::MessageRegistrar<SkillWindowSpy> kLearn("LearnSkillByLevel",
                                                  &SkillWindowSpy::LearnSkillByLevel);

// The first level uses 100 of the 250 and raises the limit to 125; the second uses those 125 and
// leaves 25. Each level adds 5 points, 20 health and 10 mana to the limits and refills both. Both
// requests carry 3, not 2 and then 3, so the skill window hears the final level twice.
TEST_F(Status, ExperienceRunsThroughSeveralLevelsAtOnce) {
    StatusC& s = character("whale", "Player", 0);
    auto& skills = s.object().addComponent<SkillWindowSpy>();
    s.health = 40;
    s.mana = 3;
    s.gainEXP(250);
    EXPECT_EQ(s.level, 3);
    EXPECT_EQ(s.exp, 25);
    EXPECT_EQ(s.maxExp, 156);
    EXPECT_EQ(s.statusPoint, 10);
    EXPECT_EQ(s.maxHealth, 140);
    EXPECT_EQ(s.health, 140);
    EXPECT_EQ(s.maxMana, 120);
    EXPECT_FLOAT_EQ(s.mana, 120.0f);
    EXPECT_EQ(skills.learned, (std::vector<int>{3, 3}))
        << "one request per level-up, with the level reached";
}

// Each new limit is the old one * 125 / 100 with the fraction dropped: 156 gives 195, and 195
// gives 243 from 243.75. Each gain fills exactly what is missing, so nothing is carried over.
TEST_F(Status, ExperienceLimitGrowsByAQuarter) {
    StatusC& s = character("whale", "Player", 0);
    std::vector<int> limits;
    for (int i = 0; i < 4; ++i) {
        s.gainEXP(s.maxExp - s.exp);
        limits.push_back(s.maxExp);
    }
    EXPECT_EQ(limits, (std::vector<int>{125, 156, 195, 243}));
    EXPECT_EQ(s.level, 5);
    EXPECT_EQ(s.exp, 0);
}

TEST_F(Status, ExperienceBelowTheLimitOnlyAdds) {
    StatusC& s = character("whale", "Player", 0);
    s.gainEXP(99);
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.exp, 99);
    s.gainEXP(1);
    EXPECT_EQ(s.level, 2);
    EXPECT_EQ(s.exp, 0);
}

// A limit of 0 would be reached again after every level, since taking 0 off changes nothing. The
// gain is kept in exp, but no level is given.
TEST_F(Status, ExperienceWithALimitOfZeroIsRefusedNotEndless) {
    StatusC& s = character("whale", "Player", 0);
    s.maxExp = 0;
    s.gainEXP(10);
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.exp, 10);
    EXPECT_TRUE(dw::Log::contains("maxExp is 0"));
}

TEST_F(Status, HugeGainsOnATinyLimitDoNotRunOutOfStack) {
    StatusC& s = character("whale", "Player", 0);
    s.maxExp = 1;  // 1 * 125 / 100 stays 1: every point is a level
    // One call per level would nest 200000 deep, so the levels have to be worked off in a loop.
    // Starting from level 1, they end at 200001.
    s.gainEXP(200000);
    EXPECT_EQ(s.level, 200001);
    EXPECT_EQ(s.exp, 0);
}

// The sums are 40 + 7 + 5 = 52 for attack and 10 + 2 + 3 = 15 for magic attack. Raising the limits
// does not heal: health stays at 100 under the new limit of 110.
TEST_F(Status, CalculateStatusSumsBonusesAndRaisesTheLimitsOverTheirBase) {
    StatusC& s = character("whale", "Player", 0);
    s.atk = 40;
    s.buffAtk = 7;
    s.weaponAtk = 5;
    s.matk = 10;
    s.buffMatk = 2;
    s.weaponMatk = 3;
    s.addDef = 9;
    s.addHPpercent = 10;
    s.addMPpercent = 50;
    s.health = 100;
    s.mana = 20;
    s.CalculateStatus();
    EXPECT_EQ(s.addAtk, 52);
    EXPECT_EQ(s.addMatk, 15);
    EXPECT_EQ(s.addDef, 9) << "equipment defence is not recalculated here";
    EXPECT_EQ(s.maxHealth, 110);
    EXPECT_EQ(s.maxMana, 150);
    EXPECT_EQ(s.health, 100);
    s.CalculateStatus();
    EXPECT_EQ(s.maxHealth, 110) << "the percentage applies to the base, not to the raised limit";
    EXPECT_EQ(s.maxMana, 150);

    // The raised limit grows at once, 110 to 130. Only the next calculation applies 10% to the new
    // base of 120, which gives 132, and 50% to 110 mana, which gives 165.
    s.LevelUp(0);  // the base limits grow by 20 and 10
    EXPECT_EQ(s.maxHealth, 130);
    s.CalculateStatus();
    EXPECT_EQ(s.maxHealth, 132);
    EXPECT_EQ(s.maxMana, 165);
    s.addHPpercent = 0;
    s.addMPpercent = 0;
    s.CalculateStatus();
    EXPECT_EQ(s.maxHealth, 120) << "taking the bonus off leaves the base";
    EXPECT_EQ(s.maxMana, 110);

    StatusC& full = character("full");
    // Values above the limits are cut down to them by the calculation, for the int health and the
    // float mana alike.
    full.health = 500;
    full.mana = 900.0f;
    full.CalculateStatus();
    EXPECT_EQ(full.health, 100);
    EXPECT_FLOAT_EQ(full.mana, 100.0f);
}

// These two are called through their names as text, so renaming a method without its registration
// would compile and fail only at run time. The 100 points meet the first limit exactly and give
// one level.
TEST_F(Status, DeathAndExperienceAnswerMessagesByName) {
    StatusC& s = character("shark", "Enemy", 9);
    s.object().sendMessage("gainEXP", 100, true);
    EXPECT_EQ(s.level, 2);
    s.object().sendMessage("Death", {}, true);
    EXPECT_EQ(MissionTallies::shark, 1);
}

}  // namespace
