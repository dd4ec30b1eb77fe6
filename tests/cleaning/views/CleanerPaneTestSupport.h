#pragma once

// The cleaner pane's tests: a pane over a scanner whose measure the test sets, the rows it shows,
// and the typed-code confirmation.
#include "cleaning/CleaningTestSupport.h"
#include "cleaning/views/CleanerPane.h"
#include "fakes/FakeCategoryMeasure.h"
#include "fakes/FakeFileRevealer.h"
#include "platform/ByteFormat.h"
#include "shell/ScreenState.h"
#include "support/FindPage.h"
#include "ui-kit/DeleteCodeSheet.h"
#include "ui-kit/DeleteConfirm.h"
#include "ui-kit/QKEmptyState.h"
#include "ui-kit/QKProminentButton.h"
#include "ui-kit/QKTransientNote.h"
#include "ui-kit/TamsoExplainRow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <semaphore>

namespace cleanerpanetest {

using namespace cleaningtest;
using Kind = ScanPhase;

// The row with one place, a folder the test fills.
inline CleanCategory inFolder(CleanCategory c, const QString& folder) {
    c.locations = {folder};
    return c;
}

struct Rig {
    std::shared_ptr<FakeCategoryMeasure> measure = std::make_shared<FakeCategoryMeasure>();
    std::shared_ptr<FakeTrash> trash =
        std::make_shared<FakeTrash>(testsupport::freshDir("pane-trash"));
    ScreenState screen;
    FakeFileRevealer revealer;
    std::unique_ptr<CleanupScanner> scanner;

    explicit Rig(QList<CleanCategory> table) {
        scanner = std::make_unique<CleanupScanner>(std::move(table),
                                                   CleanupScanner::Deps{measure, trash, {}});
    }
    std::unique_ptr<CleanerPane> pane() {
        auto p = std::make_unique<CleanerPane>(*scanner, screen, CleanerStateFields::system(),
                                               CleanerPaneText::systemJunk(), &revealer);
        Find::part<DeleteConfirm>(*p, "cleanerConfirm")->setRandomSource([] {
            return quint32(42);
        });
        p->resize(900, 700);
        return p;
    }
    bool done() const { return scanner->state().phase == Kind::Done; }
    // A pane shown, once the measure its showing starts is done.
    std::unique_ptr<CleanerPane> shown() {
        auto p = pane();
        p->show();
        EXPECT_TRUE(testsupport::waitFor([this] { return done(); }));
        return p;
    }
};

inline QKProminentButton* cleanButton(const CleanerPane& pane) {
    return Find::part<QKProminentButton>(&pane, "cleanerClean");
}

// The rows listed to tick, in their order.
inline QList<TamsoExplainRow*> rowsOf(const CleanerPane& pane) {
    return Find::parts<TamsoExplainRow>(&pane, "cleanerRow");
}

inline QStringList titles(const QList<TamsoExplainRow*>& rows) {
    QStringList out;
    for (TamsoExplainRow* r : rows)
        out << r->title();
    return out;
}

// A ticked, safe "cache" row over a fresh folder that holds one 4 KB file.
inline CleanCategory cacheWithAFile(const QString& folder) {
    const QString dir = testsupport::freshDir(folder);
    writeFile(dir + "/cache/a.bin", 4096);
    return inFolder(row("cache", TamsoSafety::Safe, true), dir + "/cache");
}

// What a measure of the cache row made by cacheWithAFile() finds: its one file.
inline Measurement cacheFile(const CleanCategory& cache) {
    return FakeCategoryMeasure::holding({cache.locations.first() + "/a.bin"}, 4096, 1);
}

inline void confirmWithCode(CleanerPane& pane) {
    cleanButton(pane)->click();
    DeleteCodeSheet* sheet = Find::part<DeleteConfirm>(pane, "cleanerConfirm")->sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->confirmButton()->text(), "Clean now");
    QTest::keyClicks(sheet->entryField(), "0042");
    ASSERT_TRUE(sheet->confirmButton()->isEnabled());
    sheet->confirmButton()->click();
}

} // namespace cleanerpanetest
