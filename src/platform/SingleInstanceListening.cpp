#include "platform/SingleInstance.h"
#include "platform/SingleInstanceSocket.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>
#include <sys/file.h>

// The running instance's side: its socket file kept in place, and the messages it takes.
using namespace SingleInstanceSocket;

bool SingleInstance::listenAt(const QByteArray& path, QString* why) {
    sockaddr_un addr{};
    const socklen_t length = address(path, &addr);
    struct stat st {};
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || length == 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), length) != 0 ||
        ::chmod(path.constData(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
        ::lstat(path.constData(), &st) != 0) {
        *why = QStringLiteral("%1: %2").arg(shown(path), systemError(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_socketInode = st.st_ino;
    m_socketCreatedNs = createdNs(st);
    m_listenFd = fd;
    m_socketPath = NativePath::decode(path);
    return true;
}

void SingleInstance::keepSocket() {
    if (m_folder.isEmpty() || m_notifier == nullptr)
        return;
    const QByteArray path = NativePath::encode(socketPathIn(m_folder));
    struct stat st {};
    const bool there = ::lstat(path.constData(), &st) == 0;
    if (there && S_ISSOCK(st.st_mode) && st.st_ino == m_socketInode &&
        createdNs(st) == m_socketCreatedNs)
        return;
    // Removed under us (a runtime-folder cleaner, `rm -r`), or something else put in its place:
    // this process is still the instance (the name and the lock are not files), so it makes its
    // socket again, in the folder made again if it went too. A folder, or anything of another
    // user, is left where it is.
    QString why;
    if (!prepareFolder(m_folder, &why))
        return;
    if (::lstat(path.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode) || st.st_uid != m_deps.owner)
            return;
        ::unlink(path.constData());
    }
    const int old = m_listenFd;
    if (!listenAt(path, &why))
        return; // the old socket stays, and the next check tries again
    delete m_notifier;
    m_notifier = nullptr;
    ::close(old);
    acceptMessages();
}

void SingleInstance::acceptMessages() {
    if (isAlone())
        return;
    if (m_abstractFd >= 0 && !m_abstractNotifier) {
        m_abstractNotifier =
            new QSocketNotifier(qintptr(m_abstractFd), QSocketNotifier::Read, this);
        connect(m_abstractNotifier, &QSocketNotifier::activated, this,
                [this] { acceptPending(m_abstractFd); });
    }
    if (m_listenFd >= 0 && !m_notifier) {
        m_notifier = new QSocketNotifier(qintptr(m_listenFd), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this,
                [this] { acceptPending(m_listenFd); });
    }
    if (!m_socketCheck) {
        m_socketCheck = new QTimer(this);
        m_socketCheck->setInterval(socketCheckMs);
        connect(m_socketCheck, &QTimer::timeout, this, &SingleInstance::keepSocket);
    }
    m_socketCheck->start();
    // What the exit still does (services ending their work) may take a while; a launch meanwhile
    // must not be left waiting on a process that no longer reads.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &SingleInstance::stopListening,
                Qt::UniqueConnection);
    // Launches may have queued up before the event loop ran.
    if (m_abstractFd >= 0)
        acceptPending(m_abstractFd);
    if (m_listenFd >= 0)
        acceptPending(m_listenFd);
}

void SingleInstance::acceptPending(int listenFd) {
    for (;;) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // none left (or out of descriptors: the notifier calls again)
        }
        if (!peerIsOwner(fd, m_deps.owner)) {
            ::close(fd);
            continue;
        }
        auto* socket = new QLocalSocket(this);
        if (!socket->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
            ::close(fd);
            delete socket;
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(silentConnectionMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        // One line per connection; the answer says it was taken.
        auto process = [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > maxMessageBytes)
                    socket->abort();
                return;
            }
            disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
            const QString message = QString::fromUtf8(socket->readLine()).trimmed();
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            emit messageReceived(message);
        };
        connect(socket, &QLocalSocket::readyRead, this, process);
        // The line may have arrived with the connection, before readyRead was connected.
        process();
    }
}

void SingleInstance::stopListening() {
    delete m_notifier;
    m_notifier = nullptr;
    delete m_abstractNotifier;
    m_abstractNotifier = nullptr;
    if (m_socketCheck)
        m_socketCheck->stop();
    // The name stays bound until leave(), so no launch becomes a second instance meanwhile; it
    // just no longer takes connections (a launch then finds nobody listening and waits).
    if (m_abstractFd >= 0)
        ::shutdown(m_abstractFd, SHUT_RD);
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        // Remove the socket file if it is still ours (a file another program put there is not
        // ours to remove).
        const QByteArray path = NativePath::encode(m_socketPath);
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) &&
            st.st_ino == m_socketInode && createdNs(st) == m_socketCreatedNs)
            ::unlink(path.constData());
    }
    m_socketPath.clear();
    m_folder.clear();
}

void SingleInstance::leave() {
    stopListening();
    if (m_abstractFd >= 0) {
        ::close(m_abstractFd);
        m_abstractFd = -1;
    }
    if (m_lockFd >= 0) {
        ::flock(m_lockFd, LOCK_UN);
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}
