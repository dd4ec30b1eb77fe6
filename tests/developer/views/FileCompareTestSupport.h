#pragma once

// The compare screen over a real compare, a fake model and a file picker that answers in turn,
// for the tests of its pages.
#include "developer/CompareTestSupport.h"
#include "developer/DiffRowModel.h"
#include "developer/views/CompareDropZone.h"
#include "developer/views/CompareExplainButton.h"
#include "developer/views/CompareFileFacts.h"
#include "developer/views/CompareImagePair.h"
#include "developer/views/CompareVerdict.h"
#include "developer/views/DiffRowDelegate.h"
#include "developer/views/FileCompareView.h"
#include "support/AccessTime.h"
#include "support/Find.h"
#include "ui-kit/QKCardSurface.h"
#include "ui-kit/QKEmptyState.h"
#include "ui-kit/QKIconLabel.h"
#include "ui-kit/QKLineLabel.h"
#include "ui-kit/QKSymbol.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QTest>

namespace comparetest {

using Page = FileCompareText::ResultPage;

// The compare's screen over the rig, shown, with a file picker that answers in turn.
struct Screen : Rig {
    std::unique_ptr<FileCompareView> view = std::make_unique<FileCompareView>(state, *compare);
    QList<QUrl> picks; // what the file picker answers, in turn

    Screen() {
        view->setFilePicker(
            [this](QWidget*, const std::function<void(const std::optional<QUrl>&)>& chosen) {
                chosen(picks.isEmpty() ? std::nullopt : std::optional(picks.takeFirst()));
            });
        view->resize(900, 640);
        view->show();
    }
    bool visible(QWidget* w) const { return w->isVisibleTo(view.get()); }
    template <typename T> T* part(const char* name) const { return Find::part<T>(*view, name); }
    CompareDropZone* zone(Side side) const {
        return part<CompareDropZone>(side == Side::Left ? "compareLeftZone" : "compareRightZone");
    }
    CompareVerdict* verdict() const { return part<CompareVerdict>("compareVerdict"); }
    CompareFileFacts* facts() const { return part<CompareFileFacts>("compareFileFacts"); }
};

inline void drop(QWidget* target, const QList<QUrl>& urls) {
    QMimeData mime;
    mime.setUrls(urls);
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent event(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    EXPECT_TRUE(event.isAccepted());
}

} // namespace comparetest
