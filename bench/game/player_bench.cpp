// The player's creature per step, against a budget of 40 µs for one fixed step of its motor
// (with the character controller's move) plus one frame of its other components.
//
// The scene is the kind of neighbourhood the creature walks through: a floor, a ramp, a few
// walls and rocks, and the creature with its controller and motor, steered in a wide circle so
// it keeps moving, turning and touching ground. Each frame is exactly one fixed step.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "game/arpg/BulletStatusC.h"
#include "game/combat/StatusC.h"
#include "game/common/StaticsReset.h"
#include "game/foundation/CharacterMotorC.h"

namespace {

constexpr float kStep = 0.02f;

dw::SceneObject& box(dw::Runtime& rt, const char* name, dw::Vec3 center, dw::Vec3 size,
                     dw::Vec3 euler = {}) {
    dw::SceneObject& o = rt.createObject(name);
    o.transform().setPositionAndRotation(center, dw::eulerToQuat(euler));
    o.addComponent<dw::BoxCollider>().size = size;
    return o;
}

struct PlayerScene {
    PlayerScene() {
        dw::Log::setEcho(false);
        rt.service<dw::Input>();
        box(rt, "Floor", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f});
        box(rt, "Ramp", {20.0f, 0.0f, 0.0f}, {10.0f, 1.0f, 10.0f}, {0.0f, 0.0f, 15.0f});
        for (int i = 0; i < 8; ++i) {
            const float a = glm::radians(45.0f * static_cast<float>(i));
            box(rt, "Wall", {30.0f * std::cos(a), 2.0f, 30.0f * std::sin(a)}, {6.0f, 4.0f, 1.0f},
                {0.0f, 45.0f * i, 0.0f});
            dw::SceneObject& rock = rt.createObject("Rock");
            rock.transform().setPosition({12.0f * std::cos(a), 0.3f, 12.0f * std::sin(a)});
            rock.addComponent<dw::SphereCollider>().radius = 0.6f;
        }
        {
            dw::BuildScope scope(rt);
            dw::SceneObject& player = rt.createObject("Player");
            player.setTag("Player");
            player.transform().setPosition({0.0f, 0.0f, -10.0f});
            player.addComponent<dw::CharacterController>().center = {0.0f, 1.0f, 0.0f};
            motor = &player.addComponent<CharacterMotorC>();
        }
        for (int i = 0; i < 50; ++i) frame();  // settled on the floor, up to speed
    }

    // Walks ahead while turning, as the orbit camera turns the creature when the stick is held.
    void frame() {
        dw::Transform& t = motor->transform();
        t.rotate({0.0f, 1.5f, 0.0f});
        motor->inputMoveDirection = t.forward();
        rt.step(kStep);
    }

    dw::Runtime rt;
    CharacterMotorC* motor = nullptr;
};

// The whole frame the player's motor lives in: input, one fixed step (the motor's update with
// its controller move, the physics step), and the frame phases.
void BM_PlayerFrame(benchmark::State& state) {
    PlayerScene scene;
    for (auto _ : state) scene.frame();
    state.counters["grounded"] = scene.motor->grounded ? 1.0 : 0.0;
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

// The motor's update alone: input velocity change, gravity, the controller move and the ground
// test (called outside the frame, at the last frame's delta time of one fixed step).
void BM_MotorUpdate(benchmark::State& state) {
    PlayerScene scene;
    for (auto _ : state) {
        scene.motor->transform().rotate({0.0f, 1.5f, 0.0f});
        scene.motor->inputMoveDirection = scene.motor->transform().forward();
        scene.motor->UpdateFunction();
    }
}
BENCHMARK(BM_MotorUpdate)->Unit(benchmark::kMicrosecond);

// The whole creature as the game ships it (content/templates/Player.json: motor, controller,
// mouth, status, attack controller, locomotion, clip animation with its model, bars, voice) and
// the orbit camera, in water, with three enemies in reach. The stick is held forward and a
// little to the side and Fire2 is held, so the camera turns the body, the creature walks a
// circle and bites all along: combos run, blows are launched and fly, the enemy search and the
// aim run every frame, and the model's clips play. Each frame is exactly one fixed step.
struct CreatureScene {
    CreatureScene() {
        dw::Log::setEcho(false);
        StaticsReset::resetAll();
        input = &rt.service<dw::Input>();
        box(rt, "Floor", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f});
        for (int i = 0; i < 8; ++i) {
            const float a = glm::radians(45.0f * static_cast<float>(i));
            box(rt, "Wall", {30.0f * std::cos(a), 2.0f, 30.0f * std::sin(a)}, {6.0f, 4.0f, 1.0f},
                {0.0f, 45.0f * i, 0.0f});
        }
        dw::SceneObject& sea = box(rt, "Sea", {0.0f, 5.0f, 0.0f}, {200.0f, 12.0f, 200.0f});
        sea.setTag("Water");
        sea.getComponent<dw::BoxCollider>()->isTrigger = true;
        {
            dw::BuildScope scope(rt);
            rt.instantiate(content->findTemplate("OrbitCamera"), {0.0f, 3.0f, -7.0f},
                           dw::kIdentity);
            player =
                rt.instantiate(content->findTemplate("Player"), {0.0f, 0.05f, 0.0f}, dw::kIdentity);
        }
        for (int i = 0; i < 3; ++i) {
            dw::SceneObject& enemy = rt.createObject("Shark");
            enemy.setTag("Enemy");
            enemy.setLayer(9);
            enemy.transform().setPosition({-7.0f + 7.0f * static_cast<float>(i), 1.0f, 9.0f});
            enemy.addComponent<dw::SphereCollider>().radius = 0.6f;
            auto& status = enemy.addComponent<StatusC>();
            status.maxHealth = status.health = 1000000000;
        }
        input->setAxis("Vertical", dw::InputSource::Script, 1.0f);
        input->setAxis("Horizontal", dw::InputSource::Script, 0.3f);
        input->setButton("Fire2", dw::InputSource::Script, true);
        for (int i = 0; i < 100; ++i) frame();  // settled, up to speed, combos under way
    }
    ~CreatureScene() { StaticsReset::resetAll(); }

    void frame() { rt.step(kStep); }

    // Kept for the templates the creature names (its blows and effects are read when first made).
    std::shared_ptr<dw::ContentLibrary> content = dw::ContentLibrary::open(DW_CONTENT_DIR);
    dw::Runtime rt;
    dw::Input* input = nullptr;
    dw::SceneObject* player = nullptr;
};

// One frame of the whole creature: its fixed step (motor, controller move, physics with the
// mouth's trigger contacts) and its frame (locomotion, attack controller, animation driver, the
// orbit camera, the clips and the blows in flight).
void BM_PlayerCreatureFrame(benchmark::State& state) {
    CreatureScene scene;
    for (auto _ : state) scene.frame();
    // Proof that the combos ran: the blows in flight when it stopped.
    state.counters["blows"] =
        static_cast<double>(scene.rt.findObjectsOfType<BulletStatusC>().size());
}
BENCHMARK(BM_PlayerCreatureFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
