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
//
// The same desktop holds the picker to the folder typed: a path typed in full names the folder
// chosen, whichever folder the picker was showing and whatever that folder is called.
#include "ui-kit/QKPicker.h"
#include "XDesktop.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using namespace xdesktop;

const QString kAppSide = QStringLiteral("PickerFocusE2E.DISABLED_TheAppsSide");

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
        const QDeadlineTimer deadline(testsupport::kHangMs);
        QByteArray focus;
        while ((focus = xFocus()) != mine && !deadline.hasExpired())
            QThread::msleep(10);
        say(QStringLiteral("x-focus ") +
            (focus == mine ? QStringLiteral("window") : QString::fromLatin1(focus)));
    }

    QWidget& m_window;
};

// A screen reader's ear: it asks for the focus and state changes and, for each, asks the app
// back for the name of what changed, which is what puts a reader's calls between the app's events.
class Listener : public QObject {
    Q_OBJECT
public:
    explicit Listener(QDBusConnection bus) : m_bus(std::move(bus)) {
        atspi::subscribe(m_bus, {QStringLiteral("object:state-changed"),
                                 QStringLiteral("window:activate"), QStringLiteral("focus:")});
        for (const char* iface : {"org.a11y.atspi.Event.Object", "org.a11y.atspi.Event.Window",
                                  "org.a11y.atspi.Event.Focus"})
            m_bus.connect(QString(), QString(), QString::fromLatin1(iface), QString(), this,
                          SLOT(heard(QDBusMessage)));
    }
    int events = 0;

public slots:
    void heard(const QDBusMessage& message) {
        ++events;
        atspi::nameOf(m_bus, message.service(), message.path(), 1000);
    }

private:
    QDBusConnection m_bus;
};

// Space on the focused button opens the picker; once its name field has the focus (told after
// line `from` of the app's side), the path is typed into it with real key events.
bool openAndType(const Desktop& desktop, AppSide& app, const QString& typed, qsizetype from) {
    desktop.keys({QStringLiteral("key"), QStringLiteral("space")});
    if (app.waitFor(QStringLiteral("focus fileNameEdit"), from) < 0)
        return false;
    desktop.keys({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), typed});
    return true;
}

} // namespace

// The app's side, started by the tests below with `-platform xcb`: a window of three buttons, the
// first of which opens the folder picker, at PENDREL_TEST_PICKER_HOME when that is set. Runs
// until the test ends it.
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
    const QString home = qEnvironmentVariable("PENDREL_TEST_PICKER_HOME", QDir::homePath());
    QKPicker picker(home);
    QObject::connect(choose, &QPushButton::clicked, &window, [&] {
        picker.chooseFolder(choose, QStringLiteral("Choose folder"), {},
                            [](const std::optional<QString>& chosen) {
                                say(QStringLiteral("chosen ") + chosen.value_or(QString()));
                            });
    });
    QObject::connect(qApp, &QApplication::focusChanged, &window, [](QWidget*, QWidget* now) {
        say(QStringLiteral("focus ") + (now ? now->objectName() : QStringLiteral("none")));
        auto* edit = qobject_cast<QLineEdit*>(now);
        if (edit && edit->objectName() == QLatin1String("fileNameEdit") &&
            !edit->property("told").toBool()) {
            edit->setProperty("told", true);
            QObject::connect(edit, &QLineEdit::textChanged, edit,
                             [](const QString& text) { say(QStringLiteral("text ") + text); });
        }
    });
    Teller teller(window);
    qApp->installEventFilter(&teller);
    window.resize(400, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, testsupport::kHangMs));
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
    startSide(app, desktop, kAppSide);
    ASSERT_GE(app.waitFor(QStringLiteral("ready"), 0), 0) << app.log();

    constexpr int kAccepts = 3;
    for (int accept = 0; accept < kAccepts; ++accept) {
        const std::string which = "accept " + std::to_string(accept + 1) + ":\n";
        const qsizetype from = app.lines.size();
        ASSERT_TRUE(openAndType(desktop, app, typed, from)) << which << app.log();
        ASSERT_TRUE(poll([&] { return app.listOpen(from); }))
            << which << "the completion list did not open over the typed path\n"
            << app.log();
        ASSERT_GE(app.waitFor(QStringLiteral("text ") + typed, from), 0) << which << app.log();
        ASSERT_TRUE(poll([&] { return app.listOpen(from); })) << which << app.log();
        desktop.keys({QStringLiteral("key"), QStringLiteral("Return")});
        ASSERT_GE(app.waitFor(QStringLiteral("chosen ") + typed, from), 0) << which << app.log();
        ASSERT_GE(app.waitFor(QStringLiteral("x-focus window"), from), 0)
            << which << "the window manager did not hand the keyboard back\n"
            << app.log();
        ASSERT_GE(app.waitFor(QStringLiteral("focus choose"), from), 0)
            << which << "the focus did not come back to the button\n"
            << app.log();
        const qsizetype before = app.lines.size();
        desktop.keys({QStringLiteral("key"), QStringLiteral("Tab")});
        EXPECT_GE(app.waitFor(QStringLiteral("focus next"), before), 0)
            << which << "Tab moved no focus after the picker\n"
            << app.log();
        if (HasFailure())
            break;
        const qsizetype back = app.lines.size();
        desktop.keys({QStringLiteral("key"), QStringLiteral("shift+Tab")});
        ASSERT_GE(app.waitFor(QStringLiteral("focus choose"), back), 0) << app.log();
    }
    EXPECT_GT(listener.events, 0) << "the listener heard nothing from the app";
    app.process.kill();
    app.process.waitForFinished();
}

// Typed in full and accepted with Return, a folder inside the one on show is the folder chosen,
// not the one on show: with a one-letter home, Qt's dialog reports both, the shown one first.
// Typed paths deeper down and elsewhere are held too, and a longer home name beside it.
TEST(PickerFocusE2E, AFolderTypedInFullIsTheFolderChosenWhateverTheShownFolderIsCalled) {
    Desktop desktop;
    if (const QString missing = desktop.start(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const QString root = testsupport::freshDir(QStringLiteral("homes"));
    for (const QString& name : {QStringLiteral("a"), QStringLiteral("ann")}) {
        const QString home = root + QLatin1Char('/') + name;
        for (const char* sub : {"Pictures", "Projects/Deep", "Documents"})
            QDir().mkpath(home + QLatin1Char('/') + QLatin1String(sub));
        AppSide app;
        desktop.env.insert(QStringLiteral("PENDREL_TEST_PICKER_HOME"), home);
        startSide(app, desktop, kAppSide);
        ASSERT_GE(app.waitFor(QStringLiteral("ready"), 0), 0) << app.log();
        for (const char* sub : {"Pictures", "Projects/Deep", "Projects", "Documents"}) {
            const QString typed = home + QLatin1Char('/') + QLatin1String(sub);
            const std::string which = typed.toStdString() + ":\n";
            const qsizetype from = app.lines.size();
            ASSERT_TRUE(openAndType(desktop, app, typed, from)) << which << app.log();
            ASSERT_GE(app.waitFor(QStringLiteral("text ") + typed, from), 0) << which << app.log();
            desktop.keys({QStringLiteral("key"), QStringLiteral("Return")});
            const qsizetype chosen = app.waitFor(QStringLiteral("chosen "), from);
            ASSERT_GE(chosen, 0) << which << app.log();
            EXPECT_EQ(app.lines.at(chosen).toStdString(), ("chosen " + typed).toStdString())
                << which << app.log();
            ASSERT_GE(app.waitFor(QStringLiteral("x-focus window"), from), 0) << app.log();
            ASSERT_GE(app.waitFor(QStringLiteral("focus choose"), from), 0) << app.log();
        }
        app.process.kill();
        app.process.waitForFinished();
    }
}

#include "PickerFocusE2ETest.moc"
