// The rows of the adversarial table for the flows that move what they measured to a place of
// their own instead of the Trash: the organizer (into kind folders beside the files) and the
// startup switch (a live entry parked, a parked one in its way to the Trash).
#include "apps/StartupItems.h"
#include "e2e/ActingPathSupport.h"
#include "fakes/FakeClock.h"
#include "storage/FolderOrganizer.h"

namespace acting {

namespace {

using cleaningtest::age;
using cleaningtest::writeFile;

// The organizer: Downloads previewed, the plan applied. It moves into kind folders beside the
// files, not to the Trash, and reaches no Trash at all.
class Organizer : public Subject {
public:
    explicit Organizer(e2e::Home& h)
        : m_place(h.layout.downloadsDir()), m_organizer(h.layout, deps()) {
        for (const char* name : {"/a.png", "/b.pdf"}) {
            writeFile(m_place + QString::fromLatin1(name), 4000);
            age(m_place + QString::fromLatin1(name), 400, 400);
        }
        m_organizer.setIncludeDesktop(false);
        // Files of any age may go, the canary's too, made just now: a day from now, what is
        // reached is what the rules allow.
        m_organizer.setLeaveRecentDays(0);
    }
    QString place() const override { return m_place; }
    bool movesWithin() const override { return true; }
    QStringList measure() override {
        m_organizer.makePlan();
        EXPECT_TRUE(testsupport::waitFor(
            [&] { return m_organizer.state().kind == OrganizerState::Kind::Ready; }));
        QStringList shown;
        for (const OrganizerMove& move : m_organizer.selectedMoves())
            shown << move.sourcePath;
        return shown;
    }
    Acted act() override {
        EXPECT_TRUE(m_organizer.applySelected());
        EXPECT_TRUE(testsupport::waitFor(
            [&] { return m_organizer.state().kind == OrganizerState::Kind::Finished; }));
        return {m_organizer.history().value(0).failures, -1};
    }

private:
    static FolderOrganizer::Deps deps() {
        FolderOrganizer::Deps deps;
        deps.clock = std::make_shared<FakeClock>(QDateTime::currentDateTimeUtc().addDays(1));
        return deps;
    }

    QString m_place;
    FolderOrganizer m_organizer;
};

// The startup switch: the live entry switched off where a parked one of the same name lies, which
// goes to the Trash as the list read it; the live one is parked in its place.
class StartupSwitch : public Subject {
public:
    explicit StartupSwitch(e2e::Home& h)
        : m_service(h.layout, StartupItems::Deps(), h.deps.trash, QStringLiteral("C")) {
        m_live = place() + "/foosync.desktop";
        m_parked = place() + "/.corvanto-disabled/foosync.desktop";
        testsupport::write(m_parked, "[Desktop Entry]\nType=Application\nName=Foosync\nExec=old\n");
        testsupport::write(m_live, "[Desktop Entry]\nType=Application\nName=Foosync\nExec=new\n");
    }
    QString place() const override { return m_service.userFolder(); }
    QStringList measure() override {
        m_service.load();
        EXPECT_EQ(m_service.items().size(), 2);
        return {m_parked, m_live};
    }
    std::map<QString, QString> movedTo() const override { return {{m_live, m_parked}}; }
    bool addLike(const QString&, int) override { return false; }
    Acted act() override {
        std::optional<StartupItem> live;
        for (const StartupItem& item : m_service.items())
            if (!item.disabled)
                live = item;
        EXPECT_TRUE(live);
        const std::optional<QString> failure =
            live ? m_service.setEnabled(*live, false) : std::nullopt;
        // A switch refused stays whole: its one sentence keeps both entries of the name.
        return {failure ? QStringList(2, *failure) : QStringList(), -1};
    }

private:
    StartupItems m_service;
    QString m_live;
    QString m_parked;
};

} // namespace

QList<Flow> movingFlows() {
    return {
        {"Organizer",
         make<Organizer>,
         {Change::NewItem, Change::ReplacedFile, Change::PlaceToLink, Change::HardLinkFromCanary,
          Change::SwappedDuringAct}},
        {"Startup switch", make<StartupSwitch>, filesOnly(), 3},
    };
}

} // namespace acting
