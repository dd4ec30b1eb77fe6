#include "shell/WorkPools.h"

#include "platform/ParallelLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>

namespace {

struct Pools {
    Pools() {
        computing.setMaxThreadCount(ParallelLoop::processors());
        waiting.setMaxThreadCount(ParallelLoop::diskThreads());
        // Work still running when the application object goes would deliver to it while it is
        // torn down: it ends first, as Qt's own pool's does.
        qAddPostRoutine([] { WorkPools::waitForDone(); });
    }
    QThreadPool computing;
    QThreadPool waiting;
};

Pools& pools() {
    static Pools made;
    return made;
}

} // namespace

QThreadPool* WorkPools::pool(WorkPool kind) {
    return kind == WorkPool::Computing ? &pools().computing : &pools().waiting;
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
