// The app's background work runs on pools of its own, so that Qt's global pool, which Qt's raster
// engine splits its large fills over and waits for on the main thread, is never held by a job
// asleep in a tool or on the disk. This file checks Qt's pool itself, which nothing else names.
#include "shell/WorkPools.h"
#include "shell/ScanJob.h"
#include "support/TestSupport.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <QThread>
#include <QThreadPool>
#include <semaphore>

namespace {

// Jobs that stay asleep until let go, as a job waiting on a tool or the disk does.
struct Sleepers {
    std::counting_semaphore<1024> gate{0};
    std::atomic<int> asleep{0};
    int started = 0;

    auto job() {
        ++started;
        return [this] {
            ++asleep;
            gate.acquire();
        };
    }
    void wake() { gate.release(started); }
};

} // namespace

TEST(WorkPools, BackgroundWorkThatFillsTheAppsPoolsLeavesQtsPoolFree) {
    auto sleepers = std::make_shared<Sleepers>();
    // Every thread of both pools asleep, through each way ScanJob runs work.
    ScanJob scanLane(WorkPool::Waiting);
    for (const WorkPool kind : {WorkPool::Computing, WorkPool::Waiting}) {
        const int threads = WorkPools::pool(kind)->maxThreadCount();
        for (int i = 0; i < threads - 1; ++i)
            ScanJob::runInPool(kind, sleepers->job());
        if (kind == WorkPool::Waiting)
            scanLane.run(sleepers->job());
        else
            ScanJob::runInPool(kind, sleepers->job());
    }
    const bool allAsleep =
        testsupport::waitFor([&] { return sleepers->asleep == sleepers->started; }, 10'000);
    EXPECT_TRUE(allAsleep) << sleepers->asleep << " of " << sleepers->started << " started";
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    // What Qt hands its pool meanwhile (the pieces of a fill) runs at once.
    std::atomic<bool> ran{false};
    QThreadPool::globalInstance()->start([&ran] { ran = true; });
    EXPECT_TRUE(testsupport::waitFor([&] { return ran.load(); }, 10'000));
    EXPECT_FALSE(WorkPools::waitForDone(0)) << "the sleepers still run";
    sleepers->wake();
    EXPECT_TRUE(WorkPools::waitForDone(30'000));
    QThreadPool::globalInstance()->waitForDone();
}

// The tests and the screenshot scenes wait for the background through one call, which also waits
// for work that work started in the other pool.
TEST(WorkPools, WaitingForTheBackgroundWaitsForWorkStartedByWork) {
    std::binary_semaphore gate(0);
    std::atomic<bool> secondRan{false};
    ScanJob::runInPool(WorkPool::Computing, [&] {
        gate.acquire();
        ScanJob::runInPool(WorkPool::Waiting, [&secondRan] {
            QThread::msleep(50);
            secondRan = true;
        });
    });
    EXPECT_FALSE(WorkPools::waitForDone(20));
    gate.release();
    EXPECT_TRUE(WorkPools::waitForDone(30'000));
    EXPECT_TRUE(secondRan.load());
}
