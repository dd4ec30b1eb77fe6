// One running app per user: a later launch hands its message over and exits 0, and no launch
// loses its message, however many start together.
#include "platform/SingleInstance.h"
#include "support/TestSupport.h"

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using Result = SingleInstance::Result;

namespace {

// A socket bound at path, not yet listening; -1 when it could not be bound.
int boundSocket(const QString& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
        return fd;
    ::close(fd);
    return -1;
}

// A socket file at path that nobody listens on, as a crashed run leaves it.
void leaveDeadSocket(const QString& path) {
    const int fd = boundSocket(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
}

// The instance's places for a test: its folders, a name of its own (so tests never meet each
// other, nor a running app) and a lock file beside the first folder, outside it.
SingleInstance::Deps placesFor(const QStringList& folders) {
    SingleInstance::Deps deps;
    deps.folders = folders;
    deps.name = QStringLiteral("pendrel-test-%1-%2").arg(::getpid()).arg(qHash(folders.join(';')));
    deps.lockFile = folders.value(0) + QStringLiteral(".lock");
    deps.owner = ::geteuid();
    return deps;
}

// Runs start() on another thread, as a second launch would be another process: the calling
// thread keeps the primary's event loop going.
struct Launch {
    Launch(SingleInstance::Deps places, QString message, int timeoutMs = 10000)
        : thread([this, places, message, timeoutMs] {
              SingleInstance instance(places);
              result = instance.start(message, timeoutMs);
              finished = true;
          }) {}
    Launch(const QStringList& folders, QString message, int timeoutMs = 10000)
        : Launch(placesFor(folders), std::move(message), timeoutMs) {}
    ~Launch() { thread.join(); }
    std::atomic<Result> result{Result::Failed};
    std::atomic<bool> finished{false};
    std::thread thread;
};

// A launch on another thread, waited for while this thread serves the running instance.
Result launched(const SingleInstance::Deps& places, const QString& message) {
    Launch launch(places, message);
    EXPECT_TRUE(testsupport::waitFor([&] { return launch.finished.load(); }));
    return launch.result;
}

bool isSocket(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

int mode(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return int(st.st_mode & 07777);
}

} // namespace

TEST(SingleInstance, TheSecondHandsItsMessageToTheFirst) {
    const QString base = testsupport::freshDir("single");
    const QStringList folders{base + "/sock"};
    // The lock goes into the app's data folder, made for its owner alone when missing.
    SingleInstance::Deps places = placesFor(folders);
    places.lockFile = base + "/data/Pendrel/instance.lock";
    SingleInstance first(places);
    ASSERT_EQ(first.start("reopen"), Result::Primary) << first.errorString().toStdString();
    EXPECT_EQ(first.socketPath(), folders[0] + "/pendrel.sock");
    EXPECT_EQ(mode(folders[0]), 0700);
    EXPECT_EQ(mode(base + "/data"), 0700);
    EXPECT_EQ(mode(base + "/data/Pendrel"), 0700);
    QSignalSpy received(&first, &SingleInstance::messageReceived);
    EXPECT_EQ(launched(placesFor(folders), "pendrel://storage/screenshots"), Result::HandedOver);
    ASSERT_TRUE(testsupport::waitFor([&] { return received.count() == 1; }));
    EXPECT_EQ(received.at(0).at(0).toString(), "pendrel://storage/screenshots");
}

// A file or a socket nobody answers on, where the socket goes in the instance's own folder, is
// debris: the instance replaces it when it starts and whenever it finds it there later.
TEST(SingleInstance, AFileOrADeadSocketAtTheSocketsPlaceIsReplaced) {
    const QStringList folders{testsupport::freshDir("debris") + "/sock"};
    const QString socket = SingleInstance::socketPathIn(folders[0]);
    testsupport::write(socket, "not a socket");
    SingleInstance first(placesFor(folders));
    ASSERT_EQ(first.start("reopen", 2000), Result::Primary) << first.errorString().toStdString();
    EXPECT_EQ(first.socketPath(), socket) << first.errorString().toStdString();
    EXPECT_TRUE(isSocket(socket));
    QSignalSpy received(&first, &SingleInstance::messageReceived);
    for (const bool dead : {false, true}) {
        SCOPED_TRACE(dead ? "dead socket" : "plain file");
        ASSERT_TRUE(QFile::remove(socket));
        if (dead)
            leaveDeadSocket(socket);
        else
            testsupport::write(socket, "not a socket");
        received.clear();
        {
            std::vector<std::unique_ptr<Launch>> launches;
            for (int i = 0; i < 8; ++i)
                launches.push_back(
                    std::make_unique<Launch>(folders, QString("pendrel://%1").arg(i)));
            ASSERT_TRUE(testsupport::waitFor([&] { return received.count() == 8; }));
            for (const auto& launch : launches) {
                ASSERT_TRUE(testsupport::waitFor([&] { return launch->finished.load(); }));
                EXPECT_EQ(launch->result, Result::HandedOver);
            }
        }
        // Made again, and answering: a launch that knows only the folder reaches it there.
        ASSERT_TRUE(testsupport::waitFor([&] { return isSocket(socket); }));
        SingleInstance::Deps folderOnly = placesFor(folders);
        folderOnly.name.clear();
        EXPECT_EQ(launched(folderOnly, "pendrel://by-file"), Result::HandedOver);
        EXPECT_EQ(received.last().at(0).toString(), "pendrel://by-file");
    }
}

// Anybody may bind any abstract name: one held by another user is never handed a link, and the
// launches of this user still make one instance, through the lock and the socket file.
TEST(SingleInstance, ANameHeldByAnotherUserIsNeverHandedALink) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a process of another user needs root";
    // It listens and says "ok" to whatever it is sent, or sits on the name without listening.
    for (const bool listens : {true, false}) {
        SCOPED_TRACE(listens ? "listening" : "only bound");
        const QStringList folders{testsupport::freshDir("squat") + "/sock"};
        const SingleInstance::Deps places = placesFor(folders);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t squatter = ::fork();
        ASSERT_GE(squatter, 0);
        if (squatter == 0) {
            if (::setresgid(54321, 54321, 54321) != 0 || ::setresuid(54321, 54321, 54321) != 0)
                ::_exit(1);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            const QByteArray name = places.name.toUtf8();
            std::memcpy(addr.sun_path + 1, name.constData(), size_t(name.size()));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const auto length =
                socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
            if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), length) != 0 ||
                (listens && ::listen(fd, 16) != 0))
                ::_exit(1);
            (void)!::write(ready[1], "r", 1);
            for (;;) {
                if (!listens) {
                    ::pause();
                    continue;
                }
                const int c = ::accept(fd, nullptr, nullptr);
                char buffer[256];
                (void)!::read(c, buffer, sizeof buffer);
                (void)!::write(c, "ok\n", 3);
                ::close(c);
            }
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other user's process did not start";
        ::close(ready[0]);
        const auto reap = qScopeGuard([squatter] {
            ::kill(squatter, SIGKILL);
            ::waitpid(squatter, nullptr, 0);
        });
        SingleInstance first(places);
        EXPECT_EQ(first.start("reopen", 5000), Result::Primary);
        EXPECT_FALSE(first.socketPath().isEmpty());
        EXPECT_TRUE(first.errorString().contains("another")) << first.errorString().toStdString();
        QSignalSpy received(&first, &SingleInstance::messageReceived);
        EXPECT_EQ(launched(places, "pendrel://storage"), Result::HandedOver);
        ASSERT_TRUE(testsupport::waitFor([&] { return received.count() == 1; }));
        EXPECT_EQ(received.at(0).at(0).toString(), "pendrel://storage");
    }
}

TEST(SingleInstance, ALaunchWaitsForAnInstanceThatIsStillStartingUp) {
    const QStringList folders{testsupport::freshDir("slow") + "/sock"};
    SingleInstance first(placesFor(folders));
    ASSERT_EQ(first.start("reopen"), Result::Primary);
    QSignalSpy received(&first, &SingleInstance::messageReceived);
    Launch second(folders, "pendrel://duplicates");
    // The instance's event loop does not run for a while (it is building its windows).
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_FALSE(second.finished);
    ASSERT_TRUE(testsupport::waitFor([&] { return second.finished.load(); }));
    EXPECT_EQ(second.result, Result::HandedOver);
    ASSERT_TRUE(testsupport::waitFor([&] { return received.count() == 1; }));
}

TEST(SingleInstance, AnInstanceThatGoesAwayBeforeAnsweringIsReplacedNotLost) {
    const QString folder = testsupport::freshDir("gone") + "/sock";
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    // An instance that takes the connection and dies without answering.
    const int listener = boundSocket(SingleInstance::socketPathIn(folder));
    ASSERT_EQ(::listen(listener, 4), 0);
    std::thread dying([listener] {
        const int connection = ::accept(listener, nullptr, nullptr);
        ::close(connection);
        ::close(listener);
    });
    SingleInstance next(placesFor(QStringList{folder}));
    EXPECT_EQ(next.start("pendrel://duplicates", 5000), Result::Primary)
        << next.errorString().toStdString();
    EXPECT_EQ(next.socketPath(), SingleInstance::socketPathIn(folder));
    dying.join();
}

TEST(SingleInstance, AnInstanceThatHasBegunQuittingIsFollowedOnlyOnceItHasGone) {
    const QStringList folders{testsupport::freshDir("quitting") + "/sock"};
    auto first = std::make_unique<SingleInstance>(placesFor(folders));
    ASSERT_EQ(first->start("reopen"), Result::Primary);
    // The app quits: its event loop ends, and what the exit still does lies ahead of it.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_FALSE(QFile::exists(SingleInstance::socketPathIn(folders[0])));
    // Nobody takes the message now, and nobody writes beside the instance still saving: the
    // launch waits for it to end, then starts itself.
    Launch next(folders, "pendrel://duplicates", 5000);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(next.finished);
    first.reset();
    ASSERT_TRUE(testsupport::waitFor([&] { return next.finished.load(); }));
    EXPECT_EQ(next.result, Result::Primary);
}

// A runtime-folder cleaner removes the socket, or the whole folder, under the running instance.
TEST(SingleInstance, ALaunchAfterTheSocketWasRemovedStillReachesTheRunningInstance) {
    for (const bool wholeFolder : {false, true}) {
        SCOPED_TRACE(wholeFolder ? "folder removed" : "socket removed");
        const QStringList folders{testsupport::freshDir("removed") + "/sock"};
        SingleInstance first(placesFor(folders));
        ASSERT_EQ(first.start("reopen"), Result::Primary);
        QSignalSpy received(&first, &SingleInstance::messageReceived);
        if (wholeFolder) {
            // The instance makes the folder and its socket again within its check.
            ASSERT_TRUE(QDir(folders[0]).removeRecursively());
            ASSERT_TRUE(testsupport::waitFor(
                [&] { return QFile::exists(SingleInstance::socketPathIn(folders[0])); }));
        } else {
            ASSERT_TRUE(QFile::remove(first.socketPath()));
        }
        EXPECT_EQ(launched(placesFor(folders), "pendrel://storage"), Result::HandedOver);
        ASSERT_TRUE(testsupport::waitFor([&] { return received.count() == 1; }));
        EXPECT_EQ(received.at(0).at(0).toString(), "pendrel://storage");
        EXPECT_TRUE(testsupport::waitFor(
            [&] { return QFile::exists(SingleInstance::socketPathIn(folders[0])); }));
    }
}

TEST(SingleInstance, AStaleSocketFromACrashedRunDoesNotBlockTheNextStart) {
    const QString folder = testsupport::freshDir("stale") + "/sock";
    QDir().mkpath(folder);
    leaveDeadSocket(SingleInstance::socketPathIn(folder));
    SingleInstance instance(placesFor(QStringList{folder}));
    EXPECT_EQ(instance.start("reopen", 500), Result::Primary);
    EXPECT_FALSE(instance.socketPath().isEmpty());
}

TEST(SingleInstance, PlacesThatCannotHoldThePrivateSocketArePassedOver) {
    const QString base = testsupport::freshDir("places");
    // Too long for a socket address once "/pendrel.sock" is added.
    const QString tooLong = base + "/" + QString(120 - base.size(), QLatin1Char('l'));
    // Something that is not a socket where the socket goes, and a file where the folder goes.
    const QString blocked = base + "/blocked";
    QDir().mkpath(SingleInstance::socketPathIn(blocked) + "/a folder");
    const QString notAFolder = base + "/file";
    QFile(notAFolder).open(QIODevice::WriteOnly);
    // A link to a folder is not the folder.
    const QString linked = base + "/linked";
    QDir().mkpath(base + "/target");
    QFile::link(base + "/target", linked);
    // Open to others: tightened, then used.
    const QString open = base + "/open";
    QDir().mkpath(open);
    ::chmod(QFile::encodeName(open).constData(), 0755);
    ASSERT_GT(QFile::encodeName(SingleInstance::socketPathIn(tooLong)).size(), 107);
    SingleInstance instance(placesFor(QStringList{tooLong, blocked, notAFolder, linked, open}));
    ASSERT_EQ(instance.start("reopen", 2000), Result::Primary);
    EXPECT_EQ(instance.socketPath(), SingleInstance::socketPathIn(open));
    EXPECT_EQ(mode(open), 0700);
    EXPECT_TRUE(QFileInfo(SingleInstance::socketPathIn(blocked)).isDir()) << "left as it was";
    // A folder of another user is never used (root can make one).
    if (::geteuid() == 0) {
        const QString foreign = base + "/foreign";
        QDir().mkpath(foreign);
        ::chmod(QFile::encodeName(foreign).constData(), 0700);
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 12345, 12345), 0);
        SingleInstance other(placesFor(QStringList{foreign}));
        EXPECT_EQ(other.start("reopen", 1000), Result::Primary);
        EXPECT_TRUE(other.socketPath().isEmpty());
    }
}

TEST(SingleInstance, WithNoUsablePlaceTheAppStillStartsAlone) {
    const QString base = testsupport::freshDir("nowhere");
    const QString blocked = base + "/blocked";
    QDir().mkpath(SingleInstance::socketPathIn(blocked));
    SingleInstance::Deps places = placesFor(QStringList{blocked, "relative/path"});
    places.name.clear(); // no name either: only the lock keeps it one instance
    SingleInstance instance(places);
    EXPECT_EQ(instance.start("pendrel://duplicates", 1000), Result::Primary);
    EXPECT_TRUE(instance.socketPath().isEmpty());
    EXPECT_TRUE(instance.isAlone());
    EXPECT_TRUE(instance.errorString().contains("is not a socket"))
        << instance.errorString().toStdString();
}

TEST(SingleInstance, OnlyProcessesOfTheSameUserAreTalkedTo) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(SingleInstance::peerIsOwner(pair[0], ::geteuid()));
    EXPECT_FALSE(SingleInstance::peerIsOwner(pair[0], ::geteuid() + 1));
    ::close(pair[0]);
    ::close(pair[1]);
    EXPECT_FALSE(SingleInstance::peerIsOwner(-1, ::geteuid())) << "no socket, no peer";
}
