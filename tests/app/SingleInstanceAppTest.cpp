// The real app, started as its own processes in this test's sandboxed home: a later launch
// hands its link over and exits 0, whatever became of the folders, however many start together.
#include "platform/SingleInstance.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Keeps whatever the app puts in the temporary folder inside the sandbox too.
void sandboxTemporaryFolder() {
    const QString temp = testsupport::home() + QStringLiteral("/tmp");
    QDir().mkpath(temp);
    qputenv("TMPDIR", QFile::encodeName(temp));
}

// True while somebody listens on the abstract socket of this name.
bool nameListening(const QString& name) {
    QFile table(QStringLiteral("/proc/net/unix"));
    return table.open(QIODevice::ReadOnly) && table.readAll().contains(" @" + name.toUtf8() + "\n");
}

// The app's places in the environment env gives it.
SingleInstance::Deps appPlaces(const QProcessEnvironment& env) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_RUNTIME_DIR", env.value("XDG_RUNTIME_DIR").toUtf8());
    qputenv("XDG_DATA_HOME", env.value("XDG_DATA_HOME").toUtf8());
    const SingleInstance::Deps places = SingleInstance::Deps::system();
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("XDG_DATA_HOME", data);
    return places;
}

// Starts the app with args in env, its output merged, into the file log when one is named.
void startApp(QProcess& p, const QStringList& args, const QString& log = {},
              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!log.isEmpty()) {
        p.setStandardInputFile(QProcess::nullDevice());
        p.setStandardOutputFile(log);
    }
    p.start(testsupport::appBinary(), args);
}

QByteArray readLog(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The real executable, in this test's sandboxed home; its socket is removed under it before the
// second launch, which must still reach it rather than become a second instance, and the first
// then shows the linked section.
TEST(SingleInstance, ASecondLaunchOfTheAppHandsOverItsUrlAndExitsZero) {
    if (!QFile::exists(testsupport::appBinary()))
        GTEST_SKIP() << "the app is not built";
    sandboxTemporaryFolder();
    // A test before this one in the same process may have killed an instance and left its
    // socket behind: the socket seen below must be the one this launch makes.
    const QString socket =
        SingleInstance::socketPathIn(SingleInstance::Deps::system().folders.first());
    QFile::remove(socket);
    QProcess first;
    startApp(first, {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(testsupport::waitFor([&] { return QFile::exists(socket); }, 180000))
        << first.readAll().toStdString();
    ASSERT_TRUE(QFile::remove(socket));
    QProcess second;
    startApp(second, {"pendrel://duplicates"});
    const bool secondEnded = second.waitForFinished(testsupport::kHangMs);
    if (!secondEnded)
        second.kill();
    ASSERT_TRUE(secondEnded) << "first: " << first.readAll().toStdString()
                             << "\nsecond: " << second.readAll().toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAll().toStdString();
    QByteArray log;
    EXPECT_TRUE(testsupport::waitFor(
        [&] {
            log += first.readAll();
            return log.contains("handed over \"pendrel://duplicates\"") &&
                   log.contains("Pendrel: showing section duplicates");
        },
        180000))
        << log.toStdString();
    first.kill();
    first.waitForFinished();
    // Killed without cleaning up: the next launch still becomes the running instance.
    QProcess third;
    startApp(third, {});
    ASSERT_TRUE(third.waitForStarted());
    EXPECT_FALSE(third.waitForFinished(1500)) << "it should stay up as the primary instance";
    third.kill();
    third.waitForFinished();
}

// The app's socket folder, then its whole runtime folder, removed under the running app: eight
// launches at once after each all reach it, and none stays as a second instance.
TEST(SingleInstance, NoRemovalOfItsFoldersLetsASecondInstanceStart) {
    if (!QFile::exists(testsupport::appBinary()))
        GTEST_SKIP() << "the app is not built";
    sandboxTemporaryFolder();
    const QString runtime = testsupport::freshDir("runtime");
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime);
    const SingleInstance::Deps places = appPlaces(env);
    ASSERT_EQ(places.folders.first(), runtime + "/pendrel");
    const QString logs = testsupport::freshDir("removal-logs") + "/";
    auto read = [&](const QString& log) { return readLog(logs + log); };
    QProcess first;
    startApp(first, {}, logs + "first.log", env);
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            return nameListening(places.name) &&
                   QFile::exists(SingleInstance::socketPathIn(places.folders.first()));
        },
        180000))
        << read("first.log").toStdString();
    for (const bool wholeRuntime : {false, true}) {
        SCOPED_TRACE(wholeRuntime ? "runtime folder removed" : "socket folder removed");
        ASSERT_TRUE(QDir(wholeRuntime ? runtime : places.folders.first()).removeRecursively());
        const QString round = wholeRuntime ? "b" : "a";
        std::vector<std::unique_ptr<QProcess>> launches;
        for (int i = 0; i < 8; ++i) {
            launches.push_back(std::make_unique<QProcess>());
            startApp(*launches.back(), {QString("pendrel://%1%2").arg(round).arg(i)},
                     logs + QString("%1%2.log").arg(round).arg(i), env);
        }
        for (int i = 0; i < 8; ++i) {
            QProcess& p = *launches[size_t(i)];
            const bool ended = p.waitForFinished(120000);
            if (!ended)
                p.kill();
            EXPECT_TRUE(ended) << "launch " << i << " stayed as a second instance";
            EXPECT_EQ(p.exitCode(), 0) << read(QString("%1%2.log").arg(round).arg(i)).toStdString();
        }
        for (int i = 0; i < 8; ++i) {
            const QByteArray line =
                "handed over \"pendrel://" + round.toUtf8() + QByteArray::number(i) + "\"";
            EXPECT_TRUE(testsupport::waitFor([&] { return read("first.log").contains(line); }))
                << line.toStdString();
        }
    }
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

TEST(SingleInstance, TwoHundredLaunchesAtOnceLoseNoLink) {
    if (!QFile::exists(testsupport::appBinary()))
        GTEST_SKIP() << "the app is not built";
    sandboxTemporaryFolder();
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    constexpr int launches = 200;
    const QString logs = testsupport::freshDir("storm");
    std::vector<std::unique_ptr<QProcess>> processes;
    auto log = [&](int i) { return readLog(logs + QStringLiteral("/%1.log").arg(i)); };
    for (int i = 0; i < launches; ++i) {
        processes.push_back(std::make_unique<QProcess>());
        startApp(*processes.back(), {QStringLiteral("pendrel://storm-%1").arg(i)},
                 logs + QStringLiteral("/%1.log").arg(i));
    }
    // All but one hand over and leave; the one left is the running instance.
    auto stillRunning = [&] {
        QList<int> left;
        for (int i = 0; i < launches; ++i) {
            if (processes[size_t(i)]->state() != QProcess::NotRunning)
                left.append(i);
        }
        return left;
    };
    testsupport::waitFor([&] { return stillRunning().size() <= 1; }, 240000);
    const QList<int> running = stillRunning();
    for (int i = 0; i < launches; ++i) {
        const QProcess& p = *processes[size_t(i)];
        if (running.contains(i))
            continue;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << i;
        EXPECT_EQ(p.exitCode(), 0) << "launch " << i << " lost its link: " << log(i).toStdString();
    }
    ASSERT_EQ(running.size(), 1) << "more than one instance runs";
    const int primary = running.first();
    // It got every link exactly once: its own and the 199 handed to it.
    QByteArray seen;
    const bool all = testsupport::waitFor(
        [&] {
            seen = log(primary);
            return seen.count("handed over \"pendrel://storm-") >= launches;
        },
        120000);
    processes[size_t(primary)]->kill();
    processes[size_t(primary)]->waitForFinished();
    EXPECT_TRUE(all) << seen.count("handed over") << " of " << launches;
    for (int i = 0; i < launches; ++i) {
        const QByteArray line = "handed over \"pendrel://storm-" + QByteArray::number(i) + "\"";
        EXPECT_EQ(seen.count(line), 1) << i;
    }
}

// A runtime folder too deep for a socket address and the home's own place taken by a folder:
// the app still starts, and a later launch still reaches it through its name.
TEST(SingleInstance, TheAppStartsWhenNoFolderCanHoldItsSocket) {
    if (!QFile::exists(testsupport::appBinary()))
        GTEST_SKIP() << "the app is not built";
    const QString base = testsupport::freshDir("no-place");
    const QString runtime = base + "/" + QString(110, QLatin1Char('r'));
    QDir().mkpath(runtime);
    const QString data = base + "/data";
    QDir().mkpath(data + "/Pendrel/run/pendrel.sock");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("XDG_DATA_HOME", data);
    QProcess app;
    startApp(app, {}, {}, env);
    ASSERT_TRUE(app.waitForStarted());
    const QString name = appPlaces(env).name;
    ASSERT_TRUE(testsupport::waitFor([&] { return nameListening(name); }, 180000))
        << app.readAll().toStdString();
    QProcess second;
    startApp(second, {"pendrel://duplicates"}, {}, env);
    // A loaded machine may take a while to start the app: wait for its word, not a fixed time.
    QByteArray output;
    const bool handed = testsupport::waitFor(
        [&] {
            output += app.readAll();
            return output.contains("handed over \"pendrel://duplicates\"") ||
                   app.state() == QProcess::NotRunning;
        },
        180000);
    second.waitForFinished(testsupport::kHangMs);
    const bool stayedUp = app.state() == QProcess::Running;
    app.kill();
    app.waitForFinished();
    EXPECT_TRUE(handed && stayedUp) << output.toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.readAll().toStdString();
}
