#pragma once

// A real X desktop for the tests of what only shows on one: the test starts this program again
// (its DISABLED_ app's side) on the xcb platform, on an X server with a window manager, a session
// bus and an accessibility bus of the test's own, follows the lines it prints, and sends it real
// key events. Every process is the test's own and ends with it.
#include "dbus/AtSpi.h"
#include "support/PrivateXServer.h"
#include "support/TestSupport.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <vector>

namespace xdesktop {

// One line on stdout for the test to follow.
inline void say(const QString& line) {
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

inline QByteArray run(const QString& program, const QStringList& args,
                      int timeoutMs = testsupport::kHangMs) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
    }
    return p.readAllStandardOutput().trimmed();
}

// Tries `done` every 50 ms, the event loop turning in between, until it holds or the hang guard
// passes.
inline bool poll(const std::function<bool()>& done, int timeoutMs = testsupport::kHangMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

// The window that has the X server's input focus, as xdotool tells its id.
inline QByteArray xFocus() {
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
}

// How long a wait for the desktop may take before the desktop counts as broken: only a broken
// desktop is ever that slow, so a loaded machine slows the test down without failing it.
constexpr int kDesktopHangMs = 180'000;

// The desktop: an X server, a window manager, and (unless started without) a session bus and the
// accessibility bus on it. Every process is the test's own and ends with it.
class Desktop {
public:
    ~Desktop() {
        QDBusConnection::disconnectFromBus(accessibility.name());
        QDBusConnection::disconnectFromBus(session.name());
        for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
            (*it)->terminate();
            if (!(*it)->waitForFinished(testsupport::kHangMs)) {
                (*it)->kill();
                (*it)->waitForFinished(testsupport::kHangMs);
            }
        }
    }

    // Empty when the desktop is up; otherwise why the test cannot run here.
    QString start(bool buses = true, const char* screen = "1024x768x24") {
        QStringList tools = {"Xvfb", "openbox", "xprop"};
        if (buses)
            tools << "xdotool"
                  << "dbus-daemon";
        for (const QString& tool : tools) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                return tool +
                       QStringLiteral(" is not installed (tools/install-deps.sh installs it)");
        }
        const QString launcher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
        if (buses && !QFileInfo(launcher).isExecutable())
            return QStringLiteral("no accessibility bus launcher (at-spi2-core)");
        if (!m_x.start(screen))
            return QStringLiteral("the X server did not come up");
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_x.display()));
        // The desktop's programs read their settings schemas and service files where the system
        // keeps them; the homes stay the sandbox's.
        env.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/local/share:/usr/share"));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral("/etc/xdg"));
        QByteArray address;
        if (buses) {
            QProcess* bus = launch(QStringLiteral("dbus-daemon"),
                                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                    QStringLiteral("--print-address=1")});
            poll([&] {
                address += bus->readAllStandardOutput();
                return address.contains('\n') || bus->state() == QProcess::NotRunning;
            });
            if (!address.contains('\n'))
                return QStringLiteral("the session bus did not come up");
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QString::fromLatin1(address.trimmed()));
        }
        QProcess* wm = launch(QStringLiteral("openbox"), {});
        QProcess* a11yLauncher =
            buses ? launch(launcher, {QStringLiteral("--launch-immediately")}) : nullptr;
        const bool managed = poll(
            [&] {
                return wm->state() == QProcess::NotRunning ||
                       run(QStringLiteral("xprop"),
                           {QStringLiteral("-display"), QString::fromLatin1(m_x.display()),
                            QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                           .contains("window id");
            },
            kDesktopHangMs);
        if (!managed || wm->state() == QProcess::NotRunning)
            return QStringLiteral("the window manager did not come up: ") +
                   QString::fromLocal8Bit(wm->readAllStandardError()).trimmed();
        if (!buses)
            return {};
        session = QDBusConnection::connectToBus(QString::fromLatin1(address.trimmed()),
                                                QStringLiteral("pendrel-e2e-session"));
        QString a11y;
        poll([&] { return !(a11y = atspi::busAddress(session, 2000)).isEmpty(); });
        if (a11y.isEmpty())
            return QStringLiteral("the accessibility bus did not come up: ") +
                   QString::fromLocal8Bit(a11yLauncher->readAllStandardError()).trimmed();
        accessibility = QDBusConnection::connectToBus(a11y, QStringLiteral("pendrel-e2e-a11y"));
        return accessibility.isConnected() ? QString()
                                           : QStringLiteral("cannot reach the accessibility bus");
    }

    const QByteArray& display() const { return m_x.display(); }

    QProcess* launch(const QString& program, const QStringList& args) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->start(program, args);
        m_processes.push_back(std::move(process));
        return m_processes.back().get();
    }

    // Real key events, sent to whatever window has the X focus.
    void keys(const QStringList& args) const {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        p.waitForFinished(testsupport::kHangMs);
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QDBusConnection session{QString()};
    QDBusConnection accessibility{QString()};

private:
    testsupport::PrivateXServer m_x;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// The app's side as the test follows it: every line it told so far.
struct AppSide {
    QProcess process;
    QStringList lines;
    QByteArray partial;

    void read() {
        partial += process.readAllStandardOutput();
        qsizetype end;
        while ((end = partial.indexOf('\n')) >= 0) {
            lines << QString::fromUtf8(partial.left(end));
            partial.remove(0, end + 1);
        }
    }
    // Waits for a line that starts with `prefix`, after the first `from` lines; its index, or -1
    // once the side has ended or the hang guard passed.
    qsizetype waitFor(const QString& prefix, qsizetype from, int timeoutMs = testsupport::kHangMs) {
        const QDeadlineTimer deadline(timeoutMs);
        while (true) {
            read();
            for (qsizetype i = from; i < lines.size(); ++i) {
                if (lines.at(i).startsWith(prefix))
                    return i;
            }
            if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
                return -1;
            QTest::qWait(20);
        }
    }
    // The last line of the list's two that came, after `from`.
    bool listOpen(qsizetype from) {
        read();
        for (qsizetype i = lines.size() - 1; i >= from; --i) {
            if (lines.at(i).startsWith(QLatin1String("popup ")))
                return lines.at(i) == QLatin1String("popup shown");
        }
        return false;
    }
    std::string log() {
        read();
        return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                QString::fromLocal8Bit(process.readAllStandardError().right(3000)))
            .toStdString();
    }
};

// Starts this program's test `side` (a DISABLED_ test) on the desktop's X server, with the
// accessibility bridge on; the bus the sandbox otherwise refuses is the desktop's own.
inline void startSide(AppSide& app, const Desktop& desktop, const QString& side) {
    QProcessEnvironment env = desktop.env;
    env.insert(QStringLiteral("PENDREL_TEST_ALLOW_BUS"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    app.process.setProcessEnvironment(env);
    app.process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=") + side,
                       QStringLiteral("--gtest_also_run_disabled_tests"),
                       QStringLiteral("-platform"), QStringLiteral("xcb")});
}

} // namespace xdesktop
