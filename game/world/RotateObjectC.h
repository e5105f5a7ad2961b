#pragma once
// RotateObjectC: spins its object about its own x, y and z axes (one combined turn per frame).

#include "engine/core/Component.h"

class RotateObjectC : public dw::Component {
public:
    /// Degrees per second about the own axes.
    float rotateX = 0.0f;
    float rotateY = 5.0f;
    float rotateZ = 0.0f;

    void update() override;
};
