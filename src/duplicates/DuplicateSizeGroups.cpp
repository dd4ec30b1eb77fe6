#include "duplicates/DuplicateSizeGroups.h"

#include "platform/ParallelLoop.h"

#include <algorithm>

namespace DuplicateSizeGroups {

using DuplicateCandidates::Candidate;
using DuplicateCandidates::Folder;
using DuplicateCandidates::Reading;

Shared shared(std::vector<DuplicateWalk::Found>& lists, int threads) {
    // The candidates stay in the workers' lists; their folders are numbered across all of them.
    // Each worker's files are put in order of size on a thread of their own, then the lists are
    // merged, half of them into the other half at each step.
    Shared out;
    const size_t workers = lists.size();
    std::vector<quint32> firstFolder(workers);
    std::vector<size_t> firstFile(workers + 1, 0);
    for (size_t w = 0; w < workers; ++w) {
        firstFolder[w] = quint32(out.folders.size());
        for (Folder& f : lists[w].folders)
            out.folders.push_back(std::move(f));
        firstFile[w + 1] = firstFile[w] + lists[w].files.size();
    }
    // In order of size, and within a size by file (device, inode), then by folder and name, so
    // the names of one file lie side by side and the first of them is always the same.
    const auto before = [&out](const std::pair<qint64, const Candidate*>& x,
                               const std::pair<qint64, const Candidate*>& y) {
        const Candidate& a = *x.second;
        const Candidate& b = *y.second;
        if (x.first != y.first)
            return x.first < y.first;
        if (a.stamp.identity.device != b.stamp.identity.device)
            return a.stamp.identity.device < b.stamp.identity.device;
        if (a.stamp.identity.inode != b.stamp.identity.inode)
            return a.stamp.identity.inode < b.stamp.identity.inode;
        const std::string& folderA = out.folders[a.folder].path;
        const std::string& folderB = out.folders[b.folder].path;
        return folderA != folderB ? folderA < folderB : a.name < b.name;
    };
    std::vector<std::pair<qint64, const Candidate*>> bySize(firstFile[workers]);
    const auto from = [&bySize, &firstFile](size_t w) {
        return bySize.begin() + qsizetype(firstFile[std::min(w, firstFile.size() - 1)]);
    };
    ParallelLoop::run(workers, threads, [&](size_t w, int) {
        auto to = from(w);
        for (Candidate& c : lists[w].files) {
            c.folder += firstFolder[w];
            *to++ = {c.stamp.identity.size, &c};
        }
        std::sort(from(w), from(w + 1), before);
    });
    for (size_t width = 1; width < workers; width *= 2)
        ParallelLoop::run((workers + 2 * width - 1) / (2 * width), threads, [&](size_t m, int) {
            const size_t low = m * 2 * width;
            std::inplace_merge(from(low), from(low + width), from(low + 2 * width), before);
        });

    // A second name of a file already listed (a hard link, or the same file reached again
    // through a bind mount) is that file again, never a copy of it: only the first of its names
    // is read, and a size is shared only by two files or more.
    const auto repeats = [&bySize](size_t i, size_t start) {
        if (i <= start)
            return false;
        const ItemIdentity& a = bySize[i].second->stamp.identity;
        const ItemIdentity& b = bySize[i - 1].second->stamp.identity;
        return a.device == b.device && a.inode == b.inode;
    };
    const auto files = [&](size_t start, size_t end) {
        size_t n = 0;
        for (size_t i = start; i < end; ++i)
            n += repeats(i, start) ? 0 : 1;
        return n;
    };
    std::vector<std::pair<size_t, size_t>> runs;
    size_t shared = 0;
    for (size_t start = 0, end; start < bySize.size(); start = end) {
        for (end = start + 1; end < bySize.size() && bySize[end].first == bySize[start].first;)
            ++end;
        const size_t n = files(start, end);
        if (n >= 2) {
            runs.emplace_back(start, end);
            shared += n;
        }
    }
    out.readings = std::vector<Reading>(shared);
    out.files.reserve(shared);
    for (const auto& [start, end] : runs)
        for (size_t i = start; i < end; ++i) {
            if (repeats(i, start))
                continue;
            Reading& r = out.readings[out.files.size()];
            r.file = bySize[i].second;
            out.files.push_back(&r);
        }
    return out;
}

} // namespace DuplicateSizeGroups
