// ui_wait_bench [--only JOB[,JOB…]]: what the window waits for besides its own work, in this
// process, offscreen, in a sandbox folder (HOME and every XDG_* variable point there, so the real
// home and settings are never touched). The cases of ui_bench, for waits that come from outside
// the screen's own code:
//
//   busypools    Tweaks opened in the main window while sleeping jobs fill both of the app's
//                background pools, as a scan that waits on the disk or on tools does: Qt's raster
//                engine splits the window's fills over Qt's own pool and waits for the pieces, so
//                a pool shared with the sleepers holds the paint. Beside it, the same opening with
//                the pools idle (idle_stall_ms): what the opening itself costs.
//   pickerclose  a folder picker closed (Escape) after it listed a folder, five times over one
//                window: the longest stall of the window from the close until it falls quiet.
//
// Each RESULT line carries the longest stall of the main thread (stall_ms: the most a 5 ms timer
// came late) against the 50 ms budget as ours_ms, and the load average: the figures depend on the
// machine's load.
#include "app/MainWindow.h"
#include "app/PendrelApp.h"
#include "platform/SandboxEnvironment.h"
#include "platform/StallLog.h"
#include "shell/QKFeature.h"
#include "shell/ScanJob.h"
#include "shell/views/ContentView.h"
#include "shell/WorkPools.h"
#include "ui-kit/QKPicker.h"

#include "support/BenchArgs.h"
#include "support/BenchLoop.h"
#include "support/BenchProcess.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QThread>
#include <QTimer>
#include <vector>

namespace {

using BenchLoop::spinFor;
using BenchLoop::spinUntil;

constexpr double kStallBudgetMs = 50;

// The main thread's longest stall between start() and stop(): how late a timer due every 5 ms
// came at most.
class Stalls {
public:
    Stalls() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_lateness.tick(double(m_clock.nsecsElapsed()) / 1e6); });
    }
    void start() {
        m_clock.start();
        m_lateness.restart(0);
        m_timer.start();
    }
    double stop() {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents); // the next tick at most
        m_timer.stop();
        return m_lateness.longest();
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    TickLateness m_lateness{5};
};

void result(const char* job, double stallMs, bool same, BenchProcess::Result::Extra extra = {}) {
    BenchProcess::printResult({QString::fromLatin1(job), stallMs, QStringLiteral("budget"),
                               kStallBudgetMs, same, BenchProcess::ownPeakMegabytes(),
                               std::move(extra)});
}

// Jobs that keep every thread of both background pools asleep, each for 200 ms at a time and
// started again as it ends, as a scan waiting on the disk or on tools keeps them, until stop().
class Sleepers {
public:
    Sleepers() {
        for (const WorkPool kind : {WorkPool::Computing, WorkPool::Waiting})
            for (int i = 0; i < WorkPools::pool(kind)->maxThreadCount(); ++i)
                sleep(kind);
    }
    ~Sleepers() {
        m_state->stopped = true;
        WorkPools::waitForDone();
    }
    int asleep() const { return m_state->asleep; }

private:
    struct State {
        std::atomic<bool> stopped{false};
        std::atomic<int> asleep{0};
    };
    void sleep(WorkPool kind) { start(m_state, kind); }
    static void start(std::shared_ptr<State> state, WorkPool kind) {
        ScanJob::runInPool(kind, [state, kind] {
            ++state->asleep;
            QThread::msleep(200);
            --state->asleep;
            if (!state->stopped)
                start(state, kind);
        });
    }
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// Opens `id` in the window and returns the longest stall from the click until 1.5 s later, or
// none when the section never showed.
std::optional<double> openSection(ContentView& content, const QString& id) {
    Stalls stalls;
    stalls.start();
    content.selectSection(id);
    const bool shown = spinUntil([&] { return content.selectedFeature().id == id; }, 10'000);
    spinFor(1500);
    const double stall = stalls.stop();
    return shown ? std::optional(stall) : std::nullopt;
}

void busyPoolsCase() {
    PendrelApp app(PendrelApp::Options{.useSystemTray = false});
    MainWindow* window = app.mainWindow();
    auto* content = window->findChild<ContentView*>();
    if (!content) {
        std::printf("busypools: the main window has no content view\n");
        return;
    }
    window->resize(1100, 760);
    window->show();
    spinFor(1000);
    const QString home = content->selectedFeature().id;
    const QString tweaks = QStringLiteral("tweaks");
    // Its first opening in the run, then one with the pools idle: what the opening itself costs.
    openSection(*content, tweaks);
    openSection(*content, home);
    const std::optional<double> idle = openSection(*content, tweaks);
    openSection(*content, home);
    const int threads = WorkPools::pool(WorkPool::Computing)->maxThreadCount() +
                        WorkPools::pool(WorkPool::Waiting)->maxThreadCount();
    std::optional<double> busy;
    bool full = false;
    {
        const Sleepers sleepers;
        full = spinUntil([&] { return sleepers.asleep() == threads; }, 10'000);
        busy = openSection(*content, tweaks);
        std::printf("busypools: %d of %d background threads asleep after Tweaks opened\n",
                    sleepers.asleep(), threads);
    }
    std::printf("busypools: Tweaks opened with the pools idle: stall %.0f ms; full: %.0f ms\n",
                idle.value_or(-1), busy.value_or(-1));
    result("ui_busypools_open_tweaks", busy.value_or(0), full && busy && *busy <= kStallBudgetMs,
           {{QStringLiteral("idle_stall_ms"), QString::number(idle.value_or(-1), 'f', 0)},
            {QStringLiteral("asleep_threads"), QString::number(threads)}});
}

void pickerCloseCase(const QString& root) {
    const QString folder = root + QStringLiteral("/picked");
    QDir().mkpath(folder);
    for (int i = 0; i < 200; ++i)
        QDir().mkpath(folder + QStringLiteral("/folder %1").arg(i));
    QKPicker picker(root);
    QWidget window;
    window.resize(900, 600);
    window.show();
    spinFor(300);
    std::vector<double> closes;
    bool answered = true;
    for (int round = 0; round < 6; ++round) {
        bool answer = false;
        picker.chooseFolder(&window, QStringLiteral("Choose"), folder,
                            [&answer](const std::optional<QString>& path) { answer = !path; });
        QFileDialog* dialog = nullptr;
        spinUntil(
            [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                        dialog = d;
                return dialog != nullptr;
            },
            10'000);
        if (!dialog) {
            answered = false;
            break;
        }
        spinFor(400); // the folder listed and the dialog painted
        Stalls stalls;
        stalls.start();
        QElapsedTimer clock;
        clock.start();
        dialog->reject();
        const double callMs = double(clock.nsecsElapsed()) / 1e6;
        spinFor(300);
        const double stall = std::max(callMs, stalls.stop());
        answered = answered && answer;
        if (round > 0) // the first round's dialog is the one made for the window
            closes.push_back(stall);
    }
    const double worst = closes.empty() ? 0 : *std::max_element(closes.begin(), closes.end());
    std::printf("pickerclose: closes (ms):");
    for (const double ms : closes)
        std::printf(" %.1f", ms);
    std::printf("\n");
    result("ui_picker_close", worst, answered && !closes.empty() && worst <= kStallBudgetMs,
           {{QStringLiteral("median_ms"), QString::number(BenchProcess::median(closes), 'f', 1)}});
}

} // namespace

int main(int argc, char** argv) {
    const QStringList jobs = {"busypools", "pickerclose"};
    const BenchArgs::Parsed parsed = BenchArgs::parse(
        argc, argv,
        {QStringLiteral("ui_wait_bench"),
         {},
         0,
         0,
         {BenchArgs::text(QStringLiteral("--only"), QStringLiteral("JOB[,JOB…]"),
                          QStringLiteral("only these of: ") + jobs.join(QLatin1Char(' ')))},
         QStringLiteral("How long the window waits on the background pools and on a picker.")});
    const BenchLoop::Start start(parsed, jobs, "ui_wait_bench");
    if (start.exit)
        return *start.exit;
    QApplication app(argc, argv);
    const QString& root = start.root;
    if (start.wanted("pickerclose"))
        pickerCloseCase(root);
    if (start.wanted("busypools"))
        busyPoolsCase();
    return 0;
}
