#pragma once
// SceneSwitch: a button operation that loads a scene by its name in the scene list, for the
// scenes after the fixed three (the main menu's store button loads "store").

#include <string>

#include "engine/core/Component.h"

class SceneSwitch : public dw::Component {
public:
    /// Loads the named scene at the end of the frame; an unknown name is refused with a log line.
    void LoadScene(std::string name);
};
