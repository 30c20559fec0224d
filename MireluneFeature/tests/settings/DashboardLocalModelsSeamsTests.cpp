/*
 * Runs DashboardLocalModels with its seams filled in by a small fixture, so installs, refreshes
 * and removals can be stepped by hand. A test starts an operation, scripts the download manager's
 * answer, moves the manual clock, and then reads the object's states, the signal counts and the
 * list of seam calls. Completions arrive through the scheduler and the Qt event loop, so an answer
 * shows only after `advance`, while the start of an install can be checked straight away.
 */
#include "settings/DashboardLocalModels.h"

#include <mirelunefeature/testing/ScriptedLocalModelDownloads.h>

#include <base/Localizer.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <map>

namespace mirelunefeature {
namespace {

using ModelState = keelbase::LocalTranscriptionModelState;
constexpr const char* modelOfTheseTests = "whisper-base";

// The model pages over nothing but their seams: the scripted download manager, the manual clock,
// no engine store, and the other seams writing what they were asked into `asked`; every change
// signalled is counted.
struct LocalModelsWithoutADashboard {
    // The seams and the signal handler capture `this`, so the fixture must stay at the address
    // where it was built.
    LocalModelsWithoutADashboard() {
        DashboardLocalModels::Seams seams;
        seams.downloads = downloads;
        seams.scheduler = &scheduler;
        seams.setInitializing = [this](bool initializing) { asked.push_back(initializing ? "initializing" : "initialized"); };
        seams.showLoadedModels = [this] { asked.push_back("show loaded"); };
        seams.log = [this](std::vector<std::string> lines) { asked.insert(asked.end(), lines.begin(), lines.end()); };
        models = std::make_unique<DashboardLocalModels>(std::move(seams));
        QObject::connect(models.get(), &DashboardLocalModels::changed, [this](DashboardProperty property) { ++signals[property]; });
    }
    // Moving the clock makes due work ready, and the event passes then let it run. There are
    // twenty of them because one resumed coroutine may post the event that resumes the next.
    void advance(double seconds) {
        scheduler.advance(platform::Duration(seconds));
        for (int i = 0; i < 20; ++i) platform::testing::processEvents();
    }
    static ModelState progress(double fraction) {
        ModelState state = ModelState::missing(modelOfTheseTests);
        state.isDownloading = true;
        state.downloadProgress = fraction;
        return state;
    }
    static ModelState installed() {
        ModelState state = ModelState::missing(modelOfTheseTests, "/models/base");
        state.isDownloaded = true;
        return state;
    }

    // Members are built in the order of declaration, so the Qt application exists before the
    // scheduler and the models below it.
    struct ApplicationFirst {
        ApplicationFirst() { platform::testing::ensureApplication(); }
    } application;
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler sharedScheduler{scheduler};
    std::shared_ptr<testing::ScriptedLocalModelDownloads> downloads = std::make_shared<testing::ScriptedLocalModelDownloads>();
    std::vector<std::string> asked;
    std::map<DashboardProperty, int> signals;
    // Declared last and so destroyed first, while the scheduler, the downloads and `asked`, which
    // its seams point at, are still alive.
    std::unique_ptr<DashboardLocalModels> models;
};

// An install shows its progress and its final record in the object's own states, each a signal;
// once the object has gone, the rest of the download reaches nothing.
TEST(DashboardLocalModelsSeamsTest, AnInstallKeepsItsRecordInTheObjectUntilItGoes) {
    for (const bool goes : {false, true}) {
        SCOPED_TRACE(goes ? "gone during the download" : "kept");
        LocalModelsWithoutADashboard fixture;
        QCoro::Task<void> install = fixture.models->installLocalTranscriptionModel(modelOfTheseTests);
        // No event has been processed yet: the install has reached the manager inside the call
        // itself.
        ASSERT_TRUE(fixture.downloads->isDownloading(modelOfTheseTests));
        fixture.downloads->report(modelOfTheseTests, LocalModelsWithoutADashboard::progress(0.5));
        fixture.advance(0.01);
        EXPECT_EQ(fixture.models->localTranscriptionModelStates().at(modelOfTheseTests), LocalModelsWithoutADashboard::progress(0.5));
        // One signal for the mark made at the start and one for the report are the least that can
        // have come.
        EXPECT_GE(fixture.signals[DashboardProperty::localTranscriptionModelStates], 2);

        // The install is still waiting for the manager here, so its remaining steps run with the
        // object already destroyed.
        if (goes) fixture.models.reset();
        fixture.downloads->finish(modelOfTheseTests, LocalModelsWithoutADashboard::installed());
        fixture.advance(0.5);
        if (!goes) {
            EXPECT_EQ(fixture.models->localTranscriptionModelStates().at(modelOfTheseTests), LocalModelsWithoutADashboard::installed());
        }
        // Holds in both passes: an install by itself neither logs, nor shows the loaded models,
        // nor touches the initializing flag.
        EXPECT_TRUE(fixture.asked.empty());
    }
}

// A refresh merges the manager's states into the object's and shows the loaded models through
// its seam.
TEST(DashboardLocalModelsSeamsTest, ARefreshTakesTheManagersStatesAndShowsTheLoadedModels) {
    LocalModelsWithoutADashboard fixture;
    fixture.downloads->snapshotAnswer.states = {{modelOfTheseTests, LocalModelsWithoutADashboard::installed()}};
    fixture.models->refreshLocalTranscriptionModelStates();
    fixture.advance(0);
    EXPECT_EQ(fixture.models->localTranscriptionModelStates().at(modelOfTheseTests), LocalModelsWithoutADashboard::installed());
    EXPECT_EQ(fixture.asked, std::vector<std::string>{"show loaded"});
    EXPECT_EQ(fixture.signals[DashboardProperty::localTranscriptionModelStates], 1);
}

// A model removed because a load found its file damaged says so on its record, through every
// refresh, until a new download of it starts.
TEST(DashboardLocalModelsSeamsTest, AModelRemovedAsDamagedSaysSoUntilItIsDownloadedAgain) {
    const std::string note = base::Localizer::string("MireluneFeature", "Dashboard.DamagedModelRemovedError");
    LocalModelsWithoutADashboard fixture;
    fixture.downloads->snapshotAnswer.states[modelOfTheseTests] = LocalModelsWithoutADashboard::installed();
    // Returns the record by value, so a result already taken does not change with a later refresh.
    const auto refreshed = [&fixture] {
        fixture.models->refreshLocalTranscriptionModelStates();
        fixture.advance(0.01);
        return fixture.models->localTranscriptionModelStates().at(modelOfTheseTests);
    };
    ASSERT_TRUE(refreshed().isDownloaded);

    platform::testing::run(fixture.models->removeDamagedLocalTranscriptionModel(modelOfTheseTests));
    // The first snapshot belongs to the refresh above; the removal adds the delete and then a
    // snapshot of its own.
    EXPECT_EQ(fixture.downloads->calls, (std::vector<std::string>{"snapshot", "delete whisper-base", "snapshot"}));
    const ModelState removed = fixture.models->localTranscriptionModelStates().at(modelOfTheseTests);
    EXPECT_FALSE(removed.isDownloaded);
    EXPECT_EQ(removed.lastError, note);
    EXPECT_EQ(refreshed().lastError, note) << "a refresh keeps it";

    QCoro::Task<void> install = fixture.models->installLocalTranscriptionModel(modelOfTheseTests);
    // Read before the clock moves, so the note has to be cleared when the download starts and not
    // when it ends.
    EXPECT_EQ(fixture.models->localTranscriptionModelStates().at(modelOfTheseTests).lastError, std::nullopt) << "a new download starts clean";
    fixture.downloads->finish(modelOfTheseTests, LocalModelsWithoutADashboard::installed());
    fixture.advance(0.5);
    // With the model gone from the manager's answer, a note that reappeared could only come from
    // what the object itself had remembered.
    fixture.downloads->snapshotAnswer.states.erase(modelOfTheseTests);
    EXPECT_EQ(refreshed().lastError, std::nullopt) << "nor does a later refresh bring it back";
}

}  // namespace
}  // namespace mirelunefeature
