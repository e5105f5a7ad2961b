#pragma once
// A tiny sea for the ships' tests (one per case; several may live at once): no water to speak of, a
// runtime whose frames last 1/64 s with a fixed step of the same length (every frame runs one
// physics step), and a ship made to order: a box-shaped rigid body that ignores gravity and drag,
// so only the ship's own components move it, with its cannon points under "SpawnPoints" and a
// cannonball that remembers it was made.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/arpg/BulletStatusC.h"
#include "game/common/StaticsReset.h"
#include "game/player/Controller.h"

namespace shiptest {

inline constexpr float kDt = 1.0f / 64.0f;

/// Counts the log lines that start with `prefix`.
inline int logLinesStartingWith(const std::string& prefix) {
    int n = 0;
    for (const dw::LogLine& line : dw::Log::lines()) {
        if (line.text.rfind(prefix, 0) == 0) ++n;
    }
    return n;
}

struct ShipWorld {
    ShipWorld() {
        dw::Log::setEcho(false);
        dw::Log::clear();
        StaticsReset::resetAll();
        rt.time().setFixedDeltaTime(kDt);
        input = &rt.service<dw::Input>();
        cannonball = dw::makeRecipe(
            "Cannonball", [](dw::SceneObject& root) { root.addComponent<BulletStatusC>(); });
    }
    ~ShipWorld() { StaticsReset::resetAll(); }
    ShipWorld(const ShipWorld&) = delete;
    ShipWorld& operator=(const ShipWorld&) = delete;

    /// The ship at `position`, heading `heading` degrees; `configure` runs before any component
    /// wakes, as a scene file's fields are read before. Its first frame runs before return.
    dw::SceneObject& ship(dw::Vec3 position = {0.0f, 0.0f, 0.0f}, float heading = 0.0f,
                          const std::function<void()>& configure = {}) {
        {
            dw::BuildScope scope(rt);
            shipObject = &rt.createObject("Ship");
            shipObject->transform().setPositionAndRotation(position,
                                                           dw::eulerToQuat({0.0f, heading, 0.0f}));
            shipObject->addComponent<dw::BoxCollider>().size = {3.0f, 2.0f, 9.0f};
            body = &shipObject->addComponent<dw::Rigidbody>();
            body->useGravity = false;
            body->drag = 0.0f;
            body->angularDrag = 0.0f;
            controller = &shipObject->addComponent<Controller>();
            controller->cannonball = cannonball;
            if (withCannonPoints) {
                dw::SceneObject& points = rt.createObject("SpawnPoints", &shipObject->transform());
                for (const char* name : {"spawnl", "spawn1l", "spawn2l", "spawn", "spawn1",
                                         "spawn2", "spawn1f", "spawn2f"})
                    rt.createObject(name, &points.transform());
            }
            if (configure) configure();
        }
        step();
        return *shipObject;
    }

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) rt.step(kDt);
    }
    /// Whole frames for `seconds` of game time.
    void advance(float seconds) { step(static_cast<int>(std::lround(seconds / kDt))); }

    void key(dw::KeyCode k, bool held) { input->setKey(k, held); }
    void axis(const char* name, float value) {
        input->setAxis(name, dw::InputSource::Script, value);
    }

    [[nodiscard]] dw::Vec3 euler() const { return shipObject->transform().eulerAngles(); }
    [[nodiscard]] float roll() const { return euler().z; }
    void setRoll(float degrees) {
        dw::Vec3 e = euler();
        e.z = degrees;
        shipObject->transform().setEulerAngles(e);
    }
    [[nodiscard]] int cannonballs() const {
        return static_cast<int>(rt.findObjectsOfType<BulletStatusC>().size());
    }
    [[nodiscard]] float speed() const { return glm::length(body->velocity()); }
    [[nodiscard]] float spin() const { return glm::length(body->angularVelocity()); }

    dw::Runtime rt;
    dw::Input* input = nullptr;
    dw::TemplateRef cannonball;
    /// The ship has the eight cannon points (three a side and two forward).
    bool withCannonPoints = true;
    dw::SceneObject* shipObject = nullptr;
    dw::Rigidbody* body = nullptr;
    Controller* controller = nullptr;
};

}  // namespace shiptest
