// What walk_bench holds each peer to: du and find count every block of every folder, gdu counts
// each folder as 4,096 bytes, so a folder of thousands of entries is no disagreement with gdu and
// a byte really missing still is.
#include "support/WalkTally.h"

#include <gtest/gtest.h>

namespace {

TEST(WalkTally, EachPeerIsHeldToTheTotalItCounts) {
    // A root of 4 KB holding one folder of 4,000 entries (126,976 bytes on ext4) and 100 KB of
    // files.
    const WalkTally::Tally bigFolder{4096 + 126'976 + 102'400, 4096 + 126'976, 2};
    // Folders that take no blocks at all (tmpfs), counted as 4,096 each by gdu.
    const WalkTally::Tally emptyFolders{8192, 0, 3};
    const struct {
        const char* peer;
        WalkTally::Tally tally;
        qint64 reported;
        bool agrees;
    } rows[] = {
        {"du", bigFolder, 233'472, true},
        {"find", bigFolder, 233'472, true},
        {"gdu", bigFolder, 110'592, true}, // the big folder's blocks beyond 4 KB left out
        {"gdu", bigFolder, 233'472, false},
        {"gdu", bigFolder, 110'592 - 4096, false}, // a file's block really missing
        {"du", bigFolder, 110'592, false},
        {"gdu", emptyFolders, 20'480, true},
        {"du", emptyFolders, 8192, true},
        {"gdu", emptyFolders, 8192, false},
        {"gdu", WalkTally::Tally{}, 0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.peer) + " " + std::to_string(row.reported));
        EXPECT_EQ(WalkTally::agrees(QString::fromLatin1(row.peer), row.tally, row.reported),
                  row.agrees);
    }
}

} // namespace
