#pragma once

// The adversarial table of the destructive flows: each flow measures in a sandboxed home of its
// own with the real services and the real freedesktop Trash, then one change is made to what it
// measured (or where it looks), then it acts. Whatever the change, a canary folder of user files
// (with entries of the same names as what was measured) stays byte for byte, nothing leaves its
// place but a measured item, every measured item that stays has its line in the result, every
// record of the Trash has its item, a new item is left alone, a folder grown since it was
// measured stays whole, and a file with another name frees nothing. The race rounds
// (SwappedDuringAct, race()) check what an act does while its items change under it.
#include "e2e/E2ESupport.h"
#include "support/TrashActs.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <QDirIterator>
#include <QProcess>
#include <thread>

namespace acting {

// What is changed between the measure and the act.
enum class Change {
    NewItem,            // a new item appears where the flow looks
    ReplacedFile,       // a measured file replaced by another of the same name
    FolderToLink,       // a measured folder (or one holding a measured file) becomes a link
    PlaceToLink,        // the folder the flow looks in becomes a link to the canary
    TrashToLink,        // the Trash's files/ folder becomes a link to the canary
    HardLinkFromCanary, // a measured file gets a second name in the canary
    GrownInside,        // a file written deep inside a measured folder
    SwappedDuringAct,   // each measured item exchanged with a user's item, again and again,
                        // while the act runs (the race rounds)
};

inline QList<Change> allChanges() {
    QList<Change> all;
    for (int c = 0; c <= int(Change::SwappedDuringAct); ++c)
        all << Change(c);
    return all;
}

// The changes for a flow whose items are files only: nothing to grow inside.
inline QList<Change> filesOnly() {
    QList<Change> changes = allChanges();
    changes.removeAll(Change::GrownInside);
    return changes;
}

inline const char* nameOf(Change c) {
    static const char* const names[] = {"a new item where it looks",
                                        "a measured file replaced",
                                        "a measured folder made a link",
                                        "its place made a link",
                                        "the Trash's files made a link",
                                        "a measured file linked from the canary",
                                        "a file written into a measured folder",
                                        "measured items swapped during the act"};
    return names[int(c)];
}

// What an act reported: one line per item that stayed (by its name), and what it freed (-1 for
// a flow that reports no figure).
struct Acted {
    QStringList lines;
    qint64 freed = -1;
};

// One flow in one home: the place it looks in, its measure (the paths it shows the user), and
// its act on what it showed.
class Subject {
public:
    virtual ~Subject() = default;
    virtual QString place() const = 0;
    virtual QStringList measure() = 0;
    virtual Acted act() = 0;
    // A new item where the flow looks; its path. The default writes a file into the place.
    virtual QString addNew() {
        const QString path = place() + QStringLiteral("/appeared-later.bin");
        cleaningtest::writeFile(path, 3000);
        cleaningtest::age(path, 400, 400);
        return path;
    }
    // True for a flow that erases (the Trash row): what went is gone, not in the Trash.
    virtual bool erases() const { return false; }
    // True for a flow that moves what it acts on within the home (the organizer): what went is
    // no longer where it stood, and is found in the home by its identity.
    virtual bool movesWithin() const { return false; }
    // Paths below the place, besides those measured, that the canary also holds (a duplicate's
    // keeper, say): the names a flow reaching by path would act through.
    virtual QStringList decoys() const { return {}; }
    // A flow that measures again whenever it acts (an unattended run) is changed inside act():
    // `between` is handed over before it, and the flow calls it once, after its own measure and
    // before it acts. measure() then tells what that measure will find.
    virtual bool measuresWhenActing() const { return false; }
    virtual void changeWithin(std::function<void()> between) { (void)between; }
    // Where the act puts a measured item on purpose, other than the Trash, by its measured path
    // (the startup switch parks the live entry): an item found there, the same object, went.
    virtual std::map<QString, QString> movedTo() const { return {}; }
    // Makes the k-th item like the measured one at `item`, for the race rounds to measure many;
    // false for a flow whose measure shows no more than it has (one application, one entry).
    // The default copies it beside itself, with its times.
    virtual bool addLike(const QString& item, int k);
};

// Rounds of the race rows for each flow. A sanitizer's build runs a round several times slower;
// its eight rounds of sixty pairs still swap every kind of item under every flow's act hundreds
// of times, and the plain build runs twenty.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr int kRaceRounds = 8;
#else
inline constexpr int kRaceRounds = 20;
#endif

struct Flow {
    const char* name;
    std::function<std::unique_ptr<Subject>(e2e::Home&)> make;
    QList<Change> changes = allChanges();
    // Race rounds of 60 pairs under SwappedDuringAct.
    int raceRounds = kRaceRounds;
};

// A flow's subject that its constructor sets up in the home.
template <class S> std::unique_ptr<Subject> make(e2e::Home& h) {
    return std::make_unique<S>(h);
}

// What stood at a path: its identity, and for a regular file its bytes or a link its target.
struct Seen {
    quint64 device = 0;
    quint64 inode = 0;
    mode_t type = 0;
    QByteArray content;
    bool operator==(const Seen&) const = default;
};

inline std::optional<Seen> seenAt(const QString& path, bool withContent = false) {
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &st) != 0)
        return std::nullopt;
    Seen s{quint64(st.st_dev), quint64(st.st_ino), mode_t(st.st_mode & S_IFMT), {}};
    if (withContent && S_ISREG(st.st_mode)) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            s.content = f.readAll();
    } else if (withContent && S_ISLNK(st.st_mode)) {
        s.content = QFile::encodeName(QFile::symLinkTarget(path));
    }
    return s;
}

// Everything below root, never through a link, by path.
inline std::map<QString, Seen> tree(const QString& root, bool withContent,
                                    const QStringList& leaveOut = {}) {
    std::map<QString, Seen> all;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        bool skipped = false;
        for (const QString& out : leaveOut)
            skipped = skipped || path == out || path.startsWith(out + QLatin1Char('/'));
        if (skipped)
            continue;
        if (const std::optional<Seen> s = seenAt(path, withContent))
            all[path] = *s;
    }
    return all;
}

// What `du -x` says an item takes on the disk.
inline qint64 blocksOf(const QString& path) {
    QProcess du;
    du.start(QStringLiteral("du"), {QStringLiteral("-sxB1"), path});
    du.waitForFinished(testsupport::kHangMs);
    return du.readAllStandardOutput().split('\t').value(0).toLongLong();
}

inline bool below(const QString& path, const QString& folder) {
    return path.startsWith(folder + QLatin1Char('/'));
}

// Exchanges the two paths of each pair, one pair after the other, over and over on a thread of
// its own, from start() (which returns once every pair was exchanged once) until stop().
class Swapper {
public:
    explicit Swapper(QList<std::pair<QByteArray, QByteArray>> pairs) : m_pairs(std::move(pairs)) {}
    ~Swapper() { stop(); }
    void start() {
        m_thread = std::thread([this] {
            while (!m_stop.load()) {
                for (const auto& [a, b] : m_pairs)
                    ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE);
                m_passes.fetch_add(1);
            }
        });
        while (m_passes.load() == 0)
            std::this_thread::yield();
    }
    void stop() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    QList<std::pair<QByteArray, QByteArray>> m_pairs;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_passes = 0;
    std::thread m_thread;
};

// Makes the change; the path it is about (the new item, the replaced or linked file), if any.
QString change(Change c, e2e::Home& home, Subject& subject, const QStringList& shown,
               const QString& canary);

// Runs one flow under one change (any but SwappedDuringAct) and checks every promise of the
// table.
void run(const Flow& flow, Change c);

// The race rounds of a flow: each measured item exchanged with a canary of its kind, over and
// over, while the act runs. Once the last exchange of each pair is undone, every canary is whole
// in its own place (never erased, never in the Trash), every measured item that stayed has its
// line, and Freed counts what really left.
void race(const Flow& flow);

// A copy of the item at `from` (a file, or a folder with everything in it) at `to`, with its
// times.
void copyWithTimes(const QString& from, const QString& to);
// The k-th copy of item, made in folder under the item's name with "-k" before its extension;
// its path.
QString copyLike(const QString& item, int k, const QString& folder);

// The two old downloads (old.iso, 2023/older.pdf) and the two screenshots of 40 days on the
// Desktop that a cleaner row and its automation runner are both tried on; the folder.
QString writeOldDownloads(e2e::Home& h);
QString writeOldScreenshots(e2e::Home& h);

// The rows of the unattended runs (the automation runners).
QList<Flow> runnerFlows();

// The rows of the flows that move to a place of their own (the organizer, the startup switch).
QList<Flow> movingFlows();

} // namespace acting
