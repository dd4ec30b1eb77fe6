// The answer to what takes the most space in the home: its folders measured off the main thread,
// the biggest named with their sizes.
#include "assistant/TamsoAIText.h"
#include "assistant/TamsoAssistant.h"

#include "measuring/WholeSize.h"
#include "platform/ParallelLoop.h"
#include "shell/ScanJob.h"

#include <algorithm>
#include <QDir>
#include <QPointer>

bool TamsoAssistant::asksBiggestFolders(const QString& q) {
    return q.contains(QLatin1String("most space")) || q.contains(QLatin1String("biggest folder")) ||
           q.contains(QLatin1String("largest folder"));
}

QList<std::pair<QString, qint64>> TamsoAssistant::measureHomeFolders(const QString& home,
                                                                     const CancelToken& cancel) {
    QList<std::pair<QString, qint64>> folders;
    // The folders the disk map draws as tiles: visible ones, a link to a folder being no folder
    // of the home's own.
    const QStringList names =
        QDir(home).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (cancel.isCancelled())
            break;
        const qint64 bytes =
            WholeSize::of(home + QLatin1Char('/') + name, ParallelLoop::outerThreads(), cancel)
                .bytes;
        folders.append({name, bytes});
    }
    std::stable_sort(folders.begin(), folders.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return folders;
}

TamsoMessage
TamsoAssistant::biggestFoldersAnswer(const QList<std::pair<QString, qint64>>& largestFirst) {
    return TamsoMessage::answer(
        TamsoAIText::biggestHomeFolders(largestFirst),
        {TamsoAction::make(TamsoAIText::openDiskMapChip(), QStringLiteral("disk"),
                           TamsoActionKind::ProposeOpenCleanup, QStringLiteral("diskMap"))});
}

void TamsoAssistant::measureHomeThenAnswer(Done done) {
    const QString home = m_deps.home.home();
    QPointer<TamsoAssistant> self(this);
    ScanJob::runInPool(WorkPool::Waiting, [home, self, done = std::move(done)]() mutable {
        const QList<std::pair<QString, qint64>> folders = measureHomeFolders(home);
        ScanJob::deliver(self, [folders, done = std::move(done)](TamsoAssistant*) {
            done(biggestFoldersAnswer(folders));
        });
    });
}
