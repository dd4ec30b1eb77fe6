#include "platform/SandboxEnvironment.h"
#include "platform/NativePath.h"
#include "platform/TreeRemoval.h"

#include <cerrno>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

SandboxEnvironment::SandboxEnvironment()
    : SandboxEnvironment(QDir::tempPath() + QStringLiteral("/pendrel-sandbox-XXXXXX"),
                         Name::Random) {}

SandboxEnvironment::SandboxEnvironment(const QString& path, Name name)
    : m_originalHome(qEnvironmentVariable("HOME")) {
    QByteArray bytes = NativePath::encode(QDir::cleanPath(path));
    if (name == Name::Random) {
        if (!::mkdtemp(bytes.data()))
            return;
    } else if (::mkdir(bytes.constData(), 0700) != 0) {
        m_taken = errno == EEXIST;
        return;
    }
    m_root = NativePath::decode(bytes);
    m_fd = ::open(bytes.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    pointAtRoot();
}

SandboxEnvironment::~SandboxEnvironment() {
    if (m_fd < 0)
        return;
    if (!m_keep)
        removeMade();
    ::close(m_fd);
}

// Removes the folder made, everything in it, only while its name still stands for that folder,
// as the app removes anything: through descriptors, never entering a link or another mount.
void SandboxEnvironment::removeMade() {
    struct stat made {};
    if (::fstat(m_fd, &made) != 0)
        return;
    const QByteArray path = NativePath::encode(m_root);
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray parentPath = slash <= 0 ? QByteArray("/") : path.left(slash);
    const int parent = ::open(parentPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return;
    // A test may leave folders read-only; TreeRemoval gives their owner's rights back first.
    const TreeRemoval removal({}, {});
    (void)removal.remove(parent, path.mid(slash + 1), parentPath, quint64(made.st_dev), &made);
    ::close(parent);
}

void SandboxEnvironment::pointAtRoot() {
    if (!isValid())
        return;
    const QString h = home();
    const struct {
        const char* name;
        QString path;
    } vars[] = {
        {"HOME", h},
        {"XDG_CONFIG_HOME", h + QStringLiteral("/.config")},
        {"XDG_DATA_HOME", h + QStringLiteral("/.local/share")},
        {"XDG_CACHE_HOME", h + QStringLiteral("/.cache")},
        {"XDG_STATE_HOME", h + QStringLiteral("/.local/state")},
        {"XDG_RUNTIME_DIR", root() + QStringLiteral("/run")},
    };
    for (const auto& v : vars) {
        QDir().mkpath(v.path);
        qputenv(v.name, NativePath::encode(v.path));
    }
    QFile::setPermissions(root() + QStringLiteral("/run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Lists of folders are searched as well as the home ones; keep them off the user's.
    qputenv("XDG_DATA_DIRS", NativePath::encode(root() + QStringLiteral("/share")));
    qputenv("XDG_CONFIG_DIRS", NativePath::encode(root() + QStringLiteral("/etc-xdg")));
    // No session bus: nothing may reach the user's desktop services (notifications, keyring).
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pendrel-sandbox-bus");
}
