#pragma once

#include "apps/Tweak.h"
#include "platform/CancelToken.h"
#include "shell/ScanJob.h"

#include <memory>
#include <optional>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

class ToolRunner;

// The hidden settings of the tweaks table: reads which are on through the defaults tool, and
// switches one by writing or deleting its key with that tool. Nothing else is touched: the
// programs the rows were written for do not run here, so no process is ever restarted or
// signalled, whatever its name.
//
// One instance for the whole run. Published fields change on the main thread only. No call
// waits for the tool: every run of it (readings, switches, Restore all) goes to one thread of
// the service's own, one piece after another in the order asked, so a reading asked after a
// switch finds what the switch wrote, and the outcome comes back through the signals. A
// reading fans its rows out over threads of its own.
class TweaksService : public QObject {
    Q_OBJECT
    Q_PROPERTY(QHash<QString, bool> states READ states NOTIFY statesChanged)
    Q_PROPERTY(
        std::optional<QString> lastError READ lastError WRITE setLastError NOTIFY lastErrorChanged)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY isLoadedChanged)
public:
    // A defaults read must not keep the screen waiting for long; writes get the same bound.
    static constexpr int ToolTimeoutMs = 10'000;

    // Restore all under way: the switches done, of those that were on when it was asked.
    struct Progress {
        int done = 0;
        int total = 0;
    };

    // defaultsProgram: the path of the defaults tool (pendrel-defaults beside the app).
    TweaksService(std::shared_ptr<ToolRunner> runner, QString defaultsProgram,
                  QObject* parent = nullptr);
    // Stops at the next tool run and waits for the one under way.
    ~TweaksService() override;

    const QList<Tweak>& tweaks() const { return TweakTable::all(); }
    // The distinct groups, in the order of their first row.
    QStringList groups() const;

    // Tweak id → on, as last read back from the tool. A tweak without an entry counts as off.
    QHash<QString, bool> states() const { return m_states; }
    bool isOn(const QString& id) const { return m_states.value(id, false); }
    // The state a switch was asked for while the tool has not answered yet (from apply() or
    // restoreAll() until the tweak's state has been read back); none when nothing is pending.
    std::optional<bool> pendingState(const QString& id) const;
    // Restore all's progress from restoreAll() until the reading after it has been published;
    // none otherwise.
    std::optional<Progress> restoring() const { return m_restoring; }
    // The last failure to switch, in a sentence; a later success does not clear it, only
    // setLastError(std::nullopt) (the screen, when its alert is dismissed).
    std::optional<QString> lastError() const { return m_lastError; }
    void setLastError(std::optional<QString> error);
    // False until the first reading has been published; never false again.
    bool isLoaded() const { return m_loaded; }

    // Starts reading every tweak's state and returns at once. A tweak is on exactly when the
    // tool prints its onReadValue (white space around it ignored); a key that is not set, or a
    // tool that fails, reads as off. Each call reads afresh, after what was asked before it.
    void load();
    // Starts switching one tweak and returns at once: writes onValue (on), writes offValue or
    // deletes the key (off), then reads the key back. The tweak is pending meanwhile; then its
    // state is what was read back (as it was when the tool could not be run to read it), and
    // statesChanged goes either way, so a switch the user moved shows the state again. A tool
    // that cannot be started (said as an incomplete installation, naming the tool), or a write
    // the tool refuses, is reported through lastError (a delete of a key that is already gone
    // is not a failure). Asked again while the tweak is pending, it does nothing.
    void apply(const Tweak& tweak, bool on);
    // Starts switching off every tweak that is on (or pending on), in table order, then reads
    // every state afresh (isLoaded stays true meanwhile); returns at once. Those tweaks are
    // pending and restoring() counts them until that reading is published. Asked while one
    // runs, it does nothing.
    void restoreAll();

signals:
    void statesChanged();
    void lastErrorChanged();
    void isLoadedChanged();
    // pendingState() of some tweak or restoring() changed.
    void pendingChanged();

private:
    void publishReading(const QHash<QString, bool>& results);
    void finishSwitch(const QString& id, std::optional<bool> readBack,
                      const std::optional<QString>& error);
    void restoreStep(int done, const std::optional<QString>& error);
    void finishRestore(const QHash<QString, bool>& results);

    std::shared_ptr<ToolRunner> m_runner;
    QString m_defaults;
    QHash<QString, bool> m_states;
    QHash<QString, bool> m_pending; // id → the state asked for
    QSet<QString> m_restoreIds;     // the tweaks Restore all switches; pending until it ends
    std::optional<Progress> m_restoring;
    std::optional<QString> m_lastError;
    bool m_loaded = false;
    CancelToken m_stop;
    ScanJob m_lane{1}; // last: the tool runs end before the rest of the service goes
};
