#include "storage/HomeFolders.h"

#include "storage/ContentClassifier.h"

#include <QDir>
#include <QFileInfo>

HomeFolders::HomeFolders(const HomeLayout& layout) {
    const QString home = QDir::cleanPath(layout.home());
    const std::pair<QString, DiskMapCategory> folders[] = {
        {layout.downloadsDir(), DiskMapCategory::DownloadsLimbo},
        {layout.desktopDir(), DiskMapCategory::DownloadsLimbo},
        {layout.picturesDir(), DiskMapCategory::Media},
        {layout.moviesDir(), DiskMapCategory::Media},
        {layout.musicDir(), DiskMapCategory::Media},
    };
    for (const auto& [path, category] : folders) {
        const QString clean = QDir::cleanPath(path);
        if (!path.isEmpty() && clean != home && QFileInfo(clean).path() == home)
            m_userFolders.insert(QFileInfo(clean).fileName(), category);
    }
}

std::optional<DiskMapCategory> HomeFolders::named(const QString& name) const {
    const auto folder = m_userFolders.constFind(name);
    if (folder != m_userFolders.cend())
        return *folder;
    return ContentClassifier::topLevelName(name);
}

DiskMapCategory HomeFolders::category(const QString& name) const {
    if (const std::optional<DiskMapCategory> category = named(name))
        return *category;
    return ContentClassifier::topLevelCategory<DiskMapCategory>(name);
}
