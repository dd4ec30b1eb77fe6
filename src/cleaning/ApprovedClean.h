#pragma once

#include "cleaning/CleanerStateFields.h"
#include "measuring/CleanCategory.h"

#include <functional>
#include <QList>
#include <QSet>
#include <QString>

class CleanupScanner;
class QObject;
class ScreenState;

// The clean of what the user approved on a cleaner's table, the one flow of every screen that
// cleans one (the cleaner pane, the Developer Centre's two lists): which ticked rows the approval
// covers, the clean of their measured items to the Trash (CleanupScanner::clean, which acts on
// what each row's measure recorded and nothing else), then the result line and the ticks that
// stay, written where the screen keeps them, and the table measured again.
namespace ApprovedClean {

// The ticks a clean takes: the ticked rows the list shows as cleanable (removable, found
// something, not refused). A tick kept on a row the last measure hid (it found nothing), on a
// refused row or on an id of no row approves nothing, however long it was kept.
QSet<QString> approved(const QList<CleanCategory>& table, const QSet<QString>& ticked);

// The ticks that stay once a clean is over: only rows graded safe (and not refused). A row of any
// other grade was approved for what it held then; after the clean it holds something else (the
// Trash row, what this very clean moved), which needs a tick and a confirmation of its own.
QSet<QString> ticksAfter(const QList<CleanCategory>& table, const QSet<QString>& ticked);

// Cleans the rows approved among `ticked` (the ticks of the list the user confirmed on) off the
// main thread, from the scanner's table as it is now, and returns at once. Then, on the main
// thread from the event loop (never inside this call): calls `finished` while `asker` (the screen
// that asked) still exists, writes the result line (CleanerPaneText::resultLine) into `fields`'
// result, leaves in `fields`' ticks only what ticksAfter keeps, and starts the scanner's measure
// again. The scanner and the screen state outlive every screen: they are written while they
// exist, whether or not the asker still does.
void start(CleanupScanner& scanner, ScreenState& screen, const CleanerStateFields& fields,
           const QSet<QString>& ticked, QObject* asker, std::function<void()> finished);

} // namespace ApprovedClean
