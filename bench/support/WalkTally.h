#pragma once

// What a walk of a tree adds up, and the total each peer of walk_bench should report for the same
// tree, so that every peer is held to what it counts and a difference is a real fault.
//
// `du -s` and `find -printf '%b'` count every block of every entry, folders included. `gdu`
// counts every folder as 4,096 bytes whatever it takes: a folder of thousands of entries (80 to 130
// KB for 4,000 on ext4, by the length of their names) is 4,096 to it, and a folder that takes
// nothing (tmpfs, btrfs) is 4,096 too. Its expected total is the walk's with each folder's own
// blocks replaced by 4,096.

#include <QString>
#include <QtGlobal>

namespace WalkTally {

struct Tally {
    qint64 bytes = 0;       // allocated bytes of every entry, the root and folders included,
                            // a hard-linked file once
    qint64 folderBytes = 0; // the part of `bytes` that is the folders' own blocks, root included
    qint64 folders = 0;     // the folders, root included
};

inline constexpr qint64 gduFolderBytes = 4096;

// The total a peer reports for a tree of this tally: `bytes` for du and find, the total with
// every folder at 4,096 bytes for gdu.
inline qint64 expectedBy(const QString& peer, const Tally& t) {
    if (peer == QLatin1String("gdu"))
        return t.bytes - t.folderBytes + t.folders * gduFolderBytes;
    return t.bytes;
}

// Whether a peer's answer is the tree's, told the way the peer counts.
inline bool agrees(const QString& peer, const Tally& t, qint64 peerBytes) {
    return peerBytes == expectedBy(peer, t);
}

} // namespace WalkTally
