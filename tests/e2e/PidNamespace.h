#pragma once

// A pid namespace of the test's own, where the test decides which pid the next process gets: a
// process the user was shown can end and a new one take its very pid, as happens by chance on a
// busy machine. The namespace's processes are the test's own and nothing else's, so the real
// signal path may reach them.
#include "platform/ProcessActor.h"

#include <functional>
#include <memory>
#include <optional>
#include <QList>
#include <QString>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace e2e {

// Runs `body` in a process that is pid 1 of a new pid namespace, with the namespace's own /proc
// mounted at `procRoot` in a private mount namespace (as root; otherwise inside a new user
// namespace that maps this user to itself, where the system allows one). The body's gtest
// assertions are reported here with their file and line, as if they had failed in this test.
// Every process of the namespace ends when the body returns or fails (the kernel ends them with
// its pid 1), and the namespace ends with this process should it be killed first.
//
// The reason, when no such namespace can be made here or the body skipped itself; none when the
// body ran.
std::optional<std::string> runInPidNamespace(const std::function<void(const QString&)>& body);

// The actor on the processes that `procRoot` names, as this user; `self` as ProcessActor::Deps
// takes it (0: this process as `procRoot` names it).
inline std::shared_ptr<ProcessActor> actorOn(const QString& procRoot, qint64 self = 0) {
    ProcessActor::Deps deps;
    deps.procRoot = procRoot;
    deps.user = ::getuid();
    deps.self = self;
    return std::make_shared<ProcessActor>(deps);
}

// The children of the namespace's pid 1, started by the body: each is `sleep`, ended (killed and
// reaped) at the latest when this object goes, whatever failed in between. Every wait is for a
// state (the program has started, the pid is reaped); the bound on it only keeps a broken system
// from hanging the run.
class NamespaceProcesses {
public:
    explicit NamespaceProcesses(QString procRoot);
    ~NamespaceProcesses();
    NamespaceProcesses(const NamespaceProcesses&) = delete;
    NamespaceProcesses& operator=(const NamespaceProcesses&) = delete;

    // A new child, once it runs `sleep`; 0 when it could not be started. It holds SIGTERM
    // blocked, so a quit request that reached it stays visible (termPending) instead of racing
    // its exit.
    pid_t start();
    // A new child (as start()) at `pid`, which no process of the namespace holds: `pid` once it
    // runs, 0 when no child could be started there.
    pid_t startAt(pid_t pid);
    // Ends `pid` and starts a new child at that very pid, as startAt().
    pid_t reuse(pid_t pid);
    // Kills `pid` and waits until it is reaped.
    void end(pid_t pid);

    // Whether `pid` has not exited.
    bool running(pid_t pid) const;
    // Whether a SIGTERM was sent to `pid` and waits there.
    bool termPending(pid_t pid) const;

private:
    pid_t spawn();
    QString procFile(pid_t pid, const char* name) const;

    QString m_procRoot;
    QList<pid_t> m_children;
};

} // namespace e2e
