#include "storage/OrganizerKinds.h"

#include <QHash>
#include <QSet>

namespace OrganizerKinds {

namespace {

// The kind folders by extension (lower case). Linux's installers and disk images stand beside the
// dmg and pkg, and a compressed tarball's two extensions are one ("tar.xz").
const QHash<QString, QString>& kindTable() {
    static const QHash<QString, QString> kinds = [] {
        QHash<QString, QString> table;
        const auto add = [&table](const char* kind, std::initializer_list<const char*> exts) {
            for (const char* e : exts)
                table.insert(QString::fromLatin1(e), QString::fromLatin1(kind));
        };
        add("Images", {"png", "jpg", "jpeg", "gif", "heic", "webp", "tiff", "bmp"});
        add("Video", {"mp4", "mov", "m4v", "avi", "mkv"});
        add("Audio", {"mp3", "m4a", "wav", "aac", "flac"});
        add("Documents", {"pdf", "doc", "docx", "txt", "rtf", "pages", "md", "csv", "xls", "xlsx",
                          "ppt", "pptx"});
        add("Installers and archives",
            {"dmg", "pkg", "zip", "gz", "tar", "rar", "7z", "iso", "deb", "rpm", "appimage",
             "flatpakref", "snap", "tgz", "tar.gz", "tar.xz", "tar.bz2", "tar.zst"});
        return table;
    }();
    return kinds;
}

// The extensions filed under "Other" by runs made before they had a kind of their own: a move
// of such a file into Other/ is still one a run made, and can be undone.
bool wasOther(const QString& extension) {
    static const QSet<QString> added = {QStringLiteral("iso"),        QStringLiteral("deb"),
                                        QStringLiteral("rpm"),        QStringLiteral("appimage"),
                                        QStringLiteral("flatpakref"), QStringLiteral("tgz"),
                                        QStringLiteral("tar.xz"),     QStringLiteral("tar.bz2"),
                                        QStringLiteral("tar.zst"),    QStringLiteral("snap")};
    return added.contains(extension);
}

// The lower-cased extension the kind is read from: the last two parts when the table knows them
// together ("tar.xz"), else the last one; empty without one.
QString kindExtension(const QString& fileName) {
    const QString lower = fileName.toLower();
    const qsizetype last = lower.lastIndexOf(QLatin1Char('.'));
    if (last < 0)
        return QString();
    if (last > 0) {
        const qsizetype before = lower.lastIndexOf(QLatin1Char('.'), last - 1);
        if (before > 0 && kindTable().contains(lower.mid(before + 1)))
            return lower.mid(before + 1);
    }
    return lower.mid(last + 1);
}

} // namespace

QString folderOf(const QString& fileName) {
    return kindTable().value(kindExtension(fileName), QStringLiteral("Other"));
}

QStringList foldersOf(const QString& fileName) {
    const QString kind = folderOf(fileName);
    if (wasOther(kindExtension(fileName)))
        return {kind, QStringLiteral("Other")};
    return {kind};
}

} // namespace OrganizerKinds
