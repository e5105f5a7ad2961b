// The scenes that make the player's creature, whose template carries components from every
// folder up to the mission's: the sandbox with a place for every move, its hunters and teleporter,
// its den and its controls, and the reef practice area it leads to.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ContentScene.h"
#include "engine/touch/TouchButton.h"
#include "engine/touch/TouchPad.h"
#include "engine/touch/TouchStick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/arpg/AIfriendC.h"
#include "game/combat/AttackTriggerC.h"
#include "game/combat/DamageAreaC.h"
#include "game/combat/StatusC.h"
#include "game/foundation/AIsetC.h"
#include "game/foundation/Enterwater.h"
#include "game/mission/InDen.h"
#include "game/mission/eat.h"
#include "game/mission/water.h"
#include "game/player/Down.h"
#include "game/player/Up.h"
#include "game/world/PatrollingAiC.h"
#include "game/world/SpawnPlayerC.h"
#include "game/world/TBS_Water.h"
#include "game/world/TeleporterC.h"

namespace missiontest {
namespace {

using dw::Vec3;

using SceneContent = ContentScene;

// The buttons are gathered from the scene as loaded, and the creature is looked for only after one
// frame, because the scene holds a spawner and not the creature itself.
TEST_F(SceneContent, TheSandboxHasAPlaceForEveryMove) {
    load("sandbox");
    std::vector<std::string> buttons;
    std::vector<int> keys;
    for (auto* b : rt.findObjectsOfType<dw::TouchButton>()) {
        // A button may carry a name, a key or both. An empty name and a key of 0 mean there is
        // none, so neither goes into the lists searched below.
        if (!b->buttonName.empty()) buttons.push_back(b->buttonName);
        if (b->key) keys.push_back(b->key);
    }
    rt.step(1.0f / 60.0f);  // the spawner makes the creature

    dw::SceneObject* player = rt.findWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->name(), "Player");
    EXPECT_NE(rt.findWithTag("MainCamera"), nullptr);
    // The creature is made while the game runs, so its link to the camera can only be checked
    // after that first frame. It must be the tagged camera's own transform, not merely some
    // camera.
    EXPECT_EQ(player->getComponent<AttackTriggerC>()->Maincam.get(),
              &rt.findWithTag("MainCamera")->transform());

    struct Target {
        const char* name;
        int layer;
    };
    // The three targets share the tag "Enemy" and are told apart by layer. The numbers are written
    // out, so renumbering the layers without the scene fails here.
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
    // These are lower bounds, so more swimmers or water can be added freely. The damage area below
    // is held to exactly one.
    EXPECT_GE(rt.findObjectsWithTag("human").size(), 2u);
    EXPECT_GE(rt.findObjectsWithTag("fish").size(), 2u);
    EXPECT_GE(rt.findObjectsWithTag("Water").size(), 2u);
    EXPECT_EQ(rt.find("Wall")->tag(), "Wall");
    EXPECT_EQ(rt.findObjectsOfType<DamageAreaC>().size(), 1u);
    for (const char* name : {"SeaFloor", "SteepSlope", "Ramp", "Step", "Ledge", "Sun"})
        EXPECT_NE(rt.find(name), nullptr) << name;

    EXPECT_EQ(rt.findObjectsOfType<dw::TouchStick>().size(), 1u);
    EXPECT_EQ(rt.findObjectsOfType<dw::TouchPad>().size(), 1u);
    // The two-thumb set: bite and jump; sprint holds its key, the up and down buttons their own
    // presses.
    for (const char* name : {"Fire2", "Jump"})
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), name), buttons.end()) << name;
    EXPECT_NE(std::find(keys.begin(), keys.end(), 304), keys.end()) << "the sprint holds Shift";

    dw::SceneObject* finisher = rt.find("Finisher");
    ASSERT_NE(finisher, nullptr);
    auto* button = finisher->getComponent<dw::Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->onClick.sceneCalls.size(), 1u);
    // The click finds its target by tag because the creature is not there when the scene is
    // loaded. It then sends the message by name, so both strings have to match the creature.
    EXPECT_EQ(button->onClick.sceneCalls[0].targetTag, "Player") << "the creature made at start";
    EXPECT_EQ(button->onClick.sceneCalls[0].message, "Attack");
}

TEST_F(SceneContent, TheSandboxHasItsHuntersAndATeleporterToTheReef) {
    load("sandbox");  // as it is built: the dolphin's patrol takes it away from its first frame
    // Distances are measured from the spawner, as no frame has run and there is no creature yet.
    // The tolerance of 1 lets the hunters be shifted a little: the shark may stand 11 to 13 units
    // away.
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
    // The destination is given by scene name and spawn point name. Both are plain strings, so
    // renaming either one in the reef breaks the way there.
    EXPECT_EQ(teleporter->teleportToMap, "Level1");
    EXPECT_EQ(teleporter->spawnPointName, "PlayerSpawn1");
    // A second runtime takes the scene list, so the one holding the sandbox keeps its own. Level1
    // must come at index 4 or later; any lower index fails.
    dw::Runtime listed;
    EXPECT_TRUE(library->installSceneList(listed).empty());
    EXPECT_GE(listed.scenes().indexOf("Level1"), 4) << "after the game's fixed scenes";
    EXPECT_NE(rt.find("/Spots/FromReef"), nullptr) << "where the reef sends the creature back";
}

// The other half of the round trip: the sandbox sends the creature to "PlayerSpawn1" here, and
// this teleporter sends it to "FromReef" there. The two tests together keep the names on both
// sides in step.
TEST_F(SceneContent, TheReefHasItsSpawnPointAndATeleporterBack) {
    load("Level1");
    // The creature appears only once a frame has run, so the tag lookup below would find nothing
    // before this step.
    rt.step(1.0f / 60.0f);
    EXPECT_NE(rt.find("/PlayerSpawn1"), nullptr);
    ASSERT_NE(rt.findWithTag("Player"), nullptr) << "started on its own, it makes a creature";
    // Exactly one, counted after the creature has been made, so a second tagged camera coming with
    // it would be noticed.
    EXPECT_EQ(rt.findObjectsWithTag("MainCamera").size(), 1u);
    auto* back = rt.find("/Teleporter")->getComponent<TeleporterC>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->teleportToMap, "sandbox");
    EXPECT_EQ(back->spawnPointName, "FromReef");
    EXPECT_GE(rt.findObjectsWithTag("fish").size(), 4u);
    EXPECT_NE(rt.findObjectOfType<SpawnPlayerC>(), nullptr);
}

// Everything the den and the buttons refer to is checked as wired in the scene. One frame has to
// run first, since the companions' master is a creature that does not exist until then.
TEST_F(SceneContent, TheSandboxHasItsDenAndTheButtonsToEatDrinkRiseSinkAndAim) {
    load("sandbox");
    rt.step(1.0f / 60.0f);  // the spawner makes the creature
    dw::SceneObject* player = rt.findWithTag("Player");
    ASSERT_NE(player, nullptr);

    for (const char* name : {"UpButton", "DownButton"}) {
        dw::SceneObject* b = rt.find(std::string("/TouchControls/") + name);
        ASSERT_NE(b, nullptr) << name;
        // Up and Down handle the press themselves, so a TouchButton on the same object must not be
        // there as well.
        EXPECT_EQ(b->getComponent<dw::TouchButton>(), nullptr) << name << " owns its presses";
    }
    EXPECT_NE(rt.find("/TouchControls/UpButton")->getComponent<Up>(), nullptr);
    EXPECT_NE(rt.find("/TouchControls/DownButton")->getComponent<Down>(), nullptr);
    dw::SceneObject* eatButton = rt.find("/TouchControls/EatButton");
    ASSERT_NE(eatButton, nullptr);
    // The gauge reference is checked before its type is read. The type matters because the meal's
    // progress is shown through fillAmount, which is meant for a Filled image.
    ASSERT_TRUE(eatButton->getComponent<eat>()->im);
    EXPECT_EQ(eatButton->getComponent<eat>()->im->type, dw::Image::Type::Filled);
    dw::SceneObject* drinkButton = rt.find("/TouchControls/DrinkButton");
    ASSERT_NE(drinkButton, nullptr);
    ASSERT_TRUE(drinkButton->getComponent<water>()->im);
    // The loop would pass with no water at all; that there are two is checked with the hunters.
    // Here each of them has to name this very button.
    for (Enterwater* w : rt.findObjectsOfType<Enterwater>())
        EXPECT_EQ(w->Waterbtn.get(), drinkButton) << "the water brings the drink button";
    auto* aim = rt.find("/TouchControls/AimButton")->getComponent<dw::Button>();
    ASSERT_EQ(aim->onClick.sceneCalls.size(), 1u);
    EXPECT_EQ(aim->onClick.sceneCalls[0].targetTag, "Player");
    EXPECT_EQ(aim->onClick.sceneCalls[0].message, "SwitchMode");

    auto* den = rt.find("/Den")->getComponent<InDen>();
    ASSERT_NE(den, nullptr);
    // Five references in one check, so a failure does not say which is unset. cfpp1 is the whole
    // set of touch controls, the object that sleeping switches off.
    EXPECT_TRUE(den->Mateanim && den->Childanim && den->mate && den->child && den->cfpp1);
    EXPECT_EQ(den->cfpp1.get(), rt.find("/TouchControls"));
    ASSERT_TRUE(den->pati);
    EXPECT_EQ(den->pati->name(), "DenPanel");
    EXPECT_FALSE(den->pati->activeSelf()) << "shown in the entrance only";
    // Compares the canvas found upwards from the panel with the one on DenCanvas, so moving the
    // panel under the touch controls fails here.
    EXPECT_EQ(den->pati->getComponentInParent<dw::Canvas>(),
              rt.find("/DenCanvas")->getComponent<dw::Canvas>())
        << "on a screen of its own: sleeping hides the touch controls, not the panel";
    const std::pair<const char*, const char*> toggles[] = {
        {"SleepButton", "sleep"}, {"SitButton", "SitinDen"}, {"StayButton", "stayinDen"}};
    for (const auto& [name, message] : toggles) {
        // The panel starts hidden, and a plain find could miss buttons under it, so inactive
        // objects are searched too.
        dw::SceneObject* t = rt.findIncludingInactive(name);
        ASSERT_NE(t, nullptr) << name;
        const auto& calls = t->getComponent<dw::Button>()->onClick.sceneCalls;
        ASSERT_EQ(calls.size(), 1u);
        // The den is part of the scene, so its buttons refer to it directly, unlike the aim
        // button, which goes by the creature's tag. The messages are the names of InDen's three
        // toggles.
        EXPECT_EQ(calls[0].target.get(), rt.find("/Den"));
        EXPECT_EQ(calls[0].message, message);
    }
    // Both companions must hold the transform of the creature made by the spawner, which can only
    // be set after the scene has started.
    EXPECT_EQ(den->mate->master.get(), &player->transform()) << "the family follows the creature";
    EXPECT_EQ(den->child->master.get(), &player->transform());
    EXPECT_NE(rt.find("WaterSurface")->getComponent<TBS_Water>(), nullptr);
    EXPECT_NE(rt.find("Seal"), nullptr);
}

}  // namespace
}  // namespace missiontest
