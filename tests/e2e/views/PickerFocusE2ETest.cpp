// The keyboard after a folder picker, in a real X desktop with a screen reader's listener: a path
// typed into the picker with real key events and accepted with Return while its completion list
// is open, then Tab in the window that opened it must move the focus. The offscreen platform has
// no window manager to hand the keyboard back, and keys sent by QTest never open the list, so
// this runs the picker in a process of its own (this program again, on the xcb platform) on an
// X server with a window manager, a session bus and an accessibility bus of the test's own.
//
// The window manager gives the window below the keyboard as soon as the dialog is gone; whether
// Qt has closed the list by then is a matter of milliseconds. The app's side waits inside the
// dialog's `finished` until the window has the X focus, so the hand-back always comes first.
#include "support/PrivateXServer.h"
#include "support/TestSupport.h"
#include "ui-kit/QKPicker.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr const char* kTestName = "PickerFocusE2E";
constexpr const char* kAppSide = "DISABLED_TheAppsSide";

// One line on stdout for the test to follow.
void say(const QString& line) {
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

QByteArray run(const QString& program, const QStringList& args, int timeoutMs = 5000) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
    }
    return p.readAllStandardOutput().trimmed();
}

// Tries `done` every 50 ms, the event loop turning in between, for up to `timeoutMs`.
bool poll(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

// The window that has the X server's input focus, as xdotool tells its id.
QByteArray xFocus() {
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
}

// What the app's side tells: the picker shown, its completion list shown or hidden, and once the
// picker is done, whether the window below had the X focus before the dialog's `finished` ended.
class Teller : public QObject {
public:
    explicit Teller(QWidget& window) : m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || (event->type() != QEvent::Show && event->type() != QEvent::Hide))
            return false;
        const bool shown = event->type() == QEvent::Show;
        if (w->windowType() == Qt::Popup)
            say(shown ? QStringLiteral("popup shown") : QStringLiteral("popup hidden"));
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (shown && dialog && !dialog->property("told").toBool()) {
            dialog->setProperty("told", true);
            say(QStringLiteral("dialog"));
            connect(dialog, &QDialog::finished, this, [this] { waitForTheHandBack(); });
        }
        return false;
    }

private:
    // Blocks the event loop, as a busy moment would, until the window manager has given the
    // window below the X focus.
    void waitForTheHandBack() {
        const QByteArray mine = QByteArray::number(quint64(m_window.winId()));
        const QDeadlineTimer deadline(5000);
        QByteArray focus;
        while ((focus = xFocus()) != mine && !deadline.hasExpired())
            QThread::msleep(10);
        say(QStringLiteral("x-focus ") +
            (focus == mine ? QStringLiteral("window") : QString::fromLatin1(focus)));
    }

    QWidget& m_window;
};

// The desktop the picker runs in: an X server, a window manager, a session bus and the
// accessibility bus on it. Every process is the test's own and ends with it.
class Desktop {
public:
    ~Desktop() {
        QDBusConnection::disconnectFromBus(accessibility.name());
        QDBusConnection::disconnectFromBus(session.name());
        for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
            (*it)->terminate();
            if (!(*it)->waitForFinished(3000)) {
                (*it)->kill();
                (*it)->waitForFinished(2000);
            }
        }
    }

    // Empty when the desktop is up; otherwise why the test cannot run here.
    QString start() {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "dbus-daemon"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                return QStringLiteral("%1 is not installed (tools/install-deps.sh installs it)")
                    .arg(QLatin1String(tool));
        }
        const QString launcher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
        if (!QFileInfo(launcher).isExecutable())
            return QStringLiteral("no accessibility bus launcher (at-spi2-core)");
        if (!m_x.start("1024x768x24"))
            return QStringLiteral("the X server did not come up");
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_x.display()));
        // The desktop's programs read their settings schemas and service files where the system
        // keeps them; the homes stay the sandbox's.
        env.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/local/share:/usr/share"));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral("/etc/xdg"));
        QProcess* bus = launch(QStringLiteral("dbus-daemon"),
                               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1")});
        QByteArray address;
        poll(
            [&] {
                address += bus->readAllStandardOutput();
                return address.contains('\n') || bus->state() == QProcess::NotRunning;
            },
            10000);
        if (!address.contains('\n'))
            return QStringLiteral("the session bus did not come up");
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QString::fromLatin1(address.trimmed()));
        launch(QStringLiteral("openbox"), {});
        QProcess* a11yLauncher = launch(launcher, {QStringLiteral("--launch-immediately")});
        const bool managed = poll(
            [&] {
                return run(QStringLiteral("xprop"),
                           {QStringLiteral("-display"), QString::fromLatin1(m_x.display()),
                            QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains("window id");
            },
            10000);
        if (!managed)
            return QStringLiteral("the window manager did not come up");
        session = QDBusConnection::connectToBus(QString::fromLatin1(address.trimmed()),
                                                QStringLiteral("pendrel-picker-session"));
        QString a11y;
        poll(
            [&] {
                const QDBusMessage reply =
                    session.call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"),
                                                                QStringLiteral("/org/a11y/bus"),
                                                                QStringLiteral("org.a11y.Bus"),
                                                                QStringLiteral("GetAddress")),
                                 QDBus::Block, 2000);
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                    a11y = reply.arguments().at(0).toString();
                return !a11y.isEmpty();
            },
            10000);
        if (a11y.isEmpty())
            return QStringLiteral("the accessibility bus did not come up: ") +
                   QString::fromLocal8Bit(a11yLauncher->readAllStandardError()).trimmed();
        accessibility = QDBusConnection::connectToBus(a11y, QStringLiteral("pendrel-picker-a11y"));
        return accessibility.isConnected() ? QString()
                                           : QStringLiteral("cannot reach the accessibility bus");
    }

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
        p.waitForFinished(30000);
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QDBusConnection session{QString()};
    QDBusConnection accessibility{QString()};

private:
    testsupport::PrivateXServer m_x;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// A screen reader's ear: it asks for the focus and state changes and, for each, asks the app
// back for the name of what changed, which is what puts a reader's calls between the app's events.
class Listener : public QObject {
    Q_OBJECT
public:
    explicit Listener(QDBusConnection bus) : m_bus(std::move(bus)) {
        for (const char* kind : {"object:state-changed", "window:activate", "focus:"}) {
            QDBusMessage subscribe = QDBusMessage::createMethodCall(
                QStringLiteral("org.a11y.atspi.Registry"),
                QStringLiteral("/org/a11y/atspi/registry"),
                QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
            subscribe << QString::fromLatin1(kind) << QStringList() << QString();
            m_bus.call(subscribe, QDBus::Block, 5000);
        }
        for (const char* iface : {"org.a11y.atspi.Event.Object", "org.a11y.atspi.Event.Window",
                                  "org.a11y.atspi.Event.Focus"})
            m_bus.connect(QString(), QString(), QString::fromLatin1(iface), QString(), this,
                          SLOT(heard(QDBusMessage)));
    }
    int events = 0;

public slots:
    void heard(const QDBusMessage& message) {
        ++events;
        QDBusMessage ask = QDBusMessage::createMethodCall(
            message.service(), message.path(), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        ask << QStringLiteral("org.a11y.atspi.Accessible") << QStringLiteral("Name");
        m_bus.call(ask, QDBus::Block, 1000);
    }

private:
    QDBusConnection m_bus;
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
    // Waits for a line that starts with `prefix`, after the first `from` lines; its index, or -1.
    qsizetype waitFor(const QString& prefix, qsizetype from, int timeoutMs) {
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

} // namespace

// The app's side, started by the test below with `-platform xcb`: a window of three buttons, the
// first of which opens the folder picker. Runs until the test ends it.
TEST(PickerFocusE2E, DISABLED_TheAppsSide) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Duplicates"));
    auto* column = new QVBoxLayout(&window);
    auto* choose = new QPushButton(QStringLiteral("Choose folder…"), &window);
    choose->setObjectName(QStringLiteral("choose"));
    auto* next = new QPushButton(QStringLiteral("Rescan"), &window);
    next->setObjectName(QStringLiteral("next"));
    auto* last = new QPushButton(QStringLiteral("Help"), &window);
    last->setObjectName(QStringLiteral("last"));
    for (QWidget* w : {choose, next, last})
        column->addWidget(w);
    QKPicker picker(QDir::homePath());
    QObject::connect(choose, &QPushButton::clicked, &window, [&] {
        const std::optional<QString> chosen =
            picker.chooseFolder(choose, QStringLiteral("Choose folder"));
        say(QStringLiteral("chosen ") + chosen.value_or(QString()));
    });
    QObject::connect(qApp, &QApplication::focusChanged, &window, [](QWidget*, QWidget* now) {
        say(QStringLiteral("focus ") + (now ? now->objectName() : QStringLiteral("none")));
    });
    Teller teller(window);
    qApp->installEventFilter(&teller);
    window.resize(400, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    choose->setFocus(Qt::TabFocusReason);
    say(QStringLiteral("ready"));
    QEventLoop loop;
    QTimer::singleShot(180000, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(PickerFocusE2E, TabMovesTheFocusAfterAPathTypedIntoThePickerIsAcceptedWithReturn) {
    Desktop desktop;
    if (const QString missing = desktop.start(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    Listener listener(desktop.accessibility);
    const QString folder = testsupport::freshDir(QStringLiteral("picked"));
    // Two names that share the typed one, so the completion list stays open over the path.
    QDir().mkpath(folder + QStringLiteral("/alpha"));
    QDir().mkpath(folder + QStringLiteral("/alpha-two"));
    const QString typed = folder + QStringLiteral("/alpha");

    AppSide app;
    QProcessEnvironment env = desktop.env;
    env.insert(QStringLiteral("PENDREL_TEST_ALLOW_BUS"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    app.process.setProcessEnvironment(env);
    app.process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=%1.%2")
                           .arg(QLatin1String(kTestName), QLatin1String(kAppSide)),
                       QStringLiteral("--gtest_also_run_disabled_tests"),
                       QStringLiteral("-platform"), QStringLiteral("xcb")});
    ASSERT_GE(app.waitFor(QStringLiteral("ready"), 0, 60000), 0) << app.log();

    constexpr int kAccepts = 3;
    for (int accept = 0; accept < kAccepts; ++accept) {
        const std::string which = "accept " + std::to_string(accept + 1) + ":\n";
        const qsizetype from = app.lines.size();
        desktop.keys({QStringLiteral("key"), QStringLiteral("space")});
        ASSERT_GE(app.waitFor(QStringLiteral("focus fileNameEdit"), from, 20000), 0)
            << which << app.log();
        desktop.keys(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), typed});
        ASSERT_TRUE(poll([&] { return app.listOpen(from); }, 5000))
            << which << "the completion list did not open over the typed path\n"
            << app.log();
        QTest::qWait(300); // the list has caught up with the last key
        ASSERT_TRUE(app.listOpen(from)) << which << app.log();
        desktop.keys({QStringLiteral("key"), QStringLiteral("Return")});
        ASSERT_GE(app.waitFor(QStringLiteral("chosen ") + typed, from, 10000), 0)
            << which << app.log();
        ASSERT_GE(app.waitFor(QStringLiteral("x-focus window"), from, 1000), 0)
            << which << "the window manager did not hand the keyboard back\n"
            << app.log();
        QTest::qWait(300);
        const qsizetype before = app.lines.size();
        desktop.keys({QStringLiteral("key"), QStringLiteral("Tab")});
        EXPECT_GE(app.waitFor(QStringLiteral("focus next"), before, 5000), 0)
            << which << "Tab moved no focus after the picker\n"
            << app.log();
        if (HasFailure())
            break;
        const qsizetype back = app.lines.size();
        desktop.keys({QStringLiteral("key"), QStringLiteral("shift+Tab")});
        ASSERT_GE(app.waitFor(QStringLiteral("focus choose"), back, 3000), 0) << app.log();
    }
    EXPECT_GT(listener.events, 0) << "the listener heard nothing from the app";
    app.process.kill();
    app.process.waitForFinished();
}

#include "PickerFocusE2ETest.moc"
