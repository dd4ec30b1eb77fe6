#include "home/DashboardText.h"

#include "platform/SymbolName.h"
#include "platform/TextConstant.h"
#include "shell/SuggestedQuestionsText.h"
#include "vitals/LiveVerdict.h"

#include <algorithm>

#include <QRegularExpression>

namespace DashboardText {

namespace {

// The four status rows, by level.
Status row(int level) {
    switch (level) {
    case 0:
        return {QStringLiteral("Your Mac is healthy."), "checkmark.circle.fill"_sym,
                HomeTone::Green, 0};
    case 1:
        return {QStringLiteral("A little attention would help."), "exclamationmark.circle.fill"_sym,
                HomeTone::Yellow, 1};
    case 2:
        return {QStringLiteral("Your Mac needs a review."), "exclamationmark.triangle.fill"_sym,
                HomeTone::Orange, 2};
    default:
        return {QStringLiteral("Your Mac needs attention now."), "exclamationmark.octagon.fill"_sym,
                HomeTone::Red, 3};
    }
}

// What live vitals say while today's check is not complete, and the step that completes it.
QString liveVitalsSoFar(int level, const QString& step) {
    return (level == 0 ? QStringLiteral("Live vitals look good. ")
                       : QStringLiteral("Live vitals need attention. ")) +
           step + QStringLiteral(" for the full picture.");
}

} // namespace

Status status(int score) {
    if (score >= 85)
        return row(0);
    if (score >= 70)
        return row(1);
    if (score >= 45)
        return row(2);
    return row(3);
}

int liveLevel(const SystemSnapshot& snapshot) {
    switch (LiveVerdict::level(snapshot)) {
    case LiveVerdict::Level::Alert:
        return 3;
    case LiveVerdict::Level::Attention:
        return 2;
    case LiveVerdict::Level::Calm:
        break;
    }
    return 0;
}

Status status(int score, int liveLevel) {
    const Status byScore = status(score);
    return liveLevel > byScore.level ? row(std::min(liveLevel, 3)) : byScore;
}

QString greetingWord(int hour) {
    if (hour < 12)
        return QStringLiteral("morning");
    if (hour < 18)
        return QStringLiteral("afternoon");
    return QStringLiteral("evening");
}

QString firstName(const QString& fullName) {
    const QStringList pieces = fullName.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QStringLiteral("there") : pieces.front();
}

QString greeting(int hour, const QString& fullName) {
    return QStringLiteral("Good ") + greetingWord(hour) + QStringLiteral(", ") +
           firstName(fullName);
}

bool hasCompletedCheck(const HealthCheck::Status& junk, const HealthCheck::Status& bigFiles) {
    return junk.isDone() && bigFiles.isDone();
}

QString countLine(int cards, bool checkComplete, int level) {
    if (cards == 1)
        return QStringLiteral("Pendrel found one thing worth your attention today.");
    if (cards > 1)
        return QStringLiteral("Pendrel found ") + QString::number(cards) +
               QStringLiteral(" things worth your attention today.");
    if (checkComplete)
        return level == 0 ? QStringLiteral("Nothing needs you today.")
                          : QStringLiteral("Today's check is done; live vitals need attention.");
    return liveVitalsSoFar(level, QStringLiteral("Complete today's check"));
}

QString lastCheckedLine(const QDateTime& when, const QLocale& locale) {
    // Some locales' short time still carries seconds; a shortened time never does.
    static const QRegularExpression seconds(QStringLiteral(R"([:.]ss(\.z+)?)"));
    const QString format = locale.timeFormat(QLocale::ShortFormat).remove(seconds);
    return QStringLiteral("Last checked ") + locale.toString(when.toLocalTime().time(), format);
}

PENDREL_TEXT(askPrompt, "Ask Pendrel anything about your Mac…")
QString askQuestion() {
    return SuggestedQuestionsText::home();
}
PENDREL_TEXT(attentionTitle, "What deserves your attention")

QString attentionEmptyTitle(bool checkComplete, int level) {
    if (!checkComplete)
        return QStringLiteral("Complete today's check");
    return level == 0 ? QStringLiteral("Nothing needs you today.")
                      : QStringLiteral("Nothing to clean today.");
}

QString attentionEmptyMessage(bool checkComplete, int level) {
    if (checkComplete)
        return level == 0 ? QStringLiteral("Everything Pendrel checked looks good.")
                          : QStringLiteral("Live vitals need attention; the tiles below say why.");
    return liveVitalsSoFar(level, QStringLiteral("Check temporary files and large files"));
}

PENDREL_TEXT(attentionCheckNow, "Check now")
PENDREL_TEXT(refreshTitle, "Refresh")
PENDREL_TEXT(refreshChecking, "Checking…")
PENDREL_TEXT(windowTitle, "Home")
PENDREL_TEXT(fullDiskAccessTitle, "Give Pendrel Full Disk Access")
PENDREL_TEXT(fullDiskAccessMessage, "Some cleaning and scanning needs permission to "
                                    "see protected folders. It takes ten seconds: "
                                    "flip the switch for Pendrel, then come back.")
PENDREL_TEXT(fullDiskAccessOpen, "Open Settings")
PENDREL_TEXT(fullDiskAccessRecheck, "I've done it, recheck")

} // namespace DashboardText
