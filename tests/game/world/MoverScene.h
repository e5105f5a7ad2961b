#pragma once
// One object on its own, for the small movers: frames of 1/32 s (exact in binary, so times and
// distances land on known values).

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace worldtest {

class MoverScene : public testing::Test {
protected:
    static constexpr float kDt = 1.0f / 32.0f;

    MoverScene() { dw::Log::setEcho(false); }

    /// The object at `position`, turned by `euler`, with the mover `T`; `configure` sets its
    /// fields before it wakes.
    template <class T, class Configure>
    T& mover(dw::Vec3 position, dw::Vec3 euler, Configure configure) {
        dw::BuildScope scope(rt);
        object = &rt.createObject("Mover");
        object->transform().setPositionAndRotation(position, dw::eulerToQuat(euler));
        T& m = object->addComponent<T>();
        configure(m);
        return m;
    }
    template <class T>
    T& mover(dw::Vec3 position = {}, dw::Vec3 euler = {}) {
        return mover<T>(position, euler, [](T&) {});
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) rt.step(kDt);
    }

    dw::Runtime rt;
    dw::SceneObject* object = nullptr;
};

/// Two rotations are the same turn (either sign of the quaternion).
inline void expectSameTurn(dw::Quat a, dw::Quat b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

}  // namespace worldtest
