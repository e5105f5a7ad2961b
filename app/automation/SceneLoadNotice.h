#pragma once
// SceneLoadNotice: the few words a player reads in a window when a scene could not be loaded,
// over whatever is on screen, for a few seconds of real time (the time scale may be 0). It lives
// on an object of its own that is kept across the scene load that follows.

#include <string_view>

#include "engine/core/Component.h"

namespace dw {

class Runtime;

class SceneLoadNotice : public Component {
public:
    static constexpr std::string_view kText =
        "This part of the game could not be loaded. Back to the main menu.";
    static constexpr double kSeconds = 4.0;

    /// Puts the notice on screen from the next frame on.
    static void show(Runtime& runtime);

    void start() override;
    void onGui(Gui& gui) override;

private:
    double shownAt_ = 0.0;
};

}  // namespace dw
