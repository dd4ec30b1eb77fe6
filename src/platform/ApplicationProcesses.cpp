#include "platform/ApplicationProcesses.h"

#include "platform/AppBundle.h"
#include "platform/KernelFiles.h"
#include "platform/ProcFs.h"
#include "platform/RunningApplications.h"

#include <csignal>
#include <QFile>
#include <QHash>
#include <unistd.h>

namespace {

// The parent pid: the second field after the command name.
qint64 parentOf(const QByteArray& stat) {
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    bool ok = false;
    const qint64 parent = fields.value(1).toLongLong(&ok);
    return ok ? parent : 0;
}

// The program of a process: its exe link, without the note the kernel adds once the file has
// been replaced or removed.
QString programOf(const QString& processDir) {
    QString target = QFile::symLinkTarget(processDir + QStringLiteral("/exe"));
    if (target.endsWith(QLatin1String(" (deleted)")))
        target.chop(10);
    return target;
}

} // namespace

ProcApplicationProcesses::ProcApplicationProcesses(Deps deps)
    : m_deps(std::move(deps)),
      m_actor(ProcessActor::Deps{m_deps.procRoot, m_deps.user, m_deps.self, m_deps.send}) {
    if (!m_deps.windows)
        m_deps.windows = RunningApplications::system();
}

std::shared_ptr<ProcApplicationProcesses> ProcApplicationProcesses::forThisUser() {
    Deps deps;
    deps.user = ::getuid();
    deps.self = ::getpid();
    return std::make_shared<ProcApplicationProcesses>(std::move(deps));
}

std::optional<quint64> ProcApplicationProcesses::startTicksOf(const QString& procRoot, qint64 pid) {
    const std::optional<QByteArray> stat = KernelFiles::read(
        procRoot + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/stat"));
    if (!stat)
        return std::nullopt;
    const std::optional<ProcFs::ProcessRow> row = ProcFs::parseStatLine(stat->trimmed());
    if (!row || row->pid != pid)
        return std::nullopt;
    return row->startTicks;
}

QList<AppProcess> ProcApplicationProcesses::list() {
    QList<AppProcess> out;
    QHash<QString, QString> identifiers; // bundle path → identifier, read once per listing
    for (const QString& entry : KernelFiles::listDir(m_deps.procRoot)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok || pid <= 0 || pid == m_deps.self)
            continue;
        const QString dir = m_deps.procRoot + QLatin1Char('/') + entry;
        // The one way a process is pinned: gone, another user's and system processes are not.
        const std::optional<ProcessPin> pin = m_actor.pin(pid);
        if (!pin)
            continue;
        const QString program = programOf(dir);
        if (program.isEmpty())
            continue; // a kernel thread, a zombie, or not ours to look into
        const QString bundle = AppBundle::enclosingBundle(program);
        if (bundle.isEmpty())
            continue;
        const std::optional<QByteArray> stat = KernelFiles::read(dir + QStringLiteral("/stat"));
        if (!stat)
            continue;
        const std::optional<ProcFs::ProcessRow> row = ProcFs::parseStatLine(stat->trimmed());
        if (!row || row->pid != pid || row->startTicks != pin->startTicks)
            continue; // the pid passed to another process in between
        auto known = identifiers.constFind(bundle);
        if (known == identifiers.cend())
            known = identifiers.insert(bundle, AppBundle::identifier(bundle).value_or(QString()));
        AppProcess process;
        process.pid = pid;
        process.parentPid = parentOf(*stat);
        process.startTicks = pin->startTicks;
        process.bundlePath = bundle;
        process.bundleIdentifier = known.value();
        out.append(process);
    }
    return out;
}

bool ProcApplicationProcesses::requestQuit(const AppProcess& process) {
    const ProcessPin pin = process.pin();
    if (m_actor.check(pin) != ProcessAct::Done)
        return false;
    for (const RunningApplication& app : m_deps.windows->applications()) {
        if (app.pin() == pin && m_deps.windows->requestQuit(app) == ProcessAct::Done)
            return true;
    }
    return m_actor.signal(pin, SIGTERM) == ProcessAct::Done;
}

bool ProcApplicationProcesses::forceQuit(const AppProcess& process) {
    return m_actor.signal(process.pin(), SIGKILL) == ProcessAct::Done;
}
