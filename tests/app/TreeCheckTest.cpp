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

// Every rule of the check keeps a planted case here; the check needs git to read the index.
struct TreeCheck : ::testing::Test {
    void SetUp() override {
        if (QStandardPaths::findExecutable("git").isEmpty())
            GTEST_SKIP() << "git is not installed";
    }
};

// The check passes the tree as it stands.
void expectTidy(const QString& repo) {
    const Outcome tidy = check(repo);
    EXPECT_EQ(tidy.status, 0) << qPrintable(tidy.report);
}

// The check fails, with this many faults.
void expectRefused(const Outcome& outcome, qsizetype faults) {
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.lines().size(), faults) << qPrintable(outcome.report);
}

// Each of the lines first..last of file is reported once, saying what.
void expectEachLine(const Outcome& outcome, const QString& file, int first, int last,
                    const QString& what) {
    for (int line = first; line <= last; ++line)
        EXPECT_EQ(outcome.reports(QStringLiteral("%1:%2:").arg(file).arg(line), what), 1)
            << line << qPrintable(outcome.report);
}

} // namespace

TEST_F(TreeCheck, RefusesWhatACarelessCommitTakesInAndPassesATidyTree) {
    const QString repo = tidyRepository("tidy");
    expectTidy(repo);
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
    // What is not listed (a thread handed in, a comment, an object or a part's name, Worker.h:3,
    // Pair.cpp:2, Dial.cpp:2, 3 and 5) is not reported: the count holds them.
    const struct {
        const char* where;
        const char* what;
    } refused[] = {{"--help/out.txt", "starts with '-'"},
                   {"--help", "top-level entry"},
                   {"notes.txt", "top-level entry"},
                   {"tests/app/Walk.cpp", "empty"},
                   {"tests/fixtures/big.bin", "over 262144"},
                   {"src/vitals/Caf", "outside printable ASCII"},
                   {"src/vitals/Dial.h:1", "\"../\""},
                   {"src/vitals/Knob.h:1", "\"../\""},
                   {"src/developer/Pair.cpp:4", "use ScanJob"},
                   {"src/developer/Pair.cpp:3", "global pool"},
                   {"src/developer/Pair.cpp:5", "global pool"},
                   {"src/vitals/Worker.h:1", "use ScanJob"},
                   {"src/vitals/Worker.h:2", "use ScanJob"},
                   {"src/vitals/views/Dial.cpp:1", "<Screen>Text.h"},
                   {"src/vitals/views/Dial.cpp:4", "<Screen>Text.h"}}; // a word ending in "…"
    for (const auto& r : refused)
        EXPECT_EQ(careless.reports(r.where, r.what), 1) << r.where << qPrintable(careless.report);
    expectRefused(careless, qsizetype(std::size(refused)));
}

TEST_F(TreeCheck, TheTrashIsReachedOnlyThroughTheActingPathAndEachCallerHasItsRow) {
    const QString repo = tidyRepository("acting");
    write(repo + "/src/platform/ItemActor.cpp", "m_trash->moveEntry(fd, name, st, path, &e);\n");
    write(repo + "/src/cleaning/Cleaner.cpp", "const ItemActor actor(trash);\n");
    write(repo + "/src/cleaning/CleanerText.cpp", "return ActingText::changedSinceMeasured();\n");
    write(repo + "/tests/e2e/ActingPathE2ETest.cpp", "// src/cleaning/Cleaner.cpp\n");
    expectTidy(repo);
    write(repo + "/src/duplicates/Sweep.cpp", "// eraseEntry( in a comment\n"
                                              "trash->moveEntry(fd, name, st, path, &e);\n"
                                              "trash->eraseEntry(fd, name, &e);\n");
    write(repo + "/src/storage/Mover.cpp", "Reached r = ItemActor::reach(item);\n");
    const Outcome round = check(repo);
    expectRefused(round, 3);
    expectEachLine(round, "src/duplicates/Sweep.cpp", 2, 3, "acting path");
    EXPECT_EQ(round.reports("src/storage/Mover.cpp", "no row"), 1);
}

TEST_F(TreeCheck, NothingIsRemovedOrMovedRoundTheActingPath) {
    const QString repo = tidyRepository("removals");
    write(repo + "/src/platform/AtomicFile.cpp", "::rename(tmp, target);\n::unlink(tmp);\n");
    write(repo + "/src/app/shots/ShotsX.cpp", "QDir(base).removeRecursively();\n");
    write(repo + "/src/cleaning/Fine.cpp", "list.remove(3);\nhash.remove(key);\n"
                                           "actor.moveToTrash(items, options);\n"
                                           "bool remove(const QString& id);\n"
                                           "std::remove(v.begin(), v.end(), x);\n");
    expectTidy(repo);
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
    expectRefused(round, planted.size());
    expectEachLine(round, "src/cleaning/Sweeper.cpp", 2, int(planted.size()) + 1, "acting path");
}

TEST_F(TreeCheck, ProcessesAreSignalledAndClosedOnlyThroughTheProcessActor) {
    const QString repo = tidyRepository("processes");
    write(repo + "/src/platform/ProcessActor.cpp",
          "::kill(pid_t(pid), sig);\n::syscall(SYS_pidfd_send_signal, fd, sig, nullptr, 0);\n"
          "static constexpr char closeName[] = \"_NET_CLOSE_WINDOW\";\n");
    write(repo + "/src/platform/ToolRunner.cpp", "process.kill();\nm_tool->kill();\n");
    expectTidy(repo);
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
    expectRefused(round, 6);
    expectEachLine(round, "src/vitals/Reaper.cpp", 2, 7, "ProcessActor");
}

// The rules that keep the code's shape: a source split by what it holds before it grows long, a
// screen's layout declared and its words in its text table, and no thread of a class's own
// however its declaration is laid out.
TEST_F(TreeCheck, HoldsLengthLayoutWordingAndThreadsWhereverTheyAreWritten) {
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
    expectTidy(repo);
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
    expectEachLine(careless, "src/vitals/views/Panel.cpp", 2, 4, "QKLayout");
    EXPECT_EQ(careless.reports("Panel.cpp:5:", "<Screen>Text.h"), 1);   // a plain literal in a view
    EXPECT_EQ(careless.reports("Sampler.cpp:2:", "<Screen>Text.h"), 1); // a service's sentence
    EXPECT_EQ(careless.reports("Reader.h:1:", "use ScanJob"), 1);
    expectEachLine(careless, "src/vitals/Reader.h", 4, 5, "use ScanJob");
    expectRefused(careless, 10);
}

// A dialog or menu that runs a loop of its own spins events under the screen that owns it, which
// a section switch can then destroy while the loop still runs on it: only the app's loop runs.
TEST_F(TreeCheck, NoEventLoopRunsButTheApplicationsOwn) {
    const QString repo = tidyRepository("loops");
    write(repo + "/src/app/main.cpp", "return app.exec();\n");
    write(repo + "/src/platform/LoginItem.cpp",
          "LoginItem::LoginItem() : m_exec(std::move(e)) {}\n");
    write(repo + "/src/ui-kit/Sheet.cpp", "sheet->open();\n"
                                          "menu->popup(at);\n"
                                          "// dialog->exec() in a comment is no loop\n"
                                          "processEvents(QEventLoop::AllEvents, 20);\n");
    expectTidy(repo);
    write(repo + "/src/ui-kit/Picker.cpp", "if (dialog->exec() != QDialog::Accepted)\n"
                                           "menu.exec(m_list->mapToGlobal(at));\n"
                                           "QMenu::exec(actions, at);\n"
                                           "QEventLoop loop;\n"
                                           "auto yes = QMessageBox::question(this, t, m);\n"
                                           "QString file = QFileDialog::getOpenFileName(this);\n");
    const Outcome careless = check(repo);
    expectRefused(careless, 6);
    expectEachLine(careless, "src/ui-kit/Picker.cpp", 1, 6, "nested event loop");
}

// Qt paints with its global pool: the app's work runs on pools of its own, made in one file, and
// nothing else in the sources, the tests or the benchmarks names Qt's pool or QtConcurrent (which
// runs on it), but the test that checks Qt's pool is left free.
TEST_F(TreeCheck, QtsGlobalPoolIsLeftToQt) {
    const QString repo = tidyRepository("global-pool");
    write(repo + "/src/shell/WorkPools.h", "QThreadPool* pool(WorkPool kind);\n");
    write(repo + "/src/shell/WorkPools.cpp", "QThreadPool computing;\n"
                                             "// never QThreadPool::globalInstance()\n");
    write(repo + "/tests/shell/WorkPoolsTest.cpp",
          "EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);\n");
    // A planted case in a test of this check is text, not a call.
    write(repo + "/tests/app/PlantTest.cpp", "write(path, \"QtConcurrent::run(f);\");\n");
    expectTidy(repo);
    write(repo + "/src/storage/Sizes.cpp", "auto* pool = QThreadPool::globalInstance();\n"
                                           "pool->start(job);\n");
    write(repo + "/src/app/shots/Scene.cpp", "QThreadPool::globalInstance()->waitForDone();\n");
    write(repo + "/tests/storage/SizesTest.cpp",
          "QThreadPool :: globalInstance()->waitForDone(100);\n");
    write(repo + "/bench/sizes_bench.cpp", "const auto f = QtConcurrent::run(measure);\n");
    const Outcome used = check(repo);
    expectRefused(used, 4);
    for (const char* file : {"src/storage/Sizes.cpp", "src/app/shots/Scene.cpp",
                             "tests/storage/SizesTest.cpp", "bench/sizes_bench.cpp"})
        expectEachLine(used, file, 1, 1, "global pool");
}
