// What eating, drinking, the den and the on-screen controls add to a frame, against a budget of
// 5 µs: the frame updates of the eating driver, the eat and drink buttons, the den controller,
// the up and down buttons, the minimap switch and the aim switch, in a scene of the mission's
// size (800 objects) with the creature in a prey's volume beside a carcass, both buttons held.
// The eating driver looks the creature and the carcass up by tag every frame, which is most of
// the cost, so the carcass is made last: both look-ups go through the whole scene.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "game/combat/AttackTriggerC.h"
#include "game/combat/StatusC.h"
#include "game/common/StaticsReset.h"
#include "game/mission/InDen.h"
#include "game/mission/eat.h"
#include "game/mission/eatgameplay.h"
#include "game/mission/enterINDen.h"
#include "game/mission/show_eatbtn.h"
#include "game/mission/water.h"
#include "game/player/Down.h"
#include "game/player/MinimapOnOffC.h"
#include "game/player/SwitchAimModeC.h"
#include "game/player/Up.h"

namespace {

constexpr int kSceneObjects = 800;

struct LifeScene {
    LifeScene() {
        dw::Log::setEcho(false);
        StaticsReset::resetAll();
        {
            dw::BuildScope scope(rt);
            for (int i = 0; i < kSceneObjects; ++i) {
                dw::SceneObject& o = rt.createObject("Scenery");
                o.setTag(i % 3 == 0 ? "Enemy" : "Untagged");
            }
            dw::SceneObject& player = rt.createObject("Player");
            player.setTag("Player");
            player.transform().setPosition({0.0f, 30.0f, 0.0f});
            player.addComponent<StatusC>();
            player.addComponent<AttackTriggerC>();
            aim = &player.addComponent<SwitchAimModeC>();
            dw::SceneObject& model = rt.createObject("Model", &player.transform());
            model.addComponent<dw::Animation>().playAutomatically = false;
            driver = &model.addComponent<eatgameplay>();

            dw::SceneObject& eatObject = rt.createObject("EatButton");
            eatButton = &eatObject.addComponent<eat>();
            eatButton->im =
                &rt.createObject("Gauge", &eatObject.transform()).addComponent<dw::Image>();
            driver->eatbtn = &eatObject;
            dw::SceneObject& drinkObject = rt.createObject("DrinkButton");
            drinkButton = &drinkObject.addComponent<water>();
            drinkButton->im =
                &rt.createObject("Gauge", &drinkObject.transform()).addComponent<dw::Image>();
            up = &rt.createObject("UpButton").addComponent<Up>();
            down = &rt.createObject("DownButton").addComponent<Down>();
            up->player = down->player = &player;
            dw::SceneObject& map = rt.createObject("MapCamera");
            minimap = &map.addComponent<MinimapOnOffC>();
            minimap->minimapCam = &rt.createObject("Camera", &map.transform());
            den = &rt.createObject("Den").addComponent<InDen>();
            den->pati = &rt.createObject("DenPanel");

            dw::SceneObject& carcass = rt.createObject("Carcass");
            carcass.setTag("ragdol");
            carcass.transform().setPosition({2.0f, 30.0f, 0.0f});
        }
        rt.step(1.0f / 60.0f);
        // In a prey's volume and the den entrance, eating and drinking, with both raise buttons
        // held in water (they cancel out). The gauges never fill: each frame starts them empty.
        show_eatbtn::showeatbtn = true;
        enterINDen::denEntrance = true;
        AttackTriggerC::stayWater = true;
    }
    ~LifeScene() { StaticsReset::resetAll(); }

    void frame() {
        eat::press = water::drinkWater = Up::press = Down::press = true;
        eatButton->im->fillAmount = drinkButton->im->fillAmount = 0.0f;
        driver->update();
        eatButton->update();
        drinkButton->update();
        den->update();
        up->update();
        down->update();
        minimap->update();
        aim->update();
    }

    dw::Runtime rt;
    eatgameplay* driver = nullptr;
    eat* eatButton = nullptr;
    water* drinkButton = nullptr;
    Up* up = nullptr;
    Down* down = nullptr;
    MinimapOnOffC* minimap = nullptr;
    SwitchAimModeC* aim = nullptr;
    InDen* den = nullptr;
};

void BM_EatingDenAndControlsFrame(benchmark::State& state) {
    LifeScene scene;
    for (auto _ : state) scene.frame();
    state.counters["objects"] = static_cast<double>(scene.rt.objects().size());
}
BENCHMARK(BM_EatingDenAndControlsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
