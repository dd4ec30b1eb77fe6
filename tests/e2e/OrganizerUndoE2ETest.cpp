// The organizer's undo while another program swaps each placed file with a file of its own of the
// same name, again and again: undo moves back only files it placed, and every file of the other
// program ends at one of its two places, never in the tidied folder.
#include "storage/FolderOrganizer.h"
#include "storage/OrganizerTestSupport.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <thread>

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
    for (int i = 0; i < kFiles; ++i)
        makeFile(other + QStringLiteral("/f%1.jpg").arg(i),
                 QByteArray("canary ") + QByteArray::number(i));

    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        QList<QByteArray> placed, canaries;
        for (int i = 0; i < kFiles; ++i) {
            placed << QFile::encodeName(dl + QStringLiteral("/Images/f%1.jpg").arg(i));
            canaries << QFile::encodeName(other + QStringLiteral("/f%1.jpg").arg(i));
        }
        while (!stop)
            for (int i = 0; i < kFiles; ++i)
                ::renameat2(AT_FDCWD, placed.at(i).constData(), AT_FDCWD,
                            canaries.at(i).constData(), RENAME_EXCHANGE);
    });
    ASSERT_TRUE(organizer.undo(organizer.history().first()));
    const bool settled = untilSettled(organizer);
    stop = true;
    swapper.join();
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
