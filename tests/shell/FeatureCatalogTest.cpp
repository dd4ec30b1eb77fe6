#include "platform/SymbolIcons.h"
#include "shell/QKFeature.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QSet>

namespace {

QStringList ids(const QList<const QKFeature*>& features) {
    return testsupport::strings(features, &QKFeature::id);
}

} // namespace

TEST(FeatureCatalog, RecordsKeepTheirInvariants) {
    static const QRegularExpression idShape(QStringLiteral("^[a-z]+(-[a-z]+)*$"));
    QSet<QString> seen;
    for (const QKFeature& f : QKFeature::all()) {
        SCOPED_TRACE(f.id.toStdString());
        EXPECT_TRUE(idShape.match(f.id).hasMatch());
        EXPECT_FALSE(seen.contains(f.id));
        seen.insert(f.id);
        EXPECT_TRUE(SymbolIcons::resolves(f.icon)) << f.icon.toStdString();
        QSet<QString> phrases;
        for (const QString& t : f.triggers) {
            EXPECT_EQ(t, t.toLower());
            EXPECT_EQ(t, t.trimmed());
            EXPECT_FALSE(phrases.contains(t)) << t.toStdString();
            phrases.insert(t);
        }
    }
}

TEST(CapabilityGroup, RawValuesTitlesAndRanks) {
    const struct {
        const char* raw;
        const char* title;
        int rank;
    } rows[] = {
        {"tamsoCore", "Pendrel", 0},
        {"storage", "Storage Intelligence", 1},
        {"applications", "Application Intelligence", 2},
        {"developer", "Developer Centre", 3},
        {"privacy", "Privacy Centre", 4},
        {"performance", "Performance", 5},
        {"automation", "Automation", 6},
        {"reports", "Reports", 7},
        {"more", "More", 99},
    };
    const QList<QKCapabilityGroup>& cases = allCases<QKCapabilityGroup>();
    ASSERT_EQ(cases.size(), std::size(rows));
    for (qsizetype i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(rawValue(cases.at(i)), QLatin1String(rows[i].raw));
        EXPECT_EQ(title(cases.at(i)), QLatin1String(rows[i].title));
        EXPECT_EQ(rank(cases.at(i)), rows[i].rank);
        EXPECT_EQ(fromRawValue<QKCapabilityGroup>(QLatin1String(rows[i].raw)), cases.at(i));
    }
    EXPECT_FALSE(fromRawValue<QKCapabilityGroup>("More").has_value()); // a title, not a raw value
    EXPECT_FALSE(fromRawValue<QKCapabilityGroup>("Storage").has_value());
    EXPECT_FALSE(fromRawValue<QKCapabilityGroup>("").has_value());
}

// A stored order or an old message names a section by its title or a title it had before.
TEST(FeatureCatalog, LookupTakesIdsAndResolveTakesTitles) {
    ASSERT_NE(QKFeature::lookup("disk"), nullptr);
    EXPECT_EQ(QKFeature::lookup("disk")->title, "Storage");
    EXPECT_EQ(QKFeature::lookup("Disk and Cleaner"), nullptr);
    EXPECT_EQ(QKFeature::lookup("Disk"), nullptr);
    const struct {
        const char* title;
        const char* id; // null: none
    } rows[] = {{"Storage", "disk"},
                {"Disk and Cleaner", "disk"},
                {"Disk & Cleaner", "disk"},
                {"Dashboard", "dashboard"},
                {"Pendrel AI", "tamso"},
                {"Pendrel", "tamso"},
                {"Folders", "folders"},
                {"Duplicates", "duplicates"},
                {"Uninstaller", "uninstaller"},
                {"Subscription Intelligence", "subscriptions"},
                {"Dev Cleanup", "devclean"},
                {"Developer Cleanup", "devclean"},
                {"Vault", "vault"},
                {"Weekly Health Report", "health-report"},
                {"disk", nullptr}, // an id is not a title
                {"Storage ", nullptr},
                {"storage", nullptr},
                {"", nullptr}};
    for (const auto& r : rows)
        EXPECT_EQ(QKFeature::resolve(r.title), r.id ? QKFeature::lookup(r.id) : nullptr) << r.title;
}

TEST(FeatureCatalog, GroupsFollowAGivenOrderThenTheCatalog) {
    EXPECT_EQ(ids(QKFeature::features(QKCapabilityGroup::Storage,
                                      {"folders", "no-such-id", "dashboard"})),
              QStringList({"folders", "disk", "duplicates"}));
    EXPECT_EQ(ids(QKFeature::features(QKCapabilityGroup::Reports, {})),
              QStringList({"health-report"}));
    EXPECT_EQ(ids(QKFeature::features(QKCapabilityGroup::Storage, {"duplicates", "duplicates"})),
              QStringList({"duplicates", "duplicates", "disk", "folders"}));
    EXPECT_EQ(ids(QKFeature::features(QKCapabilityGroup::More, {"about"})),
              QStringList({"about", "tweaks"}));
}
