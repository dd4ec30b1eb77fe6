// Part of ui_bench (included after its meters): the Tweaks cases.
//
//   tweakswitch   one Tweaks switch turned on, until the state read back is shown
//   tweaksrestore "Restore all defaults" with every switch on, until the reading after it is
//                 shown
//
// Both run the real defaults tool as a process, through a wrapper that holds every run for
// kToolDelayMs first, so the tool's time shows wherever the window would wait for it. ours_ms is
// the first frame that shows the switch pending (or its result) and Restore all's progress (or
// its end).
#pragma once

#include "apps/TweaksService.h"
#include "apps/views/TweakRow.h"
#include "apps/views/TweaksView.h"
#include "platform/DefaultsDomains.h"
#include "platform/DefaultsTool.h"
#include "platform/HomeLayout.h"
#include "platform/ToolRunner.h"
#include "ui-kit/ToggleSwitch.h"

#include <QFileInfo>
#include <sys/stat.h>

namespace {

constexpr int kToolDelayMs = 50;

// The defaults tool built beside the benchmarks, behind a wrapper that sleeps before each run;
// none when the tool is not built.
std::optional<QString> slowDefaultsTool(const QString& root) {
    const QString tool =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../src/pendrel-defaults");
    if (!QFileInfo(tool).isExecutable()) {
        std::printf("tweaks: no defaults tool at %s\n", qPrintable(tool));
        return std::nullopt;
    }
    const QString wrapper = root + QStringLiteral("/slow-defaults");
    const QByteArray script = "#!/bin/sh\nsleep " + QByteArray::number(kToolDelayMs / 1000.0) +
                              "\nexec '" + QFile::encodeName(QFileInfo(tool).canonicalFilePath()) +
                              "' \"$@\"\n";
    if (!writeBytes(wrapper, script) || ::chmod(QFile::encodeName(wrapper).constData(), 0755) != 0)
        return std::nullopt;
    return wrapper;
}

// A Tweaks screen over the slow tool, shown and loaded.
struct TweaksScreen {
    TweaksService service;
    TweaksView view{&service};

    explicit TweaksScreen(const QString& tool)
        : service(std::make_shared<ProcessToolRunner>(), tool) {
        showThemed(view);
        spinUntil([this] { return service.isLoaded(); }, 30'000);
    }
    ToggleSwitch* toggle(const QString& id) const {
        auto* row = view.findChild<TweakRow*>(QStringLiteral("tweak-") + id);
        return row ? row->findChild<ToggleSwitch*>(QStringLiteral("tweakSwitch")) : nullptr;
    }
    int onCount() const { return int(service.states().values().count(true)); }
};

void tweakSwitchCase(const QString& tool) {
    TweaksScreen screen(tool);
    const QString id = QStringLiteral("finder-hidden");
    ToggleSwitch* toggle = screen.toggle(id);
    if (!toggle || screen.service.isOn(id)) {
        std::printf("tweakswitch: no switch to turn on\n");
        return;
    }
    TweaksService& service = screen.service;
    StallMeter meter;
    FirstPaint shown(&screen.view, [&] { return service.pendingState(id) || service.isOn(id); });
    resetPeak();
    meter.start(&screen.view);
    shown.start();
    toggle->click();
    const bool answered =
        spinUntil([&] { return !service.pendingState(id); }, 10 * TweaksService::ToolTimeoutMs);
    shown.wait(1000);
    const StallMeter::Figures figures = meter.stopWhenSettled();
    const bool same = answered && service.isOn(id) && toggle->isChecked();
    result("ui_tweaks_switch", shown.ms(), figures, same);
}

void tweaksRestoreCase(const QString& tool) {
    // Every switch on, written by the tool's own code before the screen reads them.
    const QString store = DefaultsDomains::folderFor(HomeLayout::fromEnvironment());
    for (const Tweak& t : TweakTable::all())
        DefaultsTool::run({QStringLiteral("write"), t.domain, t.key, t.onFlag, t.onValue}, store);
    TweaksScreen screen(tool);
    TweaksService& service = screen.service;
    const int on = screen.onCount();
    auto* restore = screen.view.findChild<QPushButton*>(QStringLiteral("restoreAllButton"));
    if (!restore || on != int(TweakTable::all().size())) {
        std::printf("tweaksrestore: %d of %d switches on\n", on, int(TweakTable::all().size()));
        return;
    }
    StallMeter meter;
    FirstPaint shown(&screen.view, [&] { return service.restoring() || screen.onCount() == 0; });
    resetPeak();
    meter.start(&screen.view);
    shown.start();
    restore->click();
    const bool ended = spinUntil([&] { return !service.restoring(); }, 120'000);
    shown.wait(1000);
    const StallMeter::Figures figures = meter.stopWhenSettled();
    std::printf("tweaksrestore: %d switches turned off, %d left on\n", on, screen.onCount());
    result("ui_tweaks_restore", shown.ms(), figures, ended && screen.onCount() == 0);
}

// Runs the Tweaks cases that are wanted.
void tweaksCases(const QString& root, bool wantSwitch, bool wantRestore) {
    const std::optional<QString> tool = slowDefaultsTool(root);
    if (!tool)
        return;
    if (wantSwitch)
        tweakSwitchCase(*tool);
    if (wantRestore)
        tweaksRestoreCase(*tool);
}

} // namespace
