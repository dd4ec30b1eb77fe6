#include "e2e/PidNamespace.h"

#include "support/TestSupport.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QFile>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

namespace {

// Only keeps a broken system from hanging the run; a loaded machine never comes near it.
constexpr qint64 kHangMs = 300'000;

void writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

bool writeFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return written;
}

// What the namespace sends back: records of a kind ('F' a failure, 'S' a skip), a file, a line
// and a message, each record ended by a NUL.
void writeRecord(int fd, char kind, const char* file, int line, const std::string& message) {
    writeAll(fd, kind + std::string(file ? file : "") + '\n' + std::to_string(line) + '\n' +
                     message + '\0');
}

[[noreturn]] void skip(int fd, const std::string& why) {
    const std::string reason = why + ": " + std::strerror(errno);
    writeRecord(fd, 'S', "", 0, reason);
    ::_exit(0);
}

// Pid 1 of the new namespace: mounts its /proc, runs the body, reports what failed.
[[noreturn]] void runAsInit(int fd, const QByteArray& procRoot,
                            const std::function<void(const QString&)>& body) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        skip(fd, "the mounts of a new mount namespace cannot be made private");
    if (::mount("proc", procRoot.constData(), "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) !=
        0)
        skip(fd, "the new pid namespace's /proc cannot be mounted");
    // Pid 1 is the last pid given out so far; saying so again changes nothing.
    if (!writeFile((procRoot + "/sys/kernel/ns_last_pid").constData(), "1"))
        skip(fd, "the next pid of the namespace cannot be chosen (ns_last_pid)");

    testing::TestPartResultArray results;
    {
        const testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        body(QFile::decodeName(procRoot));
    }
    for (int i = 0; i < results.size(); ++i) {
        const testing::TestPartResult& result = results.GetTestPartResult(i);
        if (result.failed() || result.skipped())
            writeRecord(fd, result.skipped() ? 'S' : 'F', result.file_name(), result.line_number(),
                        result.message());
    }
    ::_exit(0);
}

// The test's child: enters new pid and mount namespaces (in a user namespace of its own where
// this user may not do so directly) and starts the namespace's pid 1.
[[noreturn]] void enter(int fd, pid_t test, const QByteArray& procRoot,
                        const std::function<void(const QString&)>& body) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != test)
        ::_exit(1);
    if (::unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) {
        const std::string direct = std::strerror(errno);
        const std::string uid = std::to_string(::getuid());
        const std::string gid = std::to_string(::getgid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNS) != 0)
            skip(fd, "no pid namespace can be made here (directly: " + direct +
                         "; in a user namespace)");
        if (!writeFile("/proc/self/setgroups", "deny") ||
            !writeFile("/proc/self/uid_map", uid + ' ' + uid + " 1") ||
            !writeFile("/proc/self/gid_map", gid + ' ' + gid + " 1"))
            skip(fd, "a new user namespace cannot map this user to itself");
    }
    const pid_t init = ::fork();
    if (init < 0)
        skip(fd, "the namespace's first process cannot be started");
    if (init == 0)
        runAsInit(fd, procRoot, body);
    ::close(fd);
    int status = 0;
    while (::waitpid(init, &status, 0) < 0 && errno == EINTR) {
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

} // namespace

std::optional<std::string> runInPidNamespace(const std::function<void(const QString&)>& body) {
    const QByteArray procRoot = QFile::encodeName(testsupport::freshDir("pid-namespace-proc"));
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe: " << std::strerror(errno);
        return std::nullopt;
    }
    std::fflush(nullptr); // nothing buffered is written twice
    const pid_t test = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        enter(fds[1], test, procRoot, body);
    }
    ::close(fds[1]);
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, size_t(n));
    }
    ::close(fds[0]);
    if (child < 0) {
        ADD_FAILURE() << "no process for the namespace: " << std::strerror(errno);
        return std::nullopt;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    std::optional<std::string> skipped;
    size_t at = 0;
    for (size_t end; (end = bytes.find('\0', at)) != std::string::npos; at = end + 1) {
        const std::string record = bytes.substr(at, end - at);
        const size_t fileEnd = record.find('\n', 1);
        const size_t lineEnd = record.find('\n', fileEnd + 1);
        if (record.empty() || fileEnd == std::string::npos || lineEnd == std::string::npos)
            continue;
        const std::string message = record.substr(lineEnd + 1);
        if (record[0] == 'S') {
            skipped = message;
            continue;
        }
        const std::string file = record.substr(1, fileEnd - 1);
        const int line = std::atoi(record.substr(fileEnd + 1, lineEnd - fileEnd - 1).c_str());
        ADD_FAILURE_AT(file.c_str(), line) << message;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the namespace's first process ended with status " << status;
    return skipped;
}

NamespaceProcesses::NamespaceProcesses(QString procRoot) : m_procRoot(std::move(procRoot)) {}

NamespaceProcesses::~NamespaceProcesses() {
    for (pid_t pid : QList<pid_t>(m_children))
        end(pid);
}

QString NamespaceProcesses::procFile(pid_t pid, const char* name) const {
    return m_procRoot + QLatin1Char('/') + QString::number(pid) + QLatin1Char('/') +
           QLatin1String(name);
}

pid_t NamespaceProcesses::spawn() {
    // Blocked from the start, so not even a signal sent before the program runs can end it.
    sigset_t term, before;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &term, &before);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execlp("sleep", "sleep", "100000", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    if (pid > 0)
        m_children.append(pid);
    return pid > 0 ? pid : 0;
}

pid_t NamespaceProcesses::start() {
    const pid_t pid = spawn();
    if (pid == 0)
        return 0;
    const QDeadlineTimer hang(kHangMs);
    while (running(pid) && !hang.hasExpired()) {
        QFile stat(procFile(pid, "stat"));
        if (stat.open(QIODevice::ReadOnly) && stat.readAll().contains("(sleep)"))
            return pid;
        ::usleep(1000);
    }
    end(pid);
    return 0;
}

pid_t NamespaceProcesses::reuse(pid_t pid) {
    end(pid);
    return startAt(pid);
}

pid_t NamespaceProcesses::startAt(pid_t pid) {
    // Only this process starts tasks in the namespace; should one of its own threads take the pid
    // first, that child is ended and the pid asked for again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string before = std::to_string(pid - 1);
        if (!writeFile(QFile::encodeName(m_procRoot + "/sys/kernel/ns_last_pid").constData(),
                       before))
            return 0;
        const pid_t next = start();
        if (next == pid || next == 0)
            return next;
        end(next);
    }
    return 0;
}

void NamespaceProcesses::end(pid_t pid) {
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_children.removeAll(pid);
}

bool NamespaceProcesses::running(pid_t pid) const {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == 0;
}

bool NamespaceProcesses::termPending(pid_t pid) const {
    QFile status(procFile(pid, "status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const quint64 bit = quint64(1) << (SIGTERM - 1);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigPnd:") && !line.startsWith("ShdPnd:"))
            continue;
        bool ok = false;
        if (line.mid(7).trimmed().toULongLong(&ok, 16) & bit)
            return true;
    }
    return false;
}

} // namespace e2e
