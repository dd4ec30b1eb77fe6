#include "assistant/TamsoMemory.h"

#include "assistant/TamsoAIText.h"
#include "platform/SymbolName.h"
#include "shell/ScanJob.h"

#include <algorithm>
#include <QFileInfo>

namespace {

const char* const kXcodePath = "Library/Developer/Xcode";

} // namespace

const QList<TamsoMemory::KnownTool>& TamsoMemory::knownTools() {
    static const QList<KnownTool> tools = {
        {".docker", TamsoAIText::dockerLabel(), TamsoAIText::dockerDetail(),
         "shippingbox"_sym.name},
        {".ollama", TamsoAIText::ollamaLabel(), TamsoAIText::ollamaDetail(), "brain"_sym.name},
        {"Library/Application Support/LM Studio", TamsoAIText::lmStudioLabel(),
         TamsoAIText::lmStudioDetail(), "brain.head.profile"_sym.name},
        {".homebrew", TamsoAIText::homebrewLabel(), TamsoAIText::homebrewDetail(), "mug"_sym.name},
        {kXcodePath, TamsoAIText::xcodeLabel(), TamsoAIText::xcodeDetail(), "hammer"_sym.name},
        {".cursor", TamsoAIText::cursorLabel(), TamsoAIText::cursorDetail(),
         "cursorarrow.rays"_sym.name},
        {".npm", TamsoAIText::npmLabel(), TamsoAIText::npmDetail(),
         "chevron.left.forwardslash.chevron.right"_sym.name},
        {".cargo", TamsoAIText::rustLabel(), TamsoAIText::rustDetail(), "gearshape.2"_sym.name},
        {".gradle", TamsoAIText::gradleLabel(), TamsoAIText::gradleDetail(),
         "gearshape.2"_sym.name},
    };
    return tools;
}

TamsoMemory::Observation TamsoMemory::noXcode() {
    return {QStringLiteral("no-xcode"), TamsoAIText::noXcodeLabel(), TamsoAIText::noXcodeDetail(),
            "xmark.circle"_sym};
}

TamsoMemory::TamsoMemory(HomeLayout home, QObject* parent)
    : QObject(parent), m_home(std::move(home)) {}

TamsoMemory* TamsoMemory::shared() {
    static TamsoMemory* const instance = new TamsoMemory(HomeLayout::fromEnvironment());
    return instance;
}

QList<TamsoMemory::Observation> TamsoMemory::observe(const HomeLayout& home) {
    const auto present = [&home](const char* relative) {
        return QFileInfo::exists(home.map(QString::fromUtf8(relative)));
    };
    QList<Observation> found;
    for (const KnownTool& tool : knownTools()) {
        if (present(tool.path))
            found.append({QString::fromUtf8(tool.path), tool.label, tool.detail,
                          QString::fromLatin1(tool.icon)});
    }
    if (!present(kXcodePath))
        found.append(noXcode());
    std::stable_sort(found.begin(), found.end(), [](const Observation& a, const Observation& b) {
        return a.label.compare(b.label, Qt::CaseSensitive) < 0;
    });
    return found;
}

void TamsoMemory::refresh(const HomeLayout& home, QPointer<TamsoMemory> memory) {
    ScanJob::runInPool(WorkPool::Waiting, [home, memory] {
        QList<Observation> found = observe(home);
        ScanJob::deliver(memory,
                         [found = std::move(found)](TamsoMemory* m) { m->setObservations(found); });
    });
}

void TamsoMemory::setObservations(const QList<Observation>& observations) {
    if (observations == m_observations)
        return;
    m_observations = observations;
    emit observationsChanged();
}
