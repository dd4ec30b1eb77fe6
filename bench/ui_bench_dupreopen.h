// Part of ui_bench (included after its meters): the exact-duplicate list with few, large groups.
//
//   dupreopen   144 groups of 750 identical files each (108,000 files) scanned, then the section
//               opened again: the view destroyed and a new one made on the same finders, until
//               its rows are shown
//   dupscroll   after that, the list scrolled to its end a page at a time (ui_dupscroll), then
//               the sideways row of the first group to its last copy a page at a time
//               (ui_dupsideways)
//
// ours_ms of dupreopen is the first frame that shows the rows; of each scroll, the first frame
// after its first step. stall_ms is the longest stall of the main thread over the whole case.
#pragma once

#include "duplicates/views/DuplicateGroupRow.h"
#include "ui-kit/QKLazyColumn.h"

#include <memory>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kReopenGroups = 144;
constexpr int kReopenCopies = 750;

// Writes the groups under `dir`: every copy of a group is the same bytes, past the finder's
// 1 KiB floor, in one of 50 import folders, named as a camera or a sync would name a copy.
bool writeLargeGroups(const QString& dir) {
    const char* exts[] = {".jpg", ".pdf", ".mp3", ".zip"};
    for (int f = 0; f < 50; ++f)
        QDir().mkpath(dir + QStringLiteral("/import %1/from phone").arg(f));
    for (int g = 0; g < kReopenGroups; ++g) {
        const QByteArray bytes = groupBytes(g, 1'100 + (g * 131) % 3'000, 7);
        for (int n = 0; n < kReopenCopies; ++n) {
            const QString path = dir + QStringLiteral("/import %1/from phone/IMG_%2 (%3)%4")
                                           .arg(n % 50)
                                           .arg(1000 + g)
                                           .arg(n)
                                           .arg(QLatin1String(exts[g % 4]));
            if (!writeBytes(path, bytes))
                return false;
        }
    }
    return true;
}

// Scrolls `bar` to its end a page at a time, letting the window answer between the steps as it
// would between a user's; `after` runs once the first step was made.
void pageThrough(QScrollBar* bar, const std::function<bool()>& done,
                 const std::function<void()>& after = {}) {
    bool first = true;
    for (int guard = 0; guard < 100'000 && !done(); ++guard) {
        bar->setValue(bar->value() + bar->pageStep());
        if (first && after)
            after();
        first = false;
        spinFor(30);
    }
}

void dupReopenCase(const QString& root, bool reopen, bool scroll) {
    const QString dir = root + QStringLiteral("/largegroups");
    if (!writeLargeGroups(dir)) {
        std::printf("dupreopen: could not write the files\n");
        return;
    }
    const QString trashDir = root + QStringLiteral("/trash-largegroups");
    auto trash = std::make_shared<FreedesktopTrash>(trashDir);
    ScreenState screen;
    DuplicateFinder finder(trash);
    SimilarPhotoFinder similar(trash);
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    Themed::apply(&host);
    host.resize(900, 700);
    host.show();
    QPointer<DuplicatesView> view = new DuplicatesView(screen, finder, similar, &host);
    column->addWidget(view);
    QApplication::processEvents();

    const auto scanned = [&] {
        return !finder.state().isRunning() && !similar.state().isRunning();
    };
    view->scanFolder(dir);
    const bool found = spinUntil(scanned, 600'000) && finder.groups().size() == kReopenGroups;
    {
        StallMeter first;
        first.start(&host);
        first.stopWhenSettled();
    }
    std::printf("dupreopen: scan of %d files, %lld groups\n", kReopenGroups * kReopenCopies,
                qlonglong(finder.groups().size()));

    // The section left, then opened again: a new screen on the same finders.
    delete view;
    QApplication::processEvents();
    StallMeter meter;
    FirstPaint shown(&host, [&] {
        return view && view->exactList()->isVisible() && view->exactList()->builtCount() > 0;
    });
    resetPeak();
    meter.start(&host);
    shown.start();
    view = new DuplicatesView(screen, finder, similar, &host);
    column->addWidget(view);
    view->show();
    shown.wait(60'000);
    const StallMeter::Figures opened = meter.stopWhenSettled();
    if (reopen)
        result("ui_dupreopen", shown.ms(), opened, found);
    if (!scroll)
        return;

    QKLazyColumn* list = view->exactList();
    QScrollBar* down = list->verticalScrollBar();
    bool stepped = false;
    FirstPaint moved(&host, [&] { return stepped; });
    meter.start(&host);
    moved.start();
    pageThrough(
        down,
        [&] { return down->value() == down->maximum() && list->builtCount() == list->rowCount(); },
        [&] { stepped = true; });
    const StallMeter::Figures scrolled = meter.stopWhenSettled();
    std::printf("dupscroll: %d of %d rows built\n", list->builtCount(), list->rowCount());
    result("ui_dupscroll", moved.ms(), scrolled, found && list->builtCount() == list->rowCount());

    bool sideways = false;
    down->setValue(0);
    spinFor(300);
    if (auto* row = qobject_cast<DuplicateGroupRow*>(list->row(finder.groupKeys().value(0)))) {
        if (auto* strip = row->findChild<QScrollArea*>()) {
            QScrollBar* across = strip->horizontalScrollBar();
            bool acrossStepped = false;
            FirstPaint slid(&host, [&] { return acrossStepped; });
            meter.start(&host);
            slid.start();
            pageThrough(
                across, [&] { return across->value() == across->maximum(); },
                [&] { acrossStepped = true; });
            const StallMeter::Figures figures = meter.stopWhenSettled();
            sideways = across->maximum() > 0;
            result("ui_dupsideways", slid.ms(), figures, found && sideways);
        }
    }
    if (!sideways)
        std::printf("dupscroll: the first group's row scrolled nowhere sideways\n");
}

} // namespace
