// Background jobs: a wait never queues behind other jobs, a dropped job does not run, and every
// waiter sees the one result.
#include "support/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Platform::Job;

// Keeps every worker busy until released.
class BusyWorkers {
public:
    BusyWorkers() {
        // More blockers than there can be workers.
        for (int i = 0; i < kBlockers; ++i)
            blockers_.push_back(Job<int>::Start([this] {
                while (!released_.load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return 0;
            }));
    }
    static constexpr int kBlockers = 8;

    void Release() { released_.store(true); }

    ~BusyWorkers() {
        released_.store(true);
        for (Job<int>& blocker : blockers_)
            blocker.Wait();
    }

private:
    std::atomic<bool> released_{false};
    std::vector<Job<int>> blockers_;
};

TEST(WorkerPool, TakingAJobNoWorkerHasBegunRunsItHere) {
    std::thread::id ranOn;
    {
        BusyWorkers busy;
        Job<int> job = Job<int>::Start([&ranOn] {
            ranOn = std::this_thread::get_id();
            return 42;
        });
        EXPECT_FALSE(job.Ready());
        EXPECT_EQ(job.Take(), 42);
        EXPECT_FALSE(job.Valid());
    }
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(WorkerPool, JobsRunOnWorkersWhenNobodyWaits) {
    Job<std::thread::id> job = Job<std::thread::id>::Start([] { return std::this_thread::get_id(); });
    for (int i = 0; i < 5000 && !job.Ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(job.Ready());
    EXPECT_NE(job.Take(), std::this_thread::get_id());
}

TEST(WorkerPool, ADroppedJobDoesNotRun) {
    std::atomic<bool> ran{false};
    {
        BusyWorkers busy;
        Job<int> job = Job<int>::Start([&ran] {
            ran.store(true);
            return 1;
        });
        Job<int> copy = job;
        EXPECT_TRUE(job.Drop());
        EXPECT_FALSE(job.Valid());
        // A copy still waiting for it is not left waiting: the job is over, with no result.
        EXPECT_TRUE(copy.Ready());
        EXPECT_EQ(copy.Take(), 0);
    }
    // The workers are free again and have gone through the queue.
    Job<int>::Start([] { return 0; }).Take();
    Job<int> later = Job<int>::Start([] { return 0; });
    for (int i = 0; i < 5000 && !later.Ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(ran.load());
}

TEST(WorkerPool, EveryCopyWaitsForTheOneRun) {
    std::atomic<int> runs{0};
    Job<int> job = Job<int>::Start([&runs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return ++runs;
    });
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i)
        waiters.emplace_back([copy = job] { copy.Wait(); });
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_TRUE(job.Ready());
    EXPECT_EQ(job.Take(), 1);
    EXPECT_EQ(runs.load(), 1);
}

} // namespace
