#pragma once
// The creature of the player's tests with what it eats and drinks by: the eat and drink buttons
// with their radial gauges, the eating driver on its model (with the "Eating" clip), prey with
// eating volumes and carcasses tagged "ragdol". Frames of 1/64 s with a fixed step of the same
// length, so every frame runs one physics step and the waits end on known frames.

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/arpg/DamagePopupC.h"
#include "game/mission/MissionStatics.h"
#include "game/mission/eat.h"
#include "game/mission/eatgameplay.h"
#include "game/mission/show_eatbtn.h"
#include "game/mission/water.h"
#include "tests/game/player/ControlsScene.h"

namespace missiontest {

using playertest::clip;
using playertest::kDt;

class MealScene : public playertest::ControlsScene {
protected:
    MealScene() { resetMissionStatics(); }
    ~MealScene() override { resetMissionStatics(); }

    /// The creature at the origin with the eating driver on its model, and the two buttons.
    void creatureThatEats() {
        creature({0.0f, 0.05f, 0.0f}, [&] {
            anim->addClip(eating);
            driver = &model->addComponent<eatgameplay>();
        });
        motor->setEnabled(false);  // it stays where a test puts it
        eatButton = &onScreenButton<eat>("EatButton");
        eatButton->im = &gauge(eatButton->object());
        drinkButton = &onScreenButton<water>("DrinkButton");
        drinkButton->im = &gauge(drinkButton->object());
        driver->eatbtn = &eatButton->object();
        step();
    }

    /// An edible prey at `at`: a trigger box around it with the eating volume.
    show_eatbtn& prey(dw::Vec3 at, bool withPopup = true) {
        dw::SceneObject& o = rt.createObject("Seal");
        o.transform().setPosition(at);
        auto& box = o.addComponent<dw::BoxCollider>();
        box.isTrigger = true;
        box.size = {4.0f, 4.0f, 4.0f};
        auto& volume = o.addComponent<show_eatbtn>();
        if (withPopup) volume.popup = popup;
        return volume;
    }
    /// A carcass at `at`, floating until it is eaten.
    dw::SceneObject& carcass(dw::Vec3 at, const std::string& name = "Carcass") {
        dw::SceneObject& o = rt.createObject(name);
        o.setTag("ragdol");
        o.transform().setPosition(at);
        o.addComponent<dw::Rigidbody>().useGravity = false;
        o.addComponent<dw::BoxCollider>().size = {1.0f, 0.8f, 2.6f};
        return o;
    }

    /// Holds the eat button, once a frame has shown it, until the meal ends (the gauge's 24th
    /// frame from empty).
    void eatUntilFull() {
        step();
        pressOn(*eatButton);
        for (int k = 0; k < 24 && !eatgameplay::end; ++k) step();
    }
    [[nodiscard]] bool eatButtonShown() const { return eatButton->object().activeSelf(); }
    [[nodiscard]] float eatFill() const { return eatButton->im->fillAmount; }
    [[nodiscard]] float drinkFill() const { return drinkButton->im->fillAmount; }

    /// Pop-ups made, with their texts.
    static std::vector<std::string>& popups() {
        static std::vector<std::string> texts;
        return texts;
    }

    std::shared_ptr<dw::AnimationClip> eating = clip("Eating", 0.6f);
    dw::TemplateRef popup =
        dw::makeRecipe("Popup", [](dw::SceneObject& root) { root.addComponent<PopupProbe>(); });
    eatgameplay* driver = nullptr;
    eat* eatButton = nullptr;
    water* drinkButton = nullptr;

private:
    /// A pop-up that notes the text it was given when it starts.
    struct PopupProbe : DamagePopupC {
        void start() override {
            popups().push_back(damage);
            DamagePopupC::start();
        }
    };

    dw::Image& gauge(dw::SceneObject& button) {
        dw::SceneObject& o = rt.createObject("Gauge", &button.transform());
        o.addComponent<dw::RectTransform>();
        auto& image = o.addComponent<dw::Image>();
        image.type = dw::Image::Type::Filled;
        image.fillAmount = 0.0f;
        image.raycastTarget = false;
        return image;
    }
};

}  // namespace missiontest
