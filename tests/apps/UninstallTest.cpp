#include "apps/AppInventory.h"
#include "apps/AppsTestSupport.h"
#include "apps/UninstallerText.h"
#include "fakes/FakeRunningApplications.h"
#include "fakes/FakeTrash.h"
#include "platform/ItemActor.h"

#include <algorithm>
#include <mutex>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <unistd.h>

using namespace appstest;

namespace {

constexpr const char* kEditorID = "com.example.editor";

// Runs the uninstall and waits for its outcome.
std::optional<UninstallOutcome> uninstallAndWait(AppUninstaller& service) {
    std::optional<UninstallOutcome> outcome;
    service.uninstall([&](const UninstallOutcome& o) { outcome = o; });
    testsupport::waitFor([&] { return outcome.has_value(); });
    return outcome;
}

// An installed Editor with three leftovers, selected, its search finished.
struct EditorSetup {
    Machine m;
    std::unique_ptr<AppUninstaller> service;
    QString bundle;
    InstalledApp app;

    EditorSetup() {
        bundle = m.bundle(m.system, QStringLiteral("Editor"), QString::fromLatin1(kEditorID));
        write(m.support() + "/com.example.editor/state.db", QByteArray(30000, 's'));
        write(m.caches() + "/com.example.editor/blob", QByteArray(90000, 'c'));
        write(m.preferences() + "/com.example.editor.plist", QByteArray(100, 'p'));
        service = m.service();
        app = appAt(bundle, QString::fromLatin1(kEditorID), 1'000'000);
        EXPECT_TRUE(selectAndWait(*service, app));
        EXPECT_EQ(service->leftovers().size(), 3);
    }
    // A second service on a Trash of the test's own, the Editor selected and its search done.
    std::unique_ptr<AppUninstaller> withTrash(std::shared_ptr<Trash> other) {
        AppUninstaller::Deps tools = m.tools();
        tools.trash = std::move(other);
        auto service = std::make_unique<AppUninstaller>(tools);
        EXPECT_TRUE(selectAndWait(*service, app));
        return service;
    }
    bool trashed(const QString& name) const {
        return QFileInfo::exists(m.trashFiles() + "/" + name) &&
               QFileInfo::exists(m.layout.trashDir() + "/info/" + name + ".trashinfo");
    }
};

} // namespace

TEST(Uninstall, WithNothingSelectedTouchesNothing) {
    Machine m;
    auto service = m.service();
    const auto outcome = uninstallAndWait(*service);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, (UninstallOutcome{0, {"No app selected."}, false}));
    EXPECT_EQ(m.processes->listCalls, 0);
    EXPECT_FALSE(QDir(m.trashFiles()).exists());
}

TEST(Uninstall, MovesTheBundleAndTickedLeftoversToTheSandboxTrash) {
    EditorSetup s;
    // Untick the smallest: it stays where it is.
    const LeftoverItem kept = s.service->leftovers().last();
    s.service->toggleLeftover(kept.id);
    // What leaves the disk, not what the listing said (the app's record claims a million bytes).
    qint64 expected = onDisk(s.bundle);
    for (const LeftoverItem& item : s.service->leftovers())
        expected += item.selected ? onDisk(item.path) : 0;
    const auto outcome = uninstallAndWait(*s.service);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->appRemoved);
    EXPECT_TRUE(outcome->failures.isEmpty());
    EXPECT_EQ(outcome->freedBytes, expected);
    EXPECT_TRUE(s.trashed("Editor.app"));
    EXPECT_TRUE(s.trashed("com.example.editor"));
    EXPECT_FALSE(QFileInfo::exists(s.bundle));
    EXPECT_TRUE(QFileInfo::exists(kept.path));
    // Not running: no wait at all.
    EXPECT_TRUE(s.m.waits.isEmpty());
    // The selection is cleared and the list reloaded.
    EXPECT_EQ(s.service->selectedApp(), std::nullopt);
    EXPECT_TRUE(s.service->leftovers().isEmpty());
    EXPECT_NE(s.service->state().phase, ScanPhase::Idle);
}

TEST(Uninstall, TakesTheLeftoversTickedWhenItStarted) {
    EditorSetup s;
    s.m.processes->processes = {FakeApplicationProcesses::process(40, kEditorID)};
    s.m.processes->leaveAfterReads(40, 3);
    std::optional<UninstallOutcome> outcome;
    s.service->uninstall([&](const UninstallOutcome& o) { outcome = o; });
    // While the application is asked to quit, the user picks another application whose
    // high-confidence finds are preselected.
    write(s.m.support() + "/org.other.app/data", "other");
    ASSERT_TRUE(selectAndWait(*s.service, appAt(s.m.system + "/Other.app", "org.other.app")));
    ASSERT_TRUE(testsupport::waitFor([&] { return outcome.has_value(); }));
    EXPECT_TRUE(outcome->appRemoved);
    EXPECT_TRUE(QFileInfo::exists(s.m.support() + "/org.other.app"));
    EXPECT_TRUE(s.trashed("com.example.editor.plist"));
}

TEST(Uninstall, AnAppThatQuitsByTheThirdCountIsNeverForced) {
    EditorSetup s;
    s.m.processes->processes = {FakeApplicationProcesses::process(40, kEditorID),
                                FakeApplicationProcesses::process(41, "org.unrelated")};
    // Read 1 asks it to quit; reads 2 and 3 still see it; read 4 no longer does.
    s.m.processes->leaveAfterReads(40, 3);
    ASSERT_TRUE(uninstallAndWait(*s.service));
    EXPECT_EQ(s.m.processes->quitRequests, QList<qint64>({40}));
    EXPECT_EQ(s.m.waits, QList<int>({200, 200}));
    EXPECT_TRUE(s.m.processes->forceQuits.isEmpty());
}

TEST(Uninstall, AnAppThatIgnoresTheRequestIsForcedAfterFiveSeconds) {
    EditorSetup s;
    s.m.processes->processes = {FakeApplicationProcesses::process(40, kEditorID),
                                FakeApplicationProcesses::process(50, kEditorID),
                                // A helper the application started: forced, never asked.
                                FakeApplicationProcesses::process(51, kEditorID, 50)};
    const auto outcome = uninstallAndWait(*s.service);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(s.m.processes->quitRequests, QList<qint64>({40, 50}));
    QList<int> expected(AppUninstaller::kQuitPolls, AppUninstaller::kQuitPollMs);
    expected.append(AppUninstaller::kForceSettleMs);
    EXPECT_EQ(s.m.waits, expected);
    EXPECT_EQ(s.m.processes->forceQuits, QList<qint64>({40, 50, 51}));
    EXPECT_TRUE(outcome->appRemoved);
}

TEST(Uninstall, AnAppWithoutIdentifierIsNeverAskedToQuit) {
    Machine m;
    const QString bundle = m.bundle(m.system, QStringLiteral("Plain"), QString());
    m.processes->processes = {FakeApplicationProcesses::process(40, QString())};
    auto service = m.service();
    ASSERT_TRUE(selectAndWait(*service, appAt(bundle, std::nullopt, 5)));
    const auto outcome = uninstallAndWait(*service);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->appRemoved);
    EXPECT_EQ(m.processes->listCalls, 0);
    EXPECT_TRUE(m.processes->quitRequests.isEmpty());
}

TEST(Uninstall, ABundleTheTrashRefusesStaysWithEveryLeftoverAndSaysWhy) {
    EditorSetup s;
    auto refusing = std::make_shared<FakeTrash>(s.m.base + "/fake-trash");
    refusing->refuseAll(QStringLiteral("Permission denied"));
    const auto service = s.withTrash(refusing);
    const auto outcome = uninstallAndWait(*service);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, (UninstallOutcome{0, {"Editor"}, false, {"Permission denied"}}));
    EXPECT_TRUE(QFileInfo::exists(s.bundle));
    EXPECT_TRUE(QFileInfo::exists(s.m.caches() + "/com.example.editor"));
    EXPECT_EQ(service->selectedApp(), std::nullopt);
}

// A bundle swapped for a link to a copy of itself since it was picked stays, and the line says
// so rather than blaming an open app or missing rights; nothing else is tried on its path.
TEST(Uninstall, ABundleSwappedForALinkStaysAndTheLineNamesWhy) {
    EditorSetup s;
    const QString elsewhere = s.m.base + "/elsewhere/Editor.app";
    QDir().mkpath(s.m.base + "/elsewhere");
    ASSERT_TRUE(QDir().rename(s.bundle, elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, s.bundle));
    const auto outcome = uninstallAndWait(*s.service);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->appRemoved);
    EXPECT_EQ(outcome->reasons, QStringList({ActingText::changedSinceMeasured()}));
    EXPECT_EQ(UninstallerText::resultText(*outcome, "Editor"),
              "Couldn't remove Editor: changed since it was measured, so it was left in place.");
    EXPECT_TRUE(QFileInfo(s.bundle).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "/Contents/MacOS/Editor"));
    EXPECT_FALSE(QFileInfo::exists(s.m.trashFiles() + "/Editor.app"));
}

TEST(Uninstall, LeftoversTheTrashRefusesStayAndAreReportedWithTheirReason) {
    EditorSetup s;
    auto trash = std::make_shared<FakeTrash>(s.m.base + "/fake-trash");
    const QString refused = s.m.caches() + "/com.example.editor";
    const QString alsoRefused = s.m.preferences() + "/com.example.editor.plist";
    trash->failFor(refused, QStringLiteral("Permission denied"));
    trash->failFor(alsoRefused, QStringLiteral("Permission denied"));
    const auto service = s.withTrash(trash);
    qint64 expected = onDisk(s.bundle);
    for (const LeftoverItem& item : service->leftovers())
        expected += item.path == refused || item.path == alsoRefused ? 0 : onDisk(item.path);
    const auto outcome = uninstallAndWait(*service);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->appRemoved);
    EXPECT_EQ(outcome->failures, QStringList({"com.example.editor", "com.example.editor.plist"}));
    EXPECT_EQ(outcome->reasons, QStringList({"Permission denied", "Permission denied"}));
    EXPECT_EQ(outcome->freedBytes, expected);
    EXPECT_TRUE(QFileInfo::exists(refused));
    EXPECT_TRUE(QFileInfo::exists(alsoRefused));
}

// The figure on the button is the figure reported freed, for a bundle holding other bundles,
// folders and a file with two names, and leftover folders.
TEST(Uninstall, TheSizeConfirmedIsTheSizeFreed) {
    Machine m;
    const QString bundle = m.bundle(m.system, QStringLiteral("Suite"), QStringLiteral("org.suite"));
    write(bundle + "/Contents/Helpers/Helper.app/Contents/MacOS/helper", QByteArray(80000, 'x'));
    write(bundle + "/Contents/PlugIns/Share.appex/Contents/MacOS/share", QByteArray(60000, 'x'));
    for (int i = 0; i < 40; ++i)
        QDir().mkpath(bundle + QString("/Contents/Resources/l%1.lproj").arg(i));
    write(bundle + "/Contents/Resources/data.bin", QByteArray(20000, 'd'));
    ASSERT_EQ(::link(QFile::encodeName(bundle + "/Contents/Resources/data.bin").constData(),
                     QFile::encodeName(bundle + "/Contents/Resources/same.bin").constData()),
              0);
    write(m.support() + "/org.suite/db/state.db", QByteArray(30000, 's'));
    for (int i = 0; i < 20; ++i)
        QDir().mkpath(m.support() + QString("/org.suite/cache/%1").arg(i));
    const QList<InstalledApp> listed = AppInventory::scan({m.system});
    ASSERT_EQ(listed.size(), 1);
    auto service = m.service();
    ASSERT_TRUE(selectAndWait(*service, listed.first()));
    ASSERT_EQ(service->leftovers().size(), 1);
    const qint64 confirmed = listed.first().appSizeBytes + service->selectedLeftoverBytes();
    EXPECT_EQ(confirmed, onDisk(bundle) + onDisk(m.support() + "/org.suite"));
    const auto outcome = uninstallAndWait(*service);
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(outcome->appRemoved);
    EXPECT_TRUE(outcome->failures.isEmpty());
    EXPECT_EQ(outcome->freedBytes, confirmed);
}

// A real process started from a copy of the shell inside a bundle, waiting on its input with no
// child of its own. Signals go only through a sender that records them and refuses any pid but
// this child's.
struct BundleChild {
    Machine& m;
    QString identifier = QStringLiteral("org.pendrel-test.child%1").arg(::getpid());
    QString bundle;
    QProcess child;
    QList<qint64> signalled;
    std::mutex signalledLock;
    qint64 childPid = 0;
    std::shared_ptr<ProcApplicationProcesses> processes;

    BundleChild(Machine& machine, const QString& script) : m(machine) {
        bundle = m.bundle(m.system, QStringLiteral("Child"), identifier);
        const QString program = bundle + "/Contents/MacOS/child";
        const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
        if (sh.isEmpty() || !QFile::copy(QFileInfo(sh).canonicalFilePath(), program))
            return;
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        child.start(program, {"-c", script});
        if (!child.waitForStarted())
            return;
        ProcApplicationProcesses::Deps options;
        options.user = ::getuid();
        options.self = ::getpid();
        options.windows = std::make_shared<FakeRunningApplications>(); // no windows: SIGTERM
        // Called on the uninstall's worker thread: it touches only what is fixed by now and the
        // locked list, never the QProcess the main thread reaps.
        childPid = child.processId();
        options.send = [this](qint64 pid, int sig, const std::function<bool()>& stillTheOne) {
            {
                std::lock_guard lock(signalledLock);
                signalled.append(pid);
            }
            if (pid != childPid)
                return false;
            return stillTheOne() && ::kill(pid_t(pid), sig) == 0;
        };
        processes = std::make_shared<ProcApplicationProcesses>(options);
    }
    ~BundleChild() {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished(2000);
        }
    }
    bool listed() {
        for (const AppProcess& p : processes->list()) {
            if (p.pid == child.processId() && p.bundleIdentifier == identifier)
                return true;
        }
        return false;
    }
    std::optional<UninstallOutcome> uninstall() {
        AppUninstaller::Deps tools = m.tools();
        tools.processes = processes;
        // Real waits, a tenth as long.
        tools.wait = [this](int ms, std::function<void()> then) {
            m.waits.append(ms);
            QTimer::singleShot(ms / 10, QCoreApplication::instance(), std::move(then));
        };
        AppUninstaller service(tools);
        if (!selectAndWait(service, appAt(bundle, identifier, 1)))
            return std::nullopt;
        return uninstallAndWait(service);
    }
    // Uninstalls the app and waits for the child to end, checking what every such run ends with:
    // the child ended by a signal, the app removed and in the Trash. False when it did not finish.
    bool uninstallToTheEnd() {
        const auto outcome = uninstall();
        if (!outcome)
            return false;
        // The event loop of the uninstall may already have seen it end.
        EXPECT_TRUE(child.state() == QProcess::NotRunning ||
                    child.waitForFinished(testsupport::kHangMs));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        EXPECT_TRUE(outcome->appRemoved);
        EXPECT_TRUE(QFileInfo::exists(m.trashFiles() + "/Child.app"));
        return true;
    }
};

TEST(Uninstall, ARealChildThatHonoursTheRequestQuitsWithoutForce) {
    Machine m;
    BundleChild c(m, QStringLiteral("read line"));
    if (!c.processes)
        GTEST_SKIP() << "no shell to copy";
    ASSERT_TRUE(testsupport::waitFor([&] { return c.listed(); }));
    const qint64 pid = c.child.processId();
    ASSERT_TRUE(c.uninstallToTheEnd());
    EXPECT_EQ(c.signalled, QList<qint64>({pid}));
    EXPECT_LE(m.waits.size(), 5);
    EXPECT_FALSE(m.waits.contains(AppUninstaller::kForceSettleMs));
}

TEST(Uninstall, ARealChildThatIgnoresTheRequestIsForcedAfterThePolls) {
    Machine m;
    // The child says so once it ignores the request; a request sent before that would end it.
    BundleChild c(m, QStringLiteral("trap '' TERM; echo ignoring; read line"));
    if (!c.processes)
        GTEST_SKIP() << "no shell to copy";
    ASSERT_TRUE(testsupport::waitFor([&] { return c.listed(); }));
    QByteArray said;
    ASSERT_TRUE(testsupport::waitFor([&] {
        said += c.child.readAllStandardOutput();
        return said.contains("ignoring");
    }));
    const qint64 pid = c.child.processId();
    ASSERT_TRUE(c.uninstallToTheEnd());
    EXPECT_EQ(m.waits.size(), AppUninstaller::kQuitPolls + 1);
    EXPECT_EQ(m.waits.last(), AppUninstaller::kForceSettleMs);
    // The request, then the forced quit, both to the child alone.
    EXPECT_EQ(c.signalled, QList<qint64>({pid, pid}));
}

// An app the list no longer finds is no longer offered: its selection and leftovers go with it.
TEST(Uninstall, AnAppARescanNoLongerFindsIsNoLongerOffered) {
    EditorSetup s;
    ASSERT_TRUE(QDir(s.bundle).removeRecursively());
    QSignalSpy listed(s.service.get(), &AppUninstaller::appsChanged);
    s.service->loadApps();
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return listed.count() > 0 && s.service->state().phase == ScanPhase::Done; }));
    EXPECT_EQ(s.service->selectedApp(), std::nullopt);
    EXPECT_TRUE(s.service->leftovers().isEmpty());
    EXPECT_TRUE(std::none_of(s.service->apps().cbegin(), s.service->apps().cend(),
                             [&](const InstalledApp& a) { return a.path() == s.bundle; }));
}
