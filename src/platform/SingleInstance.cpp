#include "platform/SingleInstance.h"
#include "platform/AtomicFile.h"
#include "platform/SingleInstanceSocket.h"

#include "platform/HomeLayout.h"
#include "platform/SingleInstanceText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace SingleInstanceSocket;

SingleInstance::Deps SingleInstance::Deps::system() {
    const HomeLayout layout = HomeLayout::fromEnvironment();
    const QString data = layout.appSupportDir();
    Deps deps;
    deps.owner = ::geteuid();
    // The data folder names the files two instances would both write; its digest keeps the
    // name short and the same for every launch of this user with this data folder.
    const QByteArray digest =
        QCryptographicHash::hash(NativePath::encode(data), QCryptographicHash::Sha256).toHex();
    deps.name = QStringLiteral("pendrel-%1-%2").arg(deps.owner).arg(QLatin1String(digest.left(16)));
    deps.lockFile = data + QStringLiteral("/instance.lock");
    if (!layout.runtimeDir().isEmpty())
        deps.folders.append(layout.runtimeDir() + QStringLiteral("/pendrel"));
    deps.folders.append(data + QStringLiteral("/run"));
    return deps;
}

SingleInstance::SingleInstance(Deps deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {}

SingleInstance::~SingleInstance() {
    leave();
}

QString SingleInstance::socketPathIn(const QString& folder) {
    return folder + QLatin1Char('/') + socketName;
}

bool SingleInstance::peerIsOwner(int socket, uid_t owner) {
    ucred cred{};
    socklen_t length = sizeof cred;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 &&
           length == sizeof cred && cred.uid == owner;
}

bool SingleInstance::prepareFolder(const QString& folder, QString* why) const {
    const QByteArray dir = NativePath::encode(folder);
    if (!dir.startsWith('/')) {
        *why = QStringLiteral("\"%1\" is not an absolute path").arg(folder);
        return false;
    }
    if (NativePath::encode(socketPathIn(folder)).size() > maxSocketPathBytes) {
        *why = QStringLiteral("a socket in %1 would be more than %2 bytes long")
                   .arg(folder)
                   .arg(maxSocketPathBytes);
        return false;
    }
    if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST) {
        *why = QStringLiteral("%1: %2").arg(folder, systemError(errno));
        return false;
    }
    // Opened without following a link, so the checks and the tightening apply to the folder
    // itself.
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *why = QStringLiteral("%1 is not a folder (%2)").arg(folder, systemError(errno));
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && st.st_uid != m_deps.owner) {
        *why = QStringLiteral("%1 belongs to another user").arg(folder);
        ok = false;
    } else if (ok && (st.st_mode & 077) != 0) {
        ok = ::fchmod(fd, 0700) == 0 && ::fstat(fd, &st) == 0 && (st.st_mode & 077) == 0;
        if (!ok)
            *why = QStringLiteral("%1 is open to other users").arg(folder);
    } else if (!ok) {
        *why = QStringLiteral("%1: %2").arg(folder, systemError(errno));
    }
    ::close(fd);
    return ok;
}

SingleInstance::Attempt SingleInstance::deliver(const QByteArray& socketPath,
                                                const QByteArray& line,
                                                const QDeadlineTimer& deadline) const {
    int fd = -1;
    for (;;) {
        const Connect c = connectTo(socketPath, &fd);
        if (c == Connect::Connected)
            break;
        if (c == Connect::NotListening)
            return Attempt::NotListening;
        if (c == Connect::Unusable)
            return Attempt::Unusable;
        if (deadline.hasExpired())
            return Attempt::TimedOut;
        pauseMs(5); // its queue is full: it is there, and busy
    }
    auto done = [fd](Attempt attempt) {
        ::close(fd);
        return attempt;
    };
    // Only a process of this user gets the message.
    if (!peerIsOwner(fd, m_deps.owner))
        return done(Attempt::Foreign);

    for (qsizetype sent = 0; sent < line.size();) {
        const ssize_t n =
            ::send(fd, line.constData() + sent, size_t(line.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EAGAIN) {
            if (!waitFor(fd, POLLOUT, deadline))
                return done(Attempt::TimedOut);
        } else if (n < 0 && errno != EINTR) {
            return done(Attempt::Retry); // it went away
        }
    }
    // The instance answers once it has read the line, which may be after it has finished
    // starting up.
    QByteArray answer;
    while (!answer.contains('\n')) {
        char buffer[64];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            answer.append(buffer, n);
            if (answer.size() > 256)
                return done(Attempt::Unusable);
        } else if (n == 0) {
            return done(Attempt::Retry); // closed without an answer
        } else if (errno == EAGAIN) {
            if (!waitFor(fd, POLLIN, deadline))
                return done(Attempt::TimedOut);
        } else if (errno != EINTR) {
            return done(Attempt::Retry);
        }
    }
    return done(answer.left(answer.indexOf('\n')).trimmed() == "ok" ? Attempt::Delivered
                                                                    : Attempt::Unusable);
}

SingleInstance::Attempt SingleInstance::deliverToFolders(const QByteArray& line,
                                                         const QDeadlineTimer& deadline,
                                                         QStringList* passedOver) const {
    for (const QString& folder : std::as_const(m_deps.folders)) {
        const Attempt attempt = deliver(NativePath::encode(socketPathIn(folder)), line, deadline);
        if (attempt == Attempt::Foreign)
            passedOver->append(
                QStringLiteral("%1 answers for another user").arg(socketPathIn(folder)));
        else if (attempt == Attempt::Delivered || attempt == Attempt::Retry ||
                 attempt == Attempt::TimedOut)
            return attempt;
    }
    return Attempt::NotListening;
}

SingleInstance::Attempt SingleInstance::takeLead(bool nameForeign, QString* why) {
    QStringList reasons;
    // The lock first: while a launch holds it no other launch of this user takes the name, so a
    // name found bound meanwhile belongs to an instance on its way out, or to someone else.
    int lockFd = -1;
    if (!m_deps.lockFile.isEmpty()) {
        const QByteArray lockPath = NativePath::encode(m_deps.lockFile);
        (void)AtomicFile::makeFolders(m_deps.lockFile.section(QLatin1Char('/'), 0, -2));
        lockFd = ::open(lockPath.constData(),
                        O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        // Never waited for: while somebody holds it an instance lives (or is becoming one).
        if (lockFd >= 0 && ::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(lockFd);
            if (error == EWOULDBLOCK || error == EINTR)
                return Attempt::Retry;
            lockFd = -1;
            reasons.append(QStringLiteral("%1: %2").arg(m_deps.lockFile, systemError(error)));
        } else if (lockFd < 0) {
            reasons.append(QStringLiteral("%1: %2").arg(m_deps.lockFile, systemError(errno)));
        }
    }
    auto giveUp = [&lockFd](Attempt attempt) {
        if (lockFd >= 0)
            ::close(lockFd);
        return attempt;
    };

    int nameFd = -1;
    if (!m_deps.name.isEmpty() && !nameForeign) {
        const QByteArray name = '\0' + m_deps.name.toUtf8();
        sockaddr_un addr{};
        const socklen_t length = address(name, &addr);
        // Bound but not listening: an instance that has begun quitting, which lets go soon, or
        // another user's process sitting on the name, which may never.
        const QDeadlineTimer grace(nameGraceMs);
        while (length > 0) {
            nameFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (nameFd < 0 || ::bind(nameFd, reinterpret_cast<const sockaddr*>(&addr), length) == 0)
                break;
            const int error = errno;
            ::close(nameFd);
            nameFd = -1;
            if (error != EADDRINUSE) {
                reasons.append(QStringLiteral("%1: %2").arg(shown(name), systemError(error)));
                break;
            }
            // Without the lock nothing tells a launch becoming the instance from a squatter.
            if (lockFd < 0)
                return Attempt::Retry;
            int probe = -1;
            if (connectTo(name, &probe) == Connect::Connected) {
                ::close(probe);
                return giveUp(Attempt::Retry); // somebody listens now: hand over to it
            }
            if (grace.hasExpired()) {
                reasons.append(QStringLiteral("%1 is held by another program").arg(shown(name)));
                break;
            }
            pauseMs(10);
        }
    }
    if (nameFd >= 0 && ::listen(nameFd, SOMAXCONN) != 0) {
        ::close(nameFd);
        nameFd = -1;
    }
    *why = reasons.join(QStringLiteral("; "));
    // Without the name, only the lock keeps the launches of this user to one instance.
    if (nameFd < 0 && lockFd < 0)
        return Attempt::Unusable;
    m_abstractFd = nameFd;
    m_lockFd = lockFd;
    return Attempt::BecamePrimary;
}

void SingleInstance::listenInFolders(QStringList* passedOver) {
    for (const QString& folder : std::as_const(m_deps.folders)) {
        QString why;
        if (!prepareFolder(folder, &why)) {
            passedOver->append(why);
            continue;
        }
        const QByteArray path = NativePath::encode(socketPathIn(folder));
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0) {
            int probe = -1;
            if (S_ISDIR(st.st_mode)) {
                passedOver->append(QStringLiteral("%1 is not a socket").arg(shown(path)));
                continue;
            }
            if (st.st_uid != m_deps.owner) {
                passedOver->append(QStringLiteral("%1 belongs to another user").arg(shown(path)));
                continue;
            }
            // A socket somebody answers on is left to it (an instance of an earlier build).
            if (S_ISSOCK(st.st_mode) && connectTo(path, &probe) == Connect::Connected) {
                ::close(probe);
                passedOver->append(QStringLiteral("%1 is in use").arg(shown(path)));
                continue;
            }
            // A file, a link or a dead socket of this user in its private folder: debris.
            ::unlink(path.constData());
        }
        if (!listenAt(path, &why)) {
            passedOver->append(why);
            continue;
        }
        m_folder = folder;
        return;
    }
}

SingleInstance::Result SingleInstance::start(const QString& message, int timeoutMs) {
    leave();
    m_error.clear();
    const QDeadlineTimer deadline(std::max(0, timeoutMs));
    QByteArray line = message.toUtf8();
    // One line on the wire; a link never holds a raw line break, so one is sent encoded.
    line.replace('\r', "%0D").replace('\n', "%0A").append('\n');
    const QByteArray name = m_deps.name.isEmpty() ? QByteArray() : '\0' + m_deps.name.toUtf8();

    int retryPauseMs = 5;
    // An instance lives, or is just becoming one, but has not answered yet.
    auto waitAgain = [&] {
        if (deadline.hasExpired())
            return false;
        pauseMs(retryPauseMs);
        retryPauseMs = std::min(retryPauseMs * 2, 100);
        return true;
    };
    auto failed = [this] {
        m_error = SingleInstanceText::notAnswering();
        return Result::Failed;
    };
    // A delivery that was taken or ran out of time ends the hand-over, and so does one to be
    // tried again once the deadline has passed; any other leaves the next way to be tried.
    auto ends = [&](Attempt attempt) -> std::optional<Result> {
        if (attempt == Attempt::Delivered)
            return Result::HandedOver;
        if (attempt == Attempt::TimedOut || (attempt == Attempt::Retry && !waitAgain()))
            return failed();
        return std::nullopt;
    };
    for (;;) {
        QStringList passedOver;
        bool nameForeign = name.isEmpty();
        if (!name.isEmpty()) {
            const Attempt atName = deliver(name, line, deadline);
            if (const std::optional<Result> ended = ends(atName))
                return *ended;
            if (atName == Attempt::Retry)
                continue;
            if (atName == Attempt::Foreign || atName == Attempt::Unusable) {
                passedOver.append((atName == Attempt::Foreign
                                       ? QStringLiteral("%1 is held by another user")
                                       : QStringLiteral("%1 cannot be used"))
                                      .arg(shown(name)));
                nameForeign = true;
            }
        }
        // Nobody of this user answers at the name; one may at a socket file (an instance that
        // found the name held by another user, or one of an earlier build).
        const Attempt atFolder = deliverToFolders(line, deadline, &passedOver);
        if (const std::optional<Result> ended = ends(atFolder))
            return *ended;
        if (atFolder == Attempt::Retry)
            continue;
        QString why;
        const Attempt lead = takeLead(nameForeign, &why);
        if (lead == Attempt::Retry) {
            if (!waitAgain())
                return failed();
            continue;
        }
        if (!why.isEmpty())
            passedOver.append(why);
        if (lead == Attempt::BecamePrimary)
            listenInFolders(&passedOver);
        if (isAlone())
            m_error = QStringLiteral("neither the instance's name nor a private folder could "
                                     "be used (%1); running without taking messages")
                          .arg(passedOver.join(QStringLiteral("; ")));
        else
            m_error = passedOver.join(QStringLiteral("; "));
        if (QCoreApplication::instance() &&
            QThread::currentThread() == QCoreApplication::instance()->thread())
            acceptMessages();
        return Result::Primary;
    }
}
