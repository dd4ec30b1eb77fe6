// Another user's window on this user's display: a desktop of the test's own (Xvfb and a window
// manager) shows a window of uid 65534 and one of ours, both from a program inside an
// application bundle. The running-applications list, the autopilot and the uninstaller's
// process list offer only ours, and so does the assistant's quit proposal; a quit request for the
// other is refused, and ours quits.
#include "assistant/AssistantTestSupport.h"
#include "support/PrivateXServer.h"
#include "support/ProcessRows.h"
#include "support/TestSupport.h"

#include "platform/ApplicationProcesses.h"
#include "platform/UserDefaults.h"
#include "platform/X11RunningApplications.h"
#include "vitals/PerformanceAutopilot.h"
#include "vitals/SystemSnapshot.h"

#include <gtest/gtest.h>
#include <memory>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

constexpr qint64 kOtherUser = 65534;

// A window of the bundle's program (xmessage under another name), started as this user or, with
// setpriv, as kOtherUser. It ends when asked to close its window, or with the test.
struct BundleWindow {
    QProcess process;
    ~BundleWindow() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(2000);
        }
    }
};

class OtherUsersWindow : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "openbox", "xmessage", "setpriv", "xprop"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (tools/install-deps.sh installs it)";
        }
        if (::getuid() != 0)
            GTEST_SKIP() << "starting a process as uid 65534 takes root (CI runs as root)";
        ASSERT_TRUE(m_x.start("640x480x24")) << "the X server did not come up";
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_x.display()));
        // The window manager reads its settings where the system keeps them; the homes stay the
        // sandbox's.
        m_env.insert(QStringLiteral("XDG_DATA_DIRS"),
                     QStringLiteral("/usr/local/share:/usr/share"));
        m_env.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral("/etc/xdg"));
        m_wm.setProcessEnvironment(m_env);
        m_wm.setProcessChannelMode(QProcess::MergedChannels);
        m_wm.start(QStringLiteral("openbox"), {});
        ASSERT_TRUE(testsupport::waitFor(
            [&] {
                QProcess p;
                p.start(QStringLiteral("xprop"), {"-display", QString::fromLatin1(m_x.display()),
                                                  "-root", "_NET_SUPPORTING_WM_CHECK"});
                p.waitForFinished(3000);
                return p.readAllStandardOutput().contains("window id");
            },
            10000))
            << "the window manager did not come up: " << m_wm.readAll().toStdString();
        // The bundle lies where uid 65534 may enter and run it.
        const QString base = testsupport::freshDir(QStringLiteral("owners"));
        m_program = base + QStringLiteral("/Hog.app/Contents/MacOS/Hog");
        QDir().mkpath(base + QStringLiteral("/Hog.app/Contents/MacOS"));
        ASSERT_TRUE(
            QFile::copy(QFileInfo(QStandardPaths::findExecutable(QStringLiteral("xmessage")))
                            .canonicalFilePath(),
                        m_program));
        for (QString dir = QFileInfo(m_program).path(); dir.startsWith(testsupport::home());
             dir = QFileInfo(dir).path())
            ::chmod(QFile::encodeName(dir).constData(), 0755);
        ::chmod(QFile::encodeName(testsupport::home()).constData(), 0755);
        ::chmod(QFile::encodeName(m_program).constData(), 0755);
    }

    void TearDown() override {
        if (m_own)
            xcb_disconnect(m_own);
        if (m_wm.state() != QProcess::NotRunning) {
            m_wm.kill();
            m_wm.waitForFinished(2000);
        }
    }

    // Starts the bundle's window, as the other user when `other`; its pid once its window is
    // managed, 0 when it never came up.
    qint64 open(BundleWindow& window, const QString& title, bool other) {
        window.process.setProcessEnvironment(m_env);
        window.process.setProcessChannelMode(QProcess::MergedChannels);
        const QStringList args{QStringLiteral("-title"), title, title};
        if (other)
            window.process.start(
                QStringLiteral("setpriv"),
                QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", m_program} + args);
        else
            window.process.start(m_program, args);
        if (!window.process.waitForStarted())
            return 0;
        // setpriv executes the program in its own process: the pid stays the child's.
        const qint64 pid = window.process.processId();
        const bool managed = testsupport::waitFor(
            [&] {
                QProcess p;
                p.start(QStringLiteral("xprop"), {"-display", QString::fromLatin1(m_x.display()),
                                                  "-root", "_NET_CLIENT_LIST"});
                p.waitForFinished(3000);
                return window.process.state() == QProcess::Running &&
                       p.readAllStandardOutput().count(',') + 1 >= m_windows + 1;
            },
            10000);
        if (!managed)
            return 0;
        ++m_windows;
        return pid;
    }

    // A window of this test's own, which the window manager makes the active one: neither hog is
    // then the application the user works in.
    void focusElsewhere() {
        int screen = 0;
        m_own = xcb_connect(m_x.display().constData(), &screen);
        xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(m_own)).data;
        const xcb_window_t id = xcb_generate_id(m_own);
        xcb_create_window(m_own, XCB_COPY_FROM_PARENT, id, root->root, 0, 0, 50, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, root->root_visual, 0, nullptr);
        const char wmClass[] = "focus\0Focus";
        xcb_change_property(m_own, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            sizeof wmClass, wmClass);
        xcb_map_window(m_own, id);
        xcb_flush(m_own);
    }

    X11RunningApplications::Deps desktop() const {
        X11RunningApplications::Deps deps;
        deps.display = m_x.display();
        return deps;
    }

    testsupport::PrivateXServer m_x;
    QProcessEnvironment m_env;
    QProcess m_wm;
    QString m_program;
    int m_windows = 0;
    xcb_connection_t* m_own = nullptr;
};

bool lists(const QList<RunningApplication>& apps, qint64 pid) {
    for (const RunningApplication& app : apps) {
        if (app.pid == pid)
            return true;
    }
    return false;
}

TEST_F(OtherUsersWindow, IsNeverOfferedNorAskedAndOursIsOfferedAndQuits) {
    BundleWindow theirs, ours;
    const qint64 theirPid = open(theirs, QStringLiteral("OtherUserHog"), true);
    if (theirPid == 0)
        GTEST_SKIP() << "uid 65534 could not open a window here: "
                     << theirs.process.readAll().toStdString();
    const qint64 ourPid = open(ours, QStringLiteral("OurHog"), false);
    ASSERT_NE(ourPid, 0) << ours.process.readAll().toStdString();

    auto windows = std::make_shared<X11RunningApplications>(desktop());
    focusElsewhere();
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return windows->frontmostApplicationName() == QLatin1String("Focus"); }, 10000));
    const QList<RunningApplication> apps = windows->applications();
    EXPECT_FALSE(lists(apps, theirPid));
    ASSERT_TRUE(lists(apps, ourPid));

    // The autopilot: both hold much memory, only ours is suggested.
    UserDefaults defaults(testsupport::freshDir(QStringLiteral("owners-defaults")) +
                          QStringLiteral("/defaults.json"));
    PerformanceAutopilot autopilot(defaults, windows);
    autopilot.setEnabled(true);
    SystemSnapshot snapshot;
    snapshot.topProcesses = {testsupport::memoryRow(QStringLiteral("Hog"), 900'000'000, theirPid),
                             testsupport::memoryRow(QStringLiteral("Hog"), 800'000'000, ourPid)};
    autopilot.refreshCandidates(snapshot);
    ASSERT_EQ(autopilot.candidates().size(), 1);
    EXPECT_EQ(autopilot.candidates().constFirst().pid, ourPid);

    // The assistant proposes quitting the biggest memory user only when it is ours.
    assistanttest::AssistantRig rig(QStringLiteral("owners-assistant"), windows);
    const TamsoMessage declined = rig.askAndWait("should i quit something", snapshot);
    for (const TamsoAction& action : declined.actions)
        EXPECT_NE(action.kind, TamsoActionKind::ProposeQuit) << action.label.toStdString();
    SystemSnapshot oursFirst = snapshot;
    std::swap(oursFirst.topProcesses[0], oursFirst.topProcesses[1]);
    const TamsoMessage proposed = rig.askAndWait("should i quit something", oursFirst);
    ASSERT_EQ(proposed.actions.size(), 2);
    EXPECT_EQ(proposed.actions[1].kind, TamsoActionKind::ProposeQuit);

    // The uninstaller's list of the bundle's processes holds only ours.
    ProcApplicationProcesses::Deps processDeps;
    processDeps.user = ::getuid();
    processDeps.self = ::getpid();
    processDeps.windows = windows;
    ProcApplicationProcesses processes(processDeps);
    QList<qint64> bundlePids;
    for (const AppProcess& p : processes.list()) {
        if (p.bundlePath.endsWith(QLatin1String("/Hog.app")))
            bundlePids.append(p.pid);
    }
    EXPECT_EQ(bundlePids, QList<qint64>{ourPid});

    // Asked for by pid anyway, the other user's window is refused and stays open.
    const std::optional<quint64> theirStart =
        ProcApplicationProcesses::startTicksOf(QStringLiteral("/proc"), theirPid);
    ASSERT_TRUE(theirStart);
    RunningApplication forged;
    forged.pid = theirPid;
    forged.startTicks = *theirStart;
    forged.localizedName = QStringLiteral("Xmessage");
    forged.regular = true;
    EXPECT_EQ(windows->requestQuit(forged), ProcessAct::NotOurs);
    EXPECT_FALSE(processes.requestQuit({theirPid, 1, *theirStart, {}, {}}));
    EXPECT_FALSE(processes.forceQuit({theirPid, 1, *theirStart, {}, {}}));
    EXPECT_EQ(autopilot.quit(theirPid, QStringLiteral("Xmessage"), false),
              PerformanceAutopilot::QuitResult::NotRunning);
    EXPECT_FALSE(theirs.process.waitForFinished(1000));

    // Ours is asked through its window and goes.
    const AutopilotCandidate mine = autopilot.candidates().constFirst();
    EXPECT_EQ(autopilot.quit(mine.pid, mine.name, false, mine.startTicks),
              PerformanceAutopilot::QuitResult::Asked);
    EXPECT_TRUE(ours.process.waitForFinished(10000));
    EXPECT_EQ(theirs.process.state(), QProcess::Running);
}

} // namespace
