// The event hub's events: subscribed, raised and counted for the report's events section.

#include "game/common/EventManagerSingleton.h"

#include <gtest/gtest.h>

#include "engine/core/ReportSections.h"
#include "engine/core/Runtime.h"
#include "game/common/StaticsReset.h"

namespace {

// The hub's events are static, so their listeners and counts outlive a test. Resetting both before
// and after each test keeps them from leaking in or out.
class EventHub : public testing::Test {
protected:
    EventHub() { StaticsReset::resetAll(); }
    ~EventHub() override { StaticsReset::resetAll(); }

    // Looks through the registered report sections by name and runs the "events" writer on the
    // test's runtime. Without such a section the result is null, which is_object() then rejects.
    nlohmann::json eventsSection() {
        for (const auto& [name, writer] : dw::ReportSections::all()) {
            if (name == "events") return writer(rt);
        }
        return nullptr;
    }

    dw::Runtime rt;
};

TEST_F(EventHub, EventsReachTheirListenersWithTheirArguments) {
    std::vector<int> levels;
    int id = EventManagerSingleton::OnLevelStarted.addListener([&](int l) { levels.push_back(l); });
    int starts = 0;
    // This listener holds a reference to a local and is not removed here; the reset in the
    // fixture's destructor drops it.
    EventManagerSingleton::OnGameStarted.addListener([&] { ++starts; });
    EventManagerSingleton::OnLevelStarted.invoke(3);
    EventManagerSingleton::OnGameStarted.invoke();
    EventManagerSingleton::OnLevelStarted.removeListener(id);
    EventManagerSingleton::OnLevelStarted.invoke(4);
    EXPECT_EQ(levels, std::vector<int>{3});
    EXPECT_EQ(starts, 1);
}

TEST_F(EventHub, TheReportCountsEveryEventRaised) {
    EventManagerSingleton::OnLevelStarted.invoke(1);
    EventManagerSingleton::OnLevelStarted.invoke(2);
    EventManagerSingleton::OnLevelLose.invoke();
    nlohmann::json events = eventsSection();
    ASSERT_TRUE(events.is_object());
    // Two events were raised, yet 15 are listed: an event that was not raised still appears, with
    // a count of 0.
    EXPECT_EQ(events.size(), 15u);
    EXPECT_EQ(events["OnLevelStarted"], 2);
    EXPECT_EQ(events["OnLevelLose"], 1);
    EXPECT_EQ(events["OnRewardedAdCompletelyWatched"], 0);

    // A fresh run starts from nothing, listeners included.
    int calls = 0;
    EventManagerSingleton::OnLevelLose.addListener([&] { ++calls; });
    StaticsReset::resetAll();
    EventManagerSingleton::OnLevelLose.invoke();
    EXPECT_EQ(calls, 0);
    // The earlier count of 2 is gone as well.
    EXPECT_EQ(eventsSection()["OnLevelStarted"], 0);
}

}  // namespace
