#pragma once
// Tiny scenes for the motor and camera tests: boxes for floors, slopes, walls and platforms, a
// walking character, and a probe that counts the motor's messages. The runtime is stepped at a
// fixed frame time of one fixed step, so every frame runs exactly one motor update.

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/common/StaticsReset.h"
#include "game/foundation/CharacterMotorC.h"

namespace foundationtest {

inline constexpr float kStep = 0.02f;
inline constexpr dw::Vec3 kOnFloor{0.0f, 0.1f, 0.0f};

/// Counts the messages the motor sends to its own object.
struct MotorMessageProbe : dw::Component {
    int jumps = 0, falls = 0, lands = 0, externalVelocities = 0;
    void OnJump() { ++jumps; }
    void OnFall() { ++falls; }
    void OnLand() { ++lands; }
    void OnExternalVelocity() { ++externalVelocities; }
};

inline const bool kProbeMessages = [] {
    static const dw::MessageRegistrar<MotorMessageProbe> jump("OnJump", &MotorMessageProbe::OnJump);
    static const dw::MessageRegistrar<MotorMessageProbe> fall("OnFall", &MotorMessageProbe::OnFall);
    static const dw::MessageRegistrar<MotorMessageProbe> land("OnLand", &MotorMessageProbe::OnLand);
    static const dw::MessageRegistrar<MotorMessageProbe> external(
        "OnExternalVelocity", &MotorMessageProbe::OnExternalVelocity);
    return true;
}();

class FoundationScene {
public:
    FoundationScene() {
        dw::Log::setEcho(false);
        dw::Log::clear();
        StaticsReset::resetAll();
        input = &runtime.service<dw::Input>();
    }

    /// A static box: centre, full size, Euler rotation in degrees.
    dw::SceneObject& box(const std::string& name, dw::Vec3 center, dw::Vec3 size,
                         dw::Vec3 euler = dw::Vec3(0.0f), const std::string& tag = "Untagged") {
        dw::SceneObject& o = runtime.createObject(name);
        o.setTag(tag);
        o.transform().setPositionAndRotation(center, dw::eulerToQuat(euler));
        o.addComponent<dw::BoxCollider>().size = size;
        return o;
    }

    /// A level floor whose top is at y = 0. Characters are put a little above it (kOnFloor) and
    /// settle at the controller's skin width.
    dw::SceneObject& floor(float halfWidth = 50.0f) {
        return box("Floor", {0.0f, -0.5f, 0.0f}, {2.0f * halfWidth, 1.0f, 2.0f * halfWidth});
    }

    /// A character whose feet stand at `feet`: a 2 m capsule and the motor, awoken together,
    /// then the frame in which they start (the fixed step comes before the starts, so the
    /// motor has not run yet when this returns).
    CharacterMotorC& character(dw::Vec3 feet) {
        {
            dw::BuildScope scope(runtime);
            dw::SceneObject& o = runtime.createObject("Player");
            o.setTag("Player");
            o.transform().setPosition(feet);
            auto& cc = o.addComponent<dw::CharacterController>();
            cc.center = {0.0f, 1.0f, 0.0f};
            motor = &o.addComponent<CharacterMotorC>();
            probe = &o.addComponent<MotorMessageProbe>();
        }
        step();
        return *motor;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.step(kStep);
    }
    /// Steps until the motor stands on ground (at most `maxFrames`); returns whether it did.
    bool settle(int maxFrames = 200) {
        for (int i = 0; i < maxFrames; ++i) {
            step();
            if (motor->grounded && motor->IsGroundedTest()) return true;
        }
        return false;
    }

    [[nodiscard]] dw::Vec3 position() const { return motor->transform().position(); }
    [[nodiscard]] dw::Vec3 horizontal(dw::Vec3 v) const { return {v.x, 0.0f, v.z}; }

    dw::Runtime runtime;
    dw::Input* input = nullptr;
    CharacterMotorC* motor = nullptr;
    MotorMessageProbe* probe = nullptr;
};

}  // namespace foundationtest
