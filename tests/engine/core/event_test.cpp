// Events: listeners in the order they were added, changes made while raising, the raise count.

#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Event, ListenersRunInOrderWithTheArgumentsAndCanBeRemoved) {
    dw::Event<int, const std::string&> event;
    std::vector<std::string> calls;
    int first = event.addListener(
        [&](int n, const std::string& s) { calls.push_back("first " + std::to_string(n) + s); });
    event.addListener(
        [&](int n, const std::string& s) { calls.push_back("second " + std::to_string(n) + s); });
    event.invoke(3, "!");
    EXPECT_EQ(calls, (std::vector<std::string>{"first 3!", "second 3!"}));

    EXPECT_TRUE(event.removeListener(first));
    // An id works once: removing it again reports false and leaves the other listener alone.
    EXPECT_FALSE(event.removeListener(first));
    calls.clear();
    event.invoke(4, "?");
    EXPECT_EQ(calls, (std::vector<std::string>{"second 4?"}));
    EXPECT_EQ(event.listenerCount(), 1);
}

// The first raise runs the two original listeners only, although one of them adds a listener and
// removes the other meanwhile.
TEST(Event, ChangesMadeByAListenerTakeEffectFromTheNextRaise) {
    dw::Event<> event;
    int added = 0;
    int removedCalls = 0;
    int removed = 0;
    event.addListener([&] {
        event.addListener([&] { ++added; });
        event.removeListener(removed);
    });
    // The id is known only now, after the first listener was added, so that listener captures the
    // variable by reference.
    removed = event.addListener([&] { ++removedCalls; });
    event.invoke();
    EXPECT_EQ(added, 0);
    EXPECT_EQ(removedCalls, 1) << "removed during the raise, still called in it";
    event.invoke();
    // The second raise also adds another listener, which has to wait in turn, so the count is 1
    // and not 2.
    EXPECT_EQ(added, 1);
    EXPECT_EQ(removedCalls, 1);
}

TEST(Event, CountsRaisesWithOrWithoutListenersUntilReset) {
    dw::Event<float> event;
    // A raise that nobody hears still counts, which makes the total below 2.
    event.invoke(1.0f);
    event.addListener([](float) {});
    event.invoke(2.0f);
    EXPECT_EQ(event.invokeCount(), 2);
    event.reset();
    EXPECT_EQ(event.invokeCount(), 0);
    EXPECT_EQ(event.listenerCount(), 0);
}

}  // namespace
