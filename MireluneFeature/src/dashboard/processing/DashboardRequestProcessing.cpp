/*
 * Stops a recording and turns it into delivered text. The stop clears the capture state, gathers
 * frames, streaming session and timings into one bundle, and posts a coroutine that checks for
 * speech, transcribes, cleans up, optionally post-processes, presents the result and stores
 * history. An AI automation leaves that path after the cleanup for its own handler. The coroutine
 * asks again after a suspension whether the processing lives and the request is still active,
 * because a cancellation may have come meanwhile. Errors are gathered in one place and sorted into
 * failures of recognition, failures after it, and recordings without speech.
 */
#include "dashboard/processing/DashboardRequestProcessing.h"

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/dashboard/VoiceRequestState.h>
#include <mirelunefeature/dashboard/VoiceAutomationHandling.h>
#include <mirelunefeature/dashboard/VoiceOverlaySync.h>
#include <mirelunefeature/dashboard/VoiceResultHandling.h>
#include <mirelunefeature/dashboard/processing/SonatraPostProcessingPlan.h>

#include "VoiceRequestEndings.h"
#include "dashboard/VoiceRequestSupport.h"

#include <sonatra/audio/AudioSpeechActivityDetector.h>
#include <sonatra/realtime/RealtimeTranscriptionCapture.h>
#include <sonatra/runtime/PromptOutputParser.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>
#include <sonatra/runtime/TranscriptCleanupEngine.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <base/Localizer.h>
#include <base/Log.h>
#include <base/Text.h>
#include <platform/Scheduler.h>

#include <algorithm>
#include <cmath>

namespace mirelunefeature {

namespace {

using keelbase::VoiceCapturePurpose;
using keelbase::VoiceCaptureStage;
using keelbase::VoiceOperationHistoryKind;
using Mode = mireluneoverlays::TranscriptionResultPresentation::Mode;

// The one speech check of a finished capture: a clip of at least 0.18 s whose speech-like 20 ms
// windows add up to 0.16 s, with an unbroken run of 0.08 s and a peak of at least 0.015.
const sonatra::AudioSpeechActivityDetector::Configuration speechCheck{0.02, 0.18, 0.16, 0.08, 0.006f, 0.015f, 3.0f, 0.008f, 0.4f};

// A rewrite that came back without text; the user's text stays as it was.
class RewriteProducedNoTextError final : public base::Error {
public:
    RewriteProducedNoTextError()
        : base::Error("MireluneFeature", 1, base::Localizer::string("MireluneFeature", "Dashboard.RewriteProducedNoTextError")) {}
};

Mode presentationModeOf(const keelbase::TranscriptionPrompt* prompt) {
    if (!prompt) return Mode::transcription;
    switch (prompt->mode) {
        case keelbase::TranscriptionPromptMode::rewrite:
            return Mode::rewrite;
        case keelbase::TranscriptionPromptMode::translation:
            return Mode::translation;
        case keelbase::TranscriptionPromptMode::transcription:
        case keelbase::TranscriptionPromptMode::automation:
            return Mode::transcription;
    }
    return Mode::transcription;
}

std::optional<std::string> presentUnlessEmpty(std::string text) {
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

// One pass over one finished recording. It lives in its coroutine's frame and holds the owner by
// plain reference, so code that follows a suspension must pass stillActive before it touches the
// owner.
class DashboardRequestProcessing::Run {
public:
    // Filled while the stop still runs and moved in whole, so a new recording can use the
    // dashboard's buffers while this one is processed.
    struct Inputs {
        base::UUID requestID;
        VoiceCapturePurpose purpose;
        dashboard::Frames frames;
        std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture;
        keelbase::DictationAnalyticsEvent::Source analyticsSource;
        // Shares its cancellation with the copy in processingTask_; its token is also given to the
        // transcription.
        DashboardTask task;
        VoiceRequestTimings timings;
    };

    // The inputs are taken by value and the Run is a local, so both last until the awaited run
    // ends, even when the caller drops the returned task.
    static QCoro::Task<void> start(DashboardRequestProcessing& owner, base::LivenessWatch alive, Inputs inputs) {
        Run run(owner, std::move(alive), std::move(inputs));
        co_await run.run();
    }

private:
    // What the steps have produced so far; the failure handler reads it.
    struct Progress {
        // Being set is what tells recordFailure that the recognition succeeded.
        std::optional<sonatra::TranscriptionResult> transcription;
        // Empty until the recognition is over; a failure before that falls back to the current
        // settings.
        std::optional<keelbase::SonatraSettings> settings;
        std::optional<std::string> cleanedText;
    };

    Run(DashboardRequestProcessing& owner, base::LivenessWatch alive, Inputs inputs)
        : owner_(owner), alive_(std::move(alive)), in_(std::move(inputs)) {}

    QCoro::Task<void> run() {
        // C++ allows no co_await inside a catch block, so the exception is stored here and handled
        // after the block has ended.
        std::exception_ptr failure;
        try {
            co_await steps();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            auto handling = handleFailure(failure);
            co_await std::move(handling);
        }
    }

    // True while the processing lives and the request this task carries is still the
    // dashboard's; otherwise the task ends without a trace, and the streaming session it took is
    // closed.
    bool stillActive() const {
        // The liveness test must stay first, because state() goes through the owner, which may be
        // gone. The session may be null, which closeRealtimeCapture ignores.
        if (alive_ && !in_.task.isCancelled() && state().activeSonatraRequestID() == in_.requestID) return true;
        closeRealtimeCapture(in_.realtimeCapture);
        return false;
    }

    VoiceRequestState& state() const { return owner_.state_; }
    const DashboardRequestProcessing::Seams& seams() const { return owner_.seams_; }
    platform::Scheduler& clock() const { return *owner_.seams_.scheduler; }
    double stamp() const { return clock().uptime().count(); }

    // Throwing is how a step gives up: run hands the exception to handleFailure, and recordFailure
    // reads progress_ to see how far the work got. An early co_return means the request has been
    // ended, cancelled or passed on.
    QCoro::Task<void> steps() {
        if (!stillActive()) co_return;
        in_.timings.processingStarted = stamp();
        owner_.seams_.coordinator->finishRecording(in_.requestID);
        owner_.updateSonatraStateFromCoordinator();
        if (in_.frames.empty()) throw sonatra::SonatraError::emptyAudio();

        const std::string providerID = state().sonatraSettings().selectedTranscriptionProviderID;
        const auto analysis = sonatra::AudioSpeechActivityDetector::analyze(in_.frames, speechCheck);
        // No provider is called for a clip without speech. A clip of 0.10 s also ends here, being
        // shorter than the 0.18 s minimum.
        if (!analysis.containsSpeech) {
            owner_.completeSonatraRequestWithoutSpeech(in_.requestID, in_.purpose, in_.frames, analysis.durationSeconds,
                                                       in_.realtimeCapture, in_.analyticsSource);
            co_return;
        }
        owner_.awaitLocalModelInitializationIfNeeded(providerID);

        const platform::Duration asrStart = clock().uptime();
        in_.timings.recognitionStarted = asrStart.count();
        co_await transcribe();
        if (!stillActive()) co_return;
        in_.timings.recognitionEnded = stamp();
        state().set_isLocalModelInitializing(false);
        syncOverlay();
        const std::int64_t asrDurationMs = voicerequest::wholeMilliseconds((clock().uptime() - asrStart).count());
        if (const auto& partialTask = state().activeRealtimePartialTask()) partialTask->cancel();
        state().set_activeRealtimePartialTask(std::nullopt);

        // A snapshot for the rest of the run. Changes made to the settings during the
        // post-processing then cannot mix two configurations in the steps below, and recordFailure
        // names the model from the same copy.
        progress_.settings = state().sonatraSettings();
        const keelbase::SonatraSettings& settings = *progress_.settings;
        const sonatra::TranscriptionResult& transcription = *progress_.transcription;
        std::optional<std::int64_t> autocorrectDurationMs;
        const platform::Duration cleaningStart = clock().uptime();
        in_.timings.cleanupStarted = cleaningStart.count();
        // If the first callback is never called, the autocorrect duration stays empty instead of
        // becoming zero.
        progress_.cleanedText = owner_.seams_.cleanup->clean(
            transcription.text, {settings.dictionaryTerms, settings.dictionaryContext, settings.wordCorrectionThreshold, true, true},
            transcription.language ? transcription.language : transcription.effectiveLanguage,
            [&](std::int64_t milliseconds) { autocorrectDurationMs = milliseconds; },
            [&](platform::Duration normalisation) { in_.timings.normalisationSeconds = normalisation.count(); });
        const platform::Duration cleaningEnd = clock().uptime();
        in_.timings.cleanupEnded = cleaningEnd.count();
        const std::int64_t cleaningDurationMs = voicerequest::wholeMilliseconds((cleaningEnd - cleaningStart).count());
        const std::string cleanedText = *progress_.cleanedText;
        // A transcript can clean down to nothing, for example when it is made only of spaces; it
        // is then treated as empty audio and nothing is delivered.
        if (base::isBlank(cleanedText)) throw sonatra::SonatraError::emptyAudio();

        owner_.seams_.coordinator->startProcessing(in_.requestID, transcription.text, cleanedText);
        owner_.updateSonatraStateFromCoordinator();

        // The automation handler takes the request over here, with the active ID still set and no
        // history or analytics written by this run.
        if (in_.purpose.is<VoiceCapturePurpose::AIAutomation>()) {
            if (VoiceAutomationHandling* automation = owner_.seams_.automation) {
                VoiceAutomationRequest request{in_.requestID, in_.frames, transcription, cleanedText, settings, in_.analyticsSource};
                auto preparingAutomationRequest = automation->prepareAutomationRequest(std::move(request));
                co_await std::move(preparingAutomationRequest);
            }
            co_return;
        }

        const SonatraPostProcessingPlan plan = sonatraPostProcessingPlan(in_.purpose, settings);
        std::optional<keelbase::PromptPostProcessResult> result;
        VoiceResultHandling* const delivery = owner_.seams_.delivery;
        // When the plan skips post-processing, or there is no delivery, result stays empty and the
        // final text further down falls back to the cleaned text.
        if (!plan.skipPostProcessing && delivery) {
            auto postProcessing = delivery->postProcessTranscript(cleanedText, settings, plan.targetPromptID);
            result = co_await std::move(postProcessing);
            // Checked before the coordinator and the delivery are touched, so that a request
            // cancelled during the prompt delivers nothing.
            if (!stillActive()) co_return;
        }
        std::optional<std::string> processedText;
        if (result) {
            // Trimmed first, so a reply made only of spaces becomes empty: a rewrite then fails
            // below, and other modes use the cleaned text.
            processedText = base::trimmed(result->text);
            if (settings.openccMode != "none") processedText = sonatra::TranscriptCleanupEngine::convertChinese(*processedText, settings.openccMode);
        }
        // A rewrite without a result would put the spoken instruction in place of the user's text.
        const keelbase::TranscriptionPrompt* target = voicerequest::prompt(settings, plan.targetPromptID);
        if (target && target->mode == keelbase::TranscriptionPromptMode::rewrite && (!processedText || processedText->empty())) {
            throw RewriteProducedNoTextError();
        }
        // Comes after the rewrite check, because a failure thrown there must find the request
        // still open in the coordinator.
        owner_.seams_.coordinator->complete(in_.requestID);

        const keelbase::TranscriptionPrompt* prompt = plan.skipPostProcessing ? nullptr : target;
        const Mode mode = presentationModeOf(prompt);
        const bool isSelection = state().isSelectionBasedRewrite();
        std::string finalText = processedText && !processedText->empty() ? *processedText : cleanedText;

        std::optional<std::vector<keelbase::RewriteChoice>> choices;
        if (prompt && prompt->enableMultipleChoices) {
            // For a rewrite the original is the stored source text, not the spoken instruction;
            // without a stored source the cleaned text stands in.
            const std::string originalInput = mode == Mode::rewrite ? state().rewriteSourceText().value_or(cleanedText) : cleanedText;
            choices = sonatra::PromptOutputParser::parseMultipleChoicesStructured(finalText, originalInput);
            // An empty list becomes no list, because the front() below needs at least one element.
            if (choices && choices->empty()) choices.reset();
            if (choices && settings.openccMode != "none") {
                for (auto& choice : *choices) choice.text = sonatra::TranscriptCleanupEngine::convertChinese(choice.text, settings.openccMode);
            }
            // The first choice becomes the final text: with choices A, B and C, history and log
            // get A while the delivery gets all three.
            if (choices) finalText = choices->front().text;
        }
        // A rewrite is presented even if the plan does not ask for it, since its text is meant to
        // take the place of the user's.
        if ((plan.shouldPresentResult || mode == Mode::rewrite) && delivery) {
            in_.timings.deliveryStarted = stamp();
            delivery->presentTranscriptionResultIfNeeded(
                finalText, choices, mode == Mode::rewrite ? state().rewriteSourceText() : std::nullopt, std::nullopt, mode, isSelection);
            in_.timings.delivered = stamp();
        }

        keelbase::SonatraDebugInfo debugInfo;
        if (result) {
            debugInfo.promptModelID = result->modelID;
            debugInfo.promptDurationMs = result->elapsedMilliseconds;
            debugInfo.promptRequest = result->rawRequestDebug;
            debugInfo.promptResponse = result->rawResponseDebug;
        }
        debugInfo.asrModelID = settings.selectedTranscriptionProviderID;
        debugInfo.asrDurationMs = asrDurationMs;
        debugInfo.cleaningDurationMs = cleaningDurationMs;
        debugInfo.autocorrectDurationMs = autocorrectDurationMs;
        debugInfo.asrLanguageDiagnostics = transcription.providerDiagnostics;
        debugInfo.hasAudio = true;
        // The record is replaced as a whole further down, so the last error has to be carried over
        // by hand.
        debugInfo.lastError = state().latestDebugInfo().lastError;
        if (settings.voiceFocusEnabled) debugInfo.voiceFocusDurationMs = state().voiceFocusCumulativeMs();
        if (settings.voiceActivityDetectionGatingEnabled) debugInfo.vadGatingDurationMs = state().vadGatingCumulativeMs();

        if (!plan.isTest) {
            if (state().voiceOperationHistoryEnabled()) {
                keelbase::VoiceOperationHistoryEntry entry;
                // A success gets an ID of its own, while failures are stored under the request's
                // ID.
                entry.id = base::UUID::random();
                entry.kind = result ? VoiceOperationHistoryKind::polishedRecognition : VoiceOperationHistoryKind::rawRecognition;
                entry.createdAt = clock().now();
                const std::string trimmedCleaned = base::trimmed(cleanedText);
                const std::string trimmedTranscript = base::trimmed(transcription.text);
                entry.originalTranscript = trimmedTranscript.empty() ? trimmedCleaned : trimmedTranscript;
                entry.cleanedTranscript = presentUnlessEmpty(trimmedCleaned);
                // The prompt model's own wording, before the Chinese conversion and the pick of
                // one choice, both of which show in finalText.
                if (result) entry.polishedText = base::trimmed(result->text);
                const std::string trimmedFinal = base::trimmed(finalText);
                entry.finalText = trimmedFinal.empty() ? trimmedCleaned : trimmedFinal;
                // Names the model that shaped the last text: the prompt's if there was a result,
                // otherwise the recognition's. The recognition model is also kept apart in
                // asrModelID.
                entry.modelID = result ? result->modelID : settings.selectedTranscriptionProviderID;
                if (result) entry.providerID = result->providerID;
                entry.modelDisplayName = MireluneDashboardModel::voiceOperationModelDisplayName(entry.modelID, entry.providerID, settings);
                if (prompt) entry.promptName = prompt->displayName;
                entry.asrModelID = settings.selectedTranscriptionProviderID;
                entry.asrDurationMilliseconds = asrDurationMs;
                entry.cleaningDurationMilliseconds = cleaningDurationMs;
                entry.autocorrectDurationMilliseconds = autocorrectDurationMs;
                if (result) entry.promptDurationMilliseconds = result->elapsedMilliseconds;
                entry.speechDurationSeconds = MireluneDashboardModel::voiceOperationSpeechDurationSeconds(in_.frames);
                entry.audioRecordingFilename = seams().saveHistoryAudio(in_.frames, entry.id);
                seams().recordHistoryEntry(entry);
                in_.timings.stored = stamp();
            }
            seams().recordAnalytics(MireluneDashboardModel::voiceOperationSpeechDurationSeconds(in_.frames),
                                                 settings.selectedTranscriptionProviderID, in_.analyticsSource, true, std::nullopt, finalText);
        }

        state().set_latestDebugInfo(std::move(debugInfo));
        // From here a cancellation of the voice request finds no active ID and does nothing.
        state().set_activeSonatraRequestID(std::nullopt);
        keelbase::SonatraExecutionState finished = keelbase::SonatraExecutionState::idle();
        finished.recognizedText = transcription.text;
        finished.cleanedText = cleanedText;
        finished.postProcessedText = processedText && !processedText->empty() ? processedText : std::nullopt;
        finished.selectedProviderID = result ? result->providerID : settings.selectedTranscriptionProviderID;
        if (result) finished.selectedModelID = result->modelID;
        state().set_sonatraExecutionState(std::move(finished));
        state().set_sonatraAutomationResultSummary(std::nullopt);
        seams().log({plan.summary + ": " + finalText});
        syncOverlay();
        base::writeToDebugLog(voiceRequestTimingsLine(in_.timings));
    }

    // The session that streamed during the capture gives the text; when it cannot finish, the
    // recording goes once more through the provider's single request.
    QCoro::Task<void> transcribe() {
        if (in_.realtimeCapture) {
            // Carries the outcome out of the try block, as the second attempt has to co_await and
            // cannot do that in the catch.
            bool finished = false;
            try {
                progress_.transcription = co_await in_.realtimeCapture->finish();
                finished = true;
            } catch (const std::exception&) {
            }
            if (finished) co_return;
            // The stream may have failed because of a cancellation, and then the recording must
            // not be sent again. handleFailure fails the same check and records nothing.
            if (!stillActive()) throw base::CancellationError();
            auto transcribing = owner_.transcribeSonatraFrames(in_.frames, false, in_.task.token());
            progress_.transcription = co_await std::move(transcribing);
            co_return;
        }
        auto transcribing = owner_.transcribeSonatraFrames(in_.frames, true, in_.task.token());
        progress_.transcription = co_await std::move(transcribing);
    }

    QCoro::Task<void> handleFailure(std::exception_ptr failure) {
        // A cancellation that surfaced as an exception ends here, with no history, analytics or
        // error shown.
        if (!stillActive()) co_return;
        try {
            // A stored exception has to be rethrown before its type can be read; one that is not a
            // std::exception is reported as an unknown error.
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            recordFailure(error);
        } catch (...) {
            recordFailure(std::runtime_error("Unknown error."));
        }
        co_return;
    }

    // Sorts the error into one of four endings: a failure after recognition, no speech, no frames,
    // or a failed recognition. Each of the first three returns, so one failure is counted once in
    // the analytics.
    void recordFailure(const std::exception& error) {
        VoiceRequestState& model = state();
        const std::string message = sonatra::SecretRedactor::redact(MireluneDashboardModel::sonatraFailureMessage(error));
        const bool asrSucceeded = progress_.transcription.has_value();
        const std::optional<double> duration = MireluneDashboardModel::voiceOperationSpeechDurationSeconds(in_.frames);
        const std::string asrModelID = (progress_.settings ? *progress_.settings : model.sonatraSettings()).selectedTranscriptionProviderID;

        keelbase::VoiceOperationHistoryEntry entry;
        entry.id = in_.requestID;
        entry.kind = historyKindOfPurpose(in_.purpose);
        entry.createdAt = clock().now();
        entry.speechDurationSeconds = duration;

        if (!MireluneDashboardModel::isASRStageError(error, asrSucceeded)) {
            if (model.voiceOperationHistoryEnabled()) {
                // What is known so far goes into the entry: a failed prompt keeps the transcript
                // and the cleaned text, so the spoken words are not lost.
                if (progress_.transcription) entry.originalTranscript = progress_.transcription->text;
                if (progress_.cleanedText && !progress_.cleanedText->empty()) entry.cleanedTranscript = progress_.cleanedText;
                entry.audioRecordingFilename = seams().saveHistoryAudio(in_.frames, in_.requestID);
                entry.failureStatus = keelbase::VoiceOperationHistoryFailureStatus::llmFailure(message);
                seams().recordHistoryEntry(entry);
            }
            seams().recordAnalytics(duration, asrModelID, in_.analyticsSource, false, "llm_failure", std::nullopt);
            owner_.failSonatraRequest(in_.requestID, error);
            return;
        }
        const auto* workflow = dynamic_cast<const sonatra::SonatraError*>(&error);
        // Empty audio is no error when the recording itself holds no speech. That ending writes
        // its own history and analytics, so this one returns before adding any.
        if (workflow && workflow->kind() == sonatra::SonatraError::Kind::emptyAudio && !in_.frames.empty() &&
            !sonatra::AudioSpeechActivityDetector::containsSpeech(in_.frames, speechCheck)) {
            owner_.completeSonatraRequestWithoutSpeech(in_.requestID, in_.purpose, in_.frames, duration, in_.realtimeCapture,
                                                       in_.analyticsSource);
            return;
        }
        if (in_.frames.empty()) {
            seams().recordAnalytics(duration, asrModelID, in_.analyticsSource, false, "empty_audio", std::nullopt);
            owner_.failSonatraRequest(in_.requestID, error);
            return;
        }
        if (model.voiceOperationHistoryEnabled()) {
            entry.asrModelID = asrModelID;
            entry.audioRecordingFilename = seams().writeRecording(in_.frames, in_.requestID);
            entry.failureStatus = keelbase::VoiceOperationHistoryFailureStatus::asrFailure(message);
            seams().recordHistoryEntry(entry);
        }
        seams().recordAnalytics(duration, asrModelID, in_.analyticsSource, false, "asr_failure", std::nullopt);
        owner_.failSonatraRequest(in_.requestID, error);
    }

    void syncOverlay() const { owner_.syncVoiceCaptureOverlay(); }

    DashboardRequestProcessing& owner_;
    base::LivenessWatch alive_;
    Inputs in_;
    Progress progress_;
};

// state_ binds to the object that seams_ now holds; the parameter has been moved from by then, so
// the initialiser must read the member. This needs seams_ declared before state_.
DashboardRequestProcessing::DashboardRequestProcessing(Seams seams) : seams_(std::move(seams)), state_(*seams_.state) {}

DashboardRequestProcessing::~DashboardRequestProcessing() {
    // The voice request's task ends at its next step.
    if (processingTask_) processingTask_->cancel();
}

void DashboardRequestProcessing::syncVoiceCaptureOverlay() {
    if (seams_.overlays) seams_.overlays->syncVoiceCaptureOverlay(3.0);
}

void DashboardRequestProcessing::presentError(std::optional<mireluneoverlays::SonatraErrorPresentation> presentation) {
    seams_.presentError(std::move(presentation));
    if (seams_.overlays) seams_.overlays->syncSonatraErrorOverlay();
}

const std::optional<DashboardTask>& DashboardRequestProcessing::activeVoiceRequestProcessingTask() const { return processingTask_; }

// Stops the recording and starts its processing. A second call returns at once, because the
// capturing flag is already down. The command passed in is one whose release must still count as
// consumed after the button state is reset.
void DashboardRequestProcessing::finishSonatraAudioCollectionIfNeeded(std::optional<keelbase::RemoteCommand> preservingConsumedReleaseFor) {
    VoiceRequestState& d = state_;
    if (!d.isSonatraCapturing() || !d.activeSonatraRequestID()) return;
    const auto* recording = std::get_if<VoiceCaptureStage::Recording>(&d.sonatraExecutionState().stage.value);
    // The stage must belong to the active request; otherwise one request's recording would be
    // processed while another is active.
    if (!recording || recording->requestID != *d.activeSonatraRequestID()) return;
    // ID and purpose are copied now, while the stage still holds them; frames, session and timings
    // are filled in below.
    Run::Inputs inputs{recording->requestID, recording->purpose, {}, nullptr, keelbase::DictationAnalyticsEvent::Source::systemMic, {}, {}};
    // The road starts at the release the remote's drain stamped, or here for every other stop.
    VoiceRequestTimings& timings = seams_.finishingTimings();
    // Must run before the remote's flag is cleared below. Without a drain stamp from the remote
    // the timings do not describe this stop, so they are wiped and the release is stamped now.
    if (!d.isSiriRemoteMicrophoneCaptureActive() || !timings.drained) {
        timings = {};
        timings.released = seams_.scheduler->uptime().count();
    }

    d.set_isSonatraAudioCollectionFinishing(true);
    d.set_isSonatraCapturing(false);
    if (d.isSystemMicrophoneVoiceCaptureActive()) {
        d.set_isSystemMicrophoneVoiceCaptureActive(false);
        seams_.capture->endCapture();
    }
    if (d.isSiriRemoteMicrophoneCaptureActive()) {
        d.set_isSiriRemoteMicrophoneCaptureActive(false);
        seams_.capture->endCapture();
    }
    if (d.activeVoiceCaptureInputSource() == VoiceCaptureInputSource::siriRemoteMicrophone) {
        inputs.analyticsSource = keelbase::DictationAnalyticsEvent::Source::siriRemote;
    }
    if (d.activeVoiceCaptureInputSource()) d.set_activeVoiceCaptureInputSource(std::nullopt);
    resetRemoteTranscriptionButtonState();
    if (preservingConsumedReleaseFor) {
        // The reset has just emptied the set, so after this it holds only the preserved command.
        dashboard::Commands commands = d.consumedRemoteTranscriptionReleaseCommands();
        commands.insert(*preservingConsumedReleaseFor);
        d.set_consumedRemoteTranscriptionReleaseCommands(std::move(commands));
    }
    seams_.restoreSystemAudio();

    // With voice focus on, only the frames it accepted are transcribed. Both buffers are emptied
    // afterwards, so the next recording starts from nothing.
    inputs.frames = d.sonatraSettings().voiceFocusEnabled ? d.voiceFocusAcceptedFrames() : d.sonatraCaptureFrames();
    d.set_sonatraCaptureFrames({});
    d.set_voiceFocusAcceptedFrames({});
    d.set_latestCapturedAudioFrames(inputs.frames);
    // The run takes the session over, so from here the state no longer reaches it and the run has
    // to finish or close it.
    inputs.realtimeCapture = d.activeRealtimeCapture();
    d.set_activeRealtimeCapture(nullptr);
    syncVoiceCaptureOverlay();
    seams_.finishingTimings().collected = seams_.scheduler->uptime().count();
    // Empties the shared timings as they are taken, so that the next stop cannot mistake an old
    // drain stamp for its own.
    inputs.timings = std::exchange(seams_.finishingTimings(), {});

    // The task is kept so that a cancellation ends it at its next step.
    processingTask_ = inputs.task;
    platform::postToMainThread([this, alive = liveness_.watch(), inputs = std::move(inputs)]() mutable {
        // With the processing gone, the streaming session is the one thing this closure still has
        // to end.
        if (!alive) {
            closeRealtimeCapture(std::move(inputs.realtimeCapture));
            return;
        }
        // The returned task can be dropped, as the coroutine owns its inputs and a QCoro task runs
        // on by itself.
        Run::start(*this, std::move(alive), std::move(inputs));
    });
}

}  // namespace mirelunefeature
