// The kit's label keeps the heights it measured: what it answers is what a plain QLabel of the
// same text, font and margins answers, after the text, the font or the margins changed too.
#include "ui-kit/QKLabel.h"

#include <gtest/gtest.h>
#include <QLabel>

TEST(Label, KeptHeightsFollowTheTextTheFontAndTheMargins) {
    const QString words =
        QStringLiteral("Turn off things you don't need at login to speed up boot. "
                       "Changes apply next time you log in.");
    QKLabel kept(words);
    QLabel plain(words);
    for (QLabel* l : {static_cast<QLabel*>(&kept), &plain})
        l->setWordWrap(true);
    const auto same = [&](const char* what) {
        for (const int width : {80, 160, 320, 640, 160})
            EXPECT_EQ(kept.heightForWidth(width), plain.heightForWidth(width))
                << what << " at " << width;
    };
    same("as made");
    // A second label of the same text answers from what the first measured, and the same.
    QKLabel again(words);
    again.setWordWrap(true);
    EXPECT_EQ(again.heightForWidth(160), plain.heightForWidth(160));
    for (QLabel* l : {static_cast<QLabel*>(&kept), &plain})
        l->setText(words + QStringLiteral(" System items are shown for information."));
    same("with more text");
    QFont big = kept.font();
    big.setPointSizeF(big.pointSizeF() * 2);
    for (QLabel* l : {static_cast<QLabel*>(&kept), &plain})
        l->setFont(big);
    same("in a larger font");
    for (QLabel* l : {static_cast<QLabel*>(&kept), &plain})
        l->setContentsMargins(4, 14, 0, 0);
    same("with margins");
}
