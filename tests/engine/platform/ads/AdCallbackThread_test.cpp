// The stand-ins' SDK thread: calls run off the main thread, in order; flush waits for them.

#include "engine/platform/ads/AdCallbackThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace dw {
namespace {

TEST(AdCallbackThread, CallsRunInOrderOnTheirOwnThreadAndFlushWaitsForThem) {
    AdCallbackThread thread;
    std::vector<int> order;  // written by the SDK thread only, read after flush
    std::atomic<bool> onMain{false};
    const auto main = std::this_thread::get_id();
    for (int i = 0; i < 200; ++i) {
        thread.post([&, i] {
            if (std::this_thread::get_id() == main) onMain = true;
            order.push_back(i);
        });
    }
    thread.flush();
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_FALSE(onMain);
}

TEST(AdCallbackThread, PostsFromSeveralThreadsAllRunAndAFlushWithNothingPostedReturns) {
    AdCallbackThread thread;
    thread.flush();
    std::atomic<int> ran{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < 100; ++i) thread.post([&] { ++ran; });
        });
    }
    for (auto& p : posters) p.join();
    thread.flush();
    EXPECT_EQ(ran, 400);
}

}  // namespace
}  // namespace dw
