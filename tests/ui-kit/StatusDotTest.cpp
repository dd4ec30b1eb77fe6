// The verdict dot: one colouring of a verdict's level, wherever a dot stands beside one.
#include "ui-kit/QKStatusDot.h"

#include <gtest/gtest.h>

TEST(QKStatusDot, ALevelIsNeutralWhileReadThenGreenOrangeRed) {
    EXPECT_EQ(QKStatusDot::levelStyle(std::nullopt), QKForeground::Secondary);
    EXPECT_EQ(QKStatusDot::levelStyle(0), QKForeground::Green);
    EXPECT_EQ(QKStatusDot::levelStyle(1), QKForeground::Orange);
    EXPECT_EQ(QKStatusDot::levelStyle(2), QKForeground::Red);
    EXPECT_EQ(QKStatusDot::levelStyle(3), QKForeground::Red);
}

TEST(QKStatusDot, ADarkPartsDotTakesTheDarkColoursOnALightWindow) {
    QWidget window;
    QPalette light = window.palette();
    light.setColor(QPalette::Window, Qt::white);
    window.setPalette(light);
    auto* inherited = new QKStatusDot(&window);
    auto* dark = new QKStatusDot(&window, 8, QKStatusDot::Scheme::Dark);
    for (int level : {0, 1, 2}) {
        inherited->setLevel(level);
        dark->setLevel(level);
        const QKForeground::Style style = QKStatusDot::levelStyle(level);
        EXPECT_EQ(inherited->color(), QKForeground::color(style, light)) << level;
        QPalette night = light;
        night.setColor(QPalette::Window, Qt::black);
        EXPECT_EQ(dark->color(), QKForeground::color(style, night)) << level;
        EXPECT_NE(dark->color(), inherited->color()) << level;
    }
}
