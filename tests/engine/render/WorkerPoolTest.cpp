/*
 * Checks that batches run each index exactly once, that posted tasks run beside them, and that a
 * pool can stop while a batch it was told to expect never came. Failures in waiting or stopping
 * show up as a test that hangs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "render/WorkerPool.h"

using engine::WorkerPool;

namespace {

TEST(WorkerPool, ABatchRunsEveryIndexOnceAndReturnsWhenAllHaveRun) {
    WorkerPool pool(3);
    for (bool expected : {false, true}) {  // told ahead that the batch comes, or not
        for (int count : {1, 2, 3, 8, 17}) {
            SCOPED_TRACE(count);
            if (expected) pool.expectBatch();
            // The counts lie below, at and above the pool's 3 threads.
            std::vector<int> runs(size_t(count), 0);  // each index written by the one thread that ran it
            pool.forEach(count, [&](int i) { ++runs[size_t(i)]; });
            EXPECT_EQ(runs, std::vector<int>(size_t(count), 1));
        }
    }
}

TEST(WorkerPool, ABatchExpectedThatNeverComesLeavesThePoolToStop) {
    WorkerPool pool(4);
    pool.expectBatch();
}

TEST(WorkerPool, PostedTasksRunOnTheWorkersAndBatchesStillCompleteBesideThem) {
    WorkerPool pool(2);
    std::mutex mutex;
    std::condition_variable done;
    int finished = 0;
    for (int i = 0; i < 20; ++i) {
        pool.post([&] {
            std::lock_guard<std::mutex> lock(mutex);
            ++finished;
            done.notify_all();
        });
    }
    std::atomic<int> sum{0};
    pool.forEach(8, [&](int i) { sum += i; });
    // The indices 0 to 7 add up to 28.
    EXPECT_EQ(sum.load(), 28);
    std::unique_lock<std::mutex> lock(mutex);
    // The tasks refer to locals that are destroyed before the pool, so all 20 must have finished
    // before this test returns.
    done.wait(lock, [&] { return finished == 20; });
    EXPECT_EQ(finished, 20);
}

TEST(WorkerPool, HasAtMostEightWorkers) {
    EXPECT_GE(WorkerPool::defaultThreadCount(), 1);
    EXPECT_LE(WorkerPool::defaultThreadCount(), 8);
}

}  // namespace
