#include "apps/AppsHubText.h"
#include "apps/AppsTestSupport.h"
#include "apps/AppUninstaller.h"
#include "apps/InstalledAppListModel.h"
#include "apps/StartupItem.h"
#include "apps/StartupItemsText.h"
#include "apps/SubscriptionsText.h"
#include "apps/Tweak.h"
#include "apps/TweaksText.h"
#include "apps/UninstallerText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using appstest::names;

namespace {

InstalledApp named(const QString& name) {
    InstalledApp app;
    app.id = QStringLiteral("/Applications/") + name + QStringLiteral(".app");
    app.name = name;
    app.url = QUrl::fromLocalFile(app.id);
    app.bundleID = QStringLiteral("com.example.") + name.toLower();
    return app;
}

} // namespace

TEST(UninstallerText, FiltersByNameAloneAsTyped) {
    const QList<InstalledApp> apps = {named("Editor"), named("Photo Booth"), named("zed"),
                                      named("Calendar")};
    EXPECT_EQ(names(UninstallerText::filteredApps(apps, "")), names(apps));
    EXPECT_EQ(names(UninstallerText::filteredApps(apps, " ")), QStringList({"Photo Booth"}));
    EXPECT_EQ(names(UninstallerText::filteredApps(apps, "ED")), QStringList({"Editor", "zed"}));
    EXPECT_TRUE(UninstallerText::filteredApps(apps, "com.example").isEmpty());
    EXPECT_TRUE(UninstallerText::filteredApps(apps, "xyz").isEmpty());
}

// The counts 0, 1 and 2 are UninstallerView.TicksMoveTheTotalAndConfirmingWritesTheResultLine's.
TEST(UninstallerText, ConfirmationTitleCountsTickedItems) {
    EXPECT_EQ(UninstallerText::confirmTitle(std::nullopt, 3), "Uninstall?");
    EXPECT_EQ(UninstallerText::confirmTitle(QStringLiteral("50%1 Off"), 2),
              "Uninstall 50%1 Off and 2 leftover items?");
}

TEST(UninstallerText, ResultLinesFollowTheOutcome) {
    EXPECT_EQ(UninstallerText::resultText({52'400'000, {}, true}, "Editor"),
              "Removed Editor · freed 52.4 MB");
    EXPECT_EQ(UninstallerText::resultText({52'400'000, {"a.plist", "b"}, true}, "Editor"),
              "Removed Editor · 2 leftover item(s) skipped");
    EXPECT_EQ(UninstallerText::resultText({0, {"Editor"}, false}, "Editor"),
              "Couldn't remove Editor. It may still be open, or need admin permission. Quit it "
              "fully and try again.");
    // A refusal the system's rights or an open app explain keeps that advice; any other names
    // its own cause.
    EXPECT_EQ(
        UninstallerText::resultText({0, {"Editor"}, false, {"Device or resource busy"}}, "Editor"),
        "Couldn't remove Editor. It may still be open, or need admin permission. Quit it "
        "fully and try again.");
    EXPECT_EQ(UninstallerText::resultText(
                  {0, {"Editor"}, false, {"Another folder is mounted there"}}, "Editor"),
              "Couldn't remove Editor: another folder is mounted there.");
    EXPECT_EQ(UninstallerText::resultText(
                  {9'000, {"a.plist", "b"}, true, {"No such file or directory", "x"}}, "Editor"),
              "Removed Editor · 2 leftover item(s) skipped · a.plist: No such file or directory, "
              "and 1 more");
    EXPECT_EQ(UninstallerText::resultText({0, {"No app selected."}, false}, "app"),
              "Couldn't remove app. It may still be open, or need admin permission. Quit it "
              "fully and try again.");
    EXPECT_EQ(UninstallerText::uninstallButton(1'000'000, 500'000), "Uninstall · 1.5 MB");
    EXPECT_EQ(UninstallerText::uninstallButton(0, 0), "Uninstall · Zero KB");
}

TEST(UninstallerText, LeftoverRowsAndIdentityLines) {
    LeftoverItem item;
    item.path = QStringLiteral("/home/u/.cache/com.example.editor");
    item.category = QStringLiteral("Caches");
    EXPECT_EQ(UninstallerText::leftoverDetail(item), "Caches · /home/u/.cache/com.example.editor");
    EXPECT_EQ(item.fileName(), "com.example.editor");
    EXPECT_EQ(UninstallerText::leftoverMeta(LeftoverItem::Confidence::High),
              "Matched to this app.");
    EXPECT_EQ(UninstallerText::leftoverMeta(LeftoverItem::Confidence::Low),
              "Name match only — check before removing.");
    EXPECT_EQ(UninstallerText::leftoverSafety(LeftoverItem::Confidence::High), TamsoSafety::Safe);
    EXPECT_EQ(UninstallerText::leftoverSafety(LeftoverItem::Confidence::Low),
              TamsoSafety::CheckFirst);
    InstalledApp app = named("Editor");
    EXPECT_EQ(UninstallerText::identityLine(app), "com.example.editor");
    app.bundleID.reset();
    EXPECT_EQ(UninstallerText::identityLine(app), "/Applications/Editor.app");
}

TEST(AppsHubText, CardsLeadWhereTheirTitlesSay) {
    const QList<AppsHubText::Card> cards = AppsHubText::cards();
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards.at(0).action, AppsHubText::CardAction::ShowUninstallPane);
    EXPECT_EQ(AppsHubText::sectionFor(cards.at(0).action), QString());
    EXPECT_EQ(AppsHubText::sectionFor(cards.at(1).action), "startup");
    EXPECT_EQ(AppsHubText::sectionFor(cards.at(2).action), "subscriptions");
    // Three texts about one idea, kept apart on purpose.
    EXPECT_NE(cards.at(2).blurb, SubscriptionsText::intro());
}

TEST(SubscriptionsText, OnlyTheOverlapCarriesTheSavingBadge) {
    const QList<SubscriptionsText::Insight> insights = SubscriptionsText::insights();
    ASSERT_EQ(insights.size(), 3);
    QStringList saving;
    for (const auto& i : insights) {
        if (i.saving)
            saving << i.name;
    }
    EXPECT_EQ(saving, QStringList({"Dropbox"}));
    // Nothing learns from use: the note under the cards says they are fixed.
    EXPECT_FALSE(SubscriptionsText::howText().contains("learns"));
    EXPECT_TRUE(SubscriptionsText::howText().startsWith("For now the cards are fixed examples"));
}

// A switch only keeps a value in the app's store: every row says what it stores and for whom,
// none promises an effect on the desktop, and a row whose switch stores a value when off says
// which one instead of leaving the introduction's "clears that value" to stand for it.
TEST(TweaksText, RowsSayWhatIsStoredAndWhatOffStores) {
    const QString offPrefix = QStringLiteral("Switched off, it stores ");
    int twoValued = 0;
    for (const Tweak& tweak : TweakTable::all()) {
        SCOPED_TRACE(tweak.id.toStdString());
        const QString& text = tweak.plainDescription;
        EXPECT_TRUE(text.startsWith("Stores ")) << text.toStdString();
        EXPECT_TRUE(text.contains(" that read")) << text.toStdString();
        for (const char* promise :
             {"Applies",   "reopen",         "Adds",    "become",   "Crashed", "immediately",
              "Held keys", "instantly",      "Removes", "Prevents", "Stops",   "Captures",
              "See ",      "Display",        "Feels",   "Your ",    "you ",    "appears",
              "shrink",    "launch without", "open as"})
            EXPECT_FALSE(text.contains(QLatin1String(promise))) << text.toStdString();
        if (!tweak.offValue) {
            EXPECT_FALSE(text.contains(offPrefix)) << "off clears the value";
            continue;
        }
        ++twoValued;
        EXPECT_FALSE(text.contains("clears")) << text.toStdString();
        if (tweak.onFlag == "-bool")
            EXPECT_TRUE(text.endsWith(offPrefix + *tweak.offValue +
                                      " rather than clearing the "
                                      "value."))
                << text.toStdString();
        else
            EXPECT_TRUE(text.contains(offPrefix)) << text.toStdString();
    }
    EXPECT_EQ(twoValued, 6);
    EXPECT_TRUE(TweaksText::introduction().contains("stores the opposite one"));
    EXPECT_TRUE(TweaksText::restoreNote().contains("opposite"));
}

// The hub names the places an uninstall searches here, not the other system's folder names.
TEST(AppsHubText, NamesThePlacesOfThisSystem) {
    QStringList texts;
    for (const AppsHubText::Card& card : AppsHubText::cards())
        texts << card.blurb;
    for (const AppsHubText::ExplainRow& row : AppsHubText::explainRows())
        texts << row.title << row.detail;
    for (const QString& text : texts) {
        for (const char* other : {"Preferences", "Containers", "Application Support", ".app"})
            EXPECT_FALSE(text.contains(QLatin1String(other))) << text.toStdString();
    }
    // Nothing is tracked yet, so nothing claims to be noticed.
    QStringList claims{SubscriptionsText::intro()};
    for (const AppsHubText::Card& card : AppsHubText::cards()) {
        if (card.title == "Subscriptions")
            claims << card.blurb;
    }
    ASSERT_EQ(claims.size(), 2);
    for (const QString& text : claims)
        EXPECT_FALSE(text.contains("notices")) << text.toStdString();
}

TEST(InstalledAppListModel, ARowReadsItsSizeAsWellAsItsName) {
    InstalledAppListModel model;
    InstalledApp zed = named(QStringLiteral("Zed"));
    zed.appSizeBytes = 9'200'000;
    model.setApps({zed}, QString());
    const QModelIndex row = model.index(0, 0);
    EXPECT_EQ(row.data(Qt::AccessibleTextRole).toString(), "Zed");
    EXPECT_EQ(row.data(Qt::AccessibleDescriptionRole).toString(), "9.2 MB");
}

// The third line of a startup row: which desktops an entry starts in and whether the running one
// is among them, in the row's own short pieces.
TEST(StartupItemsText, ScopeLinesNameTheDesktopsAnEntryStartsIn) {
    // Desktops as the entry lists them, ";" between (nullptr: no such key); -1: not known here.
    struct Row {
        const char* only;
        const char* notIn;
        int here;
        bool off;
        const char* line;
    };
    const Row table[] = {
        {nullptr, "", -1, false, "Your login"},
        {nullptr, "", -1, true, "Your login · off"},
        {"GNOME", "", -1, false, "Your login · GNOME only"},
        {"GNOME", "", 0, true, "Your login · GNOME only · not on this desktop · off"},
        {"GNOME;KDE", "", 1, false, "Your login · GNOME and KDE only · on this desktop"},
        {"GNOME;KDE;XFCE", "", -1, false, "Your login · GNOME, KDE and XFCE only"},
        {nullptr, "KDE;LXQt", 0, false, "Your login · all but KDE and LXQt · not on this desktop"},
        // OnlyShowIn= decides when both are there, so it speaks.
        {"GNOME", "KDE", -1, false, "Your login · GNOME only"},
    };
    const auto list = [](const char* names) {
        return QString::fromUtf8(names).split(';', Qt::SkipEmptyParts);
    };
    for (const Row& r : table) {
        StartupItem item;
        item.scope = QStringLiteral("Your login");
        item.onlyShowIn = r.only ? std::optional(list(r.only)) : std::nullopt;
        item.notShowIn = list(r.notIn);
        item.onThisDesktop = r.here < 0 ? std::nullopt : std::optional(r.here == 1);
        item.disabled = r.off;
        EXPECT_EQ(StartupItemsText::scopeLine(item).toStdString(), r.line);
    }
}
