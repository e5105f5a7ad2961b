// The world's shipped content: the creatures' templates (brains, clips, blows, voices, carcasses).
// The scenes make the player's creature, whose template carries the eating driver, so they are
// checked with the mission's content.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "game/arpg/MonsterSkillC.h"
#include "game/combat/StatusC.h"
#include "game/common/Layers.h"
#include "game/common/StaticsReset.h"
#include "game/foundation/AIsetC.h"
#include "game/world/EnemyClips.h"
#include "game/world/PatrollingAiC.h"
#include "game/world/idleinocent.h"
#include "tests/support/TemplateMaker.h"

namespace {

// Opens the shipped content library, makes creatures from their templates and checks that the
// parts refer to each other correctly. The checks follow the links: from the creature to its AI,
// from there to the model and its Animation, from the clips to the model's parts, and from the
// status to the carcass. Links that later lines dereference are asserted first, so a broken one
// ends the test instead of crashing it. The last test checks the clip table by itself, without
// making a creature.
class WorldContent : public testing::Test {
protected:
    WorldContent() {
        dw::Log::setEcho(false);
        StaticsReset::resetAll();
    }
    // Statics outlive the fixture, so they are reset on both sides: before, against what earlier
    // tests left, and after, for the tests that follow.
    ~WorldContent() override { StaticsReset::resetAll(); }

    // Declared before the runtime and so destroyed after it: the library outlives the objects made
    // from its templates.
    std::shared_ptr<dw::ContentLibrary> library = dw::ContentLibrary::open(DW_CONTENT_DIR);
    dw::Runtime rt;
};

TEST_F(WorldContent, EveryCreatureIsReadyToHuntFightFlinchAndDieToACarcass) {
    struct Creature {
        const char* name;
        int layer;
        bool aggressive;
        bool patrols;
    };
    // The crocodile shares the mermaid's layer, so a tally by layer counts the two together. The
    // layer alone does not tell the kinds apart.
    for (const Creature& c : {Creature{"Shark", layers::kShark, true, false},
                              Creature{"Dolphin", layers::kDolphin, false, true},
                              Creature{"Mermaid", layers::kMermaid, true, false},
                              Creature{"Crocodile", layers::kMermaid, true, true}}) {
        // Names the creature in each failure below, since the same checks run for all four.
        SCOPED_TRACE(c.name);
        dw::SceneObject* o = dw::test::makeFromTemplate(*library, rt, c.name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->tag(), "Enemy");
        EXPECT_EQ(o->layer(), c.layer) << "tallied by its layer when it dies";
        EXPECT_NE(o->getComponent<dw::CharacterController>(), nullptr);
        EXPECT_NE(o->getComponent<idleinocent>(), nullptr);
        // Works in both directions: a patrol on the shark or the mermaid fails just as a missing
        // one on the dolphin or the crocodile does.
        EXPECT_EQ(o->getComponent<PatrollingAiC>() != nullptr, c.patrols);
        auto* ai = o->getComponent<AIsetC>();
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->Agressive, c.aggressive);
        EXPECT_NE(ai->bulletPrefab, nullptr);
        EXPECT_TRUE(ai->attackVoice && ai->hurtVoice);
        ASSERT_TRUE(ai->mainModel);
        auto* anim = ai->mainModel->getComponent<dw::Animation>();
        ASSERT_NE(anim, nullptr);
        // The AI holds the clips, but the model's Animation must know them too, and it is asked by
        // name. A clip present on one side only fails here.
        for (const auto& clip : {ai->movingAnimation, ai->walkAnimation, ai->idleAnimation,
                                 ai->attackAnimation, ai->hurtAnimation}) {
            ASSERT_NE(clip, nullptr);
            EXPECT_TRUE(anim->hasClip(clip->name())) << clip->name();
            // Every track moves a part the model has.
            for (const auto& track : clip->tracks())
                EXPECT_NE(ai->mainModel->transform().find(track.path()), nullptr)
                    << clip->name() << ": " << track.path();
        }
        auto* status = o->getComponent<StatusC>();
        ASSERT_NE(status, nullptr);
        // Must come before the indexing below; an empty list has no first entry to read.
        ASSERT_FALSE(status->deathBody.empty());
        ASSERT_NE(status->deathBody[0], nullptr);
        // The tag is read from a made object, so the carcass is instantiated, which also shows
        // that its template can be built.
        dw::SceneObject* body = rt.instantiate(status->deathBody[0], {}, {});
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->tag(), "ragdol") << "an edible carcass";
    }
}

TEST_F(WorldContent, TheCrocodileSwimsWithItsWaterClipsAndTheMermaidSpits) {
    dw::SceneObject* croc = dw::test::makeFromTemplate(*library, rt, "Crocodile");
    ASSERT_NE(croc, nullptr);
    auto* anim = croc->getComponent<AIsetC>()->mainModel->getComponent<dw::Animation>();
    // These two clips are known by name constants, not through the clip fields looped over in the
    // test above, so they need their own check.
    for (const char* name : {AIsetC::kSwimClip, AIsetC::kSwimAttackClip})
        EXPECT_TRUE(anim->hasClip(name)) << name;

    dw::SceneObject* mermaid = dw::test::makeFromTemplate(*library, rt, "Mermaid");
    ASSERT_NE(mermaid, nullptr);
    const auto skills = mermaid->getComponents<MonsterSkillC>();
    ASSERT_EQ(skills.size(), 2u) << "poison and silence";
    auto* model = mermaid->getComponent<AIsetC>()->mainModel->getComponent<dw::Animation>();
    // Each skill brings its own clip, which must be on the mermaid's model as well, just like the
    // AI's clips.
    for (const MonsterSkillC* skill : skills) {
        ASSERT_NE(skill->skillPrefab, nullptr);
        ASSERT_NE(skill->skillAnimation, nullptr);
        EXPECT_TRUE(model->hasClip(skill->skillAnimation->name()));
        EXPECT_GT(skill->interval, 0.0f);
    }
}

TEST_F(WorldContent, EveryEnemyClipIsMadeAndUsed) {
    for (const char* name : EnemyClips::names()) {
        auto clip = EnemyClips::byName(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.0f) << name;
    }
    // An unknown name gives null and not some fallback clip, which is what makes the null checks
    // in the loop meaningful.
    EXPECT_EQ(EnemyClips::byName("kazoo"), nullptr);
}

}  // namespace
