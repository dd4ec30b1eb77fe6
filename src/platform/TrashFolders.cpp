#include "platform/TrashFolders.h"
#include "platform/FreedesktopTrash.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace TrashFolders {

void sweepOrphanRecords(int files, int info) {
    const int fd = ::openat(info, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    const time_t before = ::time(nullptr) - 10 * 60;
    static constexpr char suffix[] = ".trashinfo";
    const size_t suffixLength = sizeof(suffix) - 1;
    while (const dirent* d = ::readdir(dir)) {
        const size_t length = std::strlen(d->d_name);
        if (length <= suffixLength || std::strcmp(d->d_name + length - suffixLength, suffix) != 0)
            continue;
        const std::string item(d->d_name, length - suffixLength);
        struct stat record;
        struct stat entry;
        if (::fstatat(::dirfd(dir), d->d_name, &record, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(record.st_mode) && record.st_mtime < before &&
            ::fstatat(files, item.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
            ::unlinkat(::dirfd(dir), d->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace TrashFolders

QByteArray FreedesktopTrash::candidateName(const QByteArray& fileName, int attempt) {
    const QByteArray number = attempt > 1 ? '.' + QByteArray::number(attempt) : QByteArray();
    // The extension: the last dot part when short, with a short part before it ("tar" of
    // "tar.gz"); a leading dot starts a hidden name, not an extension.
    qsizetype dot = fileName.lastIndexOf('.');
    if (dot <= 0 || dot == fileName.size() - 1 || fileName.size() - dot - 1 > 16)
        dot = -1;
    if (dot > 0) {
        const qsizetype before = fileName.lastIndexOf('.', dot - 1);
        if (before > 0 && dot - before - 1 >= 1 && dot - before - 1 <= 4)
            dot = before;
    }
    QByteArray stem = dot > 0 ? fileName.left(dot) : fileName;
    QByteArray extension = dot > 0 ? fileName.mid(dot) : QByteArray();
    qsizetype room = maxItemNameBytes - number.size() - extension.size();
    if (stem.size() <= room)
        return stem + number + extension;
    if (room < 16) {
        // Keeping the extension would leave almost nothing of the name itself.
        stem = fileName;
        extension.clear();
        room = maxItemNameBytes - number.size();
    }
    // Never inside a UTF-8 character: a cut before continuation bytes moves back to their lead
    // byte, at most three bytes away. Bytes that are no UTF-8 (continuation bytes with no lead
    // byte) are cut where the room ends, so the stem never shrinks to nothing and the name
    // never turns into a hidden one made of its number or extension (".2", ".pdf").
    const auto continuation = [&](qsizetype i) { return (uchar(stem.at(i)) & 0xC0) == 0x80; };
    qsizetype lead = room;
    while (lead > 0 && room - lead < 3 && continuation(lead))
        --lead;
    const qsizetype cut = lead > 0 && uchar(stem.at(lead)) >= 0xC0 ? lead : room;
    return stem.left(cut) + number + extension;
}
