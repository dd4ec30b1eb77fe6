#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <sys/types.h>

class QSocketNotifier;
class QTimer;

// Keeps one running app per user and data folder. The first launch listens; a later launch
// hands its message (a pendrel:// link, or "reopen") to it and exits.
//
// Every launch ends one of two ways: its message was taken by the running instance (which
// answers only once it has read it), or it is the running instance. A launch that reaches an
// instance still starting up waits for its answer; one whose instance goes away before
// answering starts over, and may become the instance itself.
//
// The instance is whoever holds the name: a socket in the kernel's abstract namespace (no file,
// so no removal of any folder can take it; the kernel drops it with the process, however it
// dies). The name is the user's and the data folder's (Deps::system), so two instances that
// would write the same files always meet at it. The instance listens on it, and a launch hands
// its message there first. Anybody may bind any abstract name, so both ends check that the
// other is a process of this user (the kernel's peer credentials): nothing is sent to, or taken
// from, anyone else. The instance also holds the lock file in the data folder, taken before the
// name, so a name bound by somebody who does not listen is told from a launch becoming the
// instance. When another user holds the name (listening or not), it is of no use: the launches
// of this user then decide by the lock alone and meet at the socket file.
//
// The socket file lives in a folder only this user can enter: the first usable one of the
// folders given, each created 0700 when missing, and used only when it is a real folder owned by
// this user with no access for anyone else (its mode is tightened when it is ours). A folder is
// passed over when the socket's path would not fit a socket address (more than 107 bytes) or a
// folder sits at the socket's place. A plain file, a link or a socket nobody answers at the
// socket's place is this user's debris in a private folder: the instance replaces it, when it
// starts and whenever its check (every socketCheckMs) finds its socket gone or replaced, its
// folder made again when it went too. When neither the name nor any folder is usable the app still
// starts, alone.
//
// The primary stops listening as soon as its application starts quitting (aboutToQuit), so no
// launch hands its message to a process that will never read it; it keeps the name and the lock
// until it is destroyed, so a launch meanwhile waits for it to end and then becomes the instance
// itself, never a second writer of the same files. A launch that reaches an instance which does
// not answer gives up after its time-out and says so (Failed), rather than hanging.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Result {
        Primary,    // this process is the running instance (listening, unless isAlone())
        HandedOver, // the running instance took the message; this process should exit 0
        Failed,     // an instance of this user is running but could not be reached in time
    };

    struct Deps {
        // The socket file's folders in order of preference.
        QStringList folders;
        // The abstract socket's name, without its leading NUL; empty: none is used.
        QString name;
        // The lock file that decides when another user holds the name; empty: none.
        QString lockFile;
        // The user the folders and the peers must belong to: this process's user, except in
        // tests.
        uid_t owner;
        // The name "pendrel-<uid>-<digest of the data folder>", the lock file in the data
        // folder, and the folders "$XDG_RUNTIME_DIR/pendrel" then "<data folder>/run", inside
        // the home rather than a temporary folder others can write to.
        static Deps system();
    };

    // Long enough for an instance still building its first window or answering a storm of
    // launches on a loaded machine. An instance that has begun quitting no longer listens, so a
    // launch never waits this long on one that is on its way out.
    static constexpr int defaultTimeoutMs = 30000;
    static constexpr int maxSocketPathBytes = 107;
    // How long a launch holding the lock waits for a name bound by nobody who listens to be let
    // go, before it takes the name for another user's.
    static constexpr int nameGraceMs = 500;
    // How often the running instance looks at its socket file: one lstat.
    static constexpr int socketCheckMs = 1000;

    explicit SingleInstance(Deps deps, QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString socketPathIn(const QString& folder);

    // Decides, within timeoutMs for a running instance to answer. Does not need the Qt event
    // loop; delivering messages in the primary does (see acceptMessages()).
    Result start(const QString& message, int timeoutMs = defaultTimeoutMs);
    // After Primary: what could not be used (the name, folders), if anything; after Failed:
    // why, as a sentence for the user.
    QString errorString() const { return m_error; }
    // The socket file this instance listens on; empty unless start() gave Primary with one.
    QString socketPath() const { return m_socketPath; }
    // After Primary: true when the instance takes no messages at all (neither name nor folder
    // was usable), so later launches start their own.
    bool isAlone() const { return m_abstractFd < 0 && m_listenFd < 0; }

    // In the primary, starts taking messages on the Qt event loop of the calling thread, until
    // the application starts quitting. start() does this itself when a QCoreApplication exists.
    void acceptMessages();
    // Stops taking messages and gives up the socket file (removing it when it is still ours).
    // The name and the lock stay held until this object is destroyed.
    void stopListening();

    // True when the process at the other end of a connected local socket runs as owner.
    static bool peerIsOwner(int socket, uid_t owner);

signals:
    // In the primary instance, for every message a later launch handed over.
    void messageReceived(const QString& message);

private:
    enum class Attempt {
        Delivered,     // the instance answered that it took the message
        BecamePrimary, // this process is the instance now
        NotListening,  // nobody listens at the address
        Retry,         // the instance went away before answering, or is just coming
        Foreign,       // a process of another user is at the address
        Unusable,      // this address cannot hold our socket
        TimedOut,
    };

    bool prepareFolder(const QString& folder, QString* why) const;
    Attempt deliver(const QByteArray& address, const QByteArray& line,
                    const QDeadlineTimer& deadline) const;
    // Hands the line to an instance at the first folder where one answers.
    Attempt deliverToFolders(const QByteArray& line, const QDeadlineTimer& deadline,
                             QStringList* passedOver) const;
    // Takes the name (when not foreign) and the lock; BecamePrimary, Retry when another
    // process holds either, Unusable with why when neither can be had.
    Attempt takeLead(bool nameForeign, QString* why);
    // Listens at the socket file of the first usable folder; why lists the ones passed over.
    void listenInFolders(QStringList* passedOver);
    void acceptPending(int listenFd);
    // Makes the socket file at `path` and listens on it; false with why when it cannot.
    bool listenAt(const QByteArray& path, QString* why);
    // In the primary: makes the socket file again when it has gone or was replaced.
    void keepSocket();
    // Stops listening and gives up the name and the lock.
    void leave();

    Deps m_deps;
    QString m_error;
    QString m_socketPath;
    int m_listenFd = -1;   // the socket file's
    int m_abstractFd = -1; // the name, held while this is the primary
    int m_lockFd = -1;     // the lock file, held while this is the primary
    // Which socket file is ours, so leaving never removes one a newer instance made.
    ino_t m_socketInode = 0;
    qint64 m_socketCreatedNs = 0;
    QSocketNotifier* m_notifier = nullptr;
    QSocketNotifier* m_abstractNotifier = nullptr;
    QTimer* m_socketCheck = nullptr;
    QString m_folder; // the folder of the socket file, made again if it was removed with it
};
