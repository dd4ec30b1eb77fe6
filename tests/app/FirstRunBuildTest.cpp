// What a newcomer's first `tools/run.sh` builds: the targets it names and what they need, never a
// test program or a benchmark, which only tools/test.sh builds.
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

TEST(FirstRun, BuildsTheAppAndItsToolsAndNoTestOrBenchmark) {
    QFile script(QStringLiteral(PENDREL_SOURCE_DIR "/tools/run.sh"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch targets =
        QRegularExpression(QStringLiteral("BUILD_TARGETS=\"([^\"]+)\" tools/build\\.sh"))
            .match(QString::fromUtf8(script.readAll()));
    ASSERT_TRUE(targets.hasMatch()) << "tools/run.sh names no targets: it would build everything";
    const QStringList names = targets.captured(1).split(' ', Qt::SkipEmptyParts);
    EXPECT_TRUE(names.contains("pendrel"));
    if (QStandardPaths::findExecutable("ninja").isEmpty())
        GTEST_SKIP() << "ninja is not installed";
    // Every command those targets need, in this build's own graph.
    QProcess ninja;
    ninja.start(QStringLiteral("ninja"),
                QStringList{"-C", PENDREL_BINARY_DIR, "-t", "commands"} + names);
    ASSERT_TRUE(ninja.waitForFinished(testsupport::kHangMs));
    ASSERT_EQ(ninja.exitCode(), 0) << ninja.readAllStandardError().toStdString();
    const QString commands = QString::fromUtf8(ninja.readAllStandardOutput());
    EXPECT_GT(commands.size(), 0);
    for (const QString& line : commands.split('\n', Qt::SkipEmptyParts)) {
        EXPECT_FALSE(line.contains(QStringLiteral(" -o tests/")) ||
                     line.contains(QStringLiteral(" -o bench/")))
            << line.left(200).toStdString();
    }
}
