// Keyboard focus that can be seen and followed: every kind of kit control, and every standard Qt
// control the app uses, rings at 3:1 against what it sits on and its unfocused look, in both
// themes and with every accent (the text-size buttons against the sidebar's gradient); a control
// that draws its own ring gets no second one; focus that lands in a scroll area is brought into
// view; a scroll area's ring keeps to its area.
#include "platform/RawValue.h"
#include "platform/UserDefaults.h"
#include "support/Find.h"
#include "support/FocusRingMeasure.h"
#include "support/KeyboardWindow.h"
#include "support/TestSupport.h"
#include "ui-kit/ChoiceRadio.h"
#include "ui-kit/Color.h"
#include "ui-kit/QKBorderedButton.h"
#include "ui-kit/QKProminentButton.h"
#include "ui-kit/QKSymbolButton.h"
#include "ui-kit/SegmentedControl.h"
#include "ui-kit/TamsoExplainRow.h"
#include "ui-kit/TextSize.h"
#include "ui-kit/TextSizeControl.h"
#include "ui-kit/Themed.h"
#include "ui-kit/ThemeSettings.h"
#include "ui-kit/ToggleSwitch.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using testsupport::KeyboardWindow;
using testsupport::ringStandsOut;

namespace {

// A control as a failure names it: its class and accessible name.
std::string named(const QWidget* w) {
    return (QString::fromLatin1(w->metaObject()->className()) + ' ' + w->accessibleName())
        .toStdString();
}

// Checks the ring Tab gives each control against the same place while `elsewhere` has the focus.
void expectRings(KeyboardWindow& window, const QList<QWidget*>& controls, QWidget* elsewhere) {
    testsupport::forEachLook(window.widget, [&](const std::string& look) {
        for (QWidget* control : controls)
            EXPECT_TRUE(ringStandsOut(testsupport::ringAsTabShowsIt(control, elsewhere), control,
                                      named(control) + ' ' + look));
    });
}

} // namespace

// The least that can be seen: as many pixels at 3:1 as a one-pixel line around a square as tall
// as the control (a switch rings its track, a radio button its dot, a segmented control its
// current segment). A faint ring, or a hairline that only changes colour, has none at 3:1.
TEST(FocusRing, EveryKindOfControlStandsThreeToOneApartInBothThemesAndEveryAccent) {
    KeyboardWindow window;
    auto* destructive = new QKProminentButton(QStringLiteral("Delete"), &window.widget);
    destructive->setDestructive(true);
    auto* on = new ToggleSwitch(QStringLiteral("On"), &window.widget);
    on->setChecked(true);
    auto* picker =
        new SegmentedControl({QStringLiteral("Light"), QStringLiteral("Dark")}, &window.widget);
    picker->setCurrentIndex(0);
    auto* area = new QScrollArea(&window.widget);
    area->setWidget(new QLabel(QStringLiteral("A page"), area));
    area->setMinimumHeight(60);
    auto* choices = new QComboBox(&window.widget);
    choices->addItems({QStringLiteral("Name"), QStringLiteral("Size")});
    auto* note = new QPlainTextEdit(QStringLiteral("A secret note"), &window.widget);
    note->setMinimumHeight(60);
    // A row's own check box, named by the row beside it: no wider than its indicator.
    auto* rowCheck = new QCheckBox(&window.widget);
    rowCheck->setFixedSize(rowCheck->sizeHint());
    const QList<QWidget*> controls{
        new QKBorderedButton(QStringLiteral("Rescan"), &window.widget),
        new QKProminentButton(QStringLiteral("Clean selected"), &window.widget),
        destructive,
        new QKSymbolButton(QStringLiteral("pin"), QKForeground::Secondary,
                           QKFont{.style = TextStyle::Body}, &window.widget),
        new ToggleSwitch(QStringLiteral("Off"), &window.widget),
        on,
        new ChoiceRadio(QStringLiteral("Only when open"), &window.widget),
        picker,
        area,
        new QLineEdit(QStringLiteral("Search"), &window.widget),
        note,
        new QCheckBox(QStringLiteral("Include hidden files"), &window.widget),
        rowCheck,
        choices,
        new QSlider(Qt::Horizontal, &window.widget),
        new QSpinBox(&window.widget),
        new QPushButton(QStringLiteral("Open"), &window.widget),
    };
    for (QWidget* w : controls)
        window.column->addWidget(w);
    window.show();
    testsupport::forEachLook(window.widget, [&](const std::string& look) {
        for (QWidget* w : controls) {
            const std::string what = named(w) + " in " + look;
            window.widget.setFocus();
            QApplication::processEvents();
            const QImage plain = w->grab().toImage();
            window.tabTo(w);
            ASSERT_TRUE(w->hasFocus()) << what;
            EXPECT_GE(testsupport::pixelsAtContrast(plain, w->grab().toImage(), 3.0),
                      4 * std::min(w->width(), w->height()))
                << what;
        }
    });
}

namespace {

// Where the app shows the text-size buttons: on the sidebar, which keeps its own dark scheme in
// either appearance and shows the brand gradient behind it instead of its palette's window.
class SidebarSurface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
        gradient.setColorAt(0.0, Color::brandBlue());
        gradient.setColorAt(1.0, Color::brandBlueLight());
        p.fillRect(rect(), gradient);
    }
};

} // namespace

// The text-size buttons ring apart from the gradient they stand on, on both sides of the ring,
// whatever the window's appearance and accent: a ring set apart from the sidebar's palette alone
// is the accent, which sinks into the brand blue.
TEST(FocusRing, TheTextSizeButtonsRingApartFromTheSidebarsGradientInBothThemesAndEveryAccent) {
    UserDefaults defaults(testsupport::freshDir(QStringLiteral("ring-sizes")) +
                          QStringLiteral("/d.json"));
    defaults.setValue(ThemeKeys::FontSize, qint64(1)); // all three buttons enabled
    KeyboardWindow window;
    auto* sidebar = new SidebarSurface(&window.widget);
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(12, 12, 12, 12);
    auto* sizes = new TextSizeControl(defaults, sidebar);
    column->addWidget(sizes);
    auto* elsewhere = new QPushButton(QStringLiteral("Open"), &window.widget);
    window.column->addWidget(sidebar);
    window.column->addWidget(elsewhere);
    window.show();
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        for (const AccentChoice accent : allCases<AccentChoice>()) {
            window.widget.setPalette(Themed::palette(scheme, Themed::accentColor(accent, scheme)));
            sidebar->setPalette(
                Themed::palette(ColorScheme::Dark, Themed::accentColor(accent, ColorScheme::Dark)));
            for (const char* name : {"textSizeSmaller", "textSizeBigger", "textSizeReset"}) {
                auto* button = Find::part<QToolButton>(sizes, name);
                EXPECT_TRUE(ringStandsOut(testsupport::ringAsTabShowsIt(button, elsewhere), button,
                                          name + (' ' + rawValue(accent).toStdString()) +
                                              (scheme == ColorScheme::Dark ? " dark" : " light")));
            }
        }
    }
}

// The overlay is for Qt's own controls, which show focus faintly; one that draws the kit's ring
// itself (a kit button, the text-size buttons over the sidebar's gradient) would wear two, one a
// pixel off the other.
TEST(FocusRing, OnlyQtsOwnButtonsWearTheOverlayAndItLeavesWithTheFocus) {
    UserDefaults defaults(testsupport::freshDir(QStringLiteral("ring-tools")) +
                          QStringLiteral("/d.json"));
    KeyboardWindow window;
    auto* own = new QKBorderedButton(QStringLiteral("Rescan"), &window.widget);
    auto* sizes = new TextSizeControl(defaults, &window.widget);
    auto* plain = new QPushButton(QStringLiteral("Open"), &window.widget);
    auto* tool = new QToolButton(&window.widget);
    tool->setText(QStringLiteral("Parent Directory"));
    for (QWidget* w : std::initializer_list<QWidget*>{own, sizes, plain, tool})
        window.column->addWidget(w);
    window.show();
    for (QWidget* w : {static_cast<QWidget*>(own), sizes->findChild<QWidget*>("textSizeSmaller")}) {
        window.tabTo(w);
        ASSERT_TRUE(w->hasFocus());
        EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("qk_focusRing")), nullptr)
            << w->metaObject()->className();
    }
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{plain, tool}) {
        window.tabTo(b);
        auto* ring = b->findChild<QWidget*>(QStringLiteral("qk_focusRing"));
        ASSERT_TRUE(ring && ring->isVisible()) << b->text().toStdString();
        EXPECT_TRUE(b->rect().contains(ring->geometry()));
        window.tabTo(own);
        EXPECT_FALSE(ring->isVisible());
    }
}

TEST(FocusRing, FocusThatComesByTabIntoAScrollAreaIsBroughtIntoView) {
    KeyboardWindow window;
    auto* before = new QKBorderedButton(QStringLiteral("Bigger text"), &window.widget);
    auto* area = new QScrollArea(&window.widget);
    area->setWidgetResizable(true);
    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    QList<QKBorderedButton*> buttons;
    for (int i = 0; i < 20; ++i) {
        buttons << new QKBorderedButton(QStringLiteral("Row %1").arg(i), page);
        rows->addWidget(buttons.back());
    }
    area->setWidget(page);
    area->setFocusPolicy(Qt::NoFocus); // Tab goes from the button straight to the first row
    window.column->addWidget(before);
    window.column->addWidget(area);
    window.widget.resize(240, 200);
    window.show();
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    before->setFocus(Qt::OtherFocusReason);
    const auto inView = [&](QWidget* w) {
        const QRect shown(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        return area->viewport()->rect().contains(shown);
    };
    ASSERT_FALSE(inView(buttons.front()));
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), buttons.front());
    EXPECT_TRUE(inView(buttons.front()));
    // Back out and in again from below: the last row is brought in as well.
    QTest::keyClick(buttons.front(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), before);
    QTest::keyClick(before, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), buttons.back());
    EXPECT_TRUE(inView(buttons.back()));
}

TEST(FocusRing, AScrollAreasRingFollowsItWhenTheWindowGrows) {
    KeyboardWindow window;
    auto* area = new QScrollArea(&window.widget);
    area->setWidget(new QLabel(QStringLiteral("A long page of text"), area));
    window.column->addWidget(area);
    window.widget.resize(300, 200);
    window.show();
    window.widget.setFocus();
    window.tabTo(area);
    auto* ring = area->findChild<QWidget*>(QStringLiteral("qk_focusRing"));
    ASSERT_TRUE(ring && ring->isVisible());
    EXPECT_EQ(ring->geometry(), area->viewport()->geometry());
    window.widget.resize(520, 380);
    QApplication::processEvents();
    EXPECT_EQ(ring->geometry(), area->viewport()->geometry());
}

// A ring is seen against what it surrounds and what lies outside it: an accent-filled button on
// the dark window got a black ring that stood apart from its fill but not from the window. A ring
// the control draws itself runs between its face and what lies around it: the current segment
// beside the track and its neighbours, a switch's track beside the knob and the window.
TEST(FocusRing, FilledButtonsAndTheKitsDrawnControlsRingApartFromBothSidesInBothThemes) {
    KeyboardWindow window;
    auto* destructive = new QKProminentButton(QStringLiteral("Delete"), &window.widget);
    destructive->setDestructive(true);
    const QStringList segments = {"Overview", "Sensors", "Fans"};
    auto* first = new SegmentedControl(segments, &window.widget);
    first->setCurrentIndex(0);
    auto* middle = new SegmentedControl(segments, &window.widget);
    middle->setCurrentIndex(1);
    auto* on = new ToggleSwitch(QStringLiteral("On"), &window.widget);
    on->setChecked(true);
    const QList<QWidget*> controls = {
        new QKProminentButton(QStringLiteral("Check now"), &window.widget),
        destructive,
        first,
        middle,
        new ToggleSwitch(QStringLiteral("Off"), &window.widget),
        on};
    auto* elsewhere = new QPushButton(QStringLiteral("Open"), &window.widget);
    window.column->setContentsMargins(12, 12, 12, 12);
    for (QWidget* w : controls + QList<QWidget*>{elsewhere})
        window.column->addWidget(w);
    window.show();
    expectRings(window, controls, elsewhere);
}

// A row's own check box is no wider than its indicator, so a ring inside it runs over the
// indicator's frame line and field; it rings the indicator from outside instead, ticked or not,
// at every text size the row scales it to.
TEST(FocusRing, AnIndicatorSizedCheckBoxIsRungWholeInBothThemesAndEveryAccent) {
    for (const int step : {int(TextSize::Normal), int(TextSize::Largest)}) {
        SCOPED_TRACE(step);
        UserDefaults::standard().setValue(ThemeKeys::FontSize, qint64(step));
        KeyboardWindow window;
        auto* plain = new TamsoExplainRow(QStringLiteral("Caches"), QStringLiteral("1 MB"),
                                          QStringLiteral("Rebuilt when needed"), &window.widget);
        plain->setSelected(false);
        auto* ticked = new TamsoExplainRow(QStringLiteral("Logs"), QStringLiteral("2 MB"),
                                           QStringLiteral("Old logs"), &window.widget);
        ticked->setSelected(true);
        auto* elsewhere = new QPushButton(QStringLiteral("Open"), &window.widget);
        for (QWidget* w : std::initializer_list<QWidget*>{plain, ticked, elsewhere})
            window.column->addWidget(w);
        window.show();
        QApplication::processEvents();
        expectRings(window,
                    {Find::part<QCheckBox>(plain, "explainRowCheck"),
                     Find::part<QCheckBox>(ticked, "explainRowCheck")},
                    elsewhere);
    }
    UserDefaults::standard().remove(ThemeKeys::FontSize);
}
