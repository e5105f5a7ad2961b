// The player's creature per step, against a budget of 40 µs for one fixed step of its motor
// (with the character controller's move) plus one frame of its other components.
//
// The scene is the kind of neighbourhood the creature walks through: a floor, a ramp, a few
// walls and rocks, and the creature with its controller and motor, steered in a wide circle so
// it keeps moving, turning and touching ground. Each frame is exactly one fixed step.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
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

}  // namespace
