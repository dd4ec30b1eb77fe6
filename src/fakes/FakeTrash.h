#pragma once

#include "platform/NativePath.h"
#include "platform/Trash.h"
#include "platform/TreeRemoval.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <sys/stat.h>

// A Trash in a folder of the test's choosing: items are renamed out of the open folder they are
// handed in into <folder>/files (numbered when a name is taken) and every move and erase is
// recorded by the path recorded for it. Paths listed in failures fail with their message and
// stay where they are, which is how tests reach "permission denied" while running as root. An
// erase takes an item only out of the items folder itself, as the real Trash does.
class FakeTrash : public Trash {
public:
    explicit FakeTrash(QString trashDir) : m_dir(QDir::cleanPath(trashDir)) {}

    [[nodiscard]] bool moveEntry(int folder, const QByteArray& name, const struct stat&,
                                 const QString& sourcePath, const Check& check,
                                 QString* error) override {
        QMutexLocker guard(&m_lock);
        const QString source = QDir::cleanPath(sourcePath);
        if (m_failures.contains(source) || !m_refuseAll.isEmpty())
            return fail(error, m_refuseAll.isEmpty() ? m_failures.value(source) : m_refuseAll);
        const QString target = freeTarget(QFileInfo(source).fileName());
        const QByteArray targetName = NativePath::encode(QFileInfo(target).fileName());
        const int files = ::open(NativePath::encode(itemsFolder()).constData(),
                                 O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (files < 0 || ::renameat(folder, name.constData(), files, targetName.constData()) != 0) {
            const int e = errno;
            if (files >= 0)
                ::close(files);
            return fail(error, QString::fromLocal8Bit(std::strerror(e)));
        }
        // As the real Trash: what arrived is checked there and put back when it is not the item.
        const int arrived =
            ::openat(files, targetName.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        const QString refusal = check && arrived >= 0 ? check(arrived) : QString();
        if (arrived >= 0)
            ::close(arrived);
        if (!refusal.isEmpty()) {
            (void)::renameat(files, targetName.constData(), folder, name.constData());
            ::close(files);
            return fail(error, refusal);
        }
        ::close(files);
        m_moved.append(source);
        m_trashedAs.insert(source, target);
        return true;
    }

    QString itemsFolder() const override { return m_dir + QStringLiteral("/files"); }

    [[nodiscard]] bool eraseEntry(int folder, const QByteArray& name, const Check& check,
                                  QString* error) override {
        QMutexLocker guard(&m_lock);
        const QString item = itemsFolder() + QLatin1Char('/') + NativePath::decode(name);
        struct stat own;
        struct stat given;
        if (::lstat(NativePath::encode(itemsFolder()).constData(), &own) != 0 ||
            !S_ISDIR(own.st_mode) || ::fstat(folder, &given) != 0 || own.st_dev != given.st_dev ||
            own.st_ino != given.st_ino)
            return fail(error, notTheTrashText());
        if (m_failures.contains(item))
            return fail(error, m_failures.value(item));
        const int entry = ::openat(folder, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        const QString refusal = check && entry >= 0 ? check(entry) : QString();
        if (entry >= 0)
            ::close(entry);
        if (!refusal.isEmpty())
            return fail(error, refusal);
        const TreeRemoval removal({}, {});
        if (!removal.remove(folder, name, NativePath::encode(itemsFolder()), quint64(own.st_dev))
                 .complete())
            return fail(error, QStringLiteral("Could not remove"));
        m_erased.append(item);
        return true;
    }

    // The next move or erase of path fails with this message.
    void failFor(const QString& path, const QString& message) {
        QMutexLocker guard(&m_lock);
        m_failures.insert(QDir::cleanPath(path), message);
    }
    // Every move from now on fails with this message (empty: moves work again).
    void refuseAll(const QString& message) {
        QMutexLocker guard(&m_lock);
        m_refuseAll = message;
    }
    QStringList moved() const {
        QMutexLocker guard(&m_lock);
        return m_moved;
    }
    QStringList erased() const {
        QMutexLocker guard(&m_lock);
        return m_erased;
    }
    // Where a moved path went, or empty.
    QString trashedAs(const QString& path) const {
        QMutexLocker guard(&m_lock);
        return m_trashedAs.value(QDir::cleanPath(path));
    }

private:
    static bool fail(QString* error, const QString& reason) {
        if (error)
            *error = reason;
        return false;
    }
    // A name in the items folder that nothing holds yet; the folder is made.
    QString freeTarget(const QString& fileName) const {
        QDir().mkpath(itemsFolder());
        QString target = itemsFolder() + QLatin1Char('/') + fileName;
        for (int n = 2; QFileInfo(target).exists() || QFileInfo(target).isSymLink(); ++n)
            target =
                itemsFolder() + QLatin1Char('/') + fileName + QLatin1Char('.') + QString::number(n);
        return target;
    }

    QString m_dir;
    mutable QMutex m_lock;
    QHash<QString, QString> m_failures;
    QString m_refuseAll;
    QStringList m_moved;
    QStringList m_erased;
    QHash<QString, QString> m_trashedAs;
};
