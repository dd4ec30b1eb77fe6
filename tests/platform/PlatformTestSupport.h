#pragma once

// What the platform and measuring tests share: files written, read and linked by path, their
// blocks, modes and names, a process table of the test's own, and a cap on how large a file may
// grow.
#include "support/TestSupport.h"

#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <QDir>
#include <QFile>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platformtest {

inline QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

inline void writeFile(const QString& path, const QByteArray& bytes = "x") {
    testsupport::write(path, bytes);
}

// The bytes of a file; empty where it cannot be read.
inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void link(const QString& target, const QString& at) {
    ASSERT_EQ(::symlink(native(target).constData(), native(at).constData()), 0) << at.toStdString();
}

inline void hardLink(const QString& target, const QString& at) {
    ASSERT_EQ(::link(native(target).constData(), native(at).constData()), 0) << at.toStdString();
}

// What an entry itself holds on the disk; 0 where there is none.
inline qint64 blocksOf(const QString& path) {
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : 0;
}

inline mode_t modeOf(const QString& path) {
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

// Every name in a folder, hidden ones included, sorted.
inline QStringList entries(const QString& dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A file of tests/fixtures read by a type's own `readFile`; an empty one, and a failure, where
// it cannot be read.
template <typename T> T readFixture(const QString& relative) {
    const std::optional<T> read = T::readFile(testsupport::fixture(relative));
    EXPECT_TRUE(read.has_value()) << relative.toStdString();
    return read.value_or(T());
}

// The four ids of a /proc status line, all the same user.
inline QByteArray uids(uint uid) {
    const QByteArray id = QByteArray::number(uid);
    return id + "\t" + id + "\t" + id + "\t" + id;
}

// A process in a table of the test's own, <root>/<pid>/{stat,status}: a name with a space in it,
// its parent, its start time and its four user ids; a kernel thread carries the kernel's flag.
inline void writeProcess(const QString& root, qint64 pid, quint64 start, const QByteArray& ids,
                         qint64 parent = 1, bool kernel = false) {
    const QString dir = root + QLatin1Char('/') + QString::number(pid);
    testsupport::write(dir + "/stat",
                       QStringLiteral("%1 (prog name) S %2 1 1 0 -1 %3 0 0 0 0 1 2 0 0 20 0 1 0 %4 "
                                      "1000 50 0")
                           .arg(pid)
                           .arg(parent)
                           .arg(kernel ? 0x00200000 : 0x00400000)
                           .arg(start)
                           .toUtf8());
    testsupport::write(dir + "/status", "Name:\tprog\nUid:\t" + ids + "\n");
}

// Puts the home and session variables back as they were when it goes.
class KeepEnvironment {
public:
    KeepEnvironment() {
        for (const char* name : kNames)
            m_values.append(qgetenv(name));
    }
    ~KeepEnvironment() {
        for (int i = 0; i < m_values.size(); ++i)
            qputenv(kNames[i], m_values[i]);
    }

private:
    static constexpr const char* kNames[] = {
        "HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",
        "XDG_CACHE_HOME", "XDG_STATE_HOME",  "XDG_RUNTIME_DIR",
        "XDG_DATA_DIRS",  "XDG_CONFIG_DIRS", "DBUS_SESSION_BUS_ADDRESS"};
    QList<QByteArray> m_values;
};

// While it lives, the kernel refuses to let this process write any file beyond `bytes` (EFBIG):
// a write failure that even root meets, without mounting anything. Nothing may be checked or
// printed to a file while it is in force.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
    bool m_ok = false;
};

} // namespace platformtest
