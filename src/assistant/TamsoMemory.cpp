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
    const auto tool = [](const char* path, const TamsoAIText::Fact& fact, SymbolName icon) {
        return KnownTool{path, fact.label, fact.detail, icon.name};
    };
    static const QList<KnownTool> tools = {
        tool(".docker", TamsoAIText::dockerFact(), "shippingbox"_sym),
        tool(".ollama", TamsoAIText::ollamaFact(), "brain"_sym),
        tool("Library/Application Support/LM Studio", TamsoAIText::lmStudioFact(),
             "brain.head.profile"_sym),
        tool(".homebrew", TamsoAIText::homebrewFact(), "mug"_sym),
        tool(kXcodePath, TamsoAIText::xcodeFact(), "hammer"_sym),
        tool(".cursor", TamsoAIText::cursorFact(), "cursorarrow.rays"_sym),
        tool(".npm", TamsoAIText::npmFact(), "chevron.left.forwardslash.chevron.right"_sym),
        tool(".cargo", TamsoAIText::rustFact(), "gearshape.2"_sym),
        tool(".gradle", TamsoAIText::gradleFact(), "gearshape.2"_sym),
    };
    return tools;
}

TamsoMemory::Observation TamsoMemory::noXcode() {
    const TamsoAIText::Fact fact = TamsoAIText::noXcodeFact();
    return {QStringLiteral("no-xcode"), fact.label, fact.detail, "xmark.circle"_sym};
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
    ScanJob::runInPool([home, memory] {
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
