#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Runtime.h"

namespace dw {
namespace {

TEST(BlockPool, GivesABlockBackToTheNextRequestOfItsSize) {
    BlockPool pool;
    void* a = pool.allocate(24);
    const std::size_t spare = pool.blocksFree();  // the rest of its chunk
    pool.deallocate(a, 24);
    EXPECT_EQ(pool.blocksFree(), spare + 1);
    EXPECT_EQ(pool.allocate(32), a);  // 17..32 bytes share one list
    void* other = pool.allocate(40);  // 33..48 bytes: a list of its own
    EXPECT_NE(other, a);
    EXPECT_EQ(pool.blocksOut(), 2u);
    pool.deallocate(a, 32);
    pool.deallocate(other, 40);
    EXPECT_EQ(pool.blocksOut(), 0u);
    // The pool frees what it holds when it goes (the sanitizer build checks the leak).
}

TEST(BlockPool, TakesBlocksFromTheHeapAChunkAtATime) {
    BlockPool pool;
    // Every size, the smallest to the largest: blocks of one chunk are apart, aligned, and a
    // list run dry takes another chunk, not one block.
    for (std::size_t size :
         {std::size_t{1}, std::size_t{40}, std::size_t{600}, BlockPool::kLargestBlock}) {
        std::vector<void*> out;
        const std::size_t held = pool.blocksFree();
        out.push_back(pool.allocate(size));
        EXPECT_GE(pool.blocksFree(), held + 7) << size;  // a chunk holds eight blocks or more
        for (int i = 1; i < 40; ++i) {
            out.push_back(pool.allocate(size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(out.back()) % alignof(std::max_align_t), 0u);
            std::memset(out.back(), 0xab, size);  // the whole block is its own
        }
        std::sort(out.begin(), out.end());
        EXPECT_EQ(std::adjacent_find(out.begin(), out.end()), out.end()) << size;
        for (void* p : out) pool.deallocate(p, size);
    }
    EXPECT_EQ(pool.blocksOut(), 0u);
}

TEST(BlockPool, LargeBlocksAndNullPassStraightThrough) {
    BlockPool pool;
    void* big = pool.allocate(BlockPool::kLargestBlock + 1);
    ASSERT_NE(big, nullptr);
    pool.deallocate(big, BlockPool::kLargestBlock + 1);
    pool.deallocate(nullptr, 16);
    EXPECT_EQ(pool.blocksFree(), 0u);
    EXPECT_EQ(pool.blocksOut(), 0u);
}

struct Fighter : Component {
    int blows = 0;
    Routine strike() {
        ++blows;
        co_await waitSeconds(0.5f);
        ++blows;
    }
    // A frame of another size: the scratch lives across the wait.
    Routine bigStrike() {
        std::array<char, 600> scratch{};
        scratch[0] = 1;
        co_await waitSeconds(0.5f);
        blows += scratch[0];
    }
    Routine combo() {
        co_await strike();
        co_await bigStrike();
    }
};

class RoutineFrames : public testing::Test {
protected:
    RoutineFrames() : fighter(rt.createObject("F").addComponent<Fighter>()) {}
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.step(1.0f / 32.0f);
    }
    BlockPool& pool = BlockPool::shared();
    Runtime rt;
    Fighter& fighter;
};

TEST_F(RoutineFrames, ARoutineStartedAgainReusesTheLastOnesFrame) {
    fighter.startRoutine(fighter.strike(), "strike");
    frames(20);  // ended: its frame is back in the pool
    ASSERT_EQ(fighter.blows, 2);
    const std::size_t out = pool.blocksOut();
    const std::size_t free = pool.blocksFree();
    fighter.startRoutine(fighter.strike(), "strike");
    EXPECT_EQ(pool.blocksOut(), out + 1);
    EXPECT_EQ(pool.blocksFree(), free - 1);  // taken from the pool, not from the heap
    frames(20);
    EXPECT_EQ(fighter.blows, 4);
    EXPECT_EQ(pool.blocksOut(), out);
    EXPECT_EQ(pool.blocksFree(), free);
}

TEST_F(RoutineFrames, FramesOfEverySizeComeBackWhenStoppedMidway) {
    const std::size_t out = pool.blocksOut();
    fighter.startRoutine(fighter.bigStrike(), "big");
    fighter.startRoutine(fighter.combo(), "combo");  // its own frame and its child's
    EXPECT_EQ(pool.blocksOut(), out + 3);
    fighter.stopRoutine("combo");  // stopped while its child waits
    EXPECT_EQ(pool.blocksOut(), out + 1);
    rt.destroy(fighter.object());  // ends the big one with its owner
    frames(1);
    EXPECT_EQ(rt.routines().liveCount(), 0u);
    EXPECT_LE(pool.blocksOut(), out);  // the object and its component went back too
}

TEST(PooledObjects, ARefToADestroyedObjectStaysNullWhenItsMemoryIsReused) {
    Runtime rt;
    SceneObject& first = rt.createObject("Blow");
    Ref<SceneObject> ref(first);
    rt.destroy(first);
    rt.step(1.0f / 60.0f);
    for (int i = 0; i < 8; ++i) {
        SceneObject& again = rt.createObject("Blow");
        EXPECT_FALSE(ref);
        rt.destroy(again);
        rt.step(1.0f / 60.0f);
    }
}

}  // namespace
}  // namespace dw
