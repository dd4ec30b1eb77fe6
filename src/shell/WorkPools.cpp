#include "shell/WorkPools.h"

#include "platform/ParallelLoop.h"

#include <memory>
#include <mutex>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>

namespace {

struct Pools {
    Pools() {
        computing.setMaxThreadCount(ParallelLoop::processors());
        waiting.setMaxThreadCount(ParallelLoop::diskThreads());
    }
    QThreadPool computing;
    QThreadPool waiting;
};

std::mutex madeLock;
std::unique_ptr<Pools> made; // under madeLock

// When the application object goes, while it still exists: the pools wait for their work (what
// it delivers then finds no receiver) and end their threads, as Qt's own pool does, so no thread
// of theirs outlives the application with what it holds. Work started after that gets pools made
// afresh.
void end() {
    std::unique_ptr<Pools> gone;
    {
        std::lock_guard lock(madeLock);
        gone = std::move(made);
    }
}

Pools& pools() {
    std::lock_guard lock(madeLock);
    if (!made) {
        made = std::make_unique<Pools>();
        qAddPostRoutine(end);
    }
    return *made;
}

} // namespace

QThreadPool* WorkPools::pool(WorkPool kind) {
    Pools& p = pools();
    return kind == WorkPool::Computing ? &p.computing : &p.waiting;
}

bool WorkPools::waitForDone(int msecs) {
    const QDeadlineTimer deadline(msecs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(msecs));
    Pools& p = pools();
    // Work in one pool may start work in the other: both must be idle at once. A pool whose
    // threads are all idle has nothing queued either, since it runs what is queued as soon as a
    // thread is free.
    while (p.computing.activeThreadCount() > 0 || p.waiting.activeThreadCount() > 0) {
        if (!p.computing.waitForDone(int(deadline.remainingTime())) ||
            !p.waiting.waitForDone(int(deadline.remainingTime())))
            return false;
    }
    return true;
}
