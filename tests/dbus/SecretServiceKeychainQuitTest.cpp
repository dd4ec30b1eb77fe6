// Keyrings that never answer: a read left waiting ends once the keychain is abandoned, and a
// quitting app ends within a second however the unlock prompt stands.
#include "MockBus.h"
#include "platform/SecretServiceKeychain.h"
#include "PromptingKeyring.h"
#include "support/TestSupport.h"
#include "vault/SecureNotesStore.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QUuid>
#include <thread>
#include <vector>

namespace {

class MuteKeyring : public QDBusVirtualObject {
public:
    std::atomic<int> calls{0};
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override {
        ++calls; // taken, never answered
        return true;
    }
};

const char* const kAccount = "11111111-2222-4333-8444-555555555555";

// How a keyring leaves a read waiting: it never answers (a hung daemon), or the item is locked
// and its unlock prompt never completes, unless the user dismisses it.
enum class Stall { Mute, PromptAbandoned, PromptDismissed };

// In a process of its own: libsecret picks its service once per process, so the name switched
// here must not reach the other tests. A read meets the stall; unless the user dismissed the
// prompt, the keychain is abandoned (as a quitting app does) and the read must end at once, not
// at the bus's time-out (25 s). Either way it ends as a failure with a reason, never as an item
// that is absent. Exits 0 when every check held, else says which did not.
[[noreturn]] void readThroughAStall(Stall stall) {
    auto fail = [](const char* what) {
        std::fprintf(stderr, "%s\n", what);
        std::_Exit(1);
    };
    PromptingKeyring::registerTypes();
    MockBus bus;
    bus.open(QStringLiteral("pendrel-stalled-keyring"));
    MuteKeyring mute;
    PromptingKeyring keyring;
    keyring.dismiss = PromptingKeyring::Dismiss::Ignored;
    keyring.userDismisses = stall == Stall::PromptDismissed;
    const QString name = QStringLiteral("org.pendrel.test.StalledSecrets");
    if (stall == Stall::Mute)
        bus.serveVirtual(name, PromptingKeyring::path(), mute);
    else
        bus.serveVirtual(name, PromptingKeyring::path(), keyring);
    // libsecret's own switch for a Secret Service under another name.
    qputenv("SECRET_SERVICE_BUS_NAME", name.toUtf8());

    SecretServiceKeychain keychain;
    std::atomic<bool> returned{false};
    Keychain::Read read;
    std::thread worker([&] {
        read = keychain.read(QString::fromLatin1(kAccount));
        returned = true;
    });
    const auto reached = [&] {
        return stall == Stall::Mute ? mute.calls > 0 : keyring.prompts > 0;
    };
    if (!testsupport::waitFor([&] { return reached() || returned; }, 20000) || !reached() ||
        (stall == Stall::Mute && returned))
        fail("the read never reached the keyring's stall");
    if (stall != Stall::PromptDismissed)
        keychain.abandon();
    if (!testsupport::waitFor([&] { return returned.load(); }, 10000)) {
        // The worker is stuck for good: leave it, so the report comes out.
        fail(stall == Stall::PromptDismissed ? "the read never ended after the prompt was dismissed"
                                             : "the read went on waiting after the keychain was "
                                               "abandoned");
    }
    worker.join();
    if (read.status != Keychain::Read::Status::Failed || read.reason.isEmpty())
        fail("a read that did not get its item is not a failure with a reason");
    const int asked = mute.calls;
    QString reason;
    if (stall == Stall::Mute &&
        (keychain.save(QString::fromLatin1(kAccount), QStringLiteral("later"), &reason) ||
         reason.isEmpty() || mute.calls != asked))
        fail("a save after abandoning still went to the keyring");
    std::_Exit(0);
}

// The app's quit path in a process of its own, run by the test below: the vault asks for a
// secret behind the unlock prompt, and once the quit file appears the process quits as the app
// does, with the prompt still open.
TEST(SecretServiceKeychainQuit, DISABLED_QuitsWithThePromptOpen) {
    const QString quit = qEnvironmentVariable("PENDREL_TEST_QUIT_FILE");
    ASSERT_FALSE(quit.isEmpty());
    SecureNotesStore* store = SecureNotesStore::shared();
    store->readSecret(QUuid::fromString(QString::fromLatin1(kAccount)), store,
                      [](const Keychain::Read&, bool) {});
    ASSERT_TRUE(testsupport::waitFor([&] { return QFile::exists(quit); }, 60000));
    QElapsedTimer quitting;
    quitting.start();
    store->finishWithin(SecureNotesStore::kQuitGrace);
    // Read by the test below: what the quit path itself took, apart from the process's exit.
    std::printf("quit path: %lld ms\n", static_cast<long long>(quitting.elapsed()));
    std::fflush(stdout);
}

} // namespace

TEST(SecretServiceKeychainQuit, AReadLeftWaitingEndsAsAFailureWhenAbandonedOrDismissed) {
    if (!MockBus::available())
        GTEST_SKIP() << MockBus::kSkipReason;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& [stall, name] : {std::pair(Stall::Mute, "a call never answered"),
                                      std::pair(Stall::PromptAbandoned, "a prompt never ended"),
                                      std::pair(Stall::PromptDismissed, "a prompt dismissed")}) {
        SCOPED_TRACE(name);
        EXPECT_EXIT(readThroughAStall(stall), ::testing::ExitedWithCode(0), "");
    }
}

// A quit ends the app within a second, where waiting on the keyring would hold it until the bus
// gave up (25 s) or for good. The figure checked is the middle one of the trials: a loaded
// machine may stall one process for a moment, and that is not the app waiting on its keyring.
TEST(SecretServiceKeychainQuit, QuittingEndsTheAppWithinASecondWhileThePromptIsOpen) {
    if (!MockBus::available())
        GTEST_SKIP() << MockBus::kSkipReason;
    PromptingKeyring::registerTypes();
    MockBus bus;
    bus.open(QStringLiteral("pendrel-prompting-keyring"));
    PromptingKeyring keyring;
    const QString name = QStringLiteral("org.pendrel.test.QuitPromptSecrets");
    bus.serveVirtual(name, PromptingKeyring::path(), keyring);
    const QString dir = testsupport::freshDir(QStringLiteral("quit-with-prompt"));

    constexpr int kTrials = 20;
    std::vector<qint64> exits;
    std::vector<qint64> quitPaths;
    for (int trial = 0; trial < kTrials; ++trial) {
        // Half the prompts end as dismissed when given up, half never end at all.
        keyring.dismiss =
            trial % 2 ? PromptingKeyring::Dismiss::Ignored : PromptingKeyring::Dismiss::Answered;
        const QString quit = dir + QStringLiteral("/quit-%1").arg(trial);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SECRET_SERVICE_BUS_NAME"), name);
        env.insert(QStringLiteral("PENDREL_TEST_QUIT_FILE"), quit);
        QProcess app;
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::MergedChannels);
        const int prompts = keyring.prompts;
        app.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=SecretServiceKeychainQuit.DISABLED_"
                                  "QuitsWithThePromptOpen"),
                   QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(testsupport::waitFor(
            [&] { return keyring.prompts > prompts || app.state() == QProcess::NotRunning; },
            30000));
        ASSERT_GT(keyring.prompts, prompts) << app.readAll().toStdString();

        QFile(quit).open(QIODevice::WriteOnly);
        QElapsedTimer quitting;
        quitting.start();
        // The keyring keeps answering while the app quits, as a keyring daemon of its own would.
        const bool ended =
            testsupport::waitFor([&] { return app.state() == QProcess::NotRunning; }, 10000);
        const qint64 took = quitting.elapsed();
        if (!ended) {
            app.kill();
            app.waitForFinished();
        }
        const QByteArray log = app.readAll();
        EXPECT_TRUE(ended) << "trial " << trial << ": still running 10 s after quitting\n"
                           << log.toStdString();
        if (!ended)
            return; // each further trial would wait as long
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0) << log.toStdString();
        EXPECT_FALSE(log.contains("CRITICAL")) << "trial " << trial << "\n" << log.toStdString();
        const qsizetype at = log.indexOf("quit path: ");
        ASSERT_GE(at, 0) << "trial " << trial << "\n" << log.toStdString();
        exits.push_back(took);
        quitPaths.push_back(log.mid(at + 11).split(' ').value(0).toLongLong());
    }
    auto middle = [](std::vector<qint64> figures) {
        std::sort(figures.begin(), figures.end());
        return figures[figures.size() / 2];
    };
    EXPECT_LT(middle(quitPaths), 1000);
    EXPECT_LT(middle(exits), 1000);
}
