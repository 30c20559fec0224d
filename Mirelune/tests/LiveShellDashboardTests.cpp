#include <mirelune/LiveShell.h>
#include <mirelune/ShellDashboard.h>

#include <mirelunefeature/testing/DashboardHarness.h>

#include <sonatra/runtime/TranscriptionProviderRegistry.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

namespace mirelune {
namespace {

namespace fs = std::filesystem;

// The menu's memory estimate and unload line reach the dashboard's own.
TEST(LiveShellDashboardTest, TheMemoryEstimateAndTheUnloadReachTheDashboard) {
    mirelunefeature::testing::DashboardHarness harness;
    harness.environment().modelFolderWalk = [](const fs::path&) -> std::vector<fs::path> { throw std::runtime_error("unreadable"); };
    const auto shell = makeLiveShellDashboard(harness.dashboard());
    harness.settle();

    std::optional<keelbase::LocalTranscriptionModelDescriptor> downloadable;
    for (const auto& descriptor : sonatra::TranscriptionProviderRegistry::localModelDescriptors())
        if (descriptor.artifactFormat != keelbase::LocalTranscriptionArtifactFormat::systemSpeech) downloadable = descriptor;
    ASSERT_TRUE(downloadable);

    struct Case {
        std::string modelID;
        std::optional<std::uint64_t> fileSize;
    };
    for (const Case& c : {Case{downloadable->id, static_cast<std::uint64_t>(downloadable->estimatedDownloadBytes())},
                          Case{"apple-speech", std::nullopt}, Case{"no-such-model", std::nullopt}}) {
        const auto assessment = platform::testing::run(shell->localTranscriptionModelMemoryAssessment(c.modelID));
        EXPECT_EQ(assessment.has_value(), c.fileSize.has_value()) << c.modelID;
        if (assessment && c.fileSize) {
            EXPECT_EQ(assessment->modelFileSizeBytes, *c.fileSize) << c.modelID;
        }
    }

    platform::testing::run(shell->unloadLocalModels());
    harness.settle();
    EXPECT_TRUE(shell->loadedLocalModelIDs().empty());
    EXPECT_EQ(shell->loadedLocalModelsMemoryFormatted(), harness.dashboard().loadedLocalModelsMemoryFormatted());
}

}  // namespace
}  // namespace mirelune
