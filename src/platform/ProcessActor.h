#pragma once

#include <functional>
#include <optional>
#include <QList>
#include <QString>
#include <sys/types.h>

struct xcb_connection_t;

// A process the app may ask to quit or end: its pid with the kernel's start time, which names
// this process and no later one that reuses the pid.
struct ProcessPin {
    qint64 pid = 0;
    quint64 startTicks = 0;

    bool operator==(const ProcessPin&) const = default;
};

// What came of an act on a pinned process.
enum class ProcessAct {
    Done,         // the request or signal was delivered (its answer is not awaited)
    Gone,         // the process has ended, or its pid now names another process
    NotOurs,      // another user's process, a system process, or this process: refused
    NotDelivered, // it is ours and still there, but the request could not be sent
};

// The one way the app acts on another process: every close request and every signal passes
// here, and nothing else in src/ sends either (tools/check-tree.sh holds that).
//
// A process may be acted on only while it is the process that was listed (same pid, same start
// time) and is wholly the user's who runs the app: its real, effective, saved and file-system
// uids are all that user, so neither another user's program nor a set-uid one run by the user
// qualifies. Never pid 1, a kernel thread, or this process. pin() checks this when a list is
// made; every act checks it again at the moment it acts. A signal goes through a pidfd opened
// before that check, so a pid reused after it is never hit; where the kernel has no pidfds, the
// check comes right before kill().
//
// Cheap (a few small reads under the process root); any thread; never throws.
class ProcessActor {
public:
    // Sends sig to pid once stillTheOne() has said yes, and says whether it was delivered; it
    // never sends when stillTheOne() says no or is not called.
    using SendSignal =
        std::function<bool(qint64 pid, int sig, const std::function<bool()>& stillTheOne)>;

    struct Deps {
        QString procRoot;          // empty: /proc
        std::optional<uid_t> user; // none: the real user of this process
        qint64 self = 0;           // 0: this process, as procRoot names it
        // Empty: through a pidfd, as described above, where procRoot names this process by its
        // own pid; where it does not (a /proc of another pid namespace, whose pids name other
        // processes here), nothing is ever sent and a signal to a process that passes its check
        // is NotDelivered.
        SendSignal send;
    };

    ProcessActor();
    explicit ProcessActor(Deps deps);

    // The pin of pid when the app may act on it; none otherwise (gone, not ours, a system
    // process, this process).
    std::optional<ProcessPin> pin(qint64 pid) const;
    // Whether pid runs as the user: false when that cannot be read.
    bool owns(qint64 pid) const;
    // Done when the pinned process may be acted on now; otherwise why not.
    ProcessAct check(const ProcessPin& process) const;

    // SIGTERM or SIGKILL to the pinned process; any other signal is refused as NotOurs.
    ProcessAct signal(const ProcessPin& process, int sig) const;

    // Asks the window manager of the X display `c` (whose root window is `root`) to close
    // `windows` (_NET_CLOSE_WINDOW), as a pager would for the user, so the application may still
    // ask about unsaved work. The windows must be the pinned process's own, as the caller read
    // them just before; nothing is sent unless the process passes check().
    ProcessAct closeWindows(const ProcessPin& process, xcb_connection_t* c, quint32 root,
                            const QList<quint32>& windows) const;

    const QString& procRoot() const { return m_deps.procRoot; }

    // The pid `procRoot` names this process by (its "self" entry): the process's own pid under the
    // /proc of its pid namespace, another under a /proc of an outer one; the process's own pid
    // where the root has no such entry (a process table of a test's own).
    static qint64 pidOfThisProcessIn(const QString& procRoot);

private:
    Deps m_deps;
};
