#include "platform/TrashFolders.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace TrashFolders {

Private::Private(int trash) : m_trash(trash) {
    static std::atomic<quint64> counter{0};
    for (int attempt = 0; attempt < 100 && !m_fd; ++attempt) {
        m_name = ".erasing-" + QByteArray::number(qint64(::getpid())) + '-' +
                 QByteArray::number(counter.fetch_add(1)) + '-' +
                 QByteArray::number(quint64(std::rand()), 36);
        if (::mkdirat(trash, m_name.constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return;
        }
        m_fd = FolderAt::Fd(
            ::openat(trash, m_name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!m_fd)
            ::unlinkat(trash, m_name.constData(), AT_REMOVEDIR);
    }
}

Private::~Private() {
    if (m_fd && !m_kept)
        ::unlinkat(m_trash, m_name.constData(), AT_REMOVEDIR);
}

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
