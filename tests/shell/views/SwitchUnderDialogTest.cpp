// A section switch while the screen going has something open over the window: a picker, a
// sheet, a menu, an alert. Each is dismissed before the screen goes, answers nothing into it,
// and a window of the app's that is not the main window's keeps its own dialog.
#include "MainWindowTestSupport.h"

#include "platform/NotificationCenter.h"
#include "ui-kit/QKAlert.h"
#include "ui-kit/QKPicker.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QTest>

namespace {

struct Opened {
    QPointer<QWidget> screen;
    QPointer<QFileDialog> picker;
    QPointer<QDialog> sheet;
    QPointer<QMenu> menu;
    QPointer<QMessageBox> alert;
    int answers = 0;
};

// A screen that opens one of each over the window, as the app's screens do: the picker over the
// screen, the sheet and alert over the window (answering into the screen), the menu owned by it.
QWidget* screenWithEverythingOpen(QWidget* parent, Opened& opened, QKPicker& picker) {
    auto* screen = new QWidget(parent);
    opened.screen = screen;
    QTimer::singleShot(0, screen, [screen, &opened, &picker] {
        picker.chooseFolder(screen, QStringLiteral("Choose"), {},
                            [&opened](const std::optional<QString>&) { ++opened.answers; });
        opened.picker = screen->window()->findChild<QFileDialog*>();
        auto* sheet = new QDialog(screen->window());
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(sheet, &QDialog::finished, screen, [&opened] { ++opened.answers; });
        sheet->open();
        opened.sheet = sheet;
        // Two buttons and no escape button: a box that refuses a plain close.
        QMessageBox* alert = QKAlert::make(QStringLiteral("Title"), QStringLiteral("Message"),
                                           QMessageBox::Yes | QMessageBox::No, screen->window());
        alert->open();
        opened.alert = alert;
        auto* menu = new QMenu(screen);
        menu->addAction(QStringLiteral("Reveal"));
        menu->popup(screen->mapToGlobal(QPoint(10, 10)));
        opened.menu = menu;
    });
    return screen;
}

} // namespace

TEST(SwitchUnderDialog, EverythingOpenOverTheWindowIsDismissedBeforeTheScreenGoes) {
    ContentViewFixture fixture;
    QKPicker picker(testsupport::freshDir(QStringLiteral("switch-picker")));
    Opened opened;
    const Services services = fixture.services();
    ContentView::Deps deps = fixture.deps();
    deps.makeScreen = [&](const QString& id, QWidget* parent) -> QWidget* {
        if (id == QLatin1String("duplicates"))
            return screenWithEverythingOpen(parent, opened, picker);
        return new QWidget(parent);
    };
    ContentView view(services, deps);
    view.resize(1000, 700);
    view.show();
    // A window of the app's own beside the main one (the settings), with its own dialog.
    QWidget settings;
    settings.show();
    QDialog settingsDialog(&settings);
    settingsDialog.open();
    for (const QString& via : {QStringLiteral("row"), QStringLiteral("link")}) {
        view.selectSection(QStringLiteral("duplicates"));
        ASSERT_TRUE(testsupport::waitFor([&] { return opened.menu && opened.menu->isVisible(); }))
            << qPrintable(via);
        ASSERT_TRUE(opened.picker && opened.picker->isVisible());
        ASSERT_TRUE(opened.sheet && opened.alert && opened.alert->isVisible());
        opened.answers = 0;
        if (via == QLatin1String("row"))
            view.selectRow(QStringLiteral("tamso"));
        else
            NotificationCenter::defaultCenter().post(Notifications::OpenSection,
                                                     QStringLiteral("tamso"));
        EXPECT_EQ(view.selectedSection(), QStringLiteral("tamso"));
        for (QWidget* w : {(QWidget*)opened.picker, (QWidget*)opened.sheet, (QWidget*)opened.menu,
                           (QWidget*)opened.alert})
            EXPECT_TRUE(!w || !w->isVisible()) << qPrintable(via);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(opened.screen.isNull());
        EXPECT_TRUE(opened.menu.isNull() && opened.alert.isNull());
        // The picker and the sheet answered as to Escape, while their screen was still there.
        EXPECT_EQ(opened.answers, 2) << qPrintable(via);
        EXPECT_TRUE(settingsDialog.isVisible()) << qPrintable(via);
    }
}
