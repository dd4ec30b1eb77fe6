// A section switch while something stands open over the window, in a real X desktop: the app's
// content with the real screens that open a folder picker (Duplicates), a file picker (Compare)
// and a context menu (Browse Storage), and a delete sheet and an alert over a screen of the
// test's. With each open, a link from outside arrives (as a second launch hands one over) or a
// screen reader presses a sidebar row over the accessibility bus, which a dialog's modality does
// not stop. The app must still run, show the section asked for, and have nothing left open; a
// dialog freed under its own loop is a use-after-free, which the sanitizer build turns into a
// failure and a plain build most often into a crash.
#include "XDesktop.h"

#include "developer/FileCompare.h"
#include "developer/views/FileCompareView.h"
#include "duplicates/DuplicateFinder.h"
#include "duplicates/SimilarPhotoFinder.h"
#include "duplicates/views/DuplicatesView.h"
#include "fakes/FakeFileRevealer.h"
#include "fakes/FakeLanguageModel.h"
#include "fakes/FakeTrash.h"
#include "platform/LinuxDocumentText.h"
#include "shell/FinderExtensionBridge.h"
#include "shell/views/MainWindowTestSupport.h"
#include "storage/FolderTree.h"
#include "storage/views/FolderBrowserView.h"
#include "ui-kit/DeleteCodeSheet.h"
#include "ui-kit/DeleteConfirm.h"
#include "ui-kit/QKAlert.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QEventLoop>
#include <QListView>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <unistd.h>

namespace {

using namespace xdesktop;

const QString kAppSide = QStringLiteral("SwitchUnderDialogE2E.DISABLED_TheAppsSide");

// The windows standing over the app's main window: dialogs, sheets, menus.
int openOver(QWidget& window) {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != &window && w->isVisible() &&
            (w->windowType() == Qt::Popup || w->windowType() == Qt::Dialog || w->isModal()))
            ++count;
    }
    return count;
}

// One accessible object of the app: where the bus reaches it.
struct Node {
    QString service;
    QString path;
};

QDBusMessage callOn(const QDBusConnection& bus, const Node& node, const QString& iface,
                    const QString& method, const QList<QVariant>& args = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path, iface, method);
    call.setArguments(args);
    return bus.call(call, QDBus::Block, 5000);
}

QList<Node> childrenOf(const QDBusConnection& bus, const Node& node) {
    const QDBusMessage reply =
        callOn(bus, node, QStringLiteral("org.a11y.atspi.Accessible"), "GetChildren");
    QList<Node> out;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return out;
    const auto arg = reply.arguments().at(0).value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        QString service;
        QDBusObjectPath path;
        arg.beginStructure();
        arg >> service >> path;
        arg.endStructure();
        out.append({service, path.path()});
    }
    arg.endArray();
    return out;
}

// The sidebar's row of this title, found as a reader finds it: from the desktop's root, the
// page tab of that name.
std::optional<Node> sidebarRow(const QDBusConnection& bus, const QString& title) {
    constexpr uint kPageTab = 37; // ATSPI_ROLE_PAGE_TAB
    QList<Node> queue = childrenOf(
        bus, {QStringLiteral("org.a11y.atspi.Registry"), "/org/a11y/atspi/accessible/root"});
    for (int seen = 0; !queue.isEmpty() && seen < 4000; ++seen) {
        const Node node = queue.takeFirst();
        if (atspi::nameOf(bus, node.service, node.path) == title) {
            const QDBusMessage role =
                callOn(bus, node, QStringLiteral("org.a11y.atspi.Accessible"), "GetRole");
            if (!role.arguments().isEmpty() && role.arguments().at(0).toUInt() == kPageTab)
                return node;
        }
        queue.append(childrenOf(bus, node));
    }
    return std::nullopt;
}

// Presses the object through its "Press" action, as a reader's "activate" does; the names of
// the actions it offers when it has none.
QString press(const QDBusConnection& bus, const Node& node) {
    const QString action = QStringLiteral("org.a11y.atspi.Action");
    const QDBusMessage count = callOn(bus, node, QStringLiteral("org.freedesktop.DBus.Properties"),
                                      "Get", {action, QStringLiteral("NActions")});
    const int n = count.arguments().isEmpty()
                      ? 0
                      : qvariant_cast<QDBusVariant>(count.arguments().at(0)).variant().toInt();
    QStringList names;
    for (int i = 0; i < n; ++i) {
        const QDBusMessage name = callOn(bus, node, action, "GetName", {i});
        names << (name.arguments().isEmpty() ? QString() : name.arguments().at(0).toString());
        if (names.last().compare(QLatin1String("press"), Qt::CaseInsensitive) == 0) {
            const QDBusMessage done = callOn(bus, node, action, "DoAction", {i});
            if (done.type() == QDBusMessage::ReplyMessage)
                return {};
        }
    }
    return QStringLiteral("no press among: ") + names.join(QStringLiteral(", "));
}

} // namespace

// The app's side, on the xcb platform: the content view over real screens, following commands
// read from its standard input, one a line:
//   show <section>   selects the section (what a click on its row does)
//   open <kind>      opens folder (picker), file (picker), menu, sheet or alert over the window
//   link <url>       a pendrel:// link from outside, as a second launch hands it over
// and telling "opened <kind>" once it is open, "section <id>", after each switch "over <n>", and
// "gone <id>" once a section's screen is deleted.
TEST(SwitchUnderDialogE2E, DISABLED_TheAppsSide) {
    ContentViewFixture fixture;
    const QString home = QDir::homePath();
    QDir().mkpath(home + QStringLiteral("/Work"));
    testsupport::write(home + QStringLiteral("/notes.txt"), "notes\n");
    auto trash = std::make_shared<FakeTrash>(testsupport::freshDir(QStringLiteral("trash")));
    DuplicateFinder finder{trash};
    SimilarPhotoFinder similar{trash};
    FakeLanguageModel model;
    FileCompare compare{fixture.screen, model, std::make_shared<LinuxDocumentText>()};
    FolderTree tree{HomeLayout::forHome(home)};
    tree.open(home);
    FakeFileRevealer revealer;
    QPointer<QWidget> shown;
    const Services services = fixture.services();
    ContentView::Deps deps = fixture.deps();
    deps.makeScreen = [&](const QString& id, QWidget* parent) -> QWidget* {
        QWidget* screen = nullptr;
        if (id == QLatin1String("duplicates"))
            screen = new DuplicatesView(fixture.screen, finder, similar, parent);
        else if (id == QLatin1String("compare"))
            screen = new FileCompareView(fixture.screen, compare, parent);
        else if (id == QLatin1String("disk"))
            screen = new FolderBrowserView(tree, fixture.screen, &revealer, parent);
        else
            screen = new QWidget(parent);
        QObject::connect(screen, &QObject::destroyed, [id] { say(QStringLiteral("gone ") + id); });
        shown = screen;
        return screen;
    };
    ContentView view(services, deps);
    view.resize(1100, 720);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, testsupport::kHangMs));
    QObject::connect(&view, &ContentView::selectionChanged, &view, [&](const QString& id) {
        say(QStringLiteral("section ") + id);
        QTimer::singleShot(0, &view, [&] { say(QStringLiteral("over %1").arg(openOver(view))); });
    });

    const auto open = [&](const QString& kind) {
        // Told from the event loop, which runs inside whatever the opening runs.
        auto* told = new QTimer(&view);
        told->setInterval(20);
        QObject::connect(told, &QTimer::timeout, &view, [&view, told, kind] {
            if (openOver(view) == 0)
                return;
            told->stop();
            say(QStringLiteral("opened ") + kind);
        });
        told->start();
        if (kind == QLatin1String("folder")) {
            qobject_cast<DuplicatesView*>(shown.data())->pickFolder();
        } else if (kind == QLatin1String("file")) {
            qobject_cast<FileCompareView*>(shown.data())->pickFile(FileCompare::Side::Left);
        } else if (kind == QLatin1String("menu")) {
            auto* list = shown->findChild<QListView*>(QStringLiteral("folderBrowserList"));
            emit list->customContextMenuRequested(
                list->visualRect(list->model()->index(0, 0)).center());
        } else if (kind == QLatin1String("sheet")) {
            auto* confirm =
                new DeleteConfirm(shown, QStringLiteral("Delete"), QStringLiteral("Gone for good"),
                                  QStringLiteral("Delete"), [] {});
            confirm->setPresented(true);
        } else if (kind == QLatin1String("alert")) {
            QMessageBox* alert = QKAlert::open(QStringLiteral("Failed"),
                                               QStringLiteral("Nothing moved"), shown->window());
            QObject::connect(alert, &QMessageBox::finished, shown, [] {});
        }
    };
    // A screen with a list opens its menu over the first row once it has listed its folder.
    std::function<void(const QString&)> openWhenListed = [&](const QString& kind) {
        auto* list = shown->findChild<QListView*>(QStringLiteral("folderBrowserList"));
        if (list && (list->model()->rowCount() == 0 ||
                     list->visualRect(list->model()->index(0, 0)).isEmpty()))
            return QTimer::singleShot(20, &view, [&openWhenListed, kind] { openWhenListed(kind); });
        open(kind);
    };
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &view, [&] {
        char buffer[512];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0)
            return input.setEnabled(false);
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const QString word = line.section(QLatin1Char(' '), 0, 0);
            const QString rest = line.section(QLatin1Char(' '), 1);
            if (word == QLatin1String("show"))
                view.selectSection(rest);
            else if (word == QLatin1String("open"))
                openWhenListed(rest);
            else if (word == QLatin1String("link"))
                FinderExtensionBridge::handle(QUrl(rest), {});
        }
    });
    say(QStringLiteral("ready"));
    QEventLoop loop;
    QTimer::singleShot(240000, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(SwitchUnderDialogE2E, ALinkOrAReadersRowPressUnderAnOpenDialogOrMenuSwitchesSafely) {
    Desktop desktop;
    if (const QString missing = desktop.start(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    AppSide app;
    startSide(app, desktop, kAppSide);
    ASSERT_GE(app.waitFor(QStringLiteral("ready"), 0), 0) << app.log();
    const auto send = [&](const QString& line) { app.process.write((line + '\n').toUtf8()); };

    struct Case {
        const char* section;
        const char* kind;
    };
    const Case cases[] = {{"duplicates", "folder"},
                          {"compare", "file"},
                          {"disk", "menu"},
                          {"dashboard", "sheet"},
                          {"dashboard", "alert"}};
    for (const Case& c : cases) {
        for (const QString& route : {QStringLiteral("link"), QStringLiteral("reader")}) {
            const std::string which = std::string(c.kind) + " by " + route.toStdString() + ":\n";
            // Away first, so the section asked for is a switch.
            const bool onHome = QLatin1String(c.section) == QLatin1String("dashboard");
            const QString away = onHome ? QStringLiteral("tamso") : QStringLiteral("dashboard");
            qsizetype from = app.lines.size();
            send(QStringLiteral("show ") + away);
            send(QStringLiteral("show ") + QLatin1String(c.section));
            ASSERT_GE(app.waitFor(QStringLiteral("section ") + QLatin1String(c.section), from), 0)
                << which << app.log();
            from = app.lines.size();
            send(QStringLiteral("open ") + QLatin1String(c.kind));
            ASSERT_GE(app.waitFor(QStringLiteral("opened "), from), 0) << which << app.log();

            from = app.lines.size();
            QString target;
            if (route == QLatin1String("link")) {
                target = onHome ? QStringLiteral("duplicates") : QStringLiteral("tamso");
                send(QStringLiteral("link ") + (onHome
                                                    ? QStringLiteral("pendrel://duplicates")
                                                    : QStringLiteral("pendrel://tamso?q=hello")));
            } else {
                target = onHome ? QStringLiteral("tamso") : QStringLiteral("dashboard");
                const std::optional<Node> row =
                    sidebarRow(desktop.accessibility,
                               onHome ? QStringLiteral("Explain My Mac") : QStringLiteral("Home"));
                ASSERT_TRUE(row) << which << "no sidebar row on the accessibility bus";
                const QString refused = press(desktop.accessibility, *row);
                ASSERT_TRUE(refused.isEmpty()) << which << refused.toStdString();
            }
            ASSERT_GE(app.waitFor(QStringLiteral("section ") + target, from), 0)
                << which << app.log();
            const qsizetype over = app.waitFor(QStringLiteral("over "), from);
            ASSERT_GE(over, 0) << which << app.log();
            EXPECT_EQ(app.lines.at(over).toStdString(), "over 0") << which << app.log();
            ASSERT_GE(app.waitFor(QStringLiteral("gone ") + QLatin1String(c.section), from), 0)
                << which << "the screen that went was not deleted\n"
                << app.log();
            ASSERT_EQ(app.process.state(), QProcess::Running) << "the app is gone\n"
                                                              << which << app.log();
        }
    }
    app.process.kill();
    app.process.waitForFinished();
}
