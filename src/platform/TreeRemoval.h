#pragma once

#include <functional>
#include <QByteArray>
#include <QStringList>
#include <string>
#include <sys/stat.h>

// Removes an entry of an open folder for good, a folder with everything below it, through
// descriptors only: each folder is opened from the one above by name without following a link,
// listed through its own descriptor and emptied before it is removed, so no path a link could
// redirect is ever used. Symlinks are unlinked, never followed, and a folder that is a mount
// point or lies on another file system is never entered. A folder of the user's own gets its
// owner's read, write and search permissions back first (chmod u+rwx through its descriptor),
// as the user could give them; a folder of anyone else keeps its mode.
class TreeRemoval {
public:
    // The file system a path is on, given the device its stat reported.
    using DeviceOf = std::function<quint64(const QByteArray& path, quint64 statDevice)>;
    // Whether this process may list and empty a folder of this status.
    using MayEmpty = std::function<bool(const struct stat&)>;

    // What stayed of a removal.
    struct Outcome {
        int firstError = 0;     // 0 when everything went
        bool crossed = false;   // a folder of another file system or a mount point was met
        bool itemStays = false; // the entry itself stayed for a reason of its own
        QStringList left;       // the first entries below it that stayed, relative to it
        int leftCount = 0;
        bool complete() const { return firstError == 0 && !crossed; }
    };

    TreeRemoval(DeviceOf deviceOf, MayEmpty mayEmpty)
        : m_deviceOf(std::move(deviceOf)), m_mayEmpty(std::move(mayEmpty)) {}

    // Removes the entry `name` of the open folder parentFd, whose path is shownAs (for deviceOf
    // and the names of what stayed), staying on the file system `device`. The removal goes on
    // past errors so as much as possible is gone, and notes each entry that stayed. With
    // `expected`, the entry is removed only as that object (device, inode and type): a folder is
    // emptied only through a descriptor that names it, a file examined just before its unlink;
    // otherwise it stays whole (itemStays, ESTALE).
    Outcome remove(int parentFd, const QByteArray& name, const QByteArray& shownAs, quint64 device,
                   const struct stat* expected = nullptr) const;

private:
    struct Removal;
    int removeTree(Removal& removal, int parentFd, const char* name) const;
    int openToEmpty(int at, int parentFd, const char* name, struct stat& st) const;

    DeviceOf m_deviceOf;
    MayEmpty m_mayEmpty;
};
