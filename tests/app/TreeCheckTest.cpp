// tools/check-tree.sh, the check CI runs over what git tracks, run on a throw-away repository:
// what it must refuse, and that a tidy tree passes.
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QStandardPaths>

namespace {

using testsupport::write;

struct Outcome {
    int status = -1;
    QString report;

    QStringList lines() const { return report.split('\n', Qt::SkipEmptyParts); }
    // How many faults name this place (a path, or "path:line:") and say this.
    qsizetype reports(const QString& where, const QString& what) const {
        return lines().filter(where).filter(what).size();
    }
};

bool git(const QString& repo, const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(repo);
    p.start(QStringLiteral("git"), args);
    return p.waitForFinished(testsupport::kHangMs) && p.exitStatus() == QProcess::NormalExit &&
           p.exitCode() == 0;
}

// The check over everything in the folder, staged as a commit would take it.
Outcome check(const QString& repo) {
    if (!git(repo, {"add", "--", "."}))
        return {};
    QProcess p;
    p.start(QStringLiteral("bash"),
            {QStringLiteral(PENDREL_SOURCE_DIR "/tools/check-tree.sh"), repo});
    if (!p.waitForFinished(testsupport::kHangMs))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

// A repository with only what the check expects at the top, tracked.
QString tidyRepository(const QString& name) {
    const QString repo = testsupport::freshDir(name);
    EXPECT_TRUE(git(repo, {"init", "-q"}));
    write(repo + "/CMakeLists.txt", "project(x)\n");
    write(repo + "/src/shell/ScanJob.h", "#include <QThreadPool>\nQThreadPool pool;\n");
    write(repo + "/src/platform/ParallelLoop.h",
          "int n = std::thread::hardware_concurrency();\nstd::vector<std::thread> helpers;\n");
    write(repo + "/src/app/Shots.cpp", "void f() { WorkPools::waitForDone(); }\n");
    write(repo + "/src/vitals/Gauge.h", "#include \"platform/Files.h\"\n");
    // A view takes its wording from the screen's texts, where a sentence is at home.
    write(repo + "/src/vitals/GaugeText.cpp", "return QStringLiteral(\"Free up memory\");\n");
    write(repo + "/src/vitals/views/Gauge.cpp", "setObjectName(QStringLiteral(\"gauge\"));\n"
                                                "label(GaugeText::title());\n"
                                                "button(QStringLiteral(\"Quit\"));\n");
    write(repo + "/tests/fixtures/vitals/bare/proc/.gitkeep", "");
    return repo;
}

} // namespace

TEST(TreeCheck, RefusesWhatACarelessCommitTakesInAndPassesATidyTree) {
    if (QStandardPaths::findExecutable("git").isEmpty())
        GTEST_SKIP() << "git is not installed";
    const QString repo = tidyRepository("tidy");
    const Outcome tidy = check(repo);
    EXPECT_EQ(tidy.status, 0) << qPrintable(tidy.report);

    write(repo + "/--help/out.txt", "a benchmark's output\n");
    write(repo + "/tests/app/Walk.cpp", "");
    write(repo + "/tests/fixtures/big.bin", QByteArray(256 * 1024 + 1, 'x'));
    write(repo + QString::fromUtf8("/src/vitals/Caf\u00e9.h"), "#pragma once\n");
    write(repo + "/notes.txt", "scratch\n");
    write(repo + "/src/vitals/Dial.h", "#include \"../shell/ScanJob.h\"\n");
    write(repo + "/src/vitals/Knob.h", "#include <../shell/shell/ScanJob.h>\n");
    write(repo + "/src/vitals/Worker.h", "struct Worker : QThread {};\n"
                                         "class Loader : public QObject, protected QThread {};\n"
                                         "void wait(int ms, QThread* on);\n");
    write(repo + "/src/developer/Pair.cpp", "#include <QtConcurrent/QtConcurrentRun>\n"
                                            "// QtConcurrent in a comment is no use of it\n"
                                            "auto future = QtConcurrent::run(load);\n"
                                            "std::thread worker(load);\n"
                                            "QThreadPool::globalInstance()->start(job);\n");
    write(repo + "/src/vitals/views/Dial.cpp",
          "label(QStringLiteral(\"Free up memory\"));\n"
          "box->setObjectName(QStringLiteral(\"group-Privacy and AI\"));\n"
          "// QStringLiteral(\"Open Pendrel…\") in a comment is no wording of the view\n"
          "busy(QString::fromUtf8(\"Preparing…\"));\n"
          "part(new QLabel(this)).name(QStringLiteral(\"two words\"));\n");
    const Outcome careless = check(repo);
    EXPECT_EQ(careless.status, 1);
    const QStringList lines = careless.lines();
    const auto reports = [&](const QString& path, const QString& what) {
        return careless.reports(path, what);
    };
    EXPECT_EQ(reports("--help/out.txt", "starts with '-'"), 1) << qPrintable(careless.report);
    EXPECT_EQ(reports("--help", "top-level entry"), 1);
    EXPECT_EQ(reports("notes.txt", "top-level entry"), 1);
    EXPECT_EQ(reports("tests/app/Walk.cpp", "empty"), 1);
    EXPECT_EQ(reports("tests/fixtures/big.bin", "over 262144"), 1);
    EXPECT_EQ(reports("src/vitals/Caf", "outside printable ASCII"), 1);
    EXPECT_EQ(reports("src/vitals/Dial.h:1", "\"../\""), 1);
    EXPECT_EQ(reports("src/vitals/Knob.h:1", "\"../\""), 1);
    EXPECT_EQ(reports("src/developer/Pair.cpp:4", "use ScanJob"), 1);
    EXPECT_EQ(reports("src/developer/Pair.cpp:3", "global pool"), 1);
    EXPECT_EQ(reports("src/developer/Pair.cpp:5", "global pool"), 1);
    EXPECT_EQ(reports("src/vitals/Worker.h:1", "use ScanJob"), 1);
    EXPECT_EQ(reports("src/vitals/Worker.h:2", "use ScanJob"), 1);
    EXPECT_EQ(lines.filter("Worker.h:3").size(), 0); // a thread handed in starts nothing
    EXPECT_EQ(lines.filter("Pair.cpp:2").size(), 0); // the comment
    EXPECT_EQ(reports("src/vitals/views/Dial.cpp:1", "<Screen>Text.h"), 1);
    EXPECT_EQ(reports("src/vitals/views/Dial.cpp:4", "<Screen>Text.h"), 1); // a word ending in "…"
    EXPECT_EQ(lines.filter("Dial.cpp:2").size(), 0);                        // an object name
    EXPECT_EQ(lines.filter("Dial.cpp:3").size(), 0);                        // the comment
    EXPECT_EQ(lines.filter("Dial.cpp:5").size(), 0);                        // a part's name
    EXPECT_EQ(lines.size(), 15) << qPrintable(careless.report);
}

TEST(TreeCheck, TheTrashIsReachedOnlyThroughTheActingPathAndEachCallerHasItsRow) {
    if (QStandardPaths::findExecutable("git").isEmpty())
        GTEST_SKIP() << "git is not installed";
    const QString repo = tidyRepository("acting");
    write(repo + "/src/platform/ItemActor.cpp", "m_trash->moveEntry(fd, name, st, path, &e);\n");
    write(repo + "/src/cleaning/Cleaner.cpp", "const ItemActor actor(trash);\n");
    write(repo + "/src/cleaning/CleanerText.cpp", "return ActingText::changedSinceMeasured();\n");
    write(repo + "/tests/e2e/ActingPathE2ETest.cpp", "// src/cleaning/Cleaner.cpp\n");
    ASSERT_TRUE(git(repo, {"add", "."}));
    const Outcome tidy = check(repo);
    EXPECT_EQ(tidy.status, 0) << qPrintable(tidy.report);

    write(repo + "/src/duplicates/Sweep.cpp", "// eraseEntry( in a comment\n"
                                              "trash->moveEntry(fd, name, st, path, &e);\n"
                                              "trash->eraseEntry(fd, name, &e);\n");
    write(repo + "/src/storage/Mover.cpp", "Reached r = ItemActor::reach(item);\n");
    ASSERT_TRUE(git(repo, {"add", "--", "."}));
    const Outcome round = check(repo);
    EXPECT_EQ(round.status, 1);
    const QStringList lines = round.report.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.filter("src/duplicates/Sweep.cpp:2").filter("acting path").size(), 1)
        << qPrintable(round.report);
    EXPECT_EQ(lines.filter("src/duplicates/Sweep.cpp:3").filter("acting path").size(), 1);
    EXPECT_EQ(lines.filter("src/storage/Mover.cpp").filter("no row").size(), 1);
    EXPECT_EQ(lines.size(), 3) << qPrintable(round.report);
}

TEST(TreeCheck, NothingIsRemovedOrMovedRoundTheActingPath) {
    if (QStandardPaths::findExecutable("git").isEmpty())
        GTEST_SKIP() << "git is not installed";
    const QString repo = tidyRepository("removals");
    write(repo + "/src/platform/AtomicFile.cpp", "::rename(tmp, target);\n::unlink(tmp);\n");
    write(repo + "/src/app/shots/ShotsX.cpp", "QDir(base).removeRecursively();\n");
    write(repo + "/src/cleaning/Fine.cpp", "list.remove(3);\nhash.remove(key);\n"
                                           "actor.moveToTrash(items, options);\n"
                                           "bool remove(const QString& id);\n"
                                           "std::remove(v.begin(), v.end(), x);\n");
    const Outcome tidy = check(repo);
    EXPECT_EQ(tidy.status, 0) << qPrintable(tidy.report);

    const QStringList planted = {"::unlink(path);",
                                 "unlinkat(fd, name, 0);",
                                 "::rmdir(path);",
                                 "::remove(path);",
                                 "std::rename(a, b);",
                                 "::renameat(a, n, b, m);",
                                 "renameat2(a, n, b, m, RENAME_NOREPLACE);",
                                 "QFile::remove(path);",
                                 "QFile::rename(a, b);",
                                 "QFile::moveToTrash(path);",
                                 "file.remove();",
                                 "file.moveToTrash();",
                                 "QDir(path).removeRecursively();",
                                 "QDir::removeRecursively();",
                                 "dir.rmdir(name);",
                                 "std::filesystem::remove_all(p);",
                                 "std::filesystem::rename(a, b);",
                                 "const TreeRemoval removal({}, {});"};
    write(repo + "/src/cleaning/Sweeper.cpp",
          ("// ::unlink( in a comment\n" + planted.join(QLatin1Char('\n'))).toUtf8());
    const Outcome round = check(repo);
    EXPECT_EQ(round.status, 1);
    for (int line = 2; line <= planted.size() + 1; ++line)
        EXPECT_EQ(
            round.reports(QStringLiteral("src/cleaning/Sweeper.cpp:%1:").arg(line), "acting path"),
            1)
            << qPrintable(planted.at(line - 2)) << qPrintable(round.report);
    EXPECT_EQ(round.lines().size(), planted.size()) << qPrintable(round.report);
}

TEST(TreeCheck, ProcessesAreSignalledAndClosedOnlyThroughTheProcessActor) {
    if (QStandardPaths::findExecutable("git").isEmpty())
        GTEST_SKIP() << "git is not installed";
    const QString repo = tidyRepository("processes");
    write(repo + "/src/platform/ProcessActor.cpp",
          "::kill(pid_t(pid), sig);\n::syscall(SYS_pidfd_send_signal, fd, sig, nullptr, 0);\n"
          "static constexpr char closeName[] = \"_NET_CLOSE_WINDOW\";\n");
    write(repo + "/src/platform/ToolRunner.cpp", "process.kill();\nm_tool->kill();\n");
    const Outcome tidy = check(repo);
    EXPECT_EQ(tidy.status, 0) << qPrintable(tidy.report);

    write(repo + "/src/vitals/Reaper.cpp",
          "// kill( in a comment\n"
          "::kill(pid, SIGTERM);\n"
          "::syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0);\n"
          "xcb_ewmh_request_close_window(&ewmh, 0, window, 0, 2);\n"
          "event.type = ewmh._NET_CLOSE_WINDOW;\n"
          "xcb_kill_client(c, window);\n"
          "xcb_send_event(c, 0, root, mask, deleteWindow);\n"
          "process.kill();\n");
    const Outcome round = check(repo);
    EXPECT_EQ(round.status, 1);
    for (int line = 2; line <= 7; ++line)
        EXPECT_EQ(
            round.reports(QStringLiteral("src/vitals/Reaper.cpp:%1:").arg(line), "ProcessActor"), 1)
            << line << qPrintable(round.report);
    EXPECT_EQ(round.lines().size(), 6) << qPrintable(round.report);
}

// The rules that keep the code's shape: a source split by what it holds before it grows long, a
// screen's layout declared and its words in its text table, and no thread of a class's own
// however its declaration is laid out.
TEST(TreeCheck, HoldsLengthLayoutWordingAndThreadsWhereverTheyAreWritten) {
    if (QStandardPaths::findExecutable("git").isEmpty())
        GTEST_SKIP() << "git is not installed";
    const QString repo = tidyRepository("shape");
    const auto lines = [](int count) { return QByteArray("int x;\n").repeated(count); };
    write(repo + "/src/vitals/Fits.cpp", lines(500));
    write(repo + "/tests/vitals/FitsTest.cpp", lines(400));
    write(repo + "/tests/fixtures/vitals/long.txt", lines(1000));
    write(repo + "/src/ui-kit/QKBox.cpp", "auto* box = new QVBoxLayout(owner);\n");
    write(repo + "/src/vitals/views/Panel.cpp", "column({0, 0, 0, 0}, {part(m_name)}).on(this);\n");
    write(repo + "/src/vitals/Sampler.cpp",
          "qWarning() << \"the file could not be read\";\n"
          "const QString place = QStringLiteral(\"Library/Application Support\");\n"
          "const char* url = \"pendrel://tamso\"; // \"Open the file\" in a comment\n");
    write(repo + "/src/vitals/SamplerText.cpp",
          "PENDREL_TEXT(failed, \"Memory could not be read.\")\n");
    const Outcome tidy = check(repo);
    EXPECT_EQ(tidy.status, 0) << qPrintable(tidy.report);

    write(repo + "/src/vitals/Long.cpp", lines(501));
    write(repo + "/tests/vitals/LongTest.cpp", lines(401));
    write(repo + "/src/vitals/views/Panel.cpp", "column({0, 0, 0, 0}, {part(m_name)}).on(this);\n"
                                                "auto* line = new QHBoxLayout(row);\n"
                                                "QGridLayout grid(this);\n"
                                                "m_cards = new QKGridLayout(220, 14, 14, cards);\n"
                                                "m_name->setText(\"Free up memory\");\n");
    write(repo + "/src/vitals/Sampler.cpp",
          "qWarning() << \"the file could not be read\";\n"
          "return QStringLiteral(\"Memory could not be read.\");\n");
    write(repo + "/src/vitals/Reader.h", "class Reader\n"
                                         "    : public QThread {};\n"
                                         "struct Holder {\n"
                                         "    QThread m_thread;\n"
                                         "    std::unique_ptr<QThread> m_spare;\n"
                                         "};\n");
    const Outcome careless = check(repo);
    EXPECT_EQ(careless.reports("src/vitals/Long.cpp", "501 lines, over 500"), 1)
        << qPrintable(careless.report);
    EXPECT_EQ(careless.reports("tests/vitals/LongTest.cpp", "401 lines, over 400"), 1);
    for (const char* line : {"Panel.cpp:2:", "Panel.cpp:3:", "Panel.cpp:4:"})
        EXPECT_EQ(careless.reports(line, "QKLayout"), 1) << line;
    EXPECT_EQ(careless.reports("Panel.cpp:5:", "<Screen>Text.h"), 1);   // a plain literal in a view
    EXPECT_EQ(careless.reports("Sampler.cpp:2:", "<Screen>Text.h"), 1); // a service's sentence
    for (const char* line : {"Reader.h:1:", "Reader.h:4:", "Reader.h:5:"})
        EXPECT_EQ(careless.reports(line, "use ScanJob"), 1) << line;
    EXPECT_EQ(careless.lines().size(), 10) << qPrintable(careless.report);
    EXPECT_EQ(careless.status, 1);
}

// A dialog or menu that runs a loop of its own spins events under the screen that owns it, which
// a section switch can then destroy while the loop still runs on it: only the app's loop runs.
TEST(TreeCheck, NoEventLoopRunsButTheApplicationsOwn) {
    if (QStandardPaths::findExecutable("git").isEmpty())
        GTEST_SKIP() << "git is not installed";
    const QString repo = tidyRepository("loops");
    write(repo + "/src/app/main.cpp", "return app.exec();\n");
    write(repo + "/src/platform/LoginItem.cpp",
          "LoginItem::LoginItem() : m_exec(std::move(e)) {}\n");
    write(repo + "/src/ui-kit/Sheet.cpp", "sheet->open();\n"
                                          "menu->popup(at);\n"
                                          "// dialog->exec() in a comment is no loop\n"
                                          "processEvents(QEventLoop::AllEvents, 20);\n");
    const Outcome tidy = check(repo);
    EXPECT_EQ(tidy.status, 0) << qPrintable(tidy.report);

    write(repo + "/src/ui-kit/Picker.cpp", "if (dialog->exec() != QDialog::Accepted)\n"
                                           "menu.exec(m_list->mapToGlobal(at));\n"
                                           "QMenu::exec(actions, at);\n"
                                           "QEventLoop loop;\n"
                                           "auto yes = QMessageBox::question(this, t, m);\n"
                                           "QString file = QFileDialog::getOpenFileName(this);\n");
    const Outcome careless = check(repo);
    EXPECT_EQ(careless.status, 1);
    for (int line = 1; line <= 6; ++line) {
        const QString where = QStringLiteral("src/ui-kit/Picker.cpp:%1:").arg(line);
        EXPECT_EQ(careless.reports(where, "nested event loop"), 1) << qPrintable(careless.report);
    }
    EXPECT_EQ(careless.lines().size(), 6) << qPrintable(careless.report);
}

// Qt paints with its global pool: the app's work runs on pools of its own, made in one file, and
// nothing else in the sources, the tests or the benchmarks names Qt's pool or QtConcurrent (which
// runs on it), but the test that checks Qt's pool is left free.
TEST(TreeCheck, QtsGlobalPoolIsLeftToQt) {
    if (QStandardPaths::findExecutable("git").isEmpty())
        GTEST_SKIP() << "git is not installed";
    const QString repo = tidyRepository("global-pool");
    write(repo + "/src/shell/WorkPools.h", "QThreadPool* pool(WorkPool kind);\n");
    write(repo + "/src/shell/WorkPools.cpp", "QThreadPool computing;\n"
                                             "// never QThreadPool::globalInstance()\n");
    write(repo + "/tests/shell/WorkPoolsTest.cpp",
          "EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);\n");
    // A planted case in a test of this check is text, not a call.
    write(repo + "/tests/app/PlantTest.cpp", "write(path, \"QtConcurrent::run(f);\");\n");
    const Outcome tidy = check(repo);
    EXPECT_EQ(tidy.status, 0) << qPrintable(tidy.report);

    write(repo + "/src/storage/Sizes.cpp", "auto* pool = QThreadPool::globalInstance();\n"
                                           "pool->start(job);\n");
    write(repo + "/src/app/shots/Scene.cpp", "QThreadPool::globalInstance()->waitForDone();\n");
    write(repo + "/tests/storage/SizesTest.cpp",
          "QThreadPool :: globalInstance()->waitForDone(100);\n");
    write(repo + "/bench/sizes_bench.cpp", "const auto f = QtConcurrent::run(measure);\n");
    const Outcome used = check(repo);
    EXPECT_EQ(used.status, 1);
    EXPECT_EQ(used.reports("src/storage/Sizes.cpp:1", "global pool"), 1) << qPrintable(used.report);
    EXPECT_EQ(used.reports("src/app/shots/Scene.cpp:1", "global pool"), 1);
    EXPECT_EQ(used.reports("tests/storage/SizesTest.cpp:1", "global pool"), 1);
    EXPECT_EQ(used.reports("bench/sizes_bench.cpp:1", "global pool"), 1);
    EXPECT_EQ(used.lines().size(), 4) << qPrintable(used.report);
}
