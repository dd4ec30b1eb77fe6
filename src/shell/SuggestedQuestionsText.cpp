#include "shell/SuggestedQuestionsText.h"

#include "platform/TextConstant.h"
#include "vitals/PerformanceText.h"

namespace SuggestedQuestionsText {

PENDREL_TEXT(home, "Is there anything I should do about my Mac today?")
PENDREL_TEXT(storageHub, "Where did my disk space go?")
PENDREL_TEXT(diskMap, "What is taking the most space in my home folder?")
PENDREL_TEXT(organizer, "How should I organise my Downloads folder?")
PENDREL_TEXT(storageGrowth, "Why did my storage jump?")
PENDREL_TEXT(appsHub, "Which apps can I safely uninstall?")
PENDREL_TEXT(uninstaller, "How do I uninstall an app completely?")
PENDREL_TEXT(developerHub, "What developer junk is safe to delete?")
PENDREL_TEXT(developerAwake, "How do I keep my Mac awake for a long agent job?")
PENDREL_TEXT(developerCaches, "What developer caches are safe to delete?")
PENDREL_TEXT(systemJunk, "What is safe to delete from my storage?")
PENDREL_TEXT(mail, "What is my mail costing me in disk space?")
PENDREL_TEXT(screenshots, "Which screenshots can I safely delete?")

QStringList welcomeExamples() {
    return {
        QStringLiteral("Why is my Mac slow?"),         QStringLiteral("What is using my memory?"),
        QStringLiteral("What is using my storage?"),   QStringLiteral("Why does my Mac feel hot?"),
        QStringLiteral("Why is my battery draining?"), QStringLiteral("What is sshd?"),
    };
}

QStringList all() {
    QStringList list = {home(),           storageHub(),      diskMap(),     organizer(),
                        storageGrowth(),  appsHub(),         uninstaller(), developerHub(),
                        developerAwake(), developerCaches(), systemJunk(),  mail(),
                        screenshots()};
    list << welcomeExamples();
    list << PerformanceText::askWhySlowQuestion() << PerformanceText::askAboutHeatQuestion()
         << PerformanceText::askAboutFansQuestion();
    list.removeDuplicates();
    return list;
}

} // namespace SuggestedQuestionsText
