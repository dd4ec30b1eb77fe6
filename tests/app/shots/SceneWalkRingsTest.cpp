// The walk's ring check on a planted faint ring: its finding names the appearance of the scene it
// was seen in, also where the control stands in a part that keeps a scheme of its own.
#include "app/shots/SceneWalk.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"
#include "ui-kit/Themed.h"
#include "ui-kit/ThemeSettings.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A control whose focus look is a ring barely apart from its face.
class FaintRing : public QWidget {
public:
    explicit FaintRing(QWidget* parent) : QWidget(parent) {
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(80, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor face = palette().color(QPalette::Window);
        p.fillRect(rect(), face);
        if (hasFocus()) {
            p.setPen(QPen(face.lightness() > 128 ? face.darker(112) : face.lighter(130), 2));
            p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }
};

} // namespace

TEST(SceneWalkRings, AFaintRingIsReportedInTheScenesAppearanceNotItsPartsScheme) {
    const struct {
        const char* appearance;
        ColorScheme part; // the scheme the part around the control keeps
        const char* reported;
    } cases[] = {{"Light", ColorScheme::Dark, "in the light theme"},
                 {"Dark", ColorScheme::Light, "in the dark theme"}};
    for (const auto& c : cases) {
        UserDefaults::standard().setValue(ThemeKeys::Appearance, QString::fromLatin1(c.appearance));
        QApplication::processEvents();
        QWidget window;
        Themed::apply(&window);
        auto* part = new QWidget(&window);
        part->setObjectName(QStringLiteral("sidebar"));
        part->setAutoFillBackground(true);
        Themed::applyScheme(part, c.part);
        auto* column = new QVBoxLayout(part);
        column->setContentsMargins(12, 12, 12, 12);
        auto* faint = new FaintRing(part);
        column->addWidget(faint);
        (new QVBoxLayout(&window))->addWidget(part);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, testsupport::kHangMs));
        SceneWalk::Walk walk;
        walk.checkFocusLook(&window, faint, QStringLiteral("planted"));
        const QString report = walk.faintFocus.report();
        EXPECT_TRUE(report.contains(QLatin1String(c.reported)))
            << c.appearance << " scene: " << report.toStdString();
    }
    UserDefaults::standard().remove(ThemeKeys::Appearance);
}
