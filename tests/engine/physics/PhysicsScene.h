#pragma once
// A tiny scene builder for the physics tests: a runtime, its physics world and helpers that
// place colliders. Fields are set before the collider joins the world (a build scope).

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace dw::test {

class PhysicsScene : public testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }

    PhysicsWorld& world() { return rt.service<PhysicsWorld>(); }

    /// One frame of exactly one fixed step.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.step(rt.time().fixedDeltaTime());
    }

    SceneObject& place(const std::string& name, Vec3 position, Quat rotation = kIdentity) {
        SceneObject& o = rt.createObject(name);
        o.transform().setPositionAndRotation(position, rotation);
        return o;
    }

    BoxCollider& box(const std::string& name, Vec3 position, Vec3 size, Quat rotation = kIdentity,
                     bool trigger = false) {
        BuildScope scope(rt);
        BoxCollider& b = place(name, position, rotation).addComponent<BoxCollider>();
        b.size = size;
        b.isTrigger = trigger;
        return b;
    }

    SphereCollider& sphere(const std::string& name, Vec3 position, float radius,
                           bool trigger = false) {
        BuildScope scope(rt);
        SphereCollider& s = place(name, position).addComponent<SphereCollider>();
        s.radius = radius;
        s.isTrigger = trigger;
        return s;
    }

    /// A floor whose top is at y = 0.
    BoxCollider& floor() { return box("Floor", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}); }

    /// A default controller (height 2, radius 0.5) whose capsule's centre is at `center`.
    CharacterController& controller(Vec3 center, const std::string& name = "Player") {
        return place(name, center).addComponent<CharacterController>();
    }

    Runtime rt;
};

}  // namespace dw::test
