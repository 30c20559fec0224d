/*
 * Runs package-backed engines through the whole store: descriptors and packages go into a model
 * manager and a bundled factory, and the store loads the engine when a request or a realtime
 * session needs it. The tests check what a caller sees at the far end, namely the error and
 * published state, the final text, and the partial results in order. The fake packages record
 * their calls, which shows which path the store took. Partial results are drained only after
 * finish(), when the stream has an end.
 */
#include "engines/local/LocalEngineTestSupport.h"
#include "PackageEngineTestSupport.h"

#include <sonatra/transport/URLSessionSonatraHTTPClient.h>
#include <sonatra/engines/local/BundledLocalTranscriptionEngineFactory.h>
#include <sonatra/testing/FakeCantorelPackage.h>
#include <sonatra/testing/FakeMLXPackages.h>
#include <sonatra/testing/ScriptedProcessRunner.h>

#include <gtest/gtest.h>

#include <fstream>

namespace sonatra {
namespace {

using keelbase::LocalTranscriptionArtifactFormat;
using keelbase::LocalTranscriptionEngineType;
using keelbase::LocalTranscriptionEnginePhase;
using platform::Duration;

// The store over the program's engine factory, with the given engine packages and model folders.
class PackageEngineStoreIntegrationTest : public testing::LocalEngineStoreTest {
protected:
    // Replaces the fixture's store, so a reference from an earlier call must not be used after a
    // later one. The model files have to be written before the store is used.
    LocalTranscriptionEngineStore& packageStore(std::vector<keelbase::LocalTranscriptionModelDescriptor> descriptors, EnginePackages packages) {
        // The manager is given `descriptors` itself, as the store takes the list by move further
        // down; moving it here would leave the store without rows.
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
        // The filename is the id, so the row points at the folder that is written below.
        descriptor.filename = id;
        descriptor.isDirectory = true;
        testing::writeMLXModelFolder(models / id, kind, script);
        return descriptor;
    }
    // Appends `count` frames of 0.2 s, moving the clock by each frame's length.
    void speak(RealtimeTranscriptionSession& session, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            // At 16 kHz, 0.2 s is 3200 samples of two bytes each, hence 6400 bytes.
            settled(session.appendPCM16(PCMFrame{base::Bytes(6400, 1), 16000, 1, 3200}));
            // The session's timing follows the fixture's clock, so the clock moves after the frame
            // is in, and settling then lets work that has come due run.
            clock.advance(Duration(0.2));
            settle();
        }
    }

    // Spins the event loop itself, as package calls on the pool are not what settling waits for.
    static std::vector<TranscriptionPartialResult> drained(RealtimeTranscriptionSession& session) {
        // The loop ends when next() gives an empty value, so call this on a finished session; on
        // an open one it would wait for more.
        std::vector<TranscriptionPartialResult> results;
        while (auto next = platform::testing::run(session.partialResults().next())) results.push_back(*next);
        return results;
    }

    // Kept by the fixture as well as passed to the store, so that a test can read the recorded
    // calls afterwards.
    std::shared_ptr<testing::FakeMLXSpeechPackage> mlx = std::make_shared<testing::FakeMLXSpeechPackage>();
};

TEST_F(PackageEngineStoreIntegrationTest, AnMLXRowWithoutThePackagePublishesTheLoadFailure) {
    // The folder is a complete model here, so what fails is the runtime and not the files. The
    // same text must reach the caller, the phase and the last error.
    auto& built = packageStore({mlxModel("sv", LocalTranscriptionEngineType::senseVoice, "senseVoice")}, EnginePackages::process());
    const std::string expected = "MLX runtime is not available on this platform.";
    EXPECT_EQ(testing::failureText([&] { settled(built.transcribe(testing::packageRequest("sv", "en"))); }), expected);
    EXPECT_EQ(built.currentState().phase, LocalTranscriptionEnginePhase::loadingFailed("sv", expected));
    EXPECT_EQ(built.currentState().lastError, expected);
}

TEST_F(PackageEngineStoreIntegrationTest, AGraniteRowGetsAnAdaptiveSessionFedByItsPreviewStream) {
    // The two events are pieces of one text: the session has to join "open" and " the door" before
    // it publishes a partial.
    base::Json script{{"events", {{{"text", "open"}}, {{"text", " the door"}}}}};
    auto& built = packageStore({mlxModel("gr", LocalTranscriptionEngineType::granite, "granite", script)}, {mlx, nullptr, nullptr});
    LocalTranscriptionRequest request = testing::packageRequest("gr", "en", 0);
    auto session = settled(built.startRealtimeSession(request, Duration(0.75)));
    // Ten frames are 2 s of audio, more than twice the 0.75 s interval, so at least one preview is
    // due before finish().
    speak(*session, 10);
    // Read before finish(), which adds the final generation to the same list.
    const auto previewCalls = mlx->calls->named("granite.generateStream").size();
    EXPECT_GE(previewCalls, 1u);
    auto result = settled(session->finish());
    EXPECT_EQ(result.text, "open the door");
    // rfind with position 0 is a prefix test. Absent diagnostics become "", which fails the match
    // instead of throwing.
    EXPECT_EQ(result.providerDiagnostics.value_or("").rfind("MLX Granite Speech", 0), 0u);
    EXPECT_EQ(mlx->calls->named("granite.generateStream").size(), previewCalls + 1) << "the final is one more generation";
    auto partials = drained(*session);
    ASSERT_FALSE(partials.empty());
    EXPECT_EQ(partials.front(), (TranscriptionPartialResult{"open the door", false, true}));
    EXPECT_EQ(partials.back(), (TranscriptionPartialResult{"open the door", true, true}));
    EXPECT_TRUE(built.isLoaded("gr"));
}

TEST_F(PackageEngineStoreIntegrationTest, ANemotronRowGetsItsPushSession) {
    platform::testing::TemporaryDirectory hub;
    auto cantorel = std::make_shared<testing::FakeCantorelPackage>(hub.path());
    testing::writeCantorelRepository(hub.path(), "me/nemotron",
                                     {{"pushes", {{{{"text", "open"}, {"isFinal", false}}}}}, {"finalize", {{{"text", "open it"}, {"isFinal", true}}}}});
    auto descriptor = testing::localModel("nm", {"auto", "en"}, LocalTranscriptionEngineType::cantorelNemotronStreaming,
                                          LocalTranscriptionArtifactFormat::cantorelModule);
    descriptor.mlxRepositoryID = "me/nemotron";
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // store is built.
    std::ofstream(models / descriptor.filename) << "installed";
    auto& built = packageStore({descriptor}, {nullptr, nullptr, nullptr, cantorel});
    // Uses run() where the Granite test uses settled(), because this package's calls go to the
    // pool and need the event loop.
    auto session = platform::testing::run(built.startRealtimeSession(testing::packageRequest("nm", "en", 0), Duration(0.75)));
    // One frame of 320 samples, matching the single scripted push that yields "open"; finish()
    // then brings the scripted "open it".
    platform::testing::run(session->appendPCM16(PCMFrame{base::Bytes(640, 1), 16000, 1, 320}));
    EXPECT_EQ(platform::testing::run(session->finish()).text, "open it");
    EXPECT_EQ(drained(*session), (std::vector<TranscriptionPartialResult>{{"open", false, true}, {"open it", true, true}}));
    EXPECT_EQ(cantorel->calls->named("makeSession").size(), 1u) << "the engine's own session, not adaptive passes";
    EXPECT_TRUE(cantorel->calls->named("transcribe").empty());
}

}  // namespace
}  // namespace sonatra
