// Every question the app suggests (the ask strips' presets, the welcome's examples, the
// Performance screen's buttons) has an answer of its own, never the fallback.
#include "assistant/RoutingTestSupport.h"
#include "measuring/WholeSize.h"
#include "platform/ByteFormat.h"
#include "shell/FeatureReplies.h"
#include "shell/SuggestedQuestionsText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace routingtest;

TEST_F(AssistantRoutingTest, EverySuggestedQuestionHasAnAnswerOfItsOwn) {
    const SystemSnapshot snapshot = busyMachine();
    const QStringList questions = SuggestedQuestionsText::all();
    ASSERT_GE(questions.size(), 20);
    for (const QString& question : questions) {
        SCOPED_TRACE(question.toStdString());
        searches.clear();
        const TamsoMessage answer = rig.askAndWait(question, snapshot);
        EXPECT_FALSE(answer.text.startsWith(kFallback.left(40))) << answer.text.toStdString();
        EXPECT_TRUE(searches.isEmpty()); // a question, not a description of a file
    }
    // The welcome names exactly the examples the table holds.
    for (const QString& example : SuggestedQuestionsText::welcomeExamples())
        EXPECT_TRUE(TamsoAssistant::welcomeText().contains("“" + example + "”"))
            << example.toStdString();
}

TEST_F(AssistantRoutingTest, SuggestedQuestionsAreAnsweredFromTheLiveFigures) {
    const SystemSnapshot s = busyMachine();
    // Home's question gets the health check's headroom answer.
    const TamsoMessage today = rig.askAndWait(SuggestedQuestionsText::home(), s);
    EXPECT_TRUE(today.text.startsWith("Good headroom: 78 headroom points"))
        << today.text.toStdString();
    EXPECT_EQ(specs(today),
              (QList<ActionSpec>{{"Open Home", "dashboard", K::OpenFeature, std::nullopt}}));
    const TamsoMessage memory = rig.askAndWait("what is using my memory?", s);
    EXPECT_TRUE(memory.text.startsWith(FeatureReplies::dashboard(s))) << memory.text.toStdString();
    const TamsoMessage hot = rig.askAndWait("why does my mac feel hot?", s);
    EXPECT_TRUE(hot.text.startsWith(FeatureReplies::performance(s))) << hot.text.toStdString();
}

// The Disk Map's question is answered with the home's biggest folders as measured now, largest
// first with what du says of each, then the pointer to the map; hidden folders and links to
// folders are none of the home's tiles.
TEST_F(AssistantRoutingTest, TheMostSpaceQuestionNamesTheBiggestFoldersWithTheirSizes) {
    const QString home = rig.home.home();
    for (const auto& [file, bytes] : {std::pair{"Projects/app/big.bin", 96 * 1024},
                                      {"Documents/letter.txt", 24 * 1024},
                                      {"Music/song.mp3", 8 * 1024},
                                      {"Downloads/a.zip", 4 * 1024},
                                      {".cache/huge.bin", 512 * 1024}}) {
        QDir().mkpath(QFileInfo(home + "/" + file).path());
        writeAll(home + "/" + file, QByteArray(bytes, 'x'));
    }
    ASSERT_TRUE(QFile::link(home + "/.cache", home + "/Cache link"));
    const auto du = [&](const char* folder) {
        return formatBytes(WholeSize::of(home + "/" + folder, 1).bytes);
    };
    const TamsoMessage space = rig.askAndWait(SuggestedQuestionsText::diskMap());
    EXPECT_EQ(space.text, "The biggest folders in your home folder are Projects (" +
                              du("Projects") + "), Documents (" + du("Documents") +
                              ") and Music (" + du("Music") +
                              "). Disk Map shows your home folder as a treemap so the largest "
                              "folders stand out.");
    EXPECT_EQ(specs(space),
              (QList<ActionSpec>{{"Open Disk Map", "disk", K::ProposeOpenCleanup, "diskMap"}}));
}

TEST_F(AssistantRoutingTest, ShowMeASectionOpensItAndShowMeAFileSearches) {
    const SystemSnapshot s = busyMachine();
    const TamsoMessage tweaks = rig.askAndWait("show me the tweaks", s);
    EXPECT_TRUE(searches.isEmpty());
    ASSERT_FALSE(tweaks.actions.isEmpty());
    EXPECT_EQ(tweaks.actions.front().featureID, "tweaks");
    rig.askAndWait("show me photos with my dog", s);
    EXPECT_EQ(searches, QStringList{"show me photos with my dog"});
}
