#include "LocalEngineTestSupport.h"
#include "PackageEngineTestSupport.h"

#include <sonatra/URLSessionSonatraHTTPClient.h>
#include <sonatra/local/BundledLocalTranscriptionEngineFactory.h>
#include <sonatra/testing/FakeMLXPackages.h>
#include <sonatra/testing/ScriptedProcessRunner.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using keelbase::LocalTranscriptionArtifactFormat;
using keelbase::LocalTranscriptionEngineType;
using keelbase::LocalTranscriptionEnginePhase;
using platform::Duration;

// The store over the program's engine factory, with the given engine packages and model folders.
class PackageEngineStoreIntegrationTest : public testing::LocalEngineStoreTest {
protected:
    LocalTranscriptionEngineStore& packageStore(std::vector<keelbase::LocalTranscriptionModelDescriptor> descriptors, EnginePackages packages) {
        auto manager = std::make_shared<TranscriptionModelManager>(models.path(), descriptors, std::make_shared<URLSessionSonatraHTTPClient>(),
                                                                   nullptr, nullptr, *defaults);
        auto bundled = std::make_shared<BundledLocalTranscriptionEngineFactory>(
            WhisperCPPTranscriptionEngineFactory(WhisperCPPExecutableLocator{}, std::make_shared<testing::ScriptedProcessRunner>(), "/tmp"),
            std::move(packages));
        store = std::make_shared<LocalTranscriptionEngineStore>(std::move(descriptors), std::move(manager), std::move(bundled),
                                                                keelbase::LocalTranscriptionEngineUnloadPolicy::never());
        return *store;
    }
    // A row of an MLX checkpoint folder "<id>" in the models folder, written with `kind` and `script`.
    keelbase::LocalTranscriptionModelDescriptor mlxModel(const std::string& id, LocalTranscriptionEngineType type, const std::string& kind,
                                                         const base::Json& script = base::Json::object()) {
        auto descriptor = testing::localModel(id, {"auto", "en"}, type, LocalTranscriptionArtifactFormat::mlxCheckpointDirectory);
        descriptor.filename = id;
        descriptor.isDirectory = true;
        testing::writeMLXModelFolder(models / id, kind, script);
        return descriptor;
    }
    // Appends `count` frames of 0.2 s, moving the clock by each frame's length.
    void speak(RealtimeTranscriptionSession& session, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            settled(session.appendPCM16(PCMFrame{base::Bytes(6400, 1), 16000, 1, 3200}));
            clock.advance(Duration(0.2));
            settle();
        }
    }
    std::vector<TranscriptionPartialResult> drained(RealtimeTranscriptionSession& session) {
        std::vector<TranscriptionPartialResult> results;
        while (auto next = settled(session.partialResults().next())) results.push_back(*next);
        return results;
    }

    std::shared_ptr<testing::FakeMLXSpeechPackage> mlx = std::make_shared<testing::FakeMLXSpeechPackage>();
};

TEST_F(PackageEngineStoreIntegrationTest, AnMLXRowWithoutThePackagePublishesTheLoadFailure) {
    auto& built = packageStore({mlxModel("sv", LocalTranscriptionEngineType::senseVoice, "senseVoice")}, EnginePackages::process());
    const std::string expected = "MLX runtime is not available on this platform.";
    EXPECT_EQ(testing::failureText([&] { settled(built.transcribe(testing::packageRequest("sv", "en"))); }), expected);
    EXPECT_EQ(built.currentState().phase, LocalTranscriptionEnginePhase::loadingFailed("sv", expected));
    EXPECT_EQ(built.currentState().lastError, expected);
}

TEST_F(PackageEngineStoreIntegrationTest, AGraniteRowGetsAnAdaptiveSessionFedByItsPreviewStream) {
    base::Json script{{"events", {{{"text", "open"}}, {{"text", " the door"}}}}};
    auto& built = packageStore({mlxModel("gr", LocalTranscriptionEngineType::granite, "granite", script)}, {mlx, nullptr, nullptr});
    LocalTranscriptionRequest request = testing::packageRequest("gr", "en", 0);
    auto session = settled(built.startRealtimeSession(request, Duration(0.75)));
    speak(*session, 10);
    const auto previewCalls = mlx->calls->named("granite.generateStream").size();
    EXPECT_GE(previewCalls, 1u);
    auto result = settled(session->finish());
    EXPECT_EQ(result.text, "open the door");
    EXPECT_EQ(result.providerDiagnostics.value_or("").rfind("MLX Granite Speech", 0), 0u);
    EXPECT_EQ(mlx->calls->named("granite.generateStream").size(), previewCalls + 1) << "the final is one more generation";
    auto partials = drained(*session);
    ASSERT_FALSE(partials.empty());
    EXPECT_EQ(partials.front(), (TranscriptionPartialResult{"open the door", false, true}));
    EXPECT_EQ(partials.back(), (TranscriptionPartialResult{"open the door", true, true}));
    EXPECT_TRUE(built.isLoaded("gr"));
}

}  // namespace
}  // namespace sonatra
