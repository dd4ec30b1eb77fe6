#pragma once

#include "platform/ActingText.h"
#include "platform/FolderAt.h"
#include "platform/MeasuredItem.h"

#include <functional>
#include <memory>
#include <QList>
#include <QString>
#include <QStringList>
#include <sys/stat.h>

class Trash;

// The one way the app moves an item to the Trash or erases it for good: every flow that does
// either hands its plan (the items its measure showed, MeasuredItem) to this class, which checks
// each item again at the moment it acts and acts through file descriptors only. Nothing is ever
// listed here: what appeared since the measure is never touched.
//
// For each item, in order:
// - its root is opened again: with O_NOFOLLOW unless the measure reached it through a link, and
//   only while it is the folder measured (device and inode) and still reached the same way;
// - each name of its relative path is opened from the one above without following a link (a
//   folder swapped for a link since, pointing anywhere, leads nowhere);
// - the item is examined where its folder holds it (fstatat, AT_SYMLINK_NOFOLLOW) and must be
//   the object measured (ItemIdentity::matches); the caller's vet may keep it for a reason of its
//   own;
// - it is moved (Trash::moveEntry, recording its measured path) or erased (Trash::eraseEntry)
//   out of that same open folder, by one rename that takes whatever holds its name by then;
// - what that rename took is checked again where it arrived: the object measured, and for a
//   folder, holding what it held when measured (FolderContents: a file written into it since, or
//   one taken out, keeps the whole folder where it is). Anything else is put back by the Trash.
// Nothing is ever moved or removed by a name after its check: a program that swaps the item for
// something else at any moment loses nothing but the act.
// An item that fails a check stays where it is, with a line "name: reason". An item listed again
// under the path of one acted on earlier in the same call, or lying below one, is passed over
// without a line: it went with it. (Two names of one file are two items: both must go to free
// its blocks.)
//
// Freed counts only blocks that leave the volume's files: an item's blocks, counted where it
// arrived (a folder with everything below it on its file system), each inode once; a file with
// several names frees its blocks only when every one of its names went in this same call.
//
// Runs synchronously on the calling thread; thread-safe as long as the Trash is.
class ItemActor {
public:
    // Checked after an item's identity matched, with the item's index in the list and its status
    // as its folder holds it now: empty when it may go, else the reason it stays.
    using Vet = std::function<QString(qsizetype index, const struct stat&)>;

    struct Options {
        Vet vet = {};
    };

    // What an act came to. acted and reasons hold one entry per item asked for, in order: whether
    // it went, and why not (empty for an item that went or was passed over).
    struct Result {
        QList<bool> acted;
        QStringList reasons;
        int actedCount = 0;
        qint64 freedBytes = 0;
        QStringList failures;    // "name: reason" for each item that stayed, in order
        QStringList leftMounted; // the names of the items refused for a mount at or inside them
    };

    // An item reached as it was measured and checked, for a flow that acts on it with a move of
    // its own (the organizer): the open folder that holds it, its name there and its status; or,
    // when refusal is not empty, why it stays.
    struct Reached {
        // Why it was not reached as measured: the object there is another or changed; a folder
        // on its way (or its root) is not the one measured any more; it is gone; the system's
        // reason (refusal holds its sentence).
        enum class Why { None, Changed, FolderChanged, Gone, System };
        FolderAt::Fd folder;
        QByteArray name;
        struct stat st {};
        Why why = Why::None;
        QString refusal; // the sentence of why, or a flow's own (its vet's)
        bool ok() const { return refusal.isEmpty(); }
        // True when it stays because it is not what was measured, on purpose.
        bool changed() const { return why == Why::Changed || why == Why::FolderChanged; }
    };

    explicit ItemActor(std::shared_ptr<Trash> trash);

    Result moveToTrash(const QList<MeasuredItem>& items) const;
    Result moveToTrash(const QList<MeasuredItem>& items, const Options& options) const;
    // The items must be entries of the Trash's own items folder (their root), as a measure of it
    // recorded them; anything else is refused by the Trash.
    Result erase(const QList<MeasuredItem>& items) const;

    static Reached reach(const MeasuredItem& item);
    // Moves an item reached as it was measured (reach) to the entry `toName` of the open folder
    // `toFolder`, for a flow that moves it within the home (the startup switch's parking move):
    // taken by a rename into a folder of the move's own beside it, checked there as an act on
    // the Trash checks what arrived, then renamed on; what is not the item goes back under the
    // name it was taken from, and nothing is ever moved over what stands at a name. Empty when
    // the item moved; else why it stays (the system's reason for a rename that failed, the
    // changed sentence for something else that held its name). `taken` runs once the item is in
    // the move's folder (tests use it to change the names meanwhile).
    static QString moveWithin(const Reached& reached, const MeasuredItem& item, int toFolder,
                              const QByteArray& toName, const std::function<void()>& taken = {});

    // "<name>: <reason>"
    static QString failureLine(const QString& name, const QString& reason);

private:
    enum class Act { Move, Erase };
    Result act(Act what, const QList<MeasuredItem>& items, const Options& options) const;

    std::shared_ptr<Trash> m_trash;
};
