/*
 * Checks how reported local model states merge into the ones already shown, and how a dashboard
 * built over the live settings bridge passes its calls on. The merge tests are plain value
 * comparisons and need no dashboard. The bridge test uses a fixture that installs the bridge
 * factory in the harness's environment, then acts through the dashboard and reads the effects back
 * from its members and from the stored defaults.
 */
#include "DashboardTestSupport.h"

#include <mirelunefeature/settings/LiveSettingsBridge.h>
#include <mirelunefeature/settings/LocalModelStates.h>

#include <mirelunestorage/AppPrivacySettings.h>
#include <mirelunestorage/StorageKeys.h>
#include <pellucor/PellucorEvent.h>

#include <platform/ui/testing/RecordingSoundEffectPlayer.h>

namespace mirelunefeature {
namespace {

using keelbase::LocalTranscriptionModelState;

// Starts from a missing model and overwrites the fields the merge cases vary. The identifier is
// "m" throughout, and the download path stays as missing() leaves it unless a case sets it.
LocalTranscriptionModelState state(bool downloaded, bool downloading, std::int64_t partial, std::optional<double> progress,
                                   std::optional<std::string> error = std::nullopt) {
    LocalTranscriptionModelState result = LocalTranscriptionModelState::missing("m");
    result.isDownloaded = downloaded;
    result.isDownloading = downloading;
    result.partialSize = partial;
    result.downloadProgress = progress;
    result.lastError = std::move(error);
    return result;
}

TEST(LocalModelStatesTest, AReportMergesIntoWhatThePagesShow) {
    LocalTranscriptionModelState reportedOnDisk = state(true, false, 0, std::nullopt);
    reportedOnDisk.downloadPath = "/models/m";
    // Expected result for a running transfer: size 500, progress 0.5 and the error stay from the
    // current state, although the report says 20 and 0.02, while the path is taken from the
    // report.
    LocalTranscriptionModelState keptTransfer = state(false, true, 500, 0.5, "slow");
    keptTransfer.downloadPath = "/models/m";
    // Each row gives the current state, the report and the expected merge. For a stopped download
    // the larger size wins: 500 against 100 keeps 500 with its 0.5, and 500 against 800 takes 800
    // with 0.8. When the current state has no progress, 500 is kept but the reported 0.1 fills the
    // gap.
    const struct {
        const char* name;
        std::optional<LocalTranscriptionModelState> current;
        LocalTranscriptionModelState reported, merged;
    } cases[] = {
        {"a model seen the first time", std::nullopt, state(false, false, 10, 0.1), state(false, false, 10, 0.1)},
        {"a running transfer keeps its progress", state(false, true, 500, 0.5, "slow"),
         [] { auto s = state(false, false, 20, 0.02); s.downloadPath = "/models/m"; return s; }(), keptTransfer},
        {"a finished model is taken as reported", state(false, true, 500, 0.5), reportedOnDisk, reportedOnDisk},
        {"a stopped download never moves back", state(false, false, 500, 0.5), state(false, false, 100, 0.1), state(false, false, 500, 0.5)},
        {"a smaller size with no progress to compare", state(false, false, 500, std::nullopt), state(false, false, 100, 0.1),
         state(false, false, 500, 0.1)},
        {"a larger size is taken", state(false, false, 500, 0.5), state(false, false, 800, 0.8), state(false, false, 800, 0.8)},
        {"nothing on disk yet", state(false, false, 0, std::nullopt), state(false, false, 0, std::nullopt, "gone"),
         state(false, false, 0, std::nullopt, "gone")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bridge::mergedModelState(c.current, c.reported), c.merged);
    }
    // One model is known only here, one is in both maps and one is only in the report, so the
    // merge must hold three entries.
    const bridge::LocalModelStates current{{"kept", state(true, false, 0, std::nullopt)}, {"m", state(false, true, 5, 0.5)}};
    const auto merged = bridge::mergedModelStates(current, {{"m", reportedOnDisk}, {"new", state(false, false, 0, std::nullopt)}});
    EXPECT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged.at("kept"), current.at("kept"));
    // The current entry was still downloading at 0.5, yet the finished report replaces it whole.
    EXPECT_EQ(merged.at("m"), reportedOnDisk);
}

// The dashboard over the bridge the running program gets.
struct LiveSettingsBridgeTest : ::testing::Test {
    LiveSettingsBridgeTest() {
        // Consent is stored and the factory installed before a test body asks the harness for its
        // dashboard, so the press count below is taken with consent given.
        mirelunestorage::AppPrivacySettings::completeAnalyticsConsent(true, *harness.defaults);
        harness.environment().makeSettingsBridge = [](MireluneDashboardModel& model) { return makeLiveSettingsBridge(model); };
    }
    testing::DashboardHarness harness;
};

TEST_F(LiveSettingsBridgeTest, TheDashboardsCallsReachItsMembersAndTheCounters) {
    MireluneDashboardModel& dashboard = harness.dashboard();
    harness.settle();
    // The creation's refresh read the download manager: every catalogue model has a state.
    EXPECT_FALSE(dashboard.localTranscriptionModelStates().empty());

    dashboard.append({pellucor::PellucorEvent::button(keelbase::RemoteCommand::select, pellucor::RemoteButtonPhase::pressed),
                      pellucor::PellucorEvent::button(keelbase::RemoteCommand::select, pellucor::RemoteButtonPhase::released)});
    // A press and its release count once, not twice.
    EXPECT_EQ(mirelunestorage::StorageKeys.analyticsButtonPressCountsJSON.read(*harness.defaults), R"({"select":1})");

    auto sound = std::make_shared<platform::ui::testing::RecordingSoundEffectPlayer::RecordedSound>();
    dashboard.set_activeVoiceOperationHistorySound(sound);
    // A random ID matches no stored entry, so it plays the part of an entry the refreshed page
    // does not contain.
    dashboard.set_playingVoiceOperationHistoryEntryID(base::UUID::random());
    dashboard.refreshVoiceOperationHistoryEntries();  // the playing entry is not on the first page
    EXPECT_TRUE(sound->stopped);
    EXPECT_EQ(dashboard.playingVoiceOperationHistoryEntryID(), std::nullopt);

    // The refresh cleared the ID, so it is set again; otherwise the check after switching the
    // history off would pass without proving anything.
    dashboard.set_playingVoiceOperationHistoryEntryID(base::UUID::random());
    dashboard.set_voiceOperationHistoryEnabled(false);  // switching the history off stops playback
    EXPECT_EQ(dashboard.playingVoiceOperationHistoryEntryID(), std::nullopt);
}

}  // namespace
}  // namespace mirelunefeature
