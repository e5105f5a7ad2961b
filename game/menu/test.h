#pragma once
// test: scene-switch operations for buttons.

#include "engine/core/Component.h"

class test : public dw::Component {
public:
    /// Loads the main menu scene (position 0).
    void Scene();
    /// Loads the loading scene (position 1), which leads on to the mission.
    void Scene1();
};
