#pragma once
// AllMissionsNotice: the few words a player reads when the twelfth mission is won and the next
// level plays the first mission again. The success window's button makes it just before the
// mission scene is loaded afresh, on an object of its own kept across that load, so it is read over
// the start of the first mission for a few seconds of real time (whatever the time scale) and then
// goes. A restart or a later launch at the same level shows nothing: the round was completed once.

#include <string_view>

#include "engine/core/Component.h"

namespace dw {
class Runtime;
}

class AllMissionsNotice : public dw::Component {
public:
    static constexpr std::string_view kObjectName = "AllMissionsNotice";
    static constexpr std::string_view kText =
        "All missions complete! The round starts again from mission 1.";
    static constexpr double kSeconds = 6.0;

    /// Puts the notice on screen from the next frame on (once, however often it is asked for
    /// before it goes).
    static void show(dw::Runtime& runtime);

    void start() override;
    void onGui(dw::Gui& gui) override;

private:
    double shownAt_ = 0.0;
};
