/*
 * Drives the automation pipeline from audio frames to a finished driver run, with the recogniser,
 * the chat model and the driver replaced by scripted ones. Preparing a request transcribes, cleans
 * and rewrites the text and leaves a pending proposal; confirming it by its request id starts the
 * driver. The fixture's coordinator is shared by all pipelines a test builds, and its state is
 * what the tests read to see how far a request got. Answers have to be queued before the step that
 * uses them, and timers act in the middle of a confirmation because waiting for it turns the event
 * loop.
 */
#include "runtime/ProviderTestSupport.h"

#include <sonatra/automation/scripts/SonatraAutomationPipeline.h>

#include <sonatra/automation/clients/ProcessCUADriverClient.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/testing/FakeCUADriver.h>
#include <sonatra/testing/ScriptedChatCompletionClient.h>
#include <sonatra/testing/ScriptedTranscriptionProvider.h>

#include <keelbase/automation/AutomationTitleExtractor.h>

#include <mirelunestorage/SonatraSettingsPersistence.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace sonatra {
namespace {

using keelbase::VoiceCaptureStage;
namespace SonatraSettingsPersistence = mirelunestorage::SonatraSettingsPersistence;
using testing::FakeCUADriver;

// The answers are shell text that the fake driver runs. This one covers the readiness check, and
// tests that go on to confirm add a run answer to it.
const FakeCUADriver::Answers ready{.doctor = "printf '{\"ready\": true}'"};

// A configuration that passes the checks made before transcription. Its threshold of 0.7 and its
// switched-off confirmation come back in the proposal expected by the first test.
keelbase::AIAutomationConfiguration computerUseConfiguration() {
    keelbase::AIAutomationConfiguration configuration;
    configuration.computerUse.isEnabled = true;
    configuration.computerUse.requiresConfirmation = false;
    configuration.computerUse.model = keelbase::AIModelReference{"gpt-4o", "GPT-4o", "openai", false, std::nullopt};
    configuration.minimumTranscriptionConfidence = 0.7;
    return configuration;
}

// The recogniser's text is scripted, so the samples do not influence it; the tests need the list
// not to be empty.
std::vector<PCMFrame> audio() { return {PCMFrame{{1, 0, 2, 0}, 16000, 1, 2}}; }

// The pipeline over the real coordinator, cleanup and prompt processor, a scripted recogniser,
// the scripted chat client and the driver client over a fake "cua-driver".
class SonatraAutomationPipelineIntegrationTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so store() can already use the defaults. Mode
    // "none" keeps the script of the text unchanged unless a test asks for a conversion.
    SonatraAutomationPipelineIntegrationTest() {
        platform::testing::ensureApplication();
        store("none");
    }

    // Autocorrect and itn are switched off so that the cleaned text equals the recognised one and
    // can be compared literally. Loading first keeps the other settings as they were.
    void store(const std::string& openccMode) {
        auto settings = SonatraSettingsPersistence::load(*defaults);
        settings.autocorrectEnabled = false;
        settings.itnEnabled = false;
        settings.openccMode = openccMode;
        SonatraSettingsPersistence::save(settings, *defaults);
    }

    // The client needs the driver's path and the pipeline needs the client, which fixes this
    // order. A further call replaces all three, so each test case takes a new reference, while the
    // coordinator, transcriber and chat client keep their state. A null processor leaves out the
    // prompt step.
    SonatraAutomationPipeline& pipeline(const FakeCUADriver::Answers& answers = ready, bool withProcessor = true) {
        driver.emplace(answers);
        cuaClient.emplace(std::vector<std::string>{driver->path()}, 5);
        built.emplace(coordinator, transcriber, cleanup, withProcessor ? &processor : nullptr, *cuaClient, *defaults);
        return *built;
    }

    // Runs the preparation to its end; an error in it leaves here as an exception, which the
    // failure tests depend on.
    SonatraAutomationProposal prepare(SonatraAutomationPipeline& target,
                                      keelbase::AIAutomationConfiguration configuration = computerUseConfiguration(),
                                      std::vector<PCMFrame> frames = audio()) {
        return platform::testing::run(target.prepareAutomation(std::move(frames), {}, {}, testing::providerWithID("openai"), keelbase::AIProviderConfiguration{},
                                                               std::move(configuration)));
    }

    // Compares the error's value and not just its type, as SonatraError covers several cases that
    // must be told apart. An exception of another type is not caught here and fails the test by
    // escaping.
    template <class Check>
    void expectSonatraError(SonatraError expected, Check&& check) {
        try {
            check();
            ADD_FAILURE() << "no error, expected " << expected.what();
        } catch (const SonatraError& error) {
            EXPECT_EQ(error, expected);
        }
    }

    // The order of these members matters: the cleanup engine takes the defaults and the clock, the
    // chat client the clock, the processor the chat client, and the pipeline most of them.
    // Destruction runs backwards, so the pipeline goes before what it was built from.
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    platform::testing::ManualScheduler clock;
    platform::testing::ScopedSharedScheduler shared{clock};
    SonatraTranscriptionCoordinator coordinator;
    testing::ScriptedTranscriptionProvider transcriber;
    TranscriptCleanupEngine cleanup{*defaults, clock};
    testing::ScriptedChatCompletionClient chat{&clock};
    PromptPostProcessor processor{chat};
    std::optional<FakeCUADriver> driver;
    std::optional<ProcessCUADriverClient> cuaClient;
    std::optional<SonatraAutomationPipeline> built;
};

TEST_F(SonatraAutomationPipelineIntegrationTest, SuccessfulRoadGoesThroughEveryStageInOrder) {
    // The sleep keeps the driver busy past the 300 ms timer below, which can then see the running
    // stage. Exit code 3 shows that a failing command is still a result and not an exception.
    auto& target = pipeline({.doctor = ready.doctor, .run = "sleep 0.6; printf 'did it'; exit 3"});
    std::vector<keelbase::VoiceCaptureStage> stages;
    // Samples the stage at the moment the recogniser is asked. It can be compared only after
    // prepare() returns, since the request id is not known earlier.
    transcriber.onRequest([&] { stages.push_back(coordinator.currentState().stage); });
    transcriber.answer({"open the mail", 0.5, "en", std::nullopt, std::nullopt});
    // The chat client works on the manual clock, so the duration does not depend on the machine:
    // 1.2345 seconds appear as 1234 milliseconds in the proposal.
    chat.answer({"Title: Open Mail\nOpen the Mail app"}, platform::Duration(1.2345));

    const auto proposal = prepare(target);
    const auto id = proposal.requestID;
    EXPECT_EQ(stages, std::vector{VoiceCaptureStage::transcribing(id, keelbase::VoiceCapturePurpose::aiAutomation())});
    // Confidence 0.5 lies below the threshold of 0.7, yet the proposal is still made; both numbers
    // are passed on for the caller to judge.
    EXPECT_EQ(proposal, (SonatraAutomationProposal{id, keelbase::AIAutomationMethod::computerUse, "open the mail", "open the mail",
                                                   "Title: Open Mail\nOpen the Mail app",
                                                   keelbase::AutomationTitleExtractor::title("Title: Open Mail\nOpen the Mail app"),
                                                   "openai", "gpt-4o", 1234, std::nullopt, 0.5, 0.7, false}));
    ASSERT_EQ(chat.calls().size(), 1u);
    EXPECT_EQ(chat.calls()[0].request.modelID, "gpt-4o");
    EXPECT_EQ(chat.calls()[0].request.userText, "open the mail");
    const auto waiting = coordinator.currentState();
    // The request waits for confirmAutomation() even though the configuration does not require a
    // confirmation.
    EXPECT_EQ(waiting.stage, VoiceCaptureStage::awaitingAutomationConfirmation(id));
    EXPECT_EQ(waiting.recognizedText, "open the mail");
    EXPECT_EQ(waiting.cleanedText, "open the mail");
    EXPECT_EQ(target.pendingProposal(), proposal);

    // Fires while the next line waits for the driver, because that wait turns the event loop.
    QTimer::singleShot(300, [&] { stages.push_back(coordinator.currentState().stage); });
    const auto result = platform::testing::run(target.confirmAutomation(id, 30));
    EXPECT_EQ(stages.back(), VoiceCaptureStage::automationRunning(id));
    EXPECT_EQ(result, (CUAExecutionResult{id, 3, "did it", ""}));
    // The raw string keeps the backslash and the n as two characters, which is how JSON escapes
    // the line break in the instruction.
    EXPECT_EQ(driver->input(), R"({"executionID":")" + id.uuidString() + R"(","instruction":"Title: Open Mail\nOpen the Mail app","timeoutSeconds":30})");
    EXPECT_EQ(target.currentState(), keelbase::SonatraExecutionState::idle()) << "completing releases the request";
    EXPECT_EQ(target.pendingProposal(), std::nullopt);
    // An id can be confirmed once: completion released the request, so the same id no longer
    // matches.
    expectSonatraError(SonatraError::requestMismatch(), [&] { platform::testing::run(target.confirmAutomation(id, 30)); });
}

TEST_F(SonatraAutomationPipelineIntegrationTest, RefusalsBeforeTheCoordinatorLeaveItUntouched) {
    // Browser use gets a complete model here, so the refusal shows that it does not stand in for a
    // disabled computer use.
    auto browserOnly = computerUseConfiguration();
    browserOnly.computerUse.isEnabled = false;
    browserOnly.browserUse.isEnabled = true;
    browserOnly.browserUse.model = browserOnly.computerUse.model;
    auto blankModel = computerUseConfiguration();
    // An identifier made of whitespace counts as a missing model.
    blankModel.computerUse.model->providerID = " \n";
    struct Case {
        std::string name;
        FakeCUADriver::Answers driverAnswers;
        keelbase::AIAutomationConfiguration configuration;
        std::vector<PCMFrame> frames;
        SonatraError expected;
        // What the fake driver logged, one line for each start, so the row with missing
        // permissions also fixes the order of the probes.
        std::string driverArguments;
    };
    // The last row writes its denial to standard error while standard output reports a running
    // daemon, so readiness has to take both streams into account.
    const Case cases[] = {
        {"no audio", ready, computerUseConfiguration(), {}, SonatraError::emptyAudio(), ""},
        {"browser use only", ready, browserOnly, audio(), SonatraError::missingAutomationModel(), ""},
        {"blank provider id", ready, blankModel, audio(), SonatraError::missingAutomationModel(), ""},
        {"permissions missing",
         {.status = "printf 'daemon running'; printf 'Accessibility: denied' >&2"},
         computerUseConfiguration(),
         audio(),
         SonatraError::cuaDriverNotReady(keelbase::CUADriverReadiness::permissionsMissing),
         "--version\ndoctor --json\nstatus\n"},
    };
    for (const auto& c : cases) {
        auto& target = pipeline(c.driverAnswers);
        expectSonatraError(c.expected, [&] { prepare(target, c.configuration, c.frames); });
        // The coordinator is shared by the rows, so a state left behind by one refusal would also
        // show in the rows after it.
        EXPECT_EQ(coordinator.currentState(), keelbase::SonatraExecutionState::idle()) << c.name;
        EXPECT_EQ(driver->arguments(), c.driverArguments) << c.name;
    }
    // Checked once after the loop: none of the cases got as far as the recogniser.
    EXPECT_TRUE(transcriber.requests().empty());
}

TEST_F(SonatraAutomationPipelineIntegrationTest, WithoutAProcessorTheCleanedTextIsConverted) {
    // Stored before the pipeline is built. Without a model to rewrite the text, the converted
    // transcript itself becomes the instruction: 打开 turns into 打開 and 邮件 into 郵件.
    store("s2t");
    auto& target = pipeline(ready, false);
    auto configuration = computerUseConfiguration();
    // With this method a title would come from a script proposal in the instruction. Plain text
    // holds none, so the title stays unset.
    configuration.defaultMethod = keelbase::AIAutomationMethod::scriptAutomation;
    transcriber.answer({"打开邮件", std::nullopt, std::nullopt, "zh", std::nullopt});
    const auto proposal = prepare(target, configuration);
    EXPECT_EQ(proposal.proposedInstruction, "打開郵件");
    EXPECT_EQ(proposal.promptDurationMilliseconds, std::nullopt);
    EXPECT_EQ(proposal.taskTitle, std::nullopt) << "no script proposal in the instruction";
    EXPECT_TRUE(chat.calls().empty());
}

TEST_F(SonatraAutomationPipelineIntegrationTest, FailuresAfterRecordingFailTheCoordinatorWithAMaskedText) {
    auto& target = pipeline();
    // The message carries a bearer token. The two searches below check both sides of the masking:
    // the token is gone from the coordinator's error, but the readable start of the message is
    // kept.
    transcriber.fail(base::Error("Upload failed: Authorization: Bearer sk-live-987654"));
    EXPECT_THROW(prepare(target), base::Error);
    const auto failed = coordinator.currentState();
    ASSERT_TRUE(failed.lastError);
    EXPECT_EQ(failed.lastError->find("sk-live-987654"), std::string::npos);
    EXPECT_NE(failed.lastError->find("Upload failed: Authorization"), std::string::npos);
    EXPECT_TRUE(failed.stage.is<VoiceCaptureStage::Failed>());

    // A blank transcript is reported like missing audio although frames were passed. The same
    // pipeline is used again, which shows that a failed state does not block the next request and
    // that its error is replaced.
    transcriber.answer({"  ", std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    expectSonatraError(SonatraError::emptyAudio(), [&] { prepare(target); });
    EXPECT_EQ(coordinator.currentState().lastError, SonatraError::emptyAudio().message());
    EXPECT_EQ(target.pendingProposal(), std::nullopt);
}

TEST_F(SonatraAutomationPipelineIntegrationTest, CancelWhileTheDriverRunsEndsTheConfirmAndSparesANewRequest) {
    // With exec the shell becomes the sleep itself, so ending the driver's process leaves no child
    // behind.
    auto& target = pipeline({.doctor = ready.doctor, .run = "exec sleep 30"});
    transcriber.answer({"open the mail", std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    chat.answer({"Open the Mail app"});
    const auto id = prepare(target).requestID;
    const auto newer = base::UUID::random();
    // All three steps happen before confirmAutomation() has returned. Its late ending must
    // therefore not reset the coordinator, which by then belongs to the newer recording.
    QTimer::singleShot(300, [&] {
        target.cancelAutomation(base::UUID::random());
        target.cancelAutomation(id);
        coordinator.beginRecording(newer, keelbase::VoiceCapturePurpose::transcription());
    });
    EXPECT_THROW(platform::testing::run(target.confirmAutomation(id, 30)), base::CancellationError);
    EXPECT_EQ(coordinator.currentState().stage, VoiceCaptureStage::recording(newer, keelbase::VoiceCapturePurpose::transcription()));
    EXPECT_EQ(target.pendingProposal(), std::nullopt);

    // Ends the newer recording so that a second proposal can be prepared.
    coordinator.cancel();
    transcriber.answer({"open the mail", std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    chat.answer({"Open the Mail app"});
    prepare(target);
    // The id matches no request, yet the waiting proposal is dropped and the state returns to
    // idle. Callers cannot count on an unknown id being ignored at this point.
    target.cancelAutomation(base::UUID::random());
    EXPECT_EQ(target.pendingProposal(), std::nullopt);
    EXPECT_EQ(target.currentState(), keelbase::SonatraExecutionState::idle());
}

TEST_F(SonatraAutomationPipelineIntegrationTest, ADriverFailureFailsTheCoordinatorAndClearsTheProposal) {
    auto& target = pipeline({.doctor = ready.doctor, .run = "exec sleep 30"});
    transcriber.answer({"open the mail", std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    chat.answer({"Open the Mail app"});
    const auto id = prepare(target).requestID;
    // With a timeout of 0 the sleeping driver cannot finish in time. Unlike a cancel, this leaves
    // the coordinator in the failed stage with the proposal gone.
    EXPECT_THROW(platform::testing::run(target.confirmAutomation(id, 0)), CUADriverClientError);
    EXPECT_EQ(coordinator.currentState().stage.is<VoiceCaptureStage::Failed>(), true);
    EXPECT_EQ(target.pendingProposal(), std::nullopt);
}

}  // namespace
}  // namespace sonatra
