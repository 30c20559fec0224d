/*
 * Checks the sizes, memory needs and states the dashboard reports for local models. Folder sizes
 * are measured on real files and compared with the `find` tool, while a folder walk that throws
 * stands for an unreadable folder. The dashboard tests run its asynchronous calls to their end and
 * then compare the result or the recorded state.
 */
#include "DashboardTestSupport.h"

#include <mirelunefeature/bridge/LocalModelSize.h>

#include <sonatra/runtime/TranscriptionProviderRegistry.h>

#include <platform/testing/Testing.h>

#include <fstream>

namespace mirelunefeature {
namespace {

namespace fs = std::filesystem;

// A second opinion on the size, independent of the code under test: `-type f` leaves symbolic
// links out and does not follow them. `s+0` makes awk print 0 when no file is found, which stoull
// needs. The path is put between single quotes, so it must not contain one.
std::uint64_t findSum(const fs::path& folder) {
    const auto found = platform::testing::runCommand("find '" + folder.string() + "' -type f -printf '%s\\n' | awk '{s+=$1} END {print s+0}'");
    return std::stoull(found.output);
}

TEST(LocalModelSizeTest, CountsRegularFilesOnly) {
    platform::testing::TemporaryDirectory root;
    // The regular files inside hold 1000 + 37 = 1037 bytes, the smaller one in a hidden folder.
    // Following link.bin would add 5000, and following "loop" would lead back into the folder that
    // contains the model.
    const fs::path model = root.path() / "model";
    fs::create_directories(model / ".hidden" / "deep");
    std::ofstream(model / "weights.bin") << std::string(1000, 'w');
    std::ofstream(model / ".hidden" / "deep" / "vocab.txt") << std::string(37, 'v');
    std::ofstream(root.path() / "outside.bin") << std::string(5000, 'o');
    fs::create_symlink(root.path() / "outside.bin", model / "link.bin");
    fs::create_directory_symlink(root.path(), model / "loop");

    EXPECT_EQ(bridge::localModelFileSizeBytes(model), findSum(model));
    EXPECT_EQ(bridge::localModelFileSizeBytes(model), 1037u);
    EXPECT_EQ(bridge::localModelFileSizeBytes(model / "weights.bin"), 1000u);
    EXPECT_EQ(bridge::localModelFileSizeBytes(model / "link.bin"), std::nullopt);
    EXPECT_EQ(bridge::localModelFileSizeBytes(root.path() / "missing"), std::nullopt);
    // A walk that fails gives no size at all, rather than zero or the part counted so far.
    const bridge::FolderWalk failing = [](const fs::path&) -> std::vector<fs::path> { throw fs::filesystem_error("unreadable", std::error_code()); };
    EXPECT_EQ(bridge::localModelFileSizeBytes(model, failing), std::nullopt);
}

TEST(LocalModelSizeTest, TheAssessmentFallsBackToTheCatalogueSize) {
    testing::DashboardHarness harness;
    // Set before the dashboard is first asked for. With every walk failing, the sizes expected
    // below can come from the descriptors alone.
    harness.environment().modelFolderWalk = [](const fs::path&) -> std::vector<fs::path> { throw std::runtime_error("unreadable"); };
    MireluneDashboardModel& dashboard = harness.dashboard();
    const auto descriptors = sonatra::TranscriptionProviderRegistry::localModelDescriptors();
    for (const auto& descriptor : descriptors) {
        SCOPED_TRACE(descriptor.id);
        const auto assessment = platform::testing::run(dashboard.localTranscriptionModelMemoryAssessment(descriptor.id));
        // System speech models get no assessment, the same answer as an unknown id.
        if (descriptor.artifactFormat == keelbase::LocalTranscriptionArtifactFormat::systemSpeech) {
            EXPECT_EQ(assessment, std::nullopt);
            continue;
        }
        ASSERT_TRUE(assessment.has_value());
        EXPECT_EQ(assessment->modelFileSizeBytes, static_cast<std::uint64_t>(descriptor.estimatedDownloadBytes()));
        EXPECT_EQ(assessment->requiredMemoryBytes, keelbase::LocalModelMemoryAssessment(assessment->modelFileSizeBytes, 0).requiredMemoryBytes);
    }
    EXPECT_EQ(platform::testing::run(dashboard.localTranscriptionModelMemoryAssessment("no-such-model")), std::nullopt);
    // Both figures fit a fifth on top of the file size, rounded up: 500,000,000 becomes
    // 600,000,000, and 7 gives 8.4, so 9.
    EXPECT_EQ(keelbase::LocalModelMemoryAssessment(500'000'000, 0).requiredMemoryBytes, 600'000'000u);
    EXPECT_EQ(keelbase::LocalModelMemoryAssessment(7, 0).requiredMemoryBytes, 9u);
}

TEST(LocalModelSizeTest, HelperModelsFollowTheirSwitchesAndALoadFailureLeavesNothingLoaded) {
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    // The two switches are set opposite to each other, so a status that followed the wrong switch
    // would show in either round.
    for (const bool on : {true, false}) {
        dashboard.modify_sonatraSettings([&](keelbase::SonatraSettings& settings) {
            settings.voiceFocusEnabled = on;
            settings.voiceActivityDetectionGatingEnabled = !on;
        });
        EXPECT_EQ(platform::testing::run(dashboard.voiceFocusModelStatus()),
                  on ? keelbase::VoiceFocusModelStatus::ready() : keelbase::VoiceFocusModelStatus::disabled());
        EXPECT_EQ(platform::testing::run(dashboard.vadModelStatus()), on ? keelbase::VADModelStatus::disabled() : keelbase::VADModelStatus::ready());
    }
    // The failed load must throw, yet clear the initializing flag and leave the list of loaded
    // models as it was.
    const std::vector<std::string> before = dashboard.loadedLocalModelIDs();
    EXPECT_ANY_THROW(platform::testing::run(dashboard.loadLocalTranscriptionModelIntoMemory("openai-whisper-base")));  // not installed
    EXPECT_FALSE(dashboard.isLocalModelInitializing());
    EXPECT_EQ(dashboard.loadedLocalModelIDs(), before);
}

TEST(LocalModelSizeTest, ACancelResetsTheRecordAtOnce) {
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    // The record is made up, with no download behind it. The fields a cancel resets hold other
    // values beforehand, so a forgotten one shows.
    keelbase::LocalTranscriptionModelState running = keelbase::LocalTranscriptionModelState::missing("openai-whisper-base", "/models/base");
    running.isDownloading = true;
    running.partialSize = 4096;
    running.downloadProgress = 0.4;
    running.downloadSpeed = 1000.0;
    running.lastError = "slow";
    dashboard.modify_localTranscriptionModelStates([&](auto& states) { states["openai-whisper-base"] = running; });
    std::optional<keelbase::LocalTranscriptionModelState> first;
    // Connected after the record is put in place, so the first notice caught belongs to the
    // cancel. `!first` keeps later updates from replacing that snapshot.
    const auto connection = QObject::connect(&dashboard, &MireluneDashboardModel::changed, [&](DashboardProperty property) {
        if (property == DashboardProperty::localTranscriptionModelStates && !first) first = dashboard.localTranscriptionModelStates().at("openai-whisper-base");
    });
    dashboard.cancelLocalTranscriptionModelInstall("openai-whisper-base");
    harness.settle();
    QObject::disconnect(connection);
    ASSERT_TRUE(first.has_value());
    // Starts from the running record, so whatever is not reset below must be unchanged: the
    // download speed stays at 1000.
    keelbase::LocalTranscriptionModelState expected = running;
    expected.isDownloading = false;
    expected.partialSize = 0;
    expected.downloadProgress = 0.0;
    expected.lastError.reset();
    EXPECT_EQ(*first, expected);  // the reset, before anything of the manager's
    EXPECT_FALSE(dashboard.localTranscriptionModelStates().at("openai-whisper-base").isDownloading);
}

}  // namespace
}  // namespace mirelunefeature
