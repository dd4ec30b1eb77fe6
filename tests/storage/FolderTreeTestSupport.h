#pragma once

// What the folder-tree tests share: the names of a listing, one listed item, waits for a tree to
// settle and for the pool to hand back everything it was given, and gates for its tools.
#include "shell/WorkPools.h"
#include "storage/FolderTree.h"
#include "support/TestSupport.h"

#include <condition_variable>
#include <mutex>
#include <QCoreApplication>
#include <QStringList>
#include <set>

namespace foldertreetest {

using Entry = FolderTree::Entry;

inline QStringList names(const QList<Entry>& entries) {
    return testsupport::strings(entries, &Entry::name);
}

// One item as a listing hands it over, its size both allocated and apparent.
inline FolderTree::Listed listed(const QString& name, const QString& path, bool isDirectory,
                                 qint64 bytes = 0) {
    FolderTree::Listed item;
    item.name = name;
    item.path = path;
    item.isDirectory = isDirectory;
    item.allocatedBytes = bytes;
    item.sizeBytes = bytes;
    return item;
}

// Whether the tree has listed its folder and measured every row (false only once the hang guard
// passed).
inline bool settled(const FolderTree& tree) {
    return testsupport::waitFor([&] { return !tree.isListing() && tree.measuringCount() == 0; });
}

// Lets every job already handed to the pool finish and deliver.
inline void drain() {
    WorkPools::waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A gate that measurement or listing calls wait at until the test opens it for their path.
class Gates {
public:
    void open(const QString& path) {
        std::lock_guard lock(m_mutex);
        m_open.insert(path);
        m_changed.notify_all();
    }
    void openAll() {
        std::lock_guard lock(m_mutex);
        m_all = true;
        m_changed.notify_all();
    }
    void wait(const QString& path) {
        std::unique_lock lock(m_mutex);
        m_reached.insert(path);
        m_changed.wait(lock, [&] { return m_all || m_open.count(path) > 0; });
    }
    // Whether a call has arrived at the gate of this path.
    bool reached(const QString& path) {
        std::lock_guard lock(m_mutex);
        return m_reached.count(path) > 0;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<QString> m_open;
    std::set<QString> m_reached;
    bool m_all = false;
};

} // namespace foldertreetest
