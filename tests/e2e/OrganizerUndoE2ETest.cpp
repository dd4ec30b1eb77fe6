// The organizer's undo while another program swaps each placed file with a file of its own of the
// same name, again and again: undo moves back only files it placed, and every file of the other
// program ends at one of its two places, never in the tidied folder.
#include "e2e/ActingPathSupport.h"
#include "storage/FolderOrganizer.h"
#include "storage/OrganizerTestSupport.h"

using namespace organizertest;

TEST(OrganizerUndoE2E, AFileSwappedInDuringTheUndoStaysOutOfTheTidiedFolder) {
    constexpr int kFiles = 60;
    const auto [home, layout, dl] = freshHome("undo-swapped-during");
    const QString other = home + "/Pictures";
    for (int i = 0; i < kFiles; ++i)
        makeFile(dl + QStringLiteral("/f%1.jpg").arg(i),
                 QByteArray("ours ") + QByteArray::number(i));
    FolderOrganizer organizer(layout);
    organizer.setIncludeDesktop(false);
    planNow(organizer);
    ASSERT_TRUE(organizer.applySelected());
    ASSERT_TRUE(untilSettled(organizer));
    ASSERT_EQ(organizer.state(), FolderOrganizer::State::finished(kFiles, 0));
    QList<std::pair<QByteArray, QByteArray>> pairs;
    for (int i = 0; i < kFiles; ++i) {
        const QString canary = other + QStringLiteral("/f%1.jpg").arg(i);
        makeFile(canary, QByteArray("canary ") + QByteArray::number(i));
        pairs.append({QFile::encodeName(dl + QStringLiteral("/Images/f%1.jpg").arg(i)),
                      QFile::encodeName(canary)});
    }
    acting::Swapper swapper(pairs);
    swapper.start();
    ASSERT_TRUE(organizer.undo(organizer.history().first()));
    const bool settled = untilSettled(organizer);
    swapper.stop();
    ASSERT_TRUE(settled);
    const FolderOrganizer::State state = organizer.state();
    EXPECT_EQ(state.moved + state.failed, kFiles);
    for (int i = 0; i < kFiles; ++i) {
        const QString name = QStringLiteral("f%1.jpg").arg(i);
        const QByteArray canary = QByteArray("canary ") + QByteArray::number(i);
        const QByteArray ours = QByteArray("ours ") + QByteArray::number(i);
        const QByteArray back = readAll(dl + "/" + name);
        EXPECT_TRUE(back.isEmpty() || back == ours) << name.toStdString();
        EXPECT_TRUE(readAll(dl + "/Images/" + name) == canary ||
                    readAll(other + "/" + name) == canary)
            << name.toStdString();
    }
}
