// The world's shipped content: the creatures' templates (brains, clips, blows, voices, carcasses),
// the sandbox scene with a place for every move and its hunters and teleporter, and the reef
// practice area it leads to.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/FileScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/touch/TouchButton.h"
#include "engine/touch/TouchPad.h"
#include "engine/touch/TouchStick.h"
#include "engine/ui/Button.h"
#include "game/arpg/MonsterSkillC.h"
#include "game/combat/AttackTriggerC.h"
#include "game/combat/DamageAreaC.h"
#include "game/combat/StatusC.h"
#include "game/common/Layers.h"
#include "game/common/StaticsReset.h"
#include "game/foundation/AIsetC.h"
#include "game/foundation/Enterwater.h"
#include "game/world/EnemyClips.h"
#include "game/world/PatrollingAiC.h"
#include "game/world/SpawnPlayerC.h"
#include "game/world/TeleporterC.h"
#include "game/world/idleinocent.h"
#include "tests/support/TemplateMaker.h"

namespace {

using dw::Vec3;

class WorldContent : public testing::Test {
protected:
    WorldContent() {
        dw::Log::setEcho(false);
        StaticsReset::resetAll();
    }
    ~WorldContent() override { StaticsReset::resetAll(); }

    void load(const std::string& scene) {
        rt.scenes().add(library->sceneFile(scene));
        ASSERT_TRUE(rt.loadSceneNow(rt.scenes().size() - 1)) << rt.lastSceneError();
    }
    [[nodiscard]] Vec3 at(const std::string& path) const {
        const dw::SceneObject* o = rt.find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->transform().position() : Vec3(NAN);
    }

    std::shared_ptr<dw::ContentLibrary> library = dw::ContentLibrary::open(DW_CONTENT_DIR);
    dw::Runtime rt;
};

// --- The creatures -------------------------------------------------------------------------------

TEST_F(WorldContent, EveryCreatureIsReadyToHuntFightFlinchAndDieToACarcass) {
    struct Creature {
        const char* name;
        int layer;
        bool aggressive;
        bool patrols;
    };
    for (const Creature& c : {Creature{"Shark", layers::kShark, true, false},
                              Creature{"Dolphin", layers::kDolphin, false, true},
                              Creature{"Mermaid", layers::kMermaid, true, false},
                              Creature{"Crocodile", layers::kMermaid, true, true}}) {
        SCOPED_TRACE(c.name);
        dw::SceneObject* o = dw::test::makeFromTemplate(*library, rt, c.name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->tag(), "Enemy");
        EXPECT_EQ(o->layer(), c.layer) << "tallied by its layer when it dies";
        EXPECT_NE(o->getComponent<dw::CharacterController>(), nullptr);
        EXPECT_NE(o->getComponent<idleinocent>(), nullptr);
        EXPECT_EQ(o->getComponent<PatrollingAiC>() != nullptr, c.patrols);
        auto* ai = o->getComponent<AIsetC>();
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->Agressive, c.aggressive);
        EXPECT_NE(ai->bulletPrefab, nullptr);
        EXPECT_TRUE(ai->attackVoice && ai->hurtVoice);
        ASSERT_TRUE(ai->mainModel);
        auto* anim = ai->mainModel->getComponent<dw::Animation>();
        ASSERT_NE(anim, nullptr);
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
        ASSERT_FALSE(status->deathBody.empty());
        ASSERT_NE(status->deathBody[0], nullptr);
        dw::SceneObject* body = rt.instantiate(status->deathBody[0], {}, {});
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->tag(), "ragdol") << "an edible carcass";
    }
}

TEST_F(WorldContent, TheCrocodileSwimsWithItsWaterClipsAndTheMermaidSpits) {
    dw::SceneObject* croc = dw::test::makeFromTemplate(*library, rt, "Crocodile");
    ASSERT_NE(croc, nullptr);
    auto* anim = croc->getComponent<AIsetC>()->mainModel->getComponent<dw::Animation>();
    for (const char* name : {AIsetC::kSwimClip, AIsetC::kSwimAttackClip})
        EXPECT_TRUE(anim->hasClip(name)) << name;

    dw::SceneObject* mermaid = dw::test::makeFromTemplate(*library, rt, "Mermaid");
    ASSERT_NE(mermaid, nullptr);
    const auto skills = mermaid->getComponents<MonsterSkillC>();
    ASSERT_EQ(skills.size(), 2u) << "poison and silence";
    auto* model = mermaid->getComponent<AIsetC>()->mainModel->getComponent<dw::Animation>();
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
    EXPECT_EQ(EnemyClips::byName("kazoo"), nullptr);
}

// --- The sandbox ---------------------------------------------------------------------------------

TEST_F(WorldContent, TheSandboxHasAPlaceForEveryMove) {
    load("sandbox");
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

TEST_F(WorldContent, TheSandboxHasItsHuntersAndATeleporterToTheReef) {
    load("sandbox");  // as it is built: the dolphin's patrol takes it away from its first frame
    const Vec3 start = at("/PlayerSpawner");
    auto* shark = rt.find("/Hunters/HuntingShark")->getComponent<AIsetC>();
    ASSERT_NE(shark, nullptr);
    EXPECT_TRUE(shark->Agressive);
    EXPECT_NEAR(glm::length(at("/Hunters/HuntingShark") - start), 12.0f, 1.0f);

    dw::SceneObject* dolphin = rt.find("/Hunters/PassiveDolphin");
    ASSERT_NE(dolphin, nullptr);
    EXPECT_FALSE(dolphin->getComponent<AIsetC>()->Agressive);
    EXPECT_NE(dolphin->getComponent<PatrollingAiC>(), nullptr);
    EXPECT_NEAR(glm::length(at("/Hunters/PassiveDolphin") - start), 10.0f, 1.0f);
    // The bite spot faces the dolphin the way the creature starts: along +Z, a bite's reach away.
    const Vec3 toDolphin = at("/Hunters/PassiveDolphin") - at("/Spots/DolphinBiteSpot");
    EXPECT_NEAR(toDolphin.x, 0.0f, 0.01f);
    EXPECT_GT(toDolphin.z, 2.0f);
    EXPECT_LT(toDolphin.z, 4.0f);

    EXPECT_NE(rt.find("/Hunters/crocodile"), nullptr) << "named exactly so";
    EXPECT_EQ(rt.findObjectsOfType<Enterwater>().size(), 2u) << "the sea and the tide pool";

    dw::SceneObject* gate = rt.find("/Teleporter");
    ASSERT_NE(gate, nullptr);
    auto* teleporter = gate->getComponent<TeleporterC>();
    ASSERT_NE(teleporter, nullptr);
    EXPECT_EQ(teleporter->teleportToMap, "Level1");
    EXPECT_EQ(teleporter->spawnPointName, "PlayerSpawn1");
    dw::Runtime listed;
    EXPECT_TRUE(library->installSceneList(listed).empty());
    EXPECT_GE(listed.scenes().indexOf("Level1"), 4) << "after the game's fixed scenes";
    EXPECT_NE(rt.find("/Spots/FromReef"), nullptr) << "where the reef sends the creature back";
}

TEST_F(WorldContent, TheReefHasItsSpawnPointAndATeleporterBack) {
    load("Level1");
    rt.step(1.0f / 60.0f);
    EXPECT_NE(rt.find("/PlayerSpawn1"), nullptr);
    ASSERT_NE(rt.findWithTag("Player"), nullptr) << "started on its own, it makes a creature";
    EXPECT_EQ(rt.findObjectsWithTag("MainCamera").size(), 1u);
    auto* back = rt.find("/Teleporter")->getComponent<TeleporterC>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->teleportToMap, "sandbox");
    EXPECT_EQ(back->spawnPointName, "FromReef");
    EXPECT_GE(rt.findObjectsWithTag("fish").size(), 4u);
    EXPECT_NE(rt.findObjectOfType<SpawnPlayerC>(), nullptr);
}

}  // namespace
