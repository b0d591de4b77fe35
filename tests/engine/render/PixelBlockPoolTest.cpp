#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "render/PixelBlockPool.h"

using engine::PixelBlockPool;

namespace {

constexpr size_t kUnit = PixelBlockPool::kUnit;

// A pretend address space: which units are mapped and whether they were touched. Nothing is
// ever read or written at these addresses. Unmapping what is not mapped fails the test.
struct FakeSystem {
    std::mutex mutex;
    std::map<uintptr_t, bool> units;  // mapped unit -> touched
    uintptr_t next = uintptr_t(1) << 44;
    int maps = 0;
    bool failing = false;

    static FakeSystem* current;
    static void* map(size_t bytes) {
        std::lock_guard<std::mutex> lock(current->mutex);
        EXPECT_EQ(bytes % kUnit, 0u);
        if (current->failing) return nullptr;
        ++current->maps;
        const uintptr_t start = current->next;
        for (size_t at = 0; at < bytes; at += kUnit) current->units[start + at] = false;
        current->next += bytes + kUnit;  // a gap: separate mappings are not neighbours
        return reinterpret_cast<void*>(start);
    }
    static void unmap(void* block, size_t bytes) {
        std::lock_guard<std::mutex> lock(current->mutex);
        for (size_t at = 0; at < bytes; at += kUnit)
            EXPECT_EQ(current->units.erase(reinterpret_cast<uintptr_t>(block) + at), 1u) << "not mapped";
    }
    static void touch(void* block, size_t bytes) {
        std::lock_guard<std::mutex> lock(current->mutex);
        for (size_t at = 0; at < bytes; at += kUnit) current->units.at(reinterpret_cast<uintptr_t>(block) + at) = true;
    }
    size_t mappedBytes() {
        std::lock_guard<std::mutex> lock(mutex);
        return units.size() * kUnit;
    }
    bool touched(void* block) {
        std::lock_guard<std::mutex> lock(mutex);
        return units.at(reinterpret_cast<uintptr_t>(block));
    }
};
FakeSystem* FakeSystem::current = nullptr;

class PixelBlocks : public ::testing::Test {
protected:
    void SetUp() override { FakeSystem::current = &system; }
    void TearDown() override { FakeSystem::current = nullptr; }
    PixelBlockPool::System fake() const { return {FakeSystem::map, FakeSystem::unmap, FakeSystem::touch}; }
    FakeSystem system;
};

TEST_F(PixelBlocks, AGivenBackBlockIsHandedOutAgainSplitAndJoinedWithoutTheSystem) {
    {
        PixelBlockPool pool(fake(), {0, 8 * kUnit, kUnit});
        void* background = pool.take(3 * kUnit / 2 + 1);  // two units
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(system.maps, 1);
        pool.give(background, 3 * kUnit / 2 + 1);
        EXPECT_EQ(pool.keptBytes(), 2 * kUnit);

        // Two popup pictures share the background's block, front first.
        void* first = pool.take(kUnit);
        void* second = pool.take(kUnit - 100);
        EXPECT_EQ(first, background);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(second), reinterpret_cast<uintptr_t>(background) + kUnit);
        EXPECT_EQ(system.maps, 1);
        EXPECT_EQ(pool.keptBytes(), 0u);

        // Given back in either order they are one block again.
        pool.give(second, kUnit - 100);
        pool.give(first, kUnit);
        EXPECT_EQ(pool.take(2 * kUnit), background);
        EXPECT_EQ(system.maps, 1);
        void* fresh = pool.take(kUnit);
        EXPECT_EQ(system.maps, 2);
        pool.give(fresh, kUnit);
        pool.give(background, 2 * kUnit);
    }
    EXPECT_EQ(system.mappedBytes(), 0u);  // the pool returns what it kept when it goes
}

TEST_F(PixelBlocks, WhatIsKeptStaysWithinItsLimitAndTheReserveIsMadeOfTouchedBlocks) {
    PixelBlockPool pool(fake(), {4 * kUnit, 6 * kUnit, 2 * kUnit});
    // A game that never makes a large picture never fills the reserve; one that does is asked
    // to once, until the warm-up has run.
    EXPECT_FALSE(pool.claimWarmUp());
    void* background = pool.take(2 * kUnit);
    EXPECT_TRUE(pool.claimWarmUp());
    EXPECT_FALSE(pool.claimWarmUp());
    pool.warm();
    EXPECT_FALSE(pool.claimWarmUp());
    EXPECT_EQ(pool.keptBytes(), 4 * kUnit);
    EXPECT_EQ(system.maps, 3);
    void* ready = pool.take(kUnit);
    EXPECT_TRUE(system.touched(ready));
    EXPECT_TRUE(pool.claimWarmUp());
    pool.warm();  // tops up what was taken
    EXPECT_EQ(pool.keptBytes(), 5 * kUnit);
    EXPECT_EQ(system.maps, 4);
    pool.give(background, 2 * kUnit);

    std::vector<void*> pictures;
    for (int i = 0; i < 6; ++i) pictures.push_back(pool.take(3 * kUnit));
    for (void* picture : pictures) pool.give(picture, 3 * kUnit);
    pool.give(ready, kUnit);
    EXPECT_EQ(pool.keptBytes(), 6 * kUnit);
    EXPECT_EQ(system.mappedBytes(), 6 * kUnit);  // the rest went back to the system
}

TEST_F(PixelBlocks, ASystemWithoutMemoryGivesNoBlockAndEndsTheWarmUp) {
    PixelBlockPool pool(fake(), {4 * kUnit, 8 * kUnit, kUnit});
    system.failing = true;
    EXPECT_EQ(pool.take(kUnit), nullptr);
    pool.warm();
    EXPECT_EQ(pool.keptBytes(), 0u);
}

// Threads take, give back and warm at once: no unit is ever handed to two holders, and all
// of it goes back to the system at the end.
TEST_F(PixelBlocks, BlocksHandedOutNeverOverlapWhileThreadsTakeGiveAndWarm) {
    {
        PixelBlockPool pool(fake(), {3 * kUnit, 5 * kUnit, 2 * kUnit});
        std::mutex heldMutex;
        std::map<uintptr_t, int> held;  // unit -> holder
        auto hold = [&](void* block, size_t bytes, int holder, bool taking) {
            std::lock_guard<std::mutex> lock(heldMutex);
            for (size_t at = 0; at < PixelBlockPool::unitsFor(bytes); at += kUnit) {
                const uintptr_t unit = reinterpret_cast<uintptr_t>(block) + at;
                if (taking)
                    EXPECT_TRUE(held.emplace(unit, holder).second) << "unit handed out twice";
                else
                    held.erase(unit);
            }
        };
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                std::mt19937 random(unsigned(t + 1));
                std::vector<std::pair<void*, size_t>> mine;
                for (int step = 0; step < 400; ++step) {
                    const unsigned roll = random() % 8;
                    if (roll < 4 || mine.empty()) {
                        const size_t bytes = 1 + random() % (3 * kUnit);
                        void* block = pool.take(bytes);
                        ASSERT_NE(block, nullptr);
                        hold(block, bytes, t, true);
                        mine.emplace_back(block, bytes);
                    } else if (roll < 7) {
                        const size_t at = random() % mine.size();
                        hold(mine[at].first, mine[at].second, t, false);
                        pool.give(mine[at].first, mine[at].second);
                        mine.erase(mine.begin() + long(at));
                    } else {
                        pool.warm();
                    }
                }
                for (auto& [block, bytes] : mine) {
                    hold(block, bytes, t, false);
                    pool.give(block, bytes);
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        EXPECT_LE(pool.keptBytes(), 5 * kUnit);
        EXPECT_EQ(system.mappedBytes(), pool.keptBytes());
    }
    EXPECT_EQ(system.mappedBytes(), 0u);
}

}  // namespace
