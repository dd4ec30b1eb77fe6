#include "apps/TweaksService.h"

#include "apps/TweaksText.h"
#include "platform/DefaultsTool.h"
#include "platform/ParallelLoop.h"
#include "platform/ToolRunner.h"

#include <QFileInfo>
#include <QPointer>
#include <QStringDecoder>
#include <vector>

namespace {

// What the lane's work reads: its own copies, since the service may be gone before it ends.
struct Tool {
    std::shared_ptr<ToolRunner> runner; // null: the tool is never run
    QString program;
    CancelToken stop;
};

// A tweak's state as the tool reports it: on or off, or none when the tool could not say (it
// could not be started, overran its time or crashed). A key that is not set is off, and so is
// output that is not valid UTF-8.
std::optional<bool> readState(const Tool& tool, const Tweak& t) {
    if (!tool.runner || tool.stop.isCancelled())
        return std::nullopt;
    const ToolResult r = tool.runner->run(tool.program, {QStringLiteral("read"), t.domain, t.key},
                                          TweaksService::ToolTimeoutMs);
    if (!r.started || r.timedOut || !r.exitedNormally)
        return std::nullopt;
    if (r.exitCode != 0)
        return false;
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(r.standardOutput);
    return !decode.hasError() && text.trimmed() == t.onReadValue;
}

// Every row's state, the tool's processes fanned out over threads of the reading's own; a row
// the tool could not read counts as off.
QHash<QString, bool> readAll(const Tool& tool, const QList<Tweak>& rows) {
    std::vector<char> on(size_t(rows.size()), 0);
    ParallelLoop::run(on.size(), ParallelLoop::flatThreads(), [&](size_t i, int) {
        on[i] = readState(tool, rows.at(qsizetype(i))).value_or(false) ? 1 : 0;
    });
    QHash<QString, bool> results;
    for (qsizetype i = 0; i < rows.size(); ++i)
        results.insert(rows.at(i).id, on[size_t(i)] != 0);
    return results;
}

// Writes or deletes one tweak's key; none when the tool stored the change (or was not run),
// else the sentence that says why not.
std::optional<QString> writeState(const Tool& tool, const Tweak& t, bool on) {
    if (!tool.runner || tool.stop.isCancelled())
        return std::nullopt;
    const bool isDelete = !on && !t.offValue;
    const QStringList arguments = isDelete ? QStringList{QStringLiteral("delete"), t.domain, t.key}
                                           : QStringList{QStringLiteral("write"), t.domain, t.key,
                                                         t.onFlag, on ? t.onValue : *t.offValue};
    const ToolResult r = tool.runner->run(tool.program, arguments, TweaksService::ToolTimeoutMs);
    if (!r.started)
        return TweaksText::toolMissing(QFileInfo(tool.program).fileName());
    if (r.succeeded())
        return std::nullopt;
    // The key being gone already is what a delete wants.
    if (isDelete && r.exitedNormally && r.exitCode == DefaultsTool::NotFound)
        return std::nullopt;
    const QString said = QString::fromUtf8(r.standardError).trimmed();
    return said.isEmpty() || r.timedOut ? TweaksText::changeNotSaved() : said;
}

} // namespace

TweaksService::TweaksService(std::shared_ptr<ToolRunner> runner, QString defaultsProgram,
                             QObject* parent)
    : QObject(parent), m_runner(std::move(runner)), m_defaults(std::move(defaultsProgram)) {}

TweaksService::~TweaksService() {
    m_stop.cancel();
}

QStringList TweaksService::groups() const {
    QStringList out;
    for (const Tweak& t : tweaks()) {
        if (!out.contains(t.group))
            out << t.group;
    }
    return out;
}

std::optional<bool> TweaksService::pendingState(const QString& id) const {
    const auto it = m_pending.constFind(id);
    return it == m_pending.cend() ? std::nullopt : std::optional<bool>(*it);
}

void TweaksService::setLastError(std::optional<QString> error) {
    m_lastError = std::move(error);
    emit lastErrorChanged();
}

void TweaksService::load() {
    m_lane.run([tool = Tool{m_runner, m_defaults, m_stop}, rows = tweaks(), self = QPointer(this)] {
        QHash<QString, bool> results = readAll(tool, rows);
        ScanJob::deliver(self, [results = std::move(results)](TweaksService* service) {
            service->publishReading(results);
        });
    });
}

void TweaksService::publishReading(const QHash<QString, bool>& results) {
    m_states = results;
    emit statesChanged();
    m_loaded = true;
    emit isLoadedChanged();
}

void TweaksService::apply(const Tweak& tweak, bool on) {
    if (m_pending.contains(tweak.id)) {
        emit statesChanged(); // the switch shows the pending state again
        return;
    }
    m_pending.insert(tweak.id, on);
    emit pendingChanged();
    m_lane.run([tool = Tool{m_runner, m_defaults, m_stop}, tweak, on, self = QPointer(this)] {
        const std::optional<QString> error = writeState(tool, tweak, on);
        const std::optional<bool> readBack = readState(tool, tweak);
        ScanJob::deliver(self, [id = tweak.id, readBack, error](TweaksService* service) {
            service->finishSwitch(id, readBack, error);
        });
    });
}

void TweaksService::finishSwitch(const QString& id, std::optional<bool> readBack,
                                 const std::optional<QString>& error) {
    // A tweak that Restore all took over stays pending until its reading.
    if (!m_restoreIds.contains(id))
        m_pending.remove(id);
    if (readBack)
        m_states.insert(id, *readBack);
    // A change whose result could not be read leaves the switch on its last reading: say so,
    // rather than let it look as if the change had not been made.
    if (error)
        setLastError(error);
    else if (!readBack && m_runner)
        setLastError(TweaksText::stateNotReadBack());
    emit statesChanged();
    emit pendingChanged();
}

void TweaksService::restoreAll() {
    if (m_restoring)
        return;
    QList<Tweak> on;
    for (const Tweak& t : tweaks()) {
        if (pendingState(t.id).value_or(isOn(t.id))) {
            on << t;
            m_restoreIds.insert(t.id);
            m_pending.insert(t.id, false);
        }
    }
    m_restoring = Progress{0, int(on.size())};
    emit pendingChanged();
    m_lane.run(
        [tool = Tool{m_runner, m_defaults, m_stop}, on, rows = tweaks(), self = QPointer(this)] {
            for (qsizetype i = 0; i < on.size(); ++i) {
                std::optional<QString> error = writeState(tool, on.at(i), false);
                ScanJob::deliver(self, [done = int(i + 1), error](TweaksService* service) {
                    service->restoreStep(done, error);
                });
            }
            QHash<QString, bool> results = readAll(tool, rows);
            ScanJob::deliver(self, [results = std::move(results)](TweaksService* service) {
                service->finishRestore(results);
            });
        });
}

void TweaksService::restoreStep(int done, const std::optional<QString>& error) {
    if (m_restoring)
        m_restoring->done = done;
    if (error)
        setLastError(error);
    emit pendingChanged();
}

void TweaksService::finishRestore(const QHash<QString, bool>& results) {
    for (const QString& id : std::as_const(m_restoreIds))
        m_pending.remove(id);
    m_restoreIds.clear();
    m_restoring.reset();
    publishReading(results);
    emit pendingChanged();
}
