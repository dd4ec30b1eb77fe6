// The fixed answers: safety, intents, developer data sizes, the catalog, the glossary (its entries
// in TamsoAssistantGlossary.cpp) and the fallback. Every test is a plain substring test on the
// lower-cased question, so a key also matches inside a longer word ("cache" in "caches", "clear"
// in "clearing").
#include "assistant/TamsoAssistant.h"

#include "measuring/CategoryMeasure.h"
#include "measuring/tables/TableRow.h"
#include "platform/ByteFormat.h"
#include "platform/DirectoryWalker.h"
#include "platform/DisplayText.h"
#include "shell/QKFeature.h"

#include <algorithm>
#include <initializer_list>
#include <QFileInfo>

namespace {

using K = TamsoActionKind;

bool containsAny(const QString& q, std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(),
                       [&](const char* key) { return q.contains(QLatin1String(key)); });
}

TamsoMessage withOneAction(const QString& text, const char* label, const char* featureID) {
    return TamsoMessage::answer(text,
                                {TamsoAction::make(QString::fromUtf8(label),
                                                   QString::fromUtf8(featureID), K::OpenFeature)});
}

} // namespace

bool TamsoAssistant::namesProcess(const QString& q, const QString& key) {
    // A dash continues a program's own name ("systemd-journald" is not systemd), so a key matches
    // only where the name ends; a key ending in a dash ("systemd-") stands for its family. Other
    // separators mark a program's instances ("kworker/0:1", "mdworker_shared"), and a prefix
    // ("google-chrome") still names the program.
    const bool family = key.endsWith(QLatin1Char('-'));
    qsizetype from = 0;
    while ((from = q.indexOf(key, from)) >= 0) {
        const qsizetype end = from + key.size();
        // A number after the name is an instance too ("kswapd0", "tracker-miner-fs-3").
        const QStringView rest = QStringView(q).mid(end);
        const bool continues =
            !rest.isEmpty() &&
            (rest.front().isLetter() ||
             (rest.front() == QLatin1Char('-') && rest.size() > 1 && !rest.at(1).isDigit()));
        const bool startsName = from == 0 || !q.at(from - 1).isLetterOrNumber();
        const bool endsName = family || !continues;
        // "systemd --user" is its own entry, not the first process.
        const bool userInstance =
            !key.contains(QLatin1Char(' ')) && q.mid(end).startsWith(QLatin1String(" --"));
        if (startsName && endsName && !userInstance)
            return true;
        from = end;
    }
    return false;
}

QString TamsoAssistant::describeScreen(const QString& featureTitle,
                                       const std::optional<QString>& detail) {
    if (!detail || detail->isEmpty())
        return featureTitle;
    return featureTitle + QStringLiteral(" — ") + *detail;
}

QString TamsoAssistant::sentenceEnd(const QString& text) {
    // A title such as "Where did it go?" already ends its sentence.
    if (text.endsWith(QLatin1Char('?')) || text.endsWith(QLatin1Char('!')) ||
        text.endsWith(QLatin1Char('.')) || text.endsWith(QChar(0x2026)))
        return text;
    return text + QLatin1Char('.');
}

std::optional<TamsoMessage> TamsoAssistant::safetyAnswer(const QString& q) {
    const bool caches = containsAny(q, {"cache", "caches"});
    const bool passwords = containsAny(q, {"password", "passwords", "credential", "credentials"});
    // The keyring is this system's keychain; people ask with either word.
    const bool keychain = containsAny(q, {"keychain", "keyring"});
    const bool documents =
        containsAny(q, {"document", "documents", "photo", "photos", "my files", "my file"});
    const bool deleteWord = containsAny(q, {"delete", "clear", "wipe", "remove"});

    if (caches && (passwords || keychain)) {
        return withOneAction(
            QStringLiteral("No. App caches are temporary files apps rebuild on their own. Saved "
                           "passwords live in the system keyring (and in your browser’s password "
                           "manager), not in ~/.cache. Clearing app caches does not delete "
                           "keyring passwords, browser passwords, or synced passwords."),
            "Open Storage", "disk");
    }
    if (caches) {
        if (containsAny(q, {"safe", "will it", "what happens", "lose", "delete my"})) {
            return withOneAction(
                QStringLiteral("Clearing app caches is generally safe. Apps recreate them as "
                               "needed. You do not lose documents, photos, mail, or passwords. "
                               "The first launch after clearing may feel a little slower while "
                               "caches rebuild. Pendrel measures and previews before anything "
                               "goes to the Trash."),
                "Open Storage", "disk");
        }
    } else if (keychain) {
        if (!deleteWord)
            return std::nullopt;
        return withOneAction(
            QStringLiteral("Pendrel’s cleaners do not touch the keyring. Passwords, certificates "
                           "and secure notes stay where the system put them. The Privacy Centre "
                           "Vault stores extra secrets you choose to save there — clearing "
                           "caches still won’t remove those."),
            "Open Privacy Centre", "vault");
    }
    if (documents && deleteWord && containsAny(q, {"will", "does", "safe", "lose"})) {
        return withOneAction(
            QStringLiteral("Pendrel does not silently delete your documents or photos. Cleaners "
                           "only offer measured categories (caches, logs, Trash, and similar), "
                           "preview what would go, and send items to the Trash so you can undo. "
                           "Your Documents, Pictures and Desktop are left alone unless you pick "
                           "a specific file yourself."),
            "Open Storage", "disk");
    }
    return std::nullopt;
}

const QStringList& TamsoAssistant::findPhrases() {
    static const QStringList phrases = {
        QStringLiteral("find "),        QStringLiteral("search "),
        QStringLiteral("show me"),      QStringLiteral("where is"),
        QStringLiteral("where are"),    QStringLiteral("look for"),
        QStringLiteral("photo with"),   QStringLiteral("photos with"),
        QStringLiteral("image with"),   QStringLiteral("images with"),
        QStringLiteral("picture with"), QStringLiteral("pictures with"),
        QStringLiteral("file about"),   QStringLiteral("files about"),
    };
    return phrases;
}

bool TamsoAssistant::hasStrongCatalogTrigger(const QString& q) {
    const QKFeature* feature = QKFeature::bestMatch(q);
    if (!feature)
        return false;
    qsizetype longest = 0;
    for (const QString& trigger : feature->triggers) {
        if (QKFeature::matchesTrigger(q, trigger))
            longest = std::max(longest, DisplayText::perceivedLength(trigger));
    }
    return longest >= 8;
}

bool TamsoAssistant::namesSection(const QString& q) {
    // "show me the tweaks": what follows the phrase is a section's own phrase, not a file's
    // description. A file is described with more words than a section is named with.
    const QLatin1String lead("show me");
    const qsizetype at = q.indexOf(lead);
    if (at < 0)
        return false;
    QString rest = q.mid(at + lead.size()).trimmed();
    while (!rest.isEmpty() && !rest.back().isLetterOrNumber())
        rest.chop(1);
    for (const char* article : {"the ", "my "}) {
        if (rest.startsWith(QLatin1String(article)))
            rest = rest.mid(qsizetype(qstrlen(article)));
    }
    if (rest.isEmpty() || rest.count(QLatin1Char(' ')) > 1)
        return false;
    const QKFeature* feature = QKFeature::bestMatch(rest);
    if (!feature)
        return false;
    // The section's phrase is most of what is left, not one word of a description.
    return std::any_of(
        feature->triggers.cbegin(), feature->triggers.cend(), [&rest](const QString& trigger) {
            return QKFeature::matchesTrigger(rest, trigger) &&
                   DisplayText::perceivedLength(trigger) * 2 >= DisplayText::perceivedLength(rest);
        });
}

QString TamsoAssistant::batteryText(const SystemSnapshot& snapshot) {
    if (!snapshot.batteryPercent)
        return QStringLiteral("This Mac has no battery, so nothing to worry about there.");
    QString text = QStringLiteral("Battery is at %1%").arg(*snapshot.batteryPercent);
    if (snapshot.batteryCharging)
        text += QStringLiteral(" and on power");
    text += QLatin1Char('.');
    if (snapshot.batteryHealthPercent)
        text += QStringLiteral(" Health is %1% of its original capacity.")
                    .arg(*snapshot.batteryHealthPercent);
    if (snapshot.batteryCycles)
        text += QStringLiteral(" It has done %1 charge cycles; makers rate most batteries for "
                               "about 1000.")
                    .arg(*snapshot.batteryCycles);
    return text;
}

TamsoMessage TamsoAssistant::quitAnswer(const std::optional<QString>& name) {
    QString text =
        QStringLiteral("Performance Autopilot can suggest apps that are open but not frontmost.");
    QList<TamsoAction> actions = {TamsoAction::make(QStringLiteral("Open Performance"),
                                                    QStringLiteral("performance"), K::OpenFeature)};
    if (name) {
        text += QStringLiteral(" Right now ") + *name +
                QStringLiteral(" is using the most memory. I can propose quitting it — you "
                               "approve first.");
        actions.append(TamsoAction::make(QStringLiteral("Propose quitting ") + *name,
                                         QStringLiteral("performance"), K::ProposeQuit, *name));
    }
    return TamsoMessage::answer(text, actions);
}

std::optional<TamsoAssistant::DeveloperTool>
TamsoAssistant::developerStorageTool(const QString& q) {
    const bool ollama = q.contains(QLatin1String("ollama"));
    const bool lmstudio = containsAny(q, {"lm studio", "lmstudio"});
    const bool docker = q.contains(QLatin1String("docker"));
    const bool model = containsAny(q, {"model", "models"});
    const bool sizeWord = containsAny(q, {"space", "size", "how much", "how many", "using",
                                          "take up", "taking", "gb", "disk", "storage", "large"});
    const bool big = !sizeWord && q.contains(QLatin1String("big"));

    bool answers = false;
    if (sizeWord)
        answers = ollama || lmstudio || docker || model;
    else if (ollama || lmstudio)
        answers = true;
    else if (docker)
        answers = big || model || q == QLatin1String("docker");
    else if (model)
        answers = big || containsAny(q, {"local ai", "ai model"});
    if (!answers)
        return std::nullopt;
    if (ollama)
        return DeveloperTool::Ollama;
    if (lmstudio)
        return DeveloperTool::LMStudio;
    if (docker)
        return DeveloperTool::Docker;
    return DeveloperTool::Ollama;
}

CleanCategory TamsoAssistant::developerCategory(DeveloperTool tool, const HomeLayout& home) {
    const auto row = [&](const char* id, const char* name, const QStringList& paths) {
        return TableRow::make(home, id, name, name, paths, false, true, TamsoSafety::CheckFirst,
                              "");
    };
    switch (tool) {
    case DeveloperTool::Docker:
        return row("dev-docker", "Docker data",
                   {QStringLiteral(".docker"),
                    QStringLiteral("Library/Containers/com.docker.docker/Data/vms"),
                    QStringLiteral("Library/Group Containers/group.com.docker")});
    case DeveloperTool::LMStudio:
        return row("dev-lmstudio", "LM Studio data",
                   {QStringLiteral("Library/Application Support/LM Studio"),
                    QStringLiteral(".cache/lm-studio")});
    case DeveloperTool::Ollama:
        break;
    }
    return row("dev-ollama", "Ollama models", {QStringLiteral(".ollama")});
}

TamsoAssistant::DeveloperFacts
TamsoAssistant::measureDeveloperStorage(DeveloperTool tool, const HomeLayout& home,
                                        const CategoryMeasure& measure) {
    DeveloperFacts facts;
    if (tool == DeveloperTool::Ollama) {
        const QString folder = home.map(QStringLiteral(".ollama"));
        facts.ollamaFolder = QFileInfo::exists(folder);
        if (!facts.ollamaFolder)
            return facts;
        facts.models = ollamaModelCount(folder);
    }
    facts.bytes = measure.measure(developerCategory(tool, home)).sizeBytes;
    return facts;
}

int TamsoAssistant::ollamaModelCount(const QString& ollamaFolder) {
    int count = 0;
    DirectoryWalker().walk(ollamaFolder + QStringLiteral("/models/manifests"),
                           [&](const DirectoryWalker::Entry& e) {
                               if (e.depth == 0)
                                   return DirectoryWalker::Action::Continue;
                               if (e.isHidden())
                                   return DirectoryWalker::Action::SkipChildren;
                               if (e.isFile())
                                   ++count;
                               return DirectoryWalker::Action::Continue;
                           });
    return count;
}

TamsoMessage TamsoAssistant::developerStorageAnswer(DeveloperTool tool,
                                                    const DeveloperFacts& facts) {
    const QString size = formatBytes(facts.bytes);
    // A tool whose data is only measured: the sentence for none, or its size between two parts.
    auto measured = [&](const QString& none, const QString& lead, const QString& rest,
                        const char* label) {
        return withOneAction(facts.bytes < 1 ? none : lead + size + rest, label, "devclean");
    };
    switch (tool) {
    case DeveloperTool::Docker:
        return measured(
            QStringLiteral("I don’t see measurable Docker data folders on this Mac right now."),
            QStringLiteral("Docker-related data on this Mac is about "),
            QStringLiteral(". That is mostly images, containers and the Docker VM disk. Prefer "
                           "reviewing it in Developer Centre (or Docker’s own prune) before "
                           "deleting."),
            "Open Developer Centre");
    case DeveloperTool::LMStudio:
        return measured(
            QStringLiteral("I don’t see measurable LM Studio model data on this Mac right now."),
            QStringLiteral("LM Studio data on this Mac is about "),
            QStringLiteral(". That includes models and cache. Review it under Developer Centre → "
                           "AI models before clearing."),
            "Open AI models");
    case DeveloperTool::Ollama:
        break;
    }
    if (!facts.ollamaFolder) {
        return withOneAction(
            QStringLiteral("I don’t see an Ollama folder on this Mac (~/.ollama). If you install "
                           "models with Ollama later, ask again and I’ll measure how much space "
                           "they use."),
            "Open Developer Centre", "devclean");
    }
    QString text;
    if (facts.models >= 1) {
        text = QStringLiteral("Ollama has %1 model%2 on this Mac, using about ")
                   .arg(facts.models)
                   .arg(facts.models == 1 ? QString() : QStringLiteral("s")) +
               size + QStringLiteral(" under ~/.ollama.");
    } else if (facts.bytes >= 1) {
        text = QStringLiteral("Ollama data on this Mac is about ") + size +
               QStringLiteral(" under ~/.ollama. I couldn’t count named models clearly — open "
                              "Developer Centre → AI models for the cleanup view.");
    } else {
        text = QStringLiteral("Ollama is installed, but I’m not seeing measurable model data yet "
                              "(about ") +
               size + QStringLiteral(").");
    }
    text += QStringLiteral(" Nothing is deleted until you choose it in Developer Centre.");
    return withOneAction(text, "Open AI models", "devclean");
}

std::optional<TamsoMessage>
TamsoAssistant::catalogAnswer(const QString& q, const SystemSnapshot& snapshot,
                              const std::optional<TamsoScreenContext>& screen) {
    const QKFeature* feature = QKFeature::bestMatch(q);
    if (!feature)
        return std::nullopt;
    QString reply = feature->repliesTo(q) ? feature->reply(snapshot) : feature->blurb;
    if (screen) {
        reply += QStringLiteral(" (You were looking at ") +
                 sentenceEnd(describeScreen(screen->featureTitle, screen->detail)) +
                 QStringLiteral(")");
    }
    if (reply.isEmpty())
        return std::nullopt;
    // Every answer is read in the chat, so a button opening the chat would do nothing.
    if (feature->id == QLatin1String("tamso"))
        return TamsoMessage::answer(reply);
    const QString label = feature->actionLabel.value_or(QStringLiteral("Open ") + feature->title);
    return TamsoMessage::answer(reply, {TamsoAction::make(label, feature->id, K::OpenFeature)});
}

std::optional<TamsoMessage> TamsoAssistant::glossaryAnswer(const QString& q) {
    if (!containsAny(q, {"what is", "whats", "what's"}))
        return std::nullopt;
    // The process list shows a command's name as the kernel keeps it, cut to 15 characters
    // ("gnome-keyring-d"), so a longer key also names a program by its first 15; a whole key
    // outranks any cut one, and among cut ones the first in the table answers.
    constexpr qsizetype kCommandNameLength = 15;
    const std::pair<QString, QString>* best = nullptr;
    const std::pair<QString, QString>* cut = nullptr;
    for (const auto& entry : processGlossary()) {
        if (namesProcess(q, entry.first)) {
            if (!best || entry.first.size() > best->first.size())
                best = &entry;
        } else if (!cut && entry.first.size() > kCommandNameLength &&
                   namesProcess(q, entry.first.left(kCommandNameLength))) {
            cut = &entry;
        }
    }
    if (!best)
        best = cut;
    if (!best)
        return std::nullopt;
    return TamsoMessage::answer(best->second);
}

TamsoMessage TamsoAssistant::fallbackAnswer(const std::optional<TamsoScreenContext>& screen) {
    QString text = QStringLiteral("I can answer about speed, heat, memory, disk space, battery, "
                                  "screenshots, organising folders, duplicates, and what system "
                                  "processes are.");
    if (screen) {
        text += QStringLiteral(" You are on ") +
                describeScreen(screen->featureTitle, screen->detail) + QLatin1Char('.');
    }
    text += QStringLiteral(" Try: \"why is my Mac hot?\" or \"why is my Mac slow?\".");
    return TamsoMessage::answer(text);
}
