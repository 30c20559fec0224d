/*
 * Checks how the dashboard starts from what is stored and how it reacts to the first events that
 * reach it. The harness makes the dashboard when it is first asked for, so settings, files and
 * tools have to be in place before that call. The tests go through initial values, a history that
 * cannot be opened, the delayed preload of a local model, and the touch surface's response to
 * activation, wake and HID state. Tests that loop over cases build a harness for each one, so no
 * stored value or running service carries over.
 */
#include "DashboardTestSupport.h"

#include <mirelunestorage/SonatraSettingsPersistence.h>
#include <mirelunestorage/StoragePaths.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <pellucor/SiriRemoteMultitouchService.h>

#include <base/NotificationCenter.h>
#include <tappelin/TappelinNotifications.h>

#include <algorithm>
#include <fstream>

namespace mirelunefeature {
namespace {

using testing::DashboardHarness;

// Only the harness exists when a test begins. The dashboard is left to the test, which gives
// derived fixtures the chance to store settings in SetUp first.
class DashboardCreationTest : public ::testing::Test {
protected:
    DashboardHarness harness;

    // Loads, changes and saves, so that settings the callback does not touch keep their values.
    // The parameter is a plain function pointer, so only lambdas without captures fit. To shape
    // the start, this has to run before the dashboard is made.
    void storeSettings(void (*change)(keelbase::SonatraSettings&)) {
        keelbase::SonatraSettings settings = mirelunestorage::SonatraSettingsPersistence::load(*harness.defaults);
        change(settings);
        mirelunestorage::SonatraSettingsPersistence::save(settings, *harness.defaults);
    }
};

TEST_F(DashboardCreationTest, CreationWiresThePortsScansListsMicrophonesAndWritesNoSettingBack) {
    // Lies above the accepted range on purpose. The dashboard works with 2.0 while the store must
    // still say 7.0, which shows that the corrected value is not written back.
    harness.defaults->setDouble("Mirelune_KeyboardTrackpadSpeed", 7.0);
    const auto storedBefore = harness.defaults->storedNames();
    MireluneDashboardModel& dashboard = harness.dashboard();
    harness.settle();

    const auto calls = harness.ports->calls();
    const auto handlers = std::find(calls.begin(), calls.end(), "configureOverlayModelHandlers");
    const auto refresh = std::find(calls.begin(), calls.end(), "refreshLocalTranscriptionModelStates");
    ASSERT_NE(handlers, calls.end());
    // If the refresh were missing, its iterator would be the end and this comparison would still
    // hold; the count below is what catches that case.
    EXPECT_LT(handlers, refresh);
    EXPECT_EQ(harness.ports->count("configureOverlayModelHandlers"), 1u);
    EXPECT_EQ(harness.ports->count("refreshLocalTranscriptionModelStates"), 1u);
    const auto central = harness.bluetooth.calls();
    EXPECT_EQ(std::count(central.begin(), central.end(), "scan"), 1);
    // A lower bound only, since listing the microphones more than once at the start is acceptable
    // here.
    EXPECT_GE(harness.microphone->deviceListCount(), 1);
    EXPECT_TRUE(dashboard.hasLocalTranscriptionEngineStore());
    EXPECT_EQ(dashboard.keyboardTrackpadSpeed(), 2.0);
    EXPECT_EQ(harness.defaults->doubleValue("Mirelune_KeyboardTrackpadSpeed"), 7.0);
    // Only the style migration marks that it ran.
    auto storedAfter = harness.defaults->storedNames();
    // Takes out the one name that creation may add. The comparison after it is of names, not
    // values, which is why the speed's stored value is checked separately above.
    std::erase(storedAfter, "Mirelune_OverlayStyleMigratedV2");
    EXPECT_EQ(storedAfter, storedBefore);
}

// Stored values and what the dashboard starts with; nothing stored gives the keys' defaults.
TEST_F(DashboardCreationTest, InitialValuesFollowTheStoredSettings) {
    // The two maps are written to the defaults before the dashboard is made; the remaining fields
    // are what it must then report. A row spells out all of them, so a stored value that disturbs
    // another setting is noticed too.
    struct Case {
        const char* name;
        std::map<std::string, double> numbers;
        std::map<std::string, std::string> texts;
        double trackpad, panelFont, transcriptionFont, typingSpeed;
        keelbase::VoiceOperationHistoryRetention retention;
    };
    using enum keelbase::VoiceOperationHistoryRetention;
    // Speeds outside the range move to its nearest end: 5.0 becomes 2.0 and 0.01 becomes 0.1. A 0
    // counts as not set, so the panel font returns to 13 and the typing speed to 1.0. The
    // transcription font first falls back to the older overlay size, 14 in its row, and to 10 when
    // that is 0 as well. A retention name that is not known gives never.
    const Case cases[] = {
        {"nothing stored", {}, {}, 1.5, 13, 10, 1.0, never},
        {"trackpad above the range", {{"Mirelune_KeyboardTrackpadSpeed", 5.0}}, {}, 2.0, 13, 10, 1.0, never},
        {"trackpad below the range", {{"Mirelune_KeyboardTrackpadSpeed", 0.01}}, {}, 0.1, 13, 10, 1.0, never},
        {"panel font 0", {{"Mirelune_PanelFontSize", 0}}, {}, 1.5, 13, 10, 1.0, never},
        {"legacy font size", {{"Mirelune_TranscriptionFontSize", 0}, {"Mirelune_OverlayFontSize", 14}}, {}, 1.5, 13, 14, 1.0, never},
        {"both font sizes 0", {{"Mirelune_TranscriptionFontSize", 0}, {"Mirelune_OverlayFontSize", 0}}, {}, 1.5, 13, 10, 1.0, never},
        {"typing speed 0", {{"Mirelune_SimulateTypingSpeed", 0}}, {}, 1.5, 13, 10, 1.0, never},
        {"known retention", {}, {{"Mirelune_VoiceOperationHistory_Retention", "oneWeek"}}, 1.5, 13, 10, 1.0, oneWeek},
        {"unknown retention", {}, {{"Mirelune_VoiceOperationHistory_Retention", "fortnight"}}, 1.5, 13, 10, 1.0, never},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DashboardHarness local;
        for (const auto& [name, value] : c.numbers) local.defaults->setDouble(name, value);
        for (const auto& [name, value] : c.texts) local.defaults->setString(name, value);
        MireluneDashboardModel& dashboard = local.dashboard();
        EXPECT_EQ(dashboard.keyboardTrackpadSpeed(), c.trackpad);
        EXPECT_EQ(dashboard.panelFontSize(), c.panelFont);
        EXPECT_EQ(dashboard.transcriptionFontSize(), c.transcriptionFont);
        EXPECT_EQ(dashboard.simulateTypingSpeed(), c.typingSpeed);
        EXPECT_EQ(dashboard.voiceOperationHistoryRetention(), c.retention);
        // No row stores anything for these, so they must come out the same whatever else is
        // stored.
        EXPECT_EQ(dashboard.overlayStyle(), "siri");
        EXPECT_TRUE(dashboard.voiceOperationHistoryEnabled());
        EXPECT_EQ(dashboard.bluetoothStatus(), "Idle");
        EXPECT_EQ(dashboard.keyboardWidth(), 715);
    }
}

// Each cause spoils a path of a history that holds entries; once the path is given back, the
// next save or the next showing of the page opens the history again, with its entries.
TEST_F(DashboardCreationTest, AHistoryThatCannotBeOpenedSaysWhyOnceAndOpensOnceTheCauseIsGone) {
    namespace fs = std::filesystem;
    // Which path is moved aside: the history's parent folder with the store in it, or just the
    // store.
    enum class Spoiled { folder, file };
    // Opening is tried again on two occasions, and each row takes one of them, so both are covered
    // across the table.
    enum class Reopening { bySave, byShowingThePage };
    struct Case {
        const char* name;
        Spoiled spoiled;
        std::string inTheWay;  // none: a folder
        std::string reason;
        Reopening reopening;
    };
    // The third row puts a regular file in place, so the path itself is fine and only the content
    // is wrong. That has to give a reason of its own and not the one for a blocked path.
    const Case cases[] = {
        {"a file where the history folder should be", Spoiled::folder, "not a folder", "a file is in the way of the history folder", Reopening::bySave},
        {"a folder where the store should be", Spoiled::file, "", "a folder is in the way of the history file", Reopening::byShowingThePage},
        {"a file that is not a database", Spoiled::file, std::string(4096, 'z'), "the history file is damaged and is left as it is", Reopening::bySave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DashboardHarness local;
        const fs::path file = mirelunestorage::StoragePaths::voiceOperationHistoryStoreURL();
        // Kept newest first, the order in which the dashboard is expected to list the entries.
        std::vector<base::UUID> stored;
        {
            // The inner block ends this store's life before its path is moved and before the
            // dashboard opens the same history.
            mirelunestorage::VoiceOperationHistoryStore store(file, *local.defaults);
            // The older entry goes in first and each ID is put at the front, so the list ends up
            // as the entry of 10 seconds ago followed by the one of 20 seconds ago.
            for (double age : {20.0, 10.0}) {
                keelbase::VoiceOperationHistoryEntry entry;
                entry.id = base::UUID::random();
                entry.createdAt = local.scheduler.now().addingSeconds(-age);
                entry.originalTranscript = entry.finalText = "kept";
                store.append(entry);
                stored.insert(stored.begin(), entry.id);
            }
        }
        const fs::path spoiled = c.spoiled == Spoiled::folder ? file.parent_path() : file;
        const fs::path aside = spoiled.string() + ".aside";
        // Renaming keeps the real history intact beside the obstacle, so the same entries can be
        // expected back later.
        fs::rename(spoiled, aside);
        if (c.inTheWay.empty()) fs::create_directory(spoiled);
        else std::ofstream(spoiled) << c.inTheWay;

        ::testing::internal::CaptureStdout();
        // The capture has begun already, so a line logged while the dashboard is being made is
        // part of the text searched below.
        MireluneDashboardModel& dashboard = local.dashboard();
        const auto atStart = dashboard.voiceOperationHistoryOpenFailure();
        keelbase::VoiceOperationHistoryEntry lost;
        lost.id = base::UUID::random();
        lost.createdAt = local.scheduler.now();
        // Recorded while the history is closed, so this entry is lost. It is never added to the
        // expected IDs, and the final comparison would show it if it turned up later.
        dashboard.recordVoiceOperationHistoryEntry(lost);
        dashboard.refreshVoiceOperationHistoryEntries();
        const std::string log = ::testing::internal::GetCapturedStdout();

        ASSERT_TRUE(atStart);
        EXPECT_EQ(*atStart, c.reason);
        EXPECT_EQ(dashboard.voiceOperationHistoryOpenFailure(), atStart);
        // A history that cannot be opened is reported as such and not as a failed save, even
        // though a save was attempted.
        EXPECT_EQ(dashboard.voiceOperationHistorySaveFailure(), std::nullopt);
        EXPECT_TRUE(dashboard.voiceOperationHistoryEntries().empty());
        const std::string line = "Mirelune: The history cannot be opened (" + *atStart + ")";
        ASSERT_NE(log.find(line), std::string::npos) << log;
        // Searches again from one character past the first hit. Creation, the save and the refresh
        // all met the closed history, yet only one line may be logged.
        EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "logged more than once:\n" << log;
        dashboard.set_voiceOperationHistoryRetention(keelbase::VoiceOperationHistoryRetention::oneDay);
        // The ports are not cleared in this test, so the count covers everything since the
        // dashboard was made.
        EXPECT_EQ(local.ports->count("refreshVoiceOperationHistoryEntries"), 1u);

        // The obstacle may be a file or a folder, and remove_all handles both. It has to go first,
        // since a folder cannot be renamed onto a file.
        fs::remove_all(spoiled);
        fs::rename(aside, spoiled);
        keelbase::VoiceOperationHistoryEntry saved;
        saved.id = base::UUID::random();
        saved.createdAt = local.scheduler.now();
        if (c.reopening == Reopening::bySave) {
            dashboard.recordVoiceOperationHistoryEntry(saved);
            // The save that opens the history must also be kept, and as the newest entry it comes
            // first.
            stored.insert(stored.begin(), saved.id);
        } else {
            // Showing the page adds nothing, so exactly the two earlier entries are expected.
            dashboard.refreshVoiceOperationHistoryEntries();
        }
        EXPECT_EQ(dashboard.voiceOperationHistoryOpenFailure(), std::nullopt);
        std::vector<base::UUID> shown;
        for (const auto& entry : dashboard.voiceOperationHistoryEntries()) shown.push_back(entry.id);
        // Compares IDs and order together, which also proves that the obstacle did not cause a
        // new, empty history to replace the old one.
        EXPECT_EQ(shown, stored);
    }
}

TEST_F(DashboardCreationTest, TheModelsFolderIsMadeBelowTheDataHome) {
    // Asked of the class, with no dashboard made, and the folder has to be on disk once the path
    // is returned.
    const auto folder = MireluneDashboardModel::sonatraModelsDirectory();
    EXPECT_EQ(folder, harness.home.path() / ".local" / "share" / "Mirelune" / "Sonatra" / "Models");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// The settings load maps the older "breeze-asr" to "openai-whisper-base" already, so a stored
// "breeze-asr" reaches the dashboard as that model whether or not a whisper.cpp tool is found.
TEST_F(DashboardCreationTest, TheOlderBreezeSelectionStartsAsWhisperBase) {
    for (const bool toolPresent : {true, false}) {
        SCOPED_TRACE(toolPresent ? "tool present" : "no tool");
        DashboardHarness local;
        // The script does nothing but succeed, and it is added before the dashboard is made so
        // that it is there from the start.
        if (toolPresent) local.addTool("whisper-cli", "#!/bin/sh\nexit 0\n");
        keelbase::SonatraSettings settings = mirelunestorage::SonatraSettingsPersistence::load(*local.defaults);
        // Saved under the older ID; the mapping takes place when the dashboard's own load reads it
        // back.
        settings.selectedTranscriptionProviderID = "breeze-asr";
        mirelunestorage::SonatraSettingsPersistence::save(settings, *local.defaults);
        EXPECT_EQ(local.dashboard().sonatraSettings().selectedTranscriptionProviderID, "openai-whisper-base");
    }
}

// Counts preloads by the failure lines they print. Standard output is captured from SetUp to
// TearDown, and the stored settings ask for a preload of a local model. A test that needs other
// settings has to store them before it makes the dashboard.
class DashboardPreloadTest : public DashboardCreationTest {
protected:
    void SetUp() override {
        storeSettings([](keelbase::SonatraSettings& settings) {
            settings.loadLocalModelOnStartup = true;
            settings.selectedTranscriptionProviderID = "openai-whisper-base";
        });
        ::testing::internal::CaptureStdout();
    }
    // Ends the capture that SetUp or the latest count left open; GoogleTest allows only one
    // capture of standard output at a time.
    void TearDown() override { ::testing::internal::GetCapturedStdout(); }
    // The preloads so far, by their lines: no model is downloaded here, so each one fails.
    std::size_t preloads() {
        // Reading the captured text also ends the capture, so the text is added to what was read
        // before and a new capture begins. The count therefore covers the whole test so far, not
        // just the time since the last call.
        output_ += ::testing::internal::GetCapturedStdout();
        ::testing::internal::CaptureStdout();
        std::size_t count = 0;
        for (auto at = output_.find(preloadLine); at != std::string::npos; at = output_.find(preloadLine, at + 1)) ++count;
        return count;
    }
    // Stops before the model's name, so preloads of different models are all counted together.
    static constexpr const char* preloadLine = "Mirelune: Failed to preload local model ";
    std::string output_;
    // Changes the running dashboard's settings through its setter, unlike storeSettings, which
    // only changes what a later start will read.
    void select(const std::string& providerID) {
        keelbase::SonatraSettings settings = harness.dashboard().sonatraSettings();
        settings.selectedTranscriptionProviderID = providerID;
        harness.dashboard().set_sonatraSettings(settings);
    }
};

// The scheduler is not advanced, so the one preload came without the delay that follows a change
// of selection; the second call adds none.
TEST_F(DashboardPreloadTest, LoadIfNeededPreloadsOnceAtOnce) {
    MireluneDashboardModel& dashboard = harness.dashboard();
    dashboard.loadIfNeeded();
    dashboard.loadIfNeeded();
    harness.settle();
    EXPECT_TRUE(dashboard.hasLoaded());
    EXPECT_EQ(preloads(), 1u);
}

TEST_F(DashboardPreloadTest, PreloadOffSetsHasLoadedAndStartsNothing) {
    // Replaces the value stored by SetUp, which works only because the dashboard does not exist
    // yet.
    storeSettings([](keelbase::SonatraSettings& settings) { settings.loadLocalModelOnStartup = false; });
    MireluneDashboardModel& dashboard = harness.dashboard();
    dashboard.loadIfNeeded();
    harness.settle();
    EXPECT_TRUE(dashboard.hasLoaded());
    // No task was ever made, which is stronger than a task that was made and then cancelled.
    EXPECT_FALSE(dashboard.selectedLocalModelStartupPreloadTask().has_value());
    EXPECT_EQ(preloads(), 0u);
}

TEST_F(DashboardPreloadTest, TwoSelectionsWithinTheDebounceLoadOnlyTheSecond) {
    harness.dashboard();
    // Selected at 0 s, with the second choice following at 0.3 s. At 0.6 s nothing has loaded, as
    // the second choice is only 0.3 s old and the first was dropped. At 0.9 s the second is 0.6 s
    // old and the single preload has run. A first choice left pending would have made it two.
    select("openai-whisper-small");
    harness.scheduler.advance(platform::Duration{0.3});
    select("openai-whisper-tiny");
    harness.scheduler.advance(platform::Duration{0.3});
    harness.settle();
    EXPECT_EQ(preloads(), 0u);
    harness.scheduler.advance(platform::Duration{0.3});
    harness.settle();
    EXPECT_EQ(preloads(), 1u);
}

TEST_F(DashboardPreloadTest, AnUnrelatedChangeKeepsThePendingPreloadAndStillSavesAndSelectsTheRoute) {
    MireluneDashboardModel& dashboard = harness.dashboard();
    harness.settle();
    select("openai-whisper-small");
    // Taken before the unrelated change, to be compared with the task that is pending after it.
    const auto pending = dashboard.selectedLocalModelStartupPreloadTask();
    harness.ports->clear();
    keelbase::SonatraSettings settings = dashboard.sonatraSettings();
    // Flipped instead of set to a fixed value, so the settings really differ whatever the default
    // is.
    settings.voiceFocusEnabled = !settings.voiceFocusEnabled;
    // Made after the selection, so the writes it counts come from the unrelated change alone.
    testing::DashboardSpy spy(dashboard, *harness.defaults);
    dashboard.set_sonatraSettings(settings);
    // The same task, not a new one of the same kind: a restart would put the preload off with
    // every change of an unrelated setting.
    EXPECT_EQ(dashboard.selectedLocalModelStartupPreloadTask(), pending);
    EXPECT_GT(spy.writes["Mirelune_Transcription_VoiceFocusEnabled"], 0);
    harness.scheduler.advance(platform::Duration{0.6});
    harness.settle();
    EXPECT_EQ(preloads(), 1u);
}

TEST_F(DashboardPreloadTest, TurningPreloadOffOrChoosingACloudProviderCancelsThePendingOne) {
    for (const bool toCloud : {false, true}) {
        SCOPED_TRACE(toCloud ? "cloud provider" : "preload off");
        // The fixture's own harness stays without a dashboard in this test. The preload count
        // still works, because it reads the output of the whole process.
        DashboardHarness local;
        keelbase::SonatraSettings settings = mirelunestorage::SonatraSettingsPersistence::load(*local.defaults);
        settings.loadLocalModelOnStartup = true;
        mirelunestorage::SonatraSettingsPersistence::save(settings, *local.defaults);
        MireluneDashboardModel& dashboard = local.dashboard();
        settings = dashboard.sonatraSettings();
        settings.selectedTranscriptionProviderID = "openai-whisper-small";
        dashboard.set_sonatraSettings(settings);
        // A copy of the task, which can still be asked whether it was cancelled even if the
        // dashboard has let go of its own.
        const auto pending = dashboard.selectedLocalModelStartupPreloadTask();
        ASSERT_TRUE(pending.has_value());
        if (toCloud) {
            // Preloading stays switched on in this case, so the cancellation can only come from
            // the choice of provider.
            settings.selectedTranscriptionProviderID = "deepgram";
        } else {
            settings.loadLocalModelOnStartup = false;
        }
        dashboard.set_sonatraSettings(settings);
        EXPECT_TRUE(pending->isCancelled());
        // Well past the 0.6 s within which the other tests see a preload run, so one that had
        // survived would show up in the count.
        local.scheduler.advance(platform::Duration{1.0});
        local.settle();
        EXPECT_EQ(preloads(), 0u);
    }
}

// Covers events from outside the dashboard: activation, wake, a moved keyboard window, and a
// remote being connected or stopped.
class DashboardObserverTest : public DashboardCreationTest {
protected:
    // Each start of the touch surface lists the devices, so this number reveals a restart that
    // isListening, true before and after, cannot show.
    long surfaceListings() const {
        const auto calls = harness.touches->calls();
        return std::count(calls.begin(), calls.end(), "deviceList");
    }
    // Hands the dashboard a snapshot directly, so the HID state can be chosen without opening a
    // device.
    void listenToHID(bool listening) {
        pellucor::ConnectedRemoteHIDSnapshot snapshot;
        snapshot.status = listening ? "Listening" : "Idle";
        snapshot.isListening = listening;
        harness.dashboard().applyHIDSnapshot(snapshot);
    }
};

TEST_F(DashboardObserverTest, BecomingActiveStartsTheTouchSurfaceOnlyWhileHIDListens) {
    struct Case {
        bool hidListening;
        bool multitouchRunning;
        bool runningAfter;
    };
    // All four combinations. Activation changes only the first, where HID listens and the surface
    // is off. In the last, a surface already running without HID stays on, so activation does not
    // stop anything.
    const Case cases[] = {{true, false, true}, {true, true, true}, {false, false, false}, {false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "HID " << c.hidListening << ", multitouch " << c.multitouchRunning);
        DashboardHarness local;
        MireluneDashboardModel& dashboard = local.dashboard();
        pellucor::ConnectedRemoteHIDSnapshot snapshot;
        snapshot.isListening = c.hidListening;
        dashboard.applyHIDSnapshot(snapshot);
        if (c.multitouchRunning) dashboard.multitouchService().start();
        local.workspace.becomeActive();
        EXPECT_EQ(dashboard.multitouchService().isListening(), c.runningAfter);
    }
}

TEST_F(DashboardObserverTest, AWakeRestartsTheTouchSurfaceEvenWhileItRuns) {
    MireluneDashboardModel& dashboard = harness.dashboard();
    listenToHID(true);
    dashboard.multitouchService().start();
    // Taken after the explicit start, so only listings caused by a wake are added to it.
    const long startsBefore = surfaceListings();
    harness.workspace.wake();
    EXPECT_TRUE(dashboard.multitouchService().isListening());
    EXPECT_EQ(surfaceListings(), startsBefore + 1);
    // Without a listening HID the wake must not restart anything, so the total stays at the one
    // extra listing from before.
    listenToHID(false);
    harness.workspace.wake();
    EXPECT_EQ(surfaceListings(), startsBefore + 1);
}

TEST_F(DashboardObserverTest, AKeyboardWindowMoveStampsTheMoveTime) {
    MireluneDashboardModel& dashboard = harness.dashboard();
    EXPECT_EQ(dashboard.lastWindowMoveTime(), dashboard::distantPast);
    // Moves the clock away from its starting point, so the stamp checked below cannot be mistaken
    // for the time at creation.
    harness.scheduler.advance(platform::Duration{4.0});
    base::NotificationCenter::defaultCenter().post(tappelin::TappelinNotifications::siriRemoteKeyboardWindowDidMove());
    harness.settle();
    EXPECT_EQ(dashboard.lastWindowMoveTime(), harness.scheduler.uptime());
}

TEST_F(DashboardObserverTest, UsingTheConnectedRemoteStartsHIDBeforeTheTouchSurface) {
    MireluneDashboardModel& dashboard = harness.dashboard();
    dashboard.useConnectedRemote();
    harness.settle();
    // HID is opened through the harness here and not pretended with a snapshot, so the listening
    // state checked next follows from a real call to the dashboard.
    EXPECT_EQ(harness.hid.openManagerCount(), 1u);
    EXPECT_TRUE(dashboard.isHIDListening());
    EXPECT_TRUE(dashboard.multitouchService().isListening());
    // One call has to end both services; a touch surface left running would go on without its
    // remote.
    dashboard.stopConnectedRemote();
    harness.settle();
    EXPECT_FALSE(dashboard.isHIDListening());
    EXPECT_FALSE(dashboard.multitouchService().isListening());
}

}  // namespace
}  // namespace mirelunefeature
