#pragma once

class QThreadPool;

// What a piece of the app's background work spends its time on, which decides the pool it runs
// on (see WorkPools).
enum class WorkPool {
    // Keeps a processor busy the whole time: a sort, a decode, memory freed.
    Computing,
    // Waits most of the time: on a tool it runs, on the disk (a folder walk, files read, moved or
    // measured), or on the threads it fans out to.
    Waiting,
};

// The app's own thread pools, made here and nowhere else: every piece of background work runs on
// one of them (through ScanJob, shell/ScanJob.h), never on Qt's global pool. That one is left to
// Qt, whose raster engine splits large fills and image draws over it and waits for the pieces on
// the main thread: were jobs asleep in a tool or on the disk holding its threads, the window would
// wait for them at its next paint.
//
// The pools are made at first use, and waited for and ended when the application object goes,
// while it still exists (what their work delivers then finds no receiver).
namespace WorkPools {

// The pool for `kind`, to start work on at once (it may be another one after the application
// object went): Computing on one thread per processor, so that compute work never
// outnumbers them; Waiting on four per processor (at least 8, at most 32, as
// ParallelLoop::diskThreads()), so that work asleep on a tool or the disk leaves room for more.
QThreadPool* pool(WorkPool kind);

// Blocks until no work runs or waits in either pool, work started by work included; false when
// `msecs` passed first (-1: no limit). For the tests and the screenshot scenes, which wait for the
// background to finish before they look.
bool waitForDone(int msecs = -1);

} // namespace WorkPools
