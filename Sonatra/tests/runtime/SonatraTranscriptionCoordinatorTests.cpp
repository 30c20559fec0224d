/*
 * Checks the transcription coordinator as a state machine: which stage accepts which operation,
 * what stage follows, and what error kind a refusal carries. A helper drives a fresh coordinator
 * to a named stage through its public calls, so the table rows start from a real history of
 * operations. The first test runs single steps from a table and checks that a refused step changes
 * nothing. The second follows one coordinator through processing, a failure and a new request, and
 * watches which texts survive.
 */
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>

#include <gtest/gtest.h>

#include <functional>

using namespace sonatra;
using keelbase::SonatraExecutionState;
using keelbase::VoiceCapturePurpose;
using keelbase::VoiceCaptureStage;

namespace {

// Two distinct requests for the whole file. The helper below uses the first one, so passing the
// second to a later operation is what provokes requestMismatch, as opposed to invalidTransition
// for the right request at the wrong time.
const base::UUID activeRequest = base::UUID::random();
const base::UUID other = base::UUID::random();
const auto purpose = VoiceCapturePurpose::aiAutomation();

using Step = std::function<void(SonatraTranscriptionCoordinator&)>;

// Brings a coordinator to a stage with the request active and a few texts set.
SonatraTranscriptionCoordinator at(const std::string& stage) {
    // The stages build on one another and the early returns stop at the wanted point. A name that
    // matches none of the comparisons ends in processing, so table rows have to spell the stage
    // exactly.
    SonatraTranscriptionCoordinator c;
    if (stage == "idle") return c;
    // A failure is accepted with no recording begun, so this stage is reached directly from idle.
    if (stage == "failed") {
        c.fail(activeRequest, "boom");
        return c;
    }
    c.beginRecording(activeRequest, purpose);
    if (stage == "recording") return c;
    // Confirmation is requested straight from recording, so in these two stages no raw or cleaned
    // text has been set.
    if (stage == "awaiting" || stage == "running") {
        c.awaitAutomationConfirmation(activeRequest, "proposal");
        if (stage == "running") c.startAutomation(activeRequest);
        return c;
    }
    c.finishRecording(activeRequest);
    if (stage == "transcribing") return c;
    c.startProcessing(activeRequest, "raw", "clean");
    return c;  // processing
}

// The index of the variant's active alternative selects the name, so the names must be listed in
// the order of the alternatives. The result is the full case name, such as
// awaitingAutomationConfirmation, not the short "awaiting" that the helper above takes.
std::string stageName(const SonatraTranscriptionCoordinator& c) {
    return std::string(base::Cases<VoiceCaptureStage>::names[c.currentState().stage.value.index()]);
}

}  // namespace

TEST(SonatraTranscriptionCoordinatorTest, TransitionTable) {
    struct Case {
        std::string stage;
        std::string operation;
        Step step;
        const char* expected;  // the new stage; null: refused
        // Set exactly in the rows whose expected stage is null.
        std::optional<SonatraError::Kind> error;
    } cases[] = {
        {"idle", "begin", [](auto& c) { c.beginRecording(activeRequest, purpose); }, "recording", {}},
        {"failed", "begin", [](auto& c) { c.beginRecording(other, purpose); }, "recording", {}},
        {"recording", "begin", [](auto& c) { c.beginRecording(other, purpose); }, nullptr, SonatraError::Kind::busy},
        {"transcribing", "begin", [](auto& c) { c.beginRecording(other, purpose); }, nullptr, SonatraError::Kind::busy},
        {"processing", "begin", [](auto& c) { c.beginRecording(other, purpose); }, nullptr, SonatraError::Kind::busy},
        {"awaiting", "begin", [](auto& c) { c.beginRecording(other, purpose); }, nullptr, SonatraError::Kind::busy},
        {"running", "begin", [](auto& c) { c.beginRecording(activeRequest, purpose); }, nullptr, SonatraError::Kind::busy},
        {"recording", "finish", [](auto& c) { c.finishRecording(activeRequest); }, "transcribing", {}},
        {"recording", "finish other", [](auto& c) { c.finishRecording(other); }, nullptr, SonatraError::Kind::requestMismatch},
        {"transcribing", "finish again", [](auto& c) { c.finishRecording(activeRequest); }, nullptr, SonatraError::Kind::invalidTransition},
        {"transcribing", "process", [](auto& c) { c.startProcessing(activeRequest, "r", "c"); },
         "processing", {}},
        {"recording", "process", [](auto& c) { c.startProcessing(activeRequest, "r", "c"); }, nullptr, SonatraError::Kind::invalidTransition},
        {"transcribing", "process other", [](auto& c) { c.startProcessing(other, "r", "c"); }, nullptr, SonatraError::Kind::requestMismatch},
        {"recording", "await", [](auto& c) { c.awaitAutomationConfirmation(activeRequest, "x"); },
         "awaitingAutomationConfirmation", {}},
        {"processing", "await other", [](auto& c) { c.awaitAutomationConfirmation(other, "x"); }, nullptr, SonatraError::Kind::requestMismatch},
        {"awaiting", "automate", [](auto& c) { c.startAutomation(activeRequest); }, "automationRunning", {}},
        {"processing", "automate", [](auto& c) { c.startAutomation(activeRequest); }, nullptr, SonatraError::Kind::invalidTransition},
        {"running", "complete", [](auto& c) { c.complete(activeRequest); }, "idle", {}},
        {"processing", "complete other", [](auto& c) { c.complete(other); }, nullptr, SonatraError::Kind::requestMismatch},
        {"idle", "cancel", [](auto& c) { c.cancel(); }, "idle", {}},
        {"processing", "cancel", [](auto& c) { c.cancel(); }, "idle", {}},
        {"transcribing", "fail", [](auto& c) { c.fail(activeRequest, "m"); }, "failed", {}},
        // Nothing is active after a failure.
        {"failed", "finish", [](auto& c) { c.finishRecording(activeRequest); }, nullptr, SonatraError::Kind::requestMismatch},
        {"failed", "complete", [](auto& c) { c.complete(activeRequest); }, nullptr, SonatraError::Kind::requestMismatch},
        {"idle", "await", [](auto& c) { c.awaitAutomationConfirmation(activeRequest, "x"); }, nullptr, SonatraError::Kind::requestMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage + " / " + c.operation);
        auto coordinator = at(c.stage);
        // Kept from before the step, so that a refusal can be shown to leave the whole state
        // untouched, not just the stage.
        auto before = coordinator.currentState();
        try {
            c.step(coordinator);
            // Reached when the step did not throw. The assertion leaves the test here if a refusal
            // was expected, because the next line would otherwise build a string from a null
            // pointer.
            ASSERT_NE(c.expected, nullptr) << "not refused";
            EXPECT_EQ(stageName(coordinator), c.expected);
        } catch (const SonatraError& error) {
            // The opposite surprise: a step that should have succeeded threw. Stopping here keeps
            // the next line from dereferencing an empty optional.
            ASSERT_TRUE(c.error.has_value()) << error.what();
            EXPECT_EQ(error.kind(), *c.error);
            EXPECT_EQ(coordinator.currentState(), before);
            // Idle and failed have no active request, so completing one would itself be refused.
            // Elsewhere, completing the first request shows that a refused begin for the other one
            // did not take its place.
            if (c.stage != "idle" && c.stage != "failed") {
                EXPECT_NO_THROW(coordinator.complete(activeRequest)) << "the old request is still the active one";
            }
        }
    }
}

TEST(SonatraTranscriptionCoordinatorTest, TextsAcrossTheRoad) {
    SonatraTranscriptionCoordinator c;
    const auto prompt = VoiceCapturePurpose::promptPostProcessing("p1");
    c.beginRecording(activeRequest, prompt);
    c.finishRecording(activeRequest);
    c.startProcessing(activeRequest, "raw", "clean");
    // The state is held in a variable because get_if returns a pointer into it; a pointer into a
    // temporary would dangle after the statement.
    const auto processingState = c.currentState();
    const auto* processing = std::get_if<VoiceCaptureStage::Processing>(&processingState.stage.value);
    ASSERT_NE(processing, nullptr);
    EXPECT_TRUE(processing->purpose == prompt && processing->requestID == activeRequest);
    c.awaitAutomationConfirmation(activeRequest, "proposal");
    auto state = c.currentState();
    EXPECT_EQ(state.recognizedText, "raw");
    EXPECT_EQ(state.cleanedText, "clean");
    EXPECT_EQ(state.postProcessedText, "proposal");

    // A failure without a request id is accepted while a request is active. The message lands both
    // in the stage and in lastError, and the text recognized so far is kept.
    c.fail(std::nullopt, "lost");
    state = c.currentState();
    EXPECT_EQ(state.stage, VoiceCaptureStage::failed(std::nullopt, "lost"));
    EXPECT_EQ(state.lastError, "lost");
    EXPECT_EQ(state.recognizedText, "raw");
    EXPECT_EQ(state.partialText, std::nullopt);

    // Beginning again after a failure is what clears the old error and texts, so nothing of the
    // lost request leaks into the new one.
    c.beginRecording(other, VoiceCapturePurpose::transcription());
    state = c.currentState();
    EXPECT_EQ(state.lastError, std::nullopt);
    EXPECT_EQ(state.recognizedText, std::nullopt);
    EXPECT_EQ(state.postProcessedText, std::nullopt);

    // Completing is allowed straight from recording, and the result equals a plain idle state with
    // no trace of either request.
    c.complete(other);
    EXPECT_EQ(c.currentState(), SonatraExecutionState::idle());
}
