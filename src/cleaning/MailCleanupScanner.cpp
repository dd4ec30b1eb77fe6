#include "cleaning/CleanupScanner.h"
#include "measuring/MailPlaces.h"

#include <QFileInfo>

MailCleanupScanner::MailCleanupScanner(const HomeLayout& layout, Deps deps, QObject* parent)
    : CleanupScanner(locations(layout), std::move(deps), parent), m_layout(layout) {}

void MailCleanupScanner::scan() {
    setCategories(locations(m_layout));
    CleanupScanner::scan();
}

QStringList MailCleanupScanner::existingLocations(const QStringList& paths) {
    QStringList out;
    for (const QString& p : paths) {
        if (QFileInfo::exists(p))
            out.append(p);
    }
    return out;
}

QList<CleanCategory> MailCleanupScanner::locations(const HomeLayout& layout) {
    QList<CleanCategory> table;
    for (MailPlaces::Row& row : MailPlaces::rows(layout)) {
        QStringList present = existingLocations(row.category.locations);
        if (row.takes == MailPlaces::Takes::MessageStores) {
            QStringList stores;
            for (const QString& place : present)
                stores += MailPlaces::messageStores(place);
            present = stores;
        }
        if (present.isEmpty())
            continue;
        row.category.locations = present;
        table.append(std::move(row.category));
    }
    return CleanCategories::withIgnoredVariables(layout, std::move(table));
}
