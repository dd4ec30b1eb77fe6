#include "measuring/MailPlaces.h"

#include "platform/DirectoryWalker.h"

#include <algorithm>
#include <QSet>

namespace {

const QString kSummary = QStringLiteral(".msf");
// Deeper than any folder tree a mail program makes; a tree past it is not searched further.
constexpr int kMaxFolderDepth = 32;

// One folder of mail folders: its stores into `stores`, then the same for each subfolder that is
// not a store itself (an account's folder, "Inbox.sbd" holding Inbox's subfolders). Only the
// folder asked about may be a symlink; a subfolder that became one since it was listed is not
// entered.
void collectStores(const QString& folder, int depth, QStringList& stores) {
    QStringList files, folders;
    DirectoryWalker::Options options;
    options.followRootSymlink = depth == 0;
    DirectoryWalker(options).list(folder, [&](const DirectoryWalker::Entry& e) {
        if (e.depth > 0 && !e.isHidden()) {
            if (e.isFile())
                files.append(e.fileName());
            else if (e.isDirectory())
                folders.append(e.fileName());
        }
        return DirectoryWalker::Action::Continue;
    });
    QSet<QString> summarised;
    for (const QString& name : files) {
        if (name.endsWith(kSummary) && name.size() > kSummary.size())
            summarised.insert(name.chopped(kSummary.size()));
    }
    const QString prefix = folder + QLatin1Char('/');
    for (const QString& name : files) {
        if (name.endsWith(kSummary) || summarised.contains(name))
            stores.append(prefix + name);
    }
    for (const QString& name : folders) {
        if (summarised.contains(name))
            stores.append(prefix + name); // a maildir folder: its messages, one file each
        else if (depth < kMaxFolderDepth)
            collectStores(prefix + name, depth + 1, stores);
    }
}

} // namespace

namespace MailPlaces {

QStringList thunderbirdProfiles(const HomeLayout& layout) {
    const QString folder = layout.map(QStringLiteral("Library/Thunderbird/Profiles"));
    QStringList profiles;
    DirectoryWalker().list(folder, [&](const DirectoryWalker::Entry& e) {
        if (e.depth > 0 && e.isDirectory() && !e.isHidden())
            profiles.append(e.path());
        return DirectoryWalker::Action::Continue;
    });
    std::sort(profiles.begin(), profiles.end());
    return profiles;
}

QStringList all(const HomeLayout& layout) {
    QStringList places;
    for (const Row& row : rows(layout))
        places += row.category.locations;
    places.removeDuplicates();
    return places;
}

QStringList messageStores(const QString& folder) {
    QStringList stores;
    collectStores(folder, 0, stores);
    std::sort(stores.begin(), stores.end());
    return stores;
}

} // namespace MailPlaces
