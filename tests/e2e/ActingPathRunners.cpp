// The rows of the adversarial table for the automation runners. An unattended run measures and
// acts in one go, so the change is made inside the run: its measure calls it once it has measured
// the run's last row, before anything is cleaned. What the run then moves must be what that
// measure found, and nothing else.
#include "automation/AutomationTestSupport.h"
#include "e2e/ActingPathSupport.h"

#include <mutex>
#include <QRegularExpression>
#include <utility>

namespace acting {

namespace {

using cleaningtest::writeFile;

// The home's own measure, which calls `between` once, on its thread, right after it measured
// the row `last`.
class MeasureThen : public CategoryMeasure {
public:
    MeasureThen(std::shared_ptr<const CategoryMeasure> real, QString last)
        : m_real(std::move(real)), m_last(std::move(last)) {}
    void setBetween(std::function<void()> between) {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_between = std::move(between);
    }
    Measurement measure(const CleanCategory& category, const CancelToken& cancel) const override {
        Measurement m = m_real->measure(category, cancel);
        if (category.id == m_last) {
            std::function<void()> between;
            {
                const std::lock_guard<std::mutex> guard(m_lock);
                between = std::exchange(m_between, {});
            }
            if (between)
                between();
        }
        return m;
    }

private:
    std::shared_ptr<const CategoryMeasure> m_real;
    QString m_last;
    mutable std::mutex m_lock;
    mutable std::function<void()> m_between;
};

using Runner = void (AutomationStore::*)(AutomationStore::Done);

// One runner of a store on the home, with the row it cleans: `last` is the last row its measure
// takes.
class RunnerRow : public Subject {
public:
    RunnerRow(e2e::Home& h, Runner runner, CleanCategory row, QString place, const QString& last)
        : m_home(h), m_runner(runner), m_row(std::move(row)), m_place(std::move(place)),
          m_measure(std::make_shared<MeasureThen>(h.deps.measure, last)) {
        AutomationStore::Deps env = m_world.environment();
        env.layout = h.layout;
        env.cleaning = deps();
        m_store = std::make_unique<AutomationStore>(env);
    }
    CleanupScanner::Deps deps() const {
        CleanupScanner::Deps d = m_home.deps;
        d.measure = m_measure;
        return d;
    }
    AutomationStore& store() { return *m_store; }
    QString place() const override { return m_place; }
    // What the run's own measure will find: nothing changes before it.
    QStringList measure() override {
        return MeasuredItems::paths(m_home.deps.measure->measure(m_row).items);
    }
    bool measuresWhenActing() const override { return true; }
    void changeWithin(std::function<void()> between) override {
        m_measure->setBetween(std::move(between));
    }
    Acted act() override {
        std::optional<AutomationStore::Outcome> got;
        ((*m_store).*m_runner)([&](const AutomationStore::Outcome& o) { got = o; });
        EXPECT_TRUE(testsupport::waitFor([&] { return got.has_value(); }));
        // The one line of a run counts the items that stayed: "…; N skipped."
        const QString text = got ? got->text : QString();
        const int skipped = QRegularExpression(QStringLiteral("; (\\d+) skipped\\."))
                                .match(text)
                                .captured(1)
                                .toInt();
        QStringList lines;
        for (int i = 0; i < skipped; ++i)
            lines << text;
        return {lines, -1};
    }

private:
    e2e::Home& m_home;
    Runner m_runner;
    CleanCategory m_row;
    QString m_place;
    std::shared_ptr<MeasureThen> m_measure;
    automationtest::World m_world;
    std::unique_ptr<AutomationStore> m_store;
};

CleanCategory rowOf(const QList<CleanCategory>& table, const QString& id) {
    for (const CleanCategory& row : table)
        if (row.id == id)
            return row;
    ADD_FAILURE() << "no row " << id.toStdString();
    return {};
}

// A runner whose rows are a cleaner's of the app: the cleaner measures through the run's measure.
template <typename Cleaner> class CleanerRunnerRow : public RunnerRow {
public:
    CleanerRunnerRow(e2e::Home& h, Runner runner, const QList<CleanCategory>& table,
                     const QString& id, const QString& place)
        : RunnerRow(h, runner, rowOf(table, id), place, table.last().id),
          m_cleaner(h.layout, deps()) {}
    Cleaner& cleaner() { return m_cleaner; }

private:
    Cleaner m_cleaner;
};

} // namespace

QList<Flow> runnerFlows() {
    return {
        {"Automation · Old downloads",
         [](e2e::Home& h) -> std::unique_ptr<Subject> {
             const QString dl = writeOldDownloads(h);
             const CleanCategory row = AutomationStore::downloadsCategory(h.layout);
             return std::make_unique<RunnerRow>(h, &AutomationStore::emptyOldDownloads, row, dl,
                                                row.id);
         },
         filesOnly()},
        {"Automation · Developer caches",
         [](e2e::Home& h) -> std::unique_ptr<Subject> {
             const QString pip = h.layout.map("Library/Caches/pip");
             writeFile(pip + "/http/blob", 8000);
             writeFile(pip + "/loose.bin", 3000);
             auto row = std::make_unique<CleanerRunnerRow<DevCleanupScanner>>(
                 h, &AutomationStore::cleanDeveloperCaches, CleanCategory::devCategories(h.layout),
                 "dev-pip", pip);
             row->store().setDevCleaner(&row->cleaner());
             return row;
         }},
        {"Automation · Old screenshots",
         [](e2e::Home& h) -> std::unique_ptr<Subject> {
             const QString desk = writeOldScreenshots(h);
             auto row = std::make_unique<CleanerRunnerRow<ScreenshotCleanupScanner>>(
                 h, &AutomationStore::cleanOldScreenshots,
                 ScreenshotCleanupScanner::categories(h.layout), "screenshots-7", desk);
             row->store().setScreenshotCleaner(&row->cleaner());
             return row;
         },
         filesOnly()},
    };
}

} // namespace acting
