/*
 * Checks how the dashboard measures, installs, cancels, deletes and loads local transcription
 * models, from the size of a folder up to a whole download. The size and merge tests call the
 * bridge functions or a harness dashboard directly. The install tests come in two kinds: one
 * scripts the download manager and checks exact times on the manual clock, the other fetches from
 * fake hubs on loopback addresses and checks the files on disk. In both, the install runs as a
 * coroutine that leaves its outcome in `done` and `failure`, and it moves on only while the test
 * advances the clock and lets events run.
 */
#include "DashboardTestSupport.h"

#include <mirelunefeature/settings/LocalModelSize.h>
#include <mirelunefeature/settings/LocalModelStates.h>
#include <mirelunefeature/settings/SecretMasking.h>
#include <mirelunefeature/testing/ScriptedLocalModelDownloads.h>

#include <sonatra/models/TranscriptionModelManager.h>
#include <sonatra/runtime/TranscriptionProviderRegistry.h>

#include <sonatra/testing/DownloadTesting.h>
#include <sonatra/testing/FakeModelHubs.h>
#include <sonatra/testing/RandomWhisperModel.h>

#include <base/Error.h>
#include <platform/SystemSpeechRecognizer.h>
#include <platform/testing/Sanitizers.h>
#include <platform/testing/Testing.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <fstream>
#include <functional>

namespace mirelunefeature {
namespace {

namespace fs = std::filesystem;

// Gives a second opinion on the size from outside the code under test. By default `find` does not
// follow symbolic links, and `-type f` drops the links themselves. The `s+0` makes awk print 0
// instead of an empty line for a folder without files, which `stoull` could not parse.
std::uint64_t findSum(const fs::path& folder) {
    const auto found = platform::testing::runCommand("find '" + folder.string() + "' -type f -printf '%s\\n' | awk '{s+=$1} END {print s+0}'");
    return std::stoull(found.output);
}

TEST(LocalModelSizeTest, CountsRegularFilesOnly) {
    platform::testing::TemporaryDirectory root;
    const fs::path model = root.path() / "model";
    // A hidden folder with another folder inside it, so the count has to go down more than one
    // level and must not pass over dot names.
    fs::create_directories(model / ".hidden" / "deep");
    std::ofstream(model / "weights.bin") << std::string(1000, 'w');
    std::ofstream(model / ".hidden" / "deep" / "vocab.txt") << std::string(37, 'v');
    std::ofstream(root.path() / "outside.bin") << std::string(5000, 'o');
    fs::create_symlink(root.path() / "outside.bin", model / "link.bin");
    // This link leads back to the parent of `model`; a walk that followed it would count
    // `outside.bin` and come round to `model` again.
    fs::create_directory_symlink(root.path(), model / "loop");

    EXPECT_EQ(bridge::localModelFileSizeBytes(model), findSum(model));
    // 1000 bytes of weights plus 37 of the nested file; the 5000 bytes outside are reachable only
    // through links and add nothing.
    EXPECT_EQ(bridge::localModelFileSizeBytes(model), 1037u);
    EXPECT_EQ(bridge::localModelFileSizeBytes(model / "weights.bin"), 1000u);
    // A link given as the path itself has no size either, although its target is a regular file.
    EXPECT_EQ(bridge::localModelFileSizeBytes(model / "link.bin"), std::nullopt);
    EXPECT_EQ(bridge::localModelFileSizeBytes(root.path() / "missing"), std::nullopt);
    // A walk that fails must give no size at all, not the sum of what was counted so far.
    const bridge::FolderWalk failing = [](const fs::path&) -> std::vector<fs::path> { throw fs::filesystem_error("unreadable", std::error_code()); };
    EXPECT_EQ(bridge::localModelFileSizeBytes(model, failing), std::nullopt);
}

TEST(LocalModelSizeTest, TheAssessmentFallsBackToTheCatalogueSize) {
    testing::DashboardHarness harness;
    // Each folder walk now throws, so no size can come from the disk. The exception is a plain
    // `runtime_error`, not the `filesystem_error` of the test above, so the fallback has to cope
    // with that kind too.
    harness.environment().modelFolderWalk = [](const fs::path&) -> std::vector<fs::path> { throw std::runtime_error("unreadable"); };
    MireluneDashboardModel& dashboard = harness.dashboard();
    const auto descriptors = sonatra::TranscriptionProviderRegistry::localModelDescriptors();
    for (const auto& descriptor : descriptors) {
        SCOPED_TRACE(descriptor.id);
        const auto assessment = platform::testing::run(dashboard.localTranscriptionModelMemoryAssessment(descriptor.id));
        // System speech has no size to fall back on, so it gets no assessment, just like the
        // unknown id after the loop.
        if (descriptor.artifactFormat == keelbase::LocalTranscriptionArtifactFormat::systemSpeech) {
            EXPECT_EQ(assessment, std::nullopt);
            continue;
        }
        ASSERT_TRUE(assessment.has_value());
        EXPECT_EQ(assessment->modelFileSizeBytes, static_cast<std::uint64_t>(descriptor.estimatedDownloadBytes()));
        // The expected figure is built from the same file size with 0 as the second argument, so
        // the required memory has to follow from the size alone.
        EXPECT_EQ(assessment->requiredMemoryBytes, keelbase::LocalModelMemoryAssessment(assessment->modelFileSizeBytes, 0).requiredMemoryBytes);
    }
    EXPECT_EQ(platform::testing::run(dashboard.localTranscriptionModelMemoryAssessment("no-such-model")), std::nullopt);
    // The requirement is the file size plus a fifth, rounded up to a whole byte: 500,000,000 gives
    // 600,000,000, and 7 gives 8.4, hence 9.
    EXPECT_EQ(keelbase::LocalModelMemoryAssessment(500'000'000, 0).requiredMemoryBytes, 600'000'000u);
    EXPECT_EQ(keelbase::LocalModelMemoryAssessment(7, 0).requiredMemoryBytes, 9u);
}

TEST(LocalModelSizeTest, HelperModelsFollowTheirSwitchesAndALoadFailureLeavesNothingLoaded) {
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    // The two switches are set against each other in both passes, so a status that read the other
    // model's switch would come out wrong each time.
    for (const bool on : {true, false}) {
        dashboard.modify_sonatraSettings([&](keelbase::SonatraSettings& settings) {
            settings.voiceFocusEnabled = on;
            settings.voiceActivityDetectionGatingEnabled = !on;
        });
        EXPECT_EQ(platform::testing::run(dashboard.voiceFocusModelStatus()),
                  on ? keelbase::VoiceFocusModelStatus::ready() : keelbase::VoiceFocusModelStatus::disabled());
        EXPECT_EQ(platform::testing::run(dashboard.vadModelStatus()), on ? keelbase::VADModelStatus::disabled() : keelbase::VADModelStatus::ready());
    }
    // The list after the failed load is compared with this one, so the test does not depend on
    // what was loaded before.
    const std::vector<std::string> before = dashboard.loadedLocalModelIDs();
    EXPECT_ANY_THROW(platform::testing::run(dashboard.loadLocalTranscriptionModelIntoMemory("openai-whisper-base")));  // not installed
    // The flag has to drop on the failure path as well; left set, the dashboard would go on
    // showing a load that has ended.
    EXPECT_FALSE(dashboard.isLocalModelInitializing());
    EXPECT_EQ(dashboard.loadedLocalModelIDs(), before);
}

// The system recogniser has no size in the catalogue: loaded, it shows what pocketsphinx holds.
TEST(LocalModelSizeTest, TheLoadedSystemRecogniserShowsTheMemoryOfItsModel) {
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    platform::testing::run(dashboard.loadLocalTranscriptionModelIntoMemory("apple-speech"));
    EXPECT_EQ(dashboard.loadedLocalModelIDs(), std::vector<std::string>{"apple-speech"});
    EXPECT_EQ(dashboard.loadedLocalModelsMemoryBytes(), platform::SystemSpeechRecognizer::loadedModelBytes());
    // A lower bound only, since the exact figure belongs to the installed recogniser model; the
    // line above already ties the bytes to what the recogniser reports.
    EXPECT_GT(dashboard.loadedLocalModelsMemoryMB(), 30);
    EXPECT_EQ(dashboard.loadedLocalModelsMemoryFormatted(), std::to_string(dashboard.loadedLocalModelsMemoryMB()) + " MB");
    platform::testing::run(dashboard.unloadLocalModels());
    // The total returns to exactly 0, so the recogniser's bytes count only while it is loaded.
    EXPECT_EQ(dashboard.loadedLocalModelsMemoryBytes(), 0u);
    EXPECT_EQ(dashboard.loadedLocalModelsMemoryFormatted(), "0 MB");
}

TEST(LocalModelSizeTest, ACancelResetsTheRecordAtOnce) {
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    // The record gets a value in every field a reset should clear, and in `downloadSpeed` as well,
    // so the comparison shows both what is cleared and what is kept.
    keelbase::LocalTranscriptionModelState running = keelbase::LocalTranscriptionModelState::missing("openai-whisper-base", "/models/base");
    running.isDownloading = true;
    running.partialSize = 4096;
    running.downloadProgress = 0.4;
    running.downloadSpeed = 1000.0;
    running.lastError = "slow";
    dashboard.modify_localTranscriptionModelStates([&](auto& states) { states["openai-whisper-base"] = running; });
    // Keeps just the first record signalled. The manager's own answer may replace it soon after,
    // and reading the state at the end would not show whether the reset came first.
    std::optional<keelbase::LocalTranscriptionModelState> first;
    const auto connection = QObject::connect(&dashboard, &MireluneDashboardModel::changed, [&](DashboardProperty property) {
        if (property == DashboardProperty::localTranscriptionModelStates && !first) first = dashboard.localTranscriptionModelStates().at("openai-whisper-base");
    });
    dashboard.cancelLocalTranscriptionModelInstall("openai-whisper-base");
    harness.settle();
    QObject::disconnect(connection);
    ASSERT_TRUE(first.has_value());
    // Built from the running record, so it differs in four fields only: the download flag, the
    // bytes, the progress and the error. The path and the speed of 1000 are expected to stay.
    keelbase::LocalTranscriptionModelState expected = running;
    expected.isDownloading = false;
    expected.partialSize = 0;
    expected.downloadProgress = 0.0;
    expected.lastError.reset();
    EXPECT_EQ(*first, expected);  // the reset, before anything of the manager's
    // Read after settling, so whatever the manager answered must not have switched the download
    // back on.
    EXPECT_FALSE(dashboard.localTranscriptionModelStates().at("openai-whisper-base").isDownloading);
}


keelbase::LocalTranscriptionModelState progressState(bool downloading, std::int64_t partial, std::optional<double> progress) {
    keelbase::LocalTranscriptionModelState state = keelbase::LocalTranscriptionModelState::missing("m");
    state.isDownloading = downloading;
    state.partialSize = partial;
    state.downloadProgress = progress;
    return state;
}

// Bytes and progress are merged separately, each taking the larger value, and only when both the
// stored record and the report are downloading. In every other case the report is taken as it is,
// even if its numbers are smaller.
TEST(LocalModelProgressTest, ARunningDownloadNeverMovesBackwards) {
    struct Case {
        const char* name;
        // Empty when the page has no record of the model yet.
        std::optional<keelbase::LocalTranscriptionModelState> stored;
        keelbase::LocalTranscriptionModelState report;
        keelbase::LocalTranscriptionModelState merged;
    };
    // The fourth case shows the two fields going separate ways: 100 bytes at 0.3 meet a report of
    // 200 bytes without progress, so the bytes rise to 200 while the progress stays at max(0.3, 0)
    // = 0.3. In the fifth neither side has a progress, and the result must stay absent instead of
    // turning into 0.
    const std::vector<Case> cases = {
        {"no stored record", std::nullopt, progressState(true, 10, 0.1), progressState(true, 10, 0.1)},
        {"smaller report keeps the larger", progressState(true, 500, 0.5), progressState(true, 100, 0.2), progressState(true, 500, 0.5)},
        {"larger report wins", progressState(true, 100, 0.2), progressState(true, 500, 0.5), progressState(true, 500, 0.5)},
        {"absent report progress counts as 0", progressState(true, 100, 0.3), progressState(true, 200, std::nullopt), progressState(true, 200, 0.3)},
        {"no stored progress takes the report's", progressState(true, 100, std::nullopt), progressState(true, 50, std::nullopt),
         progressState(true, 100, std::nullopt)},
        {"a report not downloading stands", progressState(true, 500, 0.9), progressState(false, 0, 0.0), progressState(false, 0, 0.0)},
        {"a stored record not downloading", progressState(false, 500, 0.9), progressState(true, 10, 0.1), progressState(true, 10, 0.1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bridge::progressMergedModelState(c.stored, c.report), c.merged);
    }
}

// Runs the install to its end, letting the manual clock move 200 ms at a time; what it threw, or null.
std::exception_ptr installWithClock(testing::DashboardHarness& harness, const std::string& modelID, const std::function<void()>& onTick = {}) {
    // Both are written by the coroutine below through references, and the loop watches `done` to
    // know when to stop.
    bool done = false;
    std::exception_ptr failure;
    // The lambda captures nothing and takes all it needs as parameters, because parameters are
    // kept in the coroutine's frame while captures would go with the temporary lambda at the end
    // of this statement. The returned task can be dropped: a QCoro task starts at once and runs on
    // without its handle.
    [](MireluneDashboardModel& dashboard, std::string modelID, bool& done, std::exception_ptr& failure) -> QCoro::Task<void> {
        try {
            co_await dashboard.installLocalTranscriptionModel(modelID);
        } catch (...) {
            // An exception left in the dropped task would reach nobody, so it is kept here for the
            // caller to examine.
            failure = std::current_exception();
        }
        done = true;
    }(harness.dashboard(), modelID, done, failure);
    QElapsedTimer timer;
    timer.start();
    // Two clocks run here. The limit of 15 seconds is real time, since the hubs answer over real
    // sockets, while pauses inside the dashboard end only when the manual clock is moved.
    while (!done && timer.elapsed() < 15000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        harness.scheduler.advance(platform::Duration(0.2));
        // Called once a turn, after events and clock have moved, so a test can step in during the
        // transfer, for example to cancel it.
        if (onTick) onTick();
    }
    // A timeout also returns a null `failure`, which looks like success to the caller; this check
    // is what fails the test then. It is an EXPECT because ASSERT needs a function returning void.
    EXPECT_TRUE(done) << "timed out";
    return failure;
}

// An install over the scripted download manager on the manual clock, recording every record the
// page was shown of the model with the clock's time.
class DashboardLocalModelInstallTest : public ::testing::Test {
protected:
    using State = keelbase::LocalTranscriptionModelState;
    struct Shown {
        double at;
        State state;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    static constexpr const char* modelID = "openai-whisper-base";

    // The scripted manager is put in place here, before `SetUp` first asks the harness for the
    // dashboard.
    DashboardLocalModelInstallTest() { harness.environment().localModelDownloads = downloads; }
    void SetUp() override {
        // Settling before connecting keeps the changes of the dashboard's own start out of
        // `shown`.
        harness.settle();
        connection = QObject::connect(&dashboard(), &MireluneDashboardModel::changed, [this](DashboardProperty property) {
            if (property != DashboardProperty::localTranscriptionModelStates) return;
            const auto& states = dashboard().localTranscriptionModelStates();
            // The signal names the property and not the model, so it may come while this model has
            // no record. The record is copied, because the dashboard goes on changing its own.
            if (const auto found = states.find(modelID); found != states.end()) shown.push_back({now(), found->second});
        });
    }
    void TearDown() override { QObject::disconnect(connection); }

    MireluneDashboardModel& dashboard() { return harness.dashboard(); }
    double now() const { return harness.scheduler.uptime().count(); }
    // Unlike `installWithClock`, returns as soon as nothing more can happen without a report or
    // the clock, leaving the install under way. `done` and `failure` are members, so they are
    // still there when it ends in a later step of the test.
    void startInstall() {
        [](MireluneDashboardModel& dashboard, bool& done, std::exception_ptr& failure) -> QCoro::Task<void> {
            // A local of the coroutine, so the id lives in its frame for as long as the install is
            // awaited.
            const std::string id = modelID;
            try {
                co_await dashboard.installLocalTranscriptionModel(id);
            } catch (...) {
                failure = std::current_exception();
            }
            done = true;
        }(dashboard(), done, failure);
        harness.settle();
    }
    // Delivers a report without moving the clock, so several can arrive at the same instant.
    void report(const State& state) {
        downloads->report(modelID, state);
        harness.settle();
    }
    void advance(double seconds) {
        harness.scheduler.advance(platform::Duration(seconds));
        harness.settle();
    }
    static State progress(std::int64_t partial, double fraction) {
        State state = State::missing(modelID);
        state.isDownloading = true;
        state.partialSize = partial;
        state.downloadProgress = fraction;
        return state;
    }
    static State installed() {
        State state = State::missing(modelID, "/models/base");
        state.isDownloaded = true;
        return state;
    }

    // Declared before `harness`, so it already exists when the constructor hands it over. The test
    // keeps its own share in order to script answers and read `calls`.
    std::shared_ptr<testing::ScriptedLocalModelDownloads> downloads = std::make_shared<testing::ScriptedLocalModelDownloads>();
    testing::DashboardHarness harness;
    QMetaObject::Connection connection;
    std::vector<Shown> shown;
    bool done = false;
    std::exception_ptr failure;
};

// The first report is shown at once and opens a pause of 200 ms; of those arriving during the
// pause only the newest is shown when it ends.
TEST_F(DashboardLocalModelInstallTest, ABurstOfReportsReachesThePageAtMostEvery200MsNewestFirst) {
    startInstall();
    ASSERT_TRUE(downloads->isDownloading(modelID));
    // Ten reports, 5 ms apart, take up the first 0.05 s, so the last nine all fall within the
    // pause that the first one opened.
    for (int i = 1; i <= 10; ++i) {
        report(progress(i * 1000, i / 10.0));
        advance(0.005);
    }
    // Moves the clock from 0.05 to 0.5. The tenth report is shown on the way at 0.2 and its pause
    // is over by 0.4, so the final record does not have to wait.
    advance(0.45);
    downloads->finish(modelID, installed());
    harness.settle();
    advance(0.2);
    ASSERT_TRUE(done);
    EXPECT_EQ(failure, nullptr);

    // The install shows this record itself, before the manager has reported anything: downloading,
    // with a progress of 0 and not an absent one.
    State starting = State::missing(modelID);
    starting.isDownloading = true;
    starting.downloadProgress = 0.0;
    // Four records for ten reports: the second to the ninth are never shown. The times are those
    // of the manual clock, in seconds.
    const std::vector<Shown> expected = {
        {0.0, starting}, {0.0, progress(1000, 0.1)}, {0.2, progress(10000, 1.0)}, {0.5, installed()}};
    // Must be an ASSERT, since the loop below indexes `shown` by the size of `expected`.
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(shown[i].at, expected[i].at, 0.001);
        EXPECT_EQ(shown[i].state, expected[i].state);
    }
}

// Traced on the clock: the first report is shown at 0 and the second arrives at 0.05, so it waits
// until 0.2. Its own pause then lasts until 0.4, and only after that does the final record land,
// although the manager finished at 0.05. Landing earlier, it would be overwritten by the waiting
// report, and an installed model would look as if it were still downloading.
TEST_F(DashboardLocalModelInstallTest, TheFinalRecordLandsAfterTheLastReport) {
    startInstall();
    report(progress(1000, 0.1));
    advance(0.05);
    report(progress(2000, 0.2));  // waits for the pause to end
    downloads->finish(modelID, installed());
    harness.settle();
    EXPECT_FALSE(done);
    EXPECT_EQ(dashboard().localTranscriptionModelStates().at(modelID), progress(1000, 0.1));
    advance(0.2);
    EXPECT_FALSE(done) << "the reader pauses after the last report too";
    advance(0.2);
    ASSERT_TRUE(done);
    // Guards the `size() - 2` below, which would wrap round to a huge index with fewer than two
    // records.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2].state, progress(2000, 0.2));
    EXPECT_EQ(shown.back().state, installed());
    EXPECT_EQ(dashboard().localTranscriptionModelStates().at(modelID), installed());
}

TEST_F(DashboardLocalModelInstallTest, ACancelResetsAtOnceAndTheInstallThrowsCancellation) {
    startInstall();
    report(progress(5000, 0.5));
    // Empties the list so that its front is the first record shown by the cancel and not by the
    // start.
    shown.clear();
    dashboard().cancelLocalTranscriptionModelInstall(modelID);
    // Neither events nor the clock have moved since the cancel, so the reset must be signalled
    // from inside that call.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().state, bridge::resetModelState(progress(5000, 0.5))) << "before the manager has stopped";
    EXPECT_EQ(shown.front().state.partialSize, 0);
    // The reader of the reports is still in its pause after the one at 0; the install can end only
    // once that is over.
    advance(0.2);
    ASSERT_TRUE(done);
    ASSERT_NE(failure, nullptr);
    EXPECT_THROW(std::rethrow_exception(failure), base::CancellationError);
    EXPECT_EQ(dashboard().localTranscriptionModelStates().at(modelID), bridge::resetModelState(State::missing(modelID)));
    const std::string download = std::string("download ") + modelID, cancel = std::string("cancel ") + modelID,
                      remove = std::string("delete ") + modelID;
    // Earlier calls come from the dashboard's start and are skipped. If the download had never
    // been asked for, the range would be empty and the comparison would fail.
    const auto started = std::find(downloads->calls.begin(), downloads->calls.end(), download);
    EXPECT_EQ(std::vector<std::string>(started, downloads->calls.end()),
              (std::vector<std::string>{download, cancel, remove, "snapshot", remove, "snapshot"}))
        << "the cancel deletes, and the cancelled install once more";
}

TEST_F(DashboardLocalModelInstallTest, AFailedInstallKeepsItsBytesAndProgressWithTheMaskedError) {
    startInstall();
    report(progress(4096, 0.4));
    // Placed in the error text after `api_key=`. The readable part of the message has to survive
    // while this value disappears from it.
    const std::string key = "sk-planted-9f8e7d6c5b4a3f2e1d0c";
    downloads->fail(modelID, std::make_exception_ptr(base::Error("Sonatra", 7, "disk full; retry with api_key=" + key)));
    harness.settle();
    advance(0.2);
    ASSERT_TRUE(done);
    ASSERT_NE(failure, nullptr);
    const State& failed = dashboard().localTranscriptionModelStates().at(modelID);
    EXPECT_FALSE(failed.isDownloading);
    EXPECT_FALSE(failed.isExtracting);
    // The bytes and the progress are those of the last report. Only the running flags are cleared
    // by a failure, in contrast to a cancel, which puts both numbers back to 0.
    EXPECT_EQ(failed.partialSize, 4096);
    EXPECT_EQ(failed.downloadProgress, 0.4);
    // An ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(failed.lastError);
    EXPECT_NE(failed.lastError->find("disk full"), std::string::npos);
    EXPECT_EQ(failed.lastError->find(key), std::string::npos);
    EXPECT_EQ(bridge::maskedFailureMessage(failure), *failed.lastError) << "the thrown error carries the same masked text";
}

// Puts the real download path in front of three fake hubs, each on a loopback address of its own.
// The order of the members matters: the hubs must exist before their URLs are installed, and the
// harness comes last, so its dashboard is built with the URLs and the token variable already in
// place and is gone before they are restored.
class DashboardLocalModelInstallIntegrationTest : public ::testing::Test {
protected:
    sonatra::testing::FakeHuggingFaceHub hub{"127.0.0.1"};
    sonatra::testing::FakeHuggingFaceHub mirror{"127.0.0.2"};
    sonatra::testing::FakeModelScopeHub modelScope{"127.0.0.3"};
    sonatra::testing::ScopedHubBaseURLs hubs{{hub.url(), mirror.url(), modelScope.url()}};
    // Unset for the length of the test, so a token in the environment of whoever runs it cannot
    // change the requests.
    platform::testing::ScopedEnvironment tokenVariable{"HF_TOKEN", std::nullopt};
    testing::DashboardHarness harness;

    // Picks the first catalogue entry that is an MLX checkpoint folder and names a repository, so
    // the tests need no fixed model id. Callers may dereference `mlxRepositoryID` without a check,
    // since an entry lacking one is passed over and finding none throws.
    static keelbase::LocalTranscriptionModelDescriptor hubModel() {
        for (const auto& descriptor : sonatra::TranscriptionProviderRegistry::localModelDescriptors())
            if (descriptor.artifactFormat == keelbase::LocalTranscriptionArtifactFormat::mlxCheckpointDirectory && descriptor.mlxRepositoryID)
                return descriptor;
        throw std::logic_error("the catalogue has no hub model");
    }
};

TEST_F(DashboardLocalModelInstallIntegrationTest, InstallsFromTheHubAndTheDeleteLeavesNothing) {
    const auto model = hubModel();
    const base::Bytes weights = sonatra::testing::patternedBytes(600'000, 7);
    const std::string config = R"({"model_type":"asr"})";
    hub.addRepository(*model.mlxRepositoryID, {{"config.json", base::Bytes(config.begin(), config.end())}, {"model.safetensors", weights, true}});
    MireluneDashboardModel& dashboard = harness.dashboard();
    std::vector<keelbase::LocalTranscriptionModelState> shown;
    const auto connection = QObject::connect(&dashboard, &MireluneDashboardModel::changed, [&](DashboardProperty property) {
        if (property != DashboardProperty::localTranscriptionModelStates) return;
        const auto& states = dashboard.localTranscriptionModelStates();
        if (const auto found = states.find(model.id); found != states.end()) shown.push_back(found->second);
    });

    const std::exception_ptr failure = installWithClock(harness, model.id);
    QObject::disconnect(connection);
    // The message is evaluated only when the assertion fails, so `maskedFailureMessage` is not
    // called with a null failure here.
    ASSERT_EQ(failure, nullptr) << bridge::maskedFailureMessage(failure);

    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown.front().isDownloading);  // marked before the transfer
    EXPECT_EQ(shown.front().downloadProgress, 0.0);
    const auto& installed = dashboard.localTranscriptionModelStates().at(model.id);
    EXPECT_TRUE(installed.isDownloaded);
    EXPECT_FALSE(installed.isDownloading);
    EXPECT_EQ(installed, shown.back());  // the final record came last
    const auto location = dashboard.transcriptionModelManager()->finalURL(model.id);
    ASSERT_TRUE(location.has_value());
    // The folder must hold exactly the two published files: 20 bytes of config and 600,000 of
    // weights make 600,020. Anything left over from the transfer would push the sum above that.
    EXPECT_EQ(bridge::localModelFileSizeBytes(*location), config.size() + weights.size());

    platform::testing::run(dashboard.deleteLocalTranscriptionModel(model.id));
    // The record itself stays in the map after a delete, merely no longer marked as downloaded;
    // `at` would throw if it had been removed.
    EXPECT_FALSE(dashboard.localTranscriptionModelStates().at(model.id).isDownloaded);
    // Looks through the parent folder for names that begin with the model's own: `rfind` with
    // position 0 can match only at the start and then returns 0. This finds the folder itself and
    // also leftovers named after it with a suffix.
    for (const auto& entry : fs::directory_iterator(location->parent_path()))
        EXPECT_NE(entry.path().filename().string().rfind(location->filename().string(), 0), 0u) << entry.path();
}

TEST_F(DashboardLocalModelInstallIntegrationTest, AFailedInstallKeepsItsBytesWithTheError) {
    const auto model = hubModel();  // the hub does not know the repository
    MireluneDashboardModel& dashboard = harness.dashboard();
    keelbase::LocalTranscriptionModelState earlier = keelbase::LocalTranscriptionModelState::missing(model.id);
    // Numbers from an earlier attempt. This install gets no bytes at all, so they must come
    // through both its start and its failure unchanged.
    earlier.partialSize = 1234;
    earlier.downloadProgress = 0.25;
    dashboard.modify_localTranscriptionModelStates([&](auto& states) { states[model.id] = earlier; });

    const std::exception_ptr failure = installWithClock(harness, model.id);
    ASSERT_NE(failure, nullptr);
    const auto& failed = dashboard.localTranscriptionModelStates().at(model.id);
    EXPECT_FALSE(failed.isDownloading);
    EXPECT_FALSE(failed.isExtracting);
    // The record and the exception must give the same text, with the same masking applied to both.
    EXPECT_EQ(failed.lastError, bridge::maskedFailureMessage(failure));
    EXPECT_EQ(failed.partialSize, 1234);
    EXPECT_EQ(failed.downloadProgress, 0.25);
}

TEST_F(DashboardLocalModelInstallIntegrationTest, ACancelledInstallThrowsCancellationAndResets) {
    const auto model = hubModel();
    const std::string config = R"({"model_type":"asr"})";
    hub.addRepository(*model.mlxRepositoryID, {{"config.json", base::Bytes(config.begin(), config.end())},
                                               {"model.safetensors", sonatra::testing::patternedBytes(600'000, 7), true}});
    // Keeps the weights from arriving in full, so the download is still active when the tick below
    // cancels it.
    hub.holdFile("model.safetensors", 1000);
    MireluneDashboardModel& dashboard = harness.dashboard();
    bool cancelled = false;
    const std::exception_ptr failure = installWithClock(harness, model.id, [&] {
        // Runs on every turn of the loop but cancels once only. The check for an empty list has to
        // come before `back()` is used below, and the manager must already count the download as
        // active.
        if (cancelled || hub.server().requests().empty() || !dashboard.transcriptionModelManager()->isDownloadingActive(model.id)) return;
        const auto& requests = hub.server().requests();
        // Waits until the weights have been asked for, so the cancel falls in the middle of a
        // transfer and not during the listing or the small config file.
        if (requests.back().path().find("model.safetensors") == std::string::npos) return;
        cancelled = true;
        dashboard.cancelLocalTranscriptionModelInstall(model.id);
    });
    ASSERT_NE(failure, nullptr);
    EXPECT_THROW(std::rethrow_exception(failure), base::CancellationError);
    // Resetting the record once more changes nothing, which means that no running flag, bytes,
    // progress or error is left. Its other fields need not be spelled out here.
    EXPECT_EQ(dashboard.localTranscriptionModelStates().at(model.id), bridge::resetModelState(dashboard.localTranscriptionModelStates().at(model.id)));
    const auto location = dashboard.transcriptionModelManager()->finalURL(model.id);
    ASSERT_TRUE(location.has_value());
    // Neither a folder at the final place nor an active download may outlast the cancel.
    EXPECT_FALSE(fs::exists(*location));
    EXPECT_FALSE(dashboard.transcriptionModelManager()->isDownloadingActive(model.id));
}

TEST_F(DashboardLocalModelInstallIntegrationTest, AWhisperRowInstallsFromTheWhisperRepositoryAndLoads) {
#ifdef MIRELUNE_UNDER_SANITIZER
    // Leaves the test at this point. The code below is still compiled in such trees, so it must go
    // on building there.
    GTEST_SKIP() << "the whisper.cpp library is built only in the trees without sanitizers";
#endif
    platform::testing::TemporaryDirectory scratch;
    // Writes a model file with random weights that the real loader accepts, so the load at the end
    // of the test is a genuine one without a published model being fetched.
    const fs::path weights = sonatra::testing::writeRandomWhisperModelFolder(scratch.path());
    hub.useStorageHost();
    // The row's id names neither the repository nor the file. The hub knows only this pair, so the
    // install succeeds only if the dashboard maps `openai-whisper-tiny` to `ggml-tiny.bin` in it.
    hub.addRepository("ggerganov/whisper.cpp", {{"ggml-tiny.bin", sonatra::testing::fileBytes(weights), true}});
    MireluneDashboardModel& dashboard = harness.dashboard();

    const std::exception_ptr failure = installWithClock(harness, "openai-whisper-tiny");
    ASSERT_EQ(failure, nullptr) << bridge::maskedFailureMessage(failure);
    EXPECT_TRUE(dashboard.localTranscriptionModelStates().at("openai-whisper-tiny").isDownloaded);
    platform::testing::run(dashboard.loadLocalTranscriptionModelIntoMemory("openai-whisper-tiny"));
    const auto loaded = dashboard.loadedLocalModelIDs();
    // Searches the list instead of comparing it whole, so other loaded ids would not disturb the
    // test.
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "openai-whisper-tiny"), loaded.end());
    EXPECT_EQ(dashboard.loadedLocalModelsMemoryBytes(), fs::file_size(weights)) << "the loaded file, not the catalogue's size";
    platform::testing::run(dashboard.unloadLocalModels());
    EXPECT_EQ(dashboard.loadedLocalModelsMemoryBytes(), 0u);
}

}  // namespace
}  // namespace mirelunefeature
