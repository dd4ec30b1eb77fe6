// The kit's push buttons side by side: a bordered secondary action and a filled main one line up
// at every text size, and a bordered button keeps its padding and its outline.
#include "platform/UserDefaults.h"
#include "ui-kit/Color.h"
#include "ui-kit/QKBorderedButton.h"
#include "ui-kit/QKBuild.h"
#include "ui-kit/QKForeground.h"
#include "ui-kit/QKProminentButton.h"
#include "ui-kit/TextSize.h"
#include "ui-kit/Themed.h"
#include "ui-kit/ThemeSettings.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>

TEST(BorderedButton, IsAsTallAsAProminentNeighbourAtEveryTextSize) {
    Themed::shared();
    for (int step = TextSize::Smallest; step <= TextSize::Largest; ++step) {
        UserDefaults::standard().setValue(ThemeKeys::FontSize, qint64(step));
        for (bool small : {false, true}) {
            QWidget row;
            auto* layout = new QHBoxLayout(&row);
            auto* secondary = QKBuild::button(QStringLiteral("Protect"), small, &row);
            auto* main = new QKProminentButton(QStringLiteral("Quit"), &row);
            main->setSmall(small);
            layout->addWidget(secondary, 0, Qt::AlignVCenter);
            layout->addWidget(main, 0, Qt::AlignVCenter);
            row.show();
            QApplication::processEvents();
            EXPECT_EQ(secondary->height(), main->height()) << "step " << step << " small " << small;
            EXPECT_EQ(secondary->y(), main->y()) << "step " << step << " small " << small;
            // The label never touches the outline.
            const int label = QFontMetrics(secondary->font()).horizontalAdvance("Protect");
            EXPECT_GE(secondary->width() - label, 2 * 10) << step;
        }
    }
    UserDefaults::standard().remove(ThemeKeys::FontSize);
}

TEST(BorderedButton, DrawsItsOutlineAndFadesWhenDisabled) {
    QKBorderedButton button(QStringLiteral("Check now"));
    button.show();
    QApplication::processEvents();
    const QImage enabled = button.grab().toImage();
    // The hairline at the middle of the left edge differs from the fill just inside it.
    const int mid = enabled.height() / 2;
    EXPECT_NE(enabled.pixel(0, mid), enabled.pixel(4, mid));
    button.setEnabled(false);
    const QImage disabled = button.grab().toImage();
    EXPECT_NE(enabled, disabled);
    EXPECT_EQ(button.sizeHint(), QKBorderedButton(QStringLiteral("Check now")).sizeHint())
        << "disabling changes the look, not the size";

    // A destructive one writes its label in red, faded when disabled as the others are.
    QKForeground::apply(&button, QKForeground::Red);
    const QColor red = QKForeground::color(QKForeground::Red, button.palette());
    auto reddish = [&](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += Color::contrast(QColor(image.pixel(x, y)), red) < 1.3;
        return count;
    };
    EXPECT_EQ(reddish(disabled), 0);
    button.setEnabled(true);
    EXPECT_GT(reddish(button.grab().toImage()), 10);
    button.setEnabled(false);
    EXPECT_NE(button.grab().toImage(), disabled);
}
