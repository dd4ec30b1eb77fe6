#pragma once

#include "platform/HomeLayout.h"
#include "storage/ContentCategory.h"
#include "storage/DiskMapCategory.h"

#include <optional>
#include <QHash>
#include <QString>

// The folders directly in the home that are one category whatever they hold: the one table the
// disk map and the folder browser both read for the items of home, so a folder of home shows the
// same category on both. It holds the names the category tables were written with
// (ContentClassifier::topLevelName: Downloads, Desktop, Pictures, Movies, Music and Library) and
// the layout's user folders that lie directly in the home, by their names here (Videos, or a
// translated Downloads). Any other item of home goes by the keyword rule.
//
// On the disk map every folder of home this table gives a category keeps it whatever its contents
// weigh in favour of; one it leaves unknown takes the category of (nearly) all its tiles
// (MapNodes::wholeCategory), as the legend inside it shows, while the folder browser, which does
// not measure contents, keeps it unknown. Deeper folders take their biggest category among their
// children when their name says nothing. A plain value.
class HomeFolders {
public:
    // The fixed names only.
    HomeFolders() = default;
    // The fixed names and the layout's user folders directly in its home; a user folder that is
    // the home itself or lies elsewhere is not an item of home and is left out.
    explicit HomeFolders(const HomeLayout& layout);

    // The category of an item of home the table names (whole names, case-sensitive); nothing for
    // any other name.
    std::optional<DiskMapCategory> named(const QString& name) const;
    // The category of an item of home: named(), else the keyword rule, else unknown.
    DiskMapCategory category(const QString& name) const;
    ContentCategory contentCategory(const QString& name) const {
        return ::contentCategory(category(name));
    }

private:
    QHash<QString, DiskMapCategory> m_userFolders;
};
