#pragma once

#include "platform/NativePath.h"
#include "platform/SingleInstance.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The socket plumbing SingleInstance's two sources share: addresses (a socket file's path, or an
// abstract name whose first byte is NUL), one connection attempt, and waiting on a descriptor.
// Only SingleInstance's own sources include this.
namespace SingleInstanceSocket {

inline const QString socketName = QStringLiteral("pendrel.sock");
// A message is one line: a link, or "reopen". Anything longer is not ours.
inline constexpr qint64 maxMessageBytes = 1024 * 1024;
// How long the running instance gives a connection to say its line.
inline constexpr int silentConnectionMs = 10000;

inline QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

inline void pauseMs(int ms) {
    ::usleep(useconds_t(ms) * 1000);
}

inline int remainingMs(const QDeadlineTimer& deadline) {
    const qint64 left = deadline.remainingTime();
    return left < 0 ? -1 : int(std::min<qint64>(left, INT_MAX));
}

// Waits until fd is ready for events (or has hung up) or the deadline passes.
inline bool waitFor(int fd, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, remainingMs(deadline));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// A socket file's path, or an abstract name (its first byte NUL). 0 when it fits no address.
inline socklen_t address(const QByteArray& path, sockaddr_un* addr) {
    if (path.isEmpty() || path.size() > SingleInstance::maxSocketPathBytes)
        return 0;
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    std::memcpy(addr->sun_path, path.constData(), size_t(path.size()));
    // An abstract name is exactly its bytes; a path ends at its NUL.
    return path.startsWith('\0') ? socklen_t(offsetof(sockaddr_un, sun_path) + size_t(path.size()))
                                 : socklen_t(sizeof *addr);
}

inline bool isAbstract(const QByteArray& path) {
    return path.startsWith('\0');
}

inline QString shown(const QByteArray& path) {
    return isAbstract(path) ? QLatin1Char('@') + QString::fromUtf8(path.mid(1))
                            : NativePath::decode(path);
}

enum class Connect { Connected, NotListening, Busy, Unusable };

// One connection attempt. Busy: somebody listens but its queue is full right now.
inline Connect connectTo(const QByteArray& path, int* out) {
    sockaddr_un addr{};
    const socklen_t length = address(path, &addr);
    if (length == 0)
        return Connect::Unusable;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Connect::Unusable;
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), length);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        *out = fd;
        return Connect::Connected;
    }
    const int error = errno;
    ::close(fd);
    // Refused: a name or socket file nobody listens on (or a non-socket at its place).
    if (error == ECONNREFUSED || error == ENOENT || error == ENOTDIR)
        return Connect::NotListening;
    if (error == EAGAIN)
        return Connect::Busy;
    return Connect::Unusable;
}

inline qint64 createdNs(const struct stat& st) {
    return qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
}

} // namespace SingleInstanceSocket
