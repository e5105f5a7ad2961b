// Sailing ships per frame, against a budget of 0.2 ms for a frame of 20 of them.
//
// Twenty of the player's ships as the game ships them (content/templates/PlayerShip.json: the
// controller, the float, the cannon points and the model), each with the harbour's rigid body,
// spread over a wide bay so they never meet, and the chase camera following the first. The up
// arrow and the right arrow are held: every ship thrusts, leans, rights itself and turns a wide
// circle, and the camera adjustment runs on each. Each frame is exactly one fixed step.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/StaticsReset.h"
#include "game/player/Controller.h"
#include "game/player/FollowShip.h"
#include "game/player/ShipFloat.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kShips = 20;

struct Bay {
    Bay() {
        dw::Log::setEcho(false);
        StaticsReset::resetAll();
        dw::Input& input = rt.service<dw::Input>();
        {
            dw::BuildScope scope(rt);
            for (int i = 0; i < kShips; ++i) {
                const dw::Vec3 at{60.0f * static_cast<float>(i % 5), 0.5f,
                                  60.0f * static_cast<float>(i / 5)};
                dw::SceneObject* ship =
                    rt.instantiate(content->findTemplate("PlayerShip"), at, dw::kIdentity);
                auto& body = ship->addComponent<dw::Rigidbody>();
                body.mass = 1.0f;
                body.drag = 0.4f;
                body.angularDrag = 0.8f;
                ships.push_back(ship);
            }
            dw::SceneObject& camera = rt.createObject("MainCamera");
            camera.setTag("MainCamera");
            camera.addComponent<FollowShip>().target = &ships.front()->transform();
        }
        input.setKey(dw::KeyCode::UpArrow, true);
        input.setKey(dw::KeyCode::RightArrow, true);
        for (int i = 0; i < 200; ++i) frame();  // up to speed and turning
    }
    ~Bay() { StaticsReset::resetAll(); }

    void frame() { rt.step(kStep); }

    std::shared_ptr<dw::ContentLibrary> content = dw::ContentLibrary::open(DW_CONTENT_DIR);
    dw::Runtime rt;
    std::vector<dw::SceneObject*> ships;
};

// The whole frame: input, the fixed step (the floats' buoyancy, the physics step of the twenty
// bodies), the controllers' frame updates and the chase camera.
void BM_TwentySailingShipsFrame(benchmark::State& state) {
    Bay bay;
    for (auto _ : state) bay.frame();
    double speed = 0.0;
    for (dw::SceneObject* s : bay.ships)
        speed += glm::length(s->getComponent<dw::Rigidbody>()->velocity());
    state.counters["mean_speed"] = speed / kShips;  // proof that they sail
}
BENCHMARK(BM_TwentySailingShipsFrame)->Unit(benchmark::kMicrosecond);

// The ships' own components alone, called outside the frame: each controller's update and each
// float's fixed update, and the camera's late update.
void BM_TwentySailingShipsComponents(benchmark::State& state) {
    Bay bay;
    std::vector<Controller*> controllers;
    std::vector<ShipFloat*> floats;
    for (dw::SceneObject* s : bay.ships) {
        controllers.push_back(s->getComponent<Controller>());
        floats.push_back(s->getComponent<ShipFloat>());
    }
    FollowShip* camera = bay.rt.find("MainCamera")->getComponent<FollowShip>();
    for (auto _ : state) {
        for (Controller* c : controllers) c->update();
        for (ShipFloat* f : floats) f->fixedUpdate();
        camera->lateUpdate();
    }
}
BENCHMARK(BM_TwentySailingShipsComponents)->Unit(benchmark::kMicrosecond);

}  // namespace
