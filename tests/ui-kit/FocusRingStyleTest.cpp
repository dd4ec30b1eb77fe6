// Qt's own controls as the style paints them, and the file dialog built of them: each rings apart
// from the face the style really paints and from the surface past it, in both themes.
#include "support/FocusRingMeasure.h"
#include "support/KeyboardWindow.h"
#include "support/TestSupport.h"
#include "ui-kit/QKPicker.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using testsupport::KeyboardWindow;

namespace {

// ringSides for the ring Tab gives `control`, within its frame line, against the control as it
// looks focused without the ring: the style recolours the frame line and may tint the whole face
// of a focused control itself, and that is what the ring is seen over.
testsupport::RingSides ringInsideFrame(QWidget* control) {
    control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    auto* ring = control->findChild<QWidget*>(QStringLiteral("qk_focusRing"));
    if (!ring || !ring->isVisible())
        return {};
    const QRect inside = control->rect().adjusted(1, 1, -1, -1);
    ring->hide();
    const QImage plain = control->grab(inside).toImage();
    ring->show();
    return testsupport::ringSides(plain, control->grab(inside).toImage(), 3.0);
}

} // namespace

// Qt's own file dialog is built of the style's controls: its flat tool buttons (Back, Parent
// Directory, the view buttons), its default button, whose face and frame line the style tints
// with the accent, and its combo boxes, whose face the style paints lighter than the palette's
// button colour on the dark palette. Each is rung apart from the face the style really paints and
// from the surface past it.
TEST(FocusRing, TheStylesOwnControlsRingApartFromThePaintedFaceAndTheSurfaceInBothThemes) {
    KeyboardWindow window;
    auto* back = new QToolButton(&window.widget);
    back->setText(QStringLiteral("Back"));
    back->setAutoRaise(true);
    auto* raised = new QToolButton(&window.widget);
    raised->setText(QStringLiteral("Detail View"));
    auto* choose = new QPushButton(QStringLiteral("Choose"), &window.widget);
    choose->setDefault(true);
    auto* order = new QComboBox(&window.widget);
    order->addItems({QStringLiteral("Largest first"), QStringLiteral("Name")});
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &window.widget);
    window.column->setContentsMargins(12, 12, 12, 12);
    for (QWidget* w : std::initializer_list<QWidget*>{back, raised, choose, order, cancel})
        window.column->addWidget(w);
    window.show();
    testsupport::forEachLook(window.widget, [&](const std::string& look) {
        for (QWidget* control : std::initializer_list<QWidget*>{back, raised, choose, order}) {
            const std::string what =
                (control->accessibleName() + ' ' + control->metaObject()->className())
                    .toStdString() +
                ' ' + look;
            EXPECT_TRUE(testsupport::ringStandsOut(testsupport::ringAsTabShowsIt(control, cancel),
                                                   control, what + " with its surface"));
            EXPECT_TRUE(
                testsupport::ringStandsOut(ringInsideFrame(control), control, what + " inside"));
        }
    });
}

// The file dialog the kit's picker opens, as it comes: its enabled tool buttons and its default
// "Choose" button, reached by Tab from its name field.
TEST(FocusRing, ThePickersFileDialogRingsItsToolButtonsAndItsDefaultButtonInBothThemes) {
    KeyboardWindow watching;
    const std::unique_ptr<QFileDialog> dialog =
        QKPicker::makeDialog(nullptr, QKPicker::Kind::Folder, QStringLiteral("Choose a folder"),
                             testsupport::freshDir(QStringLiteral("ring-dialog")));
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get(), testsupport::kHangMs));
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    QList<QWidget*> controls;
    for (QToolButton* tool : dialog->findChildren<QToolButton*>()) {
        if (tool->isVisible() && tool->isEnabled() && (tool->focusPolicy() & Qt::TabFocus))
            controls << tool;
    }
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->isDefault())
            controls << button;
    }
    ASSERT_GE(controls.size(), 3);
    testsupport::forEachLook(
        *dialog,
        [&](const std::string& look) {
            for (QWidget* control : controls)
                EXPECT_TRUE(testsupport::ringStandsOut(
                    testsupport::ringAsTabShowsIt(control, field), control,
                    (control->toolTip() + ' ' + control->metaObject()->className()).toStdString() +
                        ' ' + look));
        },
        false);
}
