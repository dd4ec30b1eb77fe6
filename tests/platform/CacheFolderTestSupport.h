#pragma once

#include "fakes/FakeClock.h"
#include "platform/CacheFolder.h"
#include "platform/PendrelTimelineStore.h"
#include "platform/PlatformTestSupport.h"

#include <memory>
#include <QStringList>

// What the tests of the app's own JSON files share: the log lines written, a disk that fills
// up, whole-file reads and writes, and a timeline in a folder of its own.
namespace cachefoldertest {

using namespace platformtest;

// Collects every log line written while it lives.
class LogCapture {
public:
    LogCapture() {
        lines().clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                               const QString& text) { lines().append(text); });
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    static QStringList& lines() {
        static QStringList collected;
        return collected;
    }

private:
    QtMessageHandler m_previous;
};

// A timeline in a fresh folder of the sandbox, on a clock the test moves.
struct Timeline {
    explicit Timeline(const QString& name, const QByteArray& initialFile = {})
        : dir(testsupport::freshDir(name)), folder(AppSupportFolder(dir)),
          clock(std::make_shared<FakeClock>()) {
        if (!initialFile.isNull())
            writeFile(file(), initialFile);
        store = std::make_unique<PendrelTimelineStore>(folder, clock);
    }
    QString file() const { return folder.folder().pathFor(PendrelTimelineStore::fileName()); }
    QByteArray bytes() const { return readFile(file()); }

    QString dir;
    CacheFolder folder;
    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<PendrelTimelineStore> store;
};

} // namespace cachefoldertest
