#include "platform/ProcessActor.h"

#include "platform/KernelFiles.h"
#include "platform/ProcFs.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <QCoreApplication>
#include <QFile>
#include <sys/syscall.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// The four uids of the "Uid:" line of a status file (real, effective, saved, file system).
std::optional<QList<uid_t>> uidsOf(const QByteArray& status) {
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        QList<uid_t> uids;
        for (const QByteArray& field : line.mid(4).simplified().split(' ')) {
            bool ok = false;
            const qulonglong uid = field.toULongLong(&ok);
            if (!ok)
                return std::nullopt;
            uids.append(uid_t(uid));
        }
        if (uids.size() != 4)
            return std::nullopt;
        return uids;
    }
    return std::nullopt;
}

bool sendThroughPidfd(qint64 pid, int sig, const std::function<bool()>& stillTheOne) {
#if defined(SYS_pidfd_open) && defined(SYS_pidfd_send_signal)
    const int fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (fd >= 0) {
        // The descriptor pins the process: if it is still the one listed now, the signal
        // reaches it, whatever happens to the pid later.
        const bool sent =
            stillTheOne() && ::syscall(SYS_pidfd_send_signal, fd, sig, nullptr, 0) == 0;
        ::close(fd);
        return sent;
    }
    if (errno != ENOSYS)
        return false; // gone
#endif
    // A kernel without pidfds: check, then signal, leaving only the shortest window.
    return stillTheOne() && ::kill(pid_t(pid), sig) == 0;
}

// The signal path where the process root's pids are not this process's own: nothing is sent.
bool sendNothing(qint64, int, const std::function<bool()>& stillTheOne) {
    stillTheOne(); // so the verdict says whether the process is still there and ours
    return false;
}

// The pid the process root's "self" entry names; none where it has none.
std::optional<qint64> selfIn(const QString& procRoot) {
    char target[32];
    const ssize_t length = ::readlink(
        QFile::encodeName(procRoot + QStringLiteral("/self")).constData(), target, sizeof target);
    bool ok = false;
    const qint64 pid = length > 0 && length < ssize_t(sizeof target)
                           ? QByteArray(target, length).toLongLong(&ok)
                           : 0;
    return ok && pid > 0 ? std::optional<qint64>(pid) : std::nullopt;
}

// Whether the process root names this process by the pid the kernel knows it by here. Only then
// does a pid read under it name, to pidfd_open() and kill(), the process it describes: a /proc of
// another pid namespace (kept by a launch into a new pid namespace that did not mount its own)
// names processes by pids that here belong to other processes, or to none.
bool namesThisProcess(const QString& procRoot) {
    return selfIn(procRoot) == qint64(::getpid());
}

} // namespace

ProcessActor::ProcessActor() : ProcessActor(Deps{}) {}

ProcessActor::ProcessActor(Deps deps) : m_deps(std::move(deps)) {
    if (m_deps.procRoot.isEmpty())
        m_deps.procRoot = QStringLiteral("/proc");
    if (!m_deps.user)
        m_deps.user = ::getuid();
    if (m_deps.self == 0)
        m_deps.self = pidOfThisProcessIn(m_deps.procRoot);
    if (!m_deps.send)
        m_deps.send = namesThisProcess(m_deps.procRoot) ? sendThroughPidfd : sendNothing;
}

qint64 ProcessActor::pidOfThisProcessIn(const QString& procRoot) {
    return selfIn(procRoot).value_or(QCoreApplication::applicationPid());
}

bool ProcessActor::owns(qint64 pid) const {
    if (pid <= 0)
        return false;
    const std::optional<QByteArray> status = KernelFiles::read(
        m_deps.procRoot + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/status"));
    const std::optional<QList<uid_t>> uids = status ? uidsOf(*status) : std::nullopt;
    if (!uids)
        return false;
    for (uid_t uid : *uids) {
        if (uid != *m_deps.user)
            return false;
    }
    return true;
}

std::optional<ProcessPin> ProcessActor::pin(qint64 pid) const {
    if (pid <= 1 || pid == m_deps.self)
        return std::nullopt;
    const QString dir = m_deps.procRoot + QLatin1Char('/') + QString::number(pid);
    const std::optional<QByteArray> stat = KernelFiles::read(dir + QStringLiteral("/stat"));
    const std::optional<ProcFs::ProcessRow> row =
        stat ? ProcFs::parseStatLine(stat->trimmed()) : std::nullopt;
    if (!row || row->pid != pid || row->kernelThread || !owns(pid))
        return std::nullopt;
    // Read again after the owner: a pid that changed hands in between is not pinned.
    const std::optional<QByteArray> again = KernelFiles::read(dir + QStringLiteral("/stat"));
    const std::optional<ProcFs::ProcessRow> same =
        again ? ProcFs::parseStatLine(again->trimmed()) : std::nullopt;
    if (!same || same->startTicks != row->startTicks)
        return std::nullopt;
    return ProcessPin{pid, row->startTicks};
}

ProcessAct ProcessActor::check(const ProcessPin& process) const {
    if (process.pid <= 1 || process.pid == m_deps.self)
        return ProcessAct::NotOurs;
    const QString dir = m_deps.procRoot + QLatin1Char('/') + QString::number(process.pid);
    const std::optional<QByteArray> stat = KernelFiles::read(dir + QStringLiteral("/stat"));
    const std::optional<ProcFs::ProcessRow> row =
        stat ? ProcFs::parseStatLine(stat->trimmed()) : std::nullopt;
    if (!row || row->pid != process.pid || row->startTicks != process.startTicks)
        return ProcessAct::Gone;
    if (row->kernelThread || !owns(process.pid))
        return ProcessAct::NotOurs;
    return ProcessAct::Done;
}

ProcessAct ProcessActor::signal(const ProcessPin& process, int sig) const {
    if (sig != SIGTERM && sig != SIGKILL)
        return ProcessAct::NotOurs;
    ProcessAct verdict = ProcessAct::Gone; // when the pidfd cannot even be opened
    const bool sent = m_deps.send(process.pid, sig, [&] {
        verdict = check(process);
        return verdict == ProcessAct::Done;
    });
    if (verdict != ProcessAct::Done)
        return verdict;
    return sent ? ProcessAct::Done : ProcessAct::NotDelivered;
}

ProcessAct ProcessActor::closeWindows(const ProcessPin& process, xcb_connection_t* c, quint32 root,
                                      const QList<quint32>& windows) const {
    const ProcessAct verdict = check(process);
    if (verdict != ProcessAct::Done)
        return verdict;
    if (!c || windows.isEmpty() || xcb_connection_has_error(c))
        return ProcessAct::NotDelivered;
    static constexpr char closeName[] = "_NET_CLOSE_WINDOW";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof closeName - 1, closeName), nullptr);
    if (!atom)
        return ProcessAct::NotDelivered;
    const xcb_atom_t closeAtom = atom->atom;
    std::free(atom);
    for (quint32 window : windows) {
        // The EWMH request a pager sends: the time is unknown (0), the source a pager's (2).
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = closeAtom;
        event.data.data32[0] = XCB_CURRENT_TIME;
        event.data.data32[1] = 2;
        xcb_send_event(c, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
    }
    return xcb_flush(c) > 0 && !xcb_connection_has_error(c) ? ProcessAct::Done
                                                            : ProcessAct::NotDelivered;
}
