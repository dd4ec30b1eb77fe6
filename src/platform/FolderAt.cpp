#include "platform/FolderAt.h"
#include "platform/NativePath.h"

#include <cerrno>
#include <fcntl.h>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FolderAt {

Fd::~Fd() {
    if (m_fd >= 0)
        ::close(m_fd);
}

Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

int openFolder(const QString& path) {
    return ::open(NativePath::encode(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int openBelow(int dir, const QByteArray& name) {
    return ::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
}

int reachBelow(int dir, const QByteArray& relative) {
    Fd at(::fcntl(dir, F_DUPFD_CLOEXEC, 0));
    for (const QByteArray& part : relative.split('/')) {
        if (!at)
            return -1;
        if (part.isEmpty())
            continue;
        if (part == "." || part == "..") {
            errno = EINVAL;
            return -1;
        }
        at =
            Fd(::openat(at.get(), part.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    }
    return at.release();
}

int placeNoReplace(int fromDir, const QByteArray& from, int toDir, const QByteArray& to) {
    if (::renameat2(fromDir, from.constData(), toDir, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    int error = errno;
    if (error != EINVAL && error != ENOSYS)
        return error;
    if (::linkat(fromDir, from.constData(), toDir, to.constData(), 0) == 0) {
        ::unlinkat(fromDir, from.constData(), 0);
        return 0;
    }
    error = errno;
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS && error != EMLINK)
        return error;
    const int reserved =
        ::openat(toDir, to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (reserved < 0)
        return errno;
    ::close(reserved);
    if (::renameat(fromDir, from.constData(), toDir, to.constData()) != 0) {
        error = errno;
        ::unlinkat(toDir, to.constData(), 0);
        return error;
    }
    return 0;
}

OwnFolder::OwnFolder(int beside, const QByteArray& prefix) : m_beside(beside) {
    for (int attempt = 0; attempt < 8 && !m_fd; ++attempt) {
        m_name = prefix + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
        if (::mkdirat(beside, m_name.constData(), 0700) != 0) {
            if (errno != EEXIST)
                return;
            continue;
        }
        m_fd = Fd(
            ::openat(beside, m_name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
}

OwnFolder::~OwnFolder() {
    if (m_fd)
        ::unlinkat(m_beside, m_name.constData(), AT_REMOVEDIR); // refused, as meant, unless empty
}

QString OwnFolder::path() const {
    const QString link = QStringLiteral("/proc/self/fd/%1").arg(m_fd.get());
    return QFileInfo(link).symLinkTarget();
}

} // namespace FolderAt
