#include "apps/TweaksService.h"
#include "apps/TweaksText.h"
#include "fakes/FakeToolRunner.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <QSet>
#include <QSignalSpy>

namespace {

const QString kTool = QStringLiteral("/opt/pendrel/pendrel-defaults");

const Tweak& tweak(const TweaksService& s, const QString& id) {
    for (const Tweak& t : s.tweaks()) {
        if (t.id == id)
            return t;
    }
    ADD_FAILURE() << "no tweak " << id.toStdString();
    return s.tweaks().first();
}

int onCount(const TweaksService& s) {
    const QList<bool> values = s.states().values();
    return int(values.count(true));
}

class TweaksServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeToolRunner> runner = std::make_shared<FakeToolRunner>();
    TweaksService service{runner, kTool};

    // Answers reads from a table of domain/key → printed text; other keys are not set.
    void answerReads(const QHash<QString, QByteArray>& values) {
        runner->setHandler([values](const QString&, const QStringList& args) {
            if (args.value(0) == "read") {
                const auto it = values.constFind(args.value(1) + "/" + args.value(2));
                if (it != values.cend())
                    return FakeToolRunner::succeeded(*it);
                return FakeToolRunner::exited(1, {}, "does not exist\n");
            }
            return FakeToolRunner::succeeded({});
        });
    }
    // Switches and waits until the state has been read back.
    void applyAndWait(const QString& id, bool on) {
        service.apply(tweak(service, id), on);
        ASSERT_TRUE(service.pendingState(id));
        ASSERT_TRUE(testsupport::waitFor([&] { return !service.pendingState(id); }));
    }
    // Starts a reading and waits until it has been published.
    void loadAndWait() {
        QSignalSpy published(&service, &TweaksService::statesChanged);
        service.load();
        ASSERT_TRUE(testsupport::waitFor([&] { return published.count() > 0; }));
        EXPECT_TRUE(service.isLoaded());
    }
};

} // namespace

TEST(TweakTable, HoldsThirtyNineRowsThatReadBackTheirOwnWrites) {
    const QList<Tweak>& rows = TweakTable::all();
    ASSERT_EQ(rows.size(), 39);
    QSet<QString> ids;
    QMap<QString, int> groupSizes;
    int offValues = 0;
    for (const Tweak& t : rows) {
        SCOPED_TRACE(t.id.toStdString());
        EXPECT_FALSE(ids.contains(t.id));
        ids.insert(t.id);
        ++groupSizes[t.group];
        EXPECT_TRUE(QStringList({"-bool", "-string", "-int", "-float"}).contains(t.onFlag));
        if (t.onFlag == QLatin1String("-bool")) {
            EXPECT_TRUE(t.onValue == "true" || t.onValue == "false");
            EXPECT_EQ(t.onReadValue, t.onValue == "true" ? QString("1") : QString("0"));
            if (t.offValue) {
                EXPECT_NE(*t.offValue, t.onValue);
            }
        } else {
            EXPECT_EQ(t.onReadValue, t.onValue);
        }
        offValues += t.offValue ? 1 : 0;
        if (t.restart) {
            EXPECT_TRUE(QStringList({"SystemUIServer", "Finder", "Dock"}).contains(*t.restart));
        }
        EXPECT_FALSE(t.name.isEmpty());
        EXPECT_FALSE(t.plainDescription.isEmpty());
    }
    EXPECT_EQ(offValues, 6);
    EXPECT_EQ(groupSizes, (QMap<QString, int>{{"Screenshots", 4},
                                              {"File manager", 11},
                                              {"Taskbar", 9},
                                              {"Keyboard & typing", 7},
                                              {"Windows & dialogs", 5},
                                              {"Text editor", 2},
                                              {"Other", 1}}));
    // A group's rows stand together, so headings never repeat.
    for (qsizetype i = 2; i < rows.size(); ++i) {
        if (rows[i].group == rows[i - 1].group)
            continue;
        for (qsizetype j = 0; j < i - 1; ++j) {
            EXPECT_NE(rows[j].group, rows[i].group) << rows[i].id.toStdString();
        }
    }
}

// The rows' words and headings name what this desktop has (the system, the file manager, the
// taskbar, desktops), not the programs and places of the system the table was written for.
TEST(TweakTable, RowTextsNameThisDesktopsCounterparts) {
    for (const Tweak& t : TweakTable::all()) {
        for (const QString& text : {t.group, t.name, t.plainDescription}) {
            for (const char* other :
                 {"macOS", "Finder", "Dock", "System Settings", "Cmd-", "Spaces", "Mission Control",
                  "genie", ".DS_Store", "iCloud", "TextEdit"})
                EXPECT_FALSE(text.contains(QLatin1String(other))) << text.toStdString();
        }
        // The computer's name is kept as written.
        if (t.id == "win-nocloud") {
            EXPECT_EQ(t.name, "Save new documents to this Mac, not the cloud");
        }
    }
}

TEST_F(TweaksServiceTest, GroupsComeInTableOrder) {
    EXPECT_EQ(service.groups(),
              QStringList({"Screenshots", "File manager", "Taskbar", "Keyboard & typing",
                           "Windows & dialogs", "Text editor", "Other"}));
}

TEST_F(TweaksServiceTest, ReadingComparesThePrintedValueAfterTrimming) {
    answerReads({{"com.apple.screencapture/type", "jpg\n"},
                 {"com.apple.screencapture/disable-shadow", "1\n"},
                 {"com.apple.screencapture/include-date", "1"}, // on would be 0
                 {"com.apple.finder/AppleShowAllFiles", "TRUE"},
                 {"com.apple.dock/expose-animation-duration", "0.10000000000000001"},
                 {"NSGlobalDomain/KeyRepeat", "  2 \n"},
                 {"com.apple.CrashReporter/DialogType", "\xff\xfe"}});
    QSignalSpy loaded(&service, &TweaksService::isLoadedChanged);
    EXPECT_FALSE(service.isLoaded());
    loadAndWait();
    EXPECT_EQ(loaded.count(), 1);
    const QHash<QString, bool> states = service.states();
    EXPECT_EQ(states.size(), 39);
    EXPECT_TRUE(states.value("ss-jpg"));
    EXPECT_TRUE(states.value("ss-noshadow"));
    EXPECT_TRUE(states.value("kb-repeat"));
    EXPECT_FALSE(states.value("ss-nodate"));
    EXPECT_FALSE(states.value("finder-hidden"));       // case matters
    EXPECT_FALSE(states.value("dock-missioncontrol")); // so do the digits
    EXPECT_FALSE(states.value("misc-crash"));          // not UTF-8
    EXPECT_FALSE(states.value("te-plain"));            // not set
    EXPECT_EQ(runner->commands("read").size(), 39);
    EXPECT_TRUE(runner->commands("write").isEmpty());
}

TEST_F(TweaksServiceTest, AMissingToolReadsEverythingAsOffWithoutAnError) {
    runner->setMissing(kTool);
    loadAndWait();
    EXPECT_EQ(service.states().size(), 39);
    EXPECT_EQ(onCount(service), 0);
    EXPECT_FALSE(service.lastError());
}

// A row that names a program (Finder, Dock, SystemUIServer) runs the defaults tool to write and
// read back its key and nothing else: no program of that name is restarted or signalled.
TEST_F(TweaksServiceTest, SwitchingOnlyWritesOrDeletesTheKeyThenReadsItBack) {
    runner->setHandler(FakeToolRunner::defaultsTool(testsupport::freshDir("tweaks-switch")));
    const struct {
        const char* id;
        bool on;
        QStringList arguments;
    } rows[] = {
        {"ss-jpg", false, {"delete", "com.apple.screencapture", "type"}},
        {"ss-jpg", true, {"write", "com.apple.screencapture", "type", "-string", "jpg"}},
        {"finder-hidden",
         false,
         {"write", "com.apple.finder", "AppleShowAllFiles", "-bool", "false"}},
        {"dock-scale", false, {"write", "com.apple.dock", "mineffect", "-string", "genie"}},
        {"kb-repeat", true, {"write", "NSGlobalDomain", "KeyRepeat", "-int", "2"}},
        {"win-resize", true, {"write", "NSGlobalDomain", "NSWindowResizeTime", "-float", "0.001"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        runner->clearCalls();
        QSignalSpy changed(&service, &TweaksService::statesChanged);
        applyAndWait(row.id, row.on);
        const QList<FakeToolRunner::Call> calls = runner->calls();
        ASSERT_EQ(calls.size(), 2);
        EXPECT_EQ(calls.at(0).program, kTool);
        EXPECT_EQ(calls.at(0).arguments, row.arguments);
        EXPECT_EQ(calls.at(1).arguments,
                  QStringList({"read", row.arguments.at(1), row.arguments.at(2)}));
        EXPECT_EQ(service.isOn(row.id), row.on);
        EXPECT_EQ(changed.count(), 1);
    }
    EXPECT_FALSE(service.lastError());
}

// What a switch shows after the tool has run is what the tool reads back, not what was asked.
TEST_F(TweaksServiceTest, TheStateAfterASwitchIsTheOneReadBack) {
    // A tool that says it stored the change and did not.
    answerReads({});
    applyAndWait("finder-hidden", true);
    EXPECT_FALSE(service.isOn("finder-hidden"));
    EXPECT_FALSE(service.lastError());
    // One that refuses a delete yet reads the key as gone.
    runner->setHandler([](const QString&, const QStringList& args) {
        return args.value(0) == "read" ? FakeToolRunner::succeeded("jpg")
                                       : FakeToolRunner::exited(2, {}, "refused\n");
    });
    applyAndWait("ss-jpg", false);
    EXPECT_TRUE(service.isOn("ss-jpg"));
    EXPECT_EQ(service.lastError(), QString("refused"));
    // One that stores the change and then cannot read it back: the switch keeps its last
    // reading, and says why instead of passing for a change that was not made.
    runner->setHandler([](const QString&, const QStringList& args) {
        if (args.value(0) != "read")
            return FakeToolRunner::succeeded({});
        ToolResult crashed;
        crashed.started = true;
        return crashed;
    });
    applyAndWait("finder-hidden", true);
    EXPECT_FALSE(service.isOn("finder-hidden"));
    EXPECT_EQ(service.lastError(), TweaksText::stateNotReadBack());
}

// The calls return while the tool is still running: the tweak is pending (the state asked for)
// until the tool's answer, and a second turn meanwhile runs nothing.
TEST_F(TweaksServiceTest, ASwitchReturnsAtOnceAndIsPendingUntilTheToolAnswers) {
    auto gate = std::make_shared<FakeToolRunner::Gate>();
    runner->setHandler(FakeToolRunner::gated(
        gate, FakeToolRunner::defaultsTool(testsupport::freshDir("tweaks-held"))));
    QSignalSpy pending(&service, &TweaksService::pendingChanged);
    service.apply(tweak(service, "dock-mru"), true);
    EXPECT_EQ(service.pendingState("dock-mru"), true);
    EXPECT_FALSE(service.isOn("dock-mru"));
    EXPECT_EQ(pending.count(), 1);
    ASSERT_TRUE(testsupport::waitFor([&] { return gate->held() == 1; }));
    service.apply(tweak(service, "dock-mru"), false);
    EXPECT_EQ(service.pendingState("dock-mru"), true);
    gate->release(); // the write
    ASSERT_TRUE(testsupport::waitFor([&] { return gate->held() == 1; }));
    EXPECT_EQ(service.pendingState("dock-mru"), true) << "pending until read back";
    gate->release(); // the read
    ASSERT_TRUE(testsupport::waitFor([&] { return !service.pendingState("dock-mru"); }));
    EXPECT_TRUE(service.isOn("dock-mru"));
    EXPECT_EQ(runner->commands("write").size(), 1);
    EXPECT_FALSE(gate->guardExpired());
}

TEST_F(TweaksServiceTest, FailuresToSwitchReachLastErrorAndLeaveTheStateAsItWas) {
    // The tool cannot be started: it is named, and the installation called incomplete, instead
    // of the system's bare description.
    runner->setMissing(kTool);
    applyAndWait("finder-hidden", true);
    EXPECT_EQ(service.lastError(), QString("Pendrel's installation is incomplete: the "
                                           "pendrel-defaults tool is missing, so that change "
                                           "couldn't be saved."));
    EXPECT_FALSE(service.isOn("finder-hidden"));
    // A later success does not clear it; the screen does.
    runner->setMissing(kTool, false);
    applyAndWait("kb-repeat", true);
    EXPECT_TRUE(service.lastError());
    service.setLastError(std::nullopt);
    // A write the tool refuses is reported in its own words, or in ours when it says nothing.
    runner->setHandler([](const QString&, const QStringList&) {
        return FakeToolRunner::exited(2, {}, "Could not write domain com.apple.dock: disk full.\n");
    });
    applyAndWait("dock-nobounce", true);
    EXPECT_EQ(service.lastError(), QString("Could not write domain com.apple.dock: disk full."));
    runner->setHandler(
        [](const QString&, const QStringList&) { return FakeToolRunner::exited(2, {}, {}); });
    applyAndWait("dock-nobounce", true);
    EXPECT_EQ(service.lastError(), TweaksText::changeNotSaved());
    // Deleting a key that is already gone is what switching off wants.
    service.setLastError(std::nullopt);
    runner->setHandler([](const QString&, const QStringList&) {
        return FakeToolRunner::exited(1, {}, "Domain (x) not found.\n");
    });
    applyAndWait("dock-nobounce", false);
    EXPECT_FALSE(service.lastError());
    EXPECT_FALSE(service.isOn("dock-nobounce"));
}

TEST_F(TweaksServiceTest, RestoreAllSwitchesOffWhatIsOnThenReadsAgain) {
    // Before the first reading there is nothing known to be on: nothing is switched.
    answerReads({});
    service.restoreAll();
    ASSERT_TRUE(testsupport::waitFor([&] { return service.isLoaded(); }));
    EXPECT_TRUE(runner->commands("write").isEmpty());
    EXPECT_TRUE(runner->commands("delete").isEmpty());
    EXPECT_EQ(runner->commands("read").size(), 39);
    answerReads({{"com.apple.screencapture/type", "jpg"},
                 {"com.apple.finder/ShowPathbar", "1"},
                 {"com.apple.finder/_FXSortFoldersFirst", "1"},
                 {"NSGlobalDomain/KeyRepeat", "2"}});
    runner->clearCalls();
    loadAndWait();
    ASSERT_EQ(onCount(service), 4);
    runner->clearCalls();
    service.restoreAll();
    EXPECT_TRUE(service.isLoaded()); // the list stays while the reread runs
    ASSERT_TRUE(testsupport::waitFor([&] { return !service.restoring(); }));
    EXPECT_EQ(runner->commands("write"),
              (QList<QStringList>{{"write", "com.apple.finder", "ShowPathbar", "-bool", "false"}}));
    EXPECT_EQ(runner->commands("delete"),
              (QList<QStringList>{{"delete", "com.apple.screencapture", "type"},
                                  {"delete", "com.apple.finder", "_FXSortFoldersFirst"},
                                  {"delete", "NSGlobalDomain", "KeyRepeat"}}));
    EXPECT_EQ(runner->commands("read").size(), 39);
    EXPECT_EQ(onCount(service), 4) << "what the reading after it found";
}

// Restore all returns while the tool runs: the tweaks it switches are pending, its progress
// counts each switch the tool has answered, and the states come from the reading after it.
TEST_F(TweaksServiceTest, RestoreAllReturnsAtOnceAndCountsItsProgress) {
    const FakeToolRunner::Handler store =
        FakeToolRunner::defaultsTool(testsupport::freshDir("tweaks-restore"));
    runner->setHandler(store);
    for (const char* id : {"ss-jpg", "dock-mru", "kb-repeat"})
        applyAndWait(id, true);
    auto gate = std::make_shared<FakeToolRunner::Gate>();
    runner->setHandler(FakeToolRunner::gated(gate, store, {"write", "delete"}));
    QSignalSpy pending(&service, &TweaksService::pendingChanged);
    service.restoreAll();
    ASSERT_TRUE(service.restoring());
    EXPECT_EQ(service.restoring()->done, 0);
    EXPECT_EQ(service.restoring()->total, 3);
    EXPECT_EQ(service.pendingState("dock-mru"), false);
    EXPECT_FALSE(service.pendingState("finder-hidden"));
    service.restoreAll(); // once is enough
    for (int done = 1; done <= 3; ++done) {
        ASSERT_TRUE(testsupport::waitFor([&] { return gate->held() == 1; }));
        EXPECT_EQ(service.restoring()->done, done - 1);
        gate->release();
        ASSERT_TRUE(testsupport::waitFor(
            [&] { return !service.restoring() || service.restoring()->done == done; }));
    }
    ASSERT_TRUE(testsupport::waitFor([&] { return !service.restoring(); }));
    EXPECT_EQ(onCount(service), 0);
    EXPECT_FALSE(service.pendingState("dock-mru"));
    EXPECT_EQ(runner->commands("delete").size() + runner->commands("write").size(), 6);
    EXPECT_GE(pending.count(), 5); // the start, each switch, the end
    EXPECT_FALSE(gate->guardExpired());
}

// Through the defaults stand-in's own logic: what a switch writes, a reading finds.
TEST_F(TweaksServiceTest, SwitchesRoundTripThroughTheDefaultsStore) {
    runner->setHandler(FakeToolRunner::defaultsTool(testsupport::freshDir("tweaks-store")));
    loadAndWait();
    EXPECT_EQ(onCount(service), 0);
    for (const Tweak& t : service.tweaks())
        service.apply(t, true);
    ASSERT_TRUE(testsupport::waitFor([&] { return onCount(service) == 39; }));
    EXPECT_FALSE(service.lastError());
    loadAndWait();
    EXPECT_EQ(onCount(service), 39);
    service.restoreAll();
    ASSERT_TRUE(testsupport::waitFor([&] { return onCount(service) == 0; }));
    EXPECT_FALSE(service.lastError());
}
