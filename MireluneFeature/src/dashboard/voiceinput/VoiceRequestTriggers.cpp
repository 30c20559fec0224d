#include "dashboard/voiceinput/DashboardVoiceInput.h"

#include "dashboard/VoiceRequestSupport.h"

#include <mirelunefeature/dashboard/DashboardSystemInput.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <base/Text.h>

namespace mirelunefeature {

namespace {

using keelbase::RemoteCommand;
using pellucor::RemoteButtonPhase;

VoiceCaptureInputSource inputSourceFor(RemoteCommand command) {
    return command == RemoteCommand::microphoneHold ? VoiceCaptureInputSource::siriRemoteMicrophone : VoiceCaptureInputSource::systemMicrophone;
}

template <class Stage>
const keelbase::VoiceCapturePurpose* purposeWhile(const keelbase::VoiceCaptureStage& stage) {
    if (const auto* value = std::get_if<Stage>(&stage.value)) return &value->purpose;
    return nullptr;
}

// The purpose of a request that records, transcribes or processes.
const keelbase::VoiceCapturePurpose* livePurpose(const keelbase::VoiceCaptureStage& stage) {
    if (const auto* purpose = purposeWhile<keelbase::VoiceCaptureStage::Recording>(stage)) return purpose;
    if (const auto* purpose = purposeWhile<keelbase::VoiceCaptureStage::Transcribing>(stage)) return purpose;
    return purposeWhile<keelbase::VoiceCaptureStage::Processing>(stage);
}

}  // namespace

void DashboardVoiceInput::handleRemoteTranscriptionAction(RemoteCommand command, RemoteButtonPhase phase,
                                                          std::optional<std::string> promptID) {
    // `back` cancels a recording, so it never starts one.
    if (command == RemoteCommand::back) return;
    if (phase == RemoteButtonPhase::released) {
        auto times = remoteTranscriptionPressStartedAt();
        times.erase(command);
        set_remoteTranscriptionPressStartedAt(std::move(times));
        auto consumed = consumedRemoteTranscriptionReleaseCommands();
        consumed.erase(command);
        set_consumedRemoteTranscriptionReleaseCommands(std::move(consumed));
        return;
    }
    armRemoteRequest(command, std::move(promptID), std::nullopt);
}

void DashboardVoiceInput::handleRemoteAIAutomationAction(RemoteCommand command, RemoteButtonPhase phase,
                                                         keelbase::AIAutomationMethod method) {
    if (command == RemoteCommand::back) return;
    if (phase == RemoteButtonPhase::released) {
        handleRemoteTranscriptionAction(command, phase, std::nullopt);
        return;
    }
    armRemoteRequest(command, std::nullopt, method);
}

QCoro::Task<void> DashboardVoiceInput::armRemoteRequest(RemoteCommand command, std::optional<std::string> promptID,
                                                        std::optional<keelbase::AIAutomationMethod> method) {
    auto times = remoteTranscriptionPressStartedAt();
    times[command] = platform::Duration{seams_.scheduler->now().secondsSinceReferenceDate};  // wall-clock seconds
    set_remoteTranscriptionPressStartedAt(std::move(times));
    auto consumed = consumedRemoteTranscriptionReleaseCommands();
    consumed.erase(command);
    set_consumedRemoteTranscriptionReleaseCommands(std::move(consumed));
    const auto* found = voicerequest::prompt(sonatraSettings(), promptID);
    const bool isRewrite = !method && found && found->mode == keelbase::TranscriptionPromptMode::rewrite;

    // The press returns before arming, so its release may be handled first.
    const base::LivenessWatch alive = liveness_.watch();
    co_await voicerequest::MainThreadYield{};
    if (!alive) co_return;
    if (isRewrite && !captureRewriteSource(command)) co_return;
    const VoiceCaptureInputSource source = inputSourceFor(command);
    const bool armed = method ? beginAIAutomationCapture(*method, source) : beginTranscriptionCapture(promptID, source);
    if (!armed) {
        auto remaining = remoteTranscriptionPressStartedAt();
        remaining.erase(command);
        set_remoteTranscriptionPressStartedAt(std::move(remaining));
        co_return;
    }
    set_activeRemoteTranscriptionCommand(command);
    if (command == RemoteCommand::microphoneHold) {
        seams_.audioCapture->beginSiriRemoteMicrophoneCapture();
        beginSiriRemoteSonatraAudioCollectionIfArmed();
    }
}

bool DashboardVoiceInput::captureRewriteSource(RemoteCommand command) {
    const auto target = seams_.systemInput ? seams_.systemInput->focusedTextTarget() : std::nullopt;
    if (target) {
        if (auto selected = seams_.systemInput->selectedText(*target); selected && !selected->empty()) {
            seams_.rewriteTarget.set(target);
            set_selectedTextBeforeRewrite(selected);
            set_focusedFieldTextBeforeRewrite(seams_.systemInput->focusedFieldText(*target));
            set_rewriteSourceText(std::move(selected));
            set_isSelectionBasedRewrite(true);
            return true;
        }
        const std::string value = base::trimmed(seams_.systemInput->focusedFieldText(*target).value_or(""));
        if (!value.empty()) {
            seams_.rewriteTarget.set(target);
            set_selectedTextBeforeRewrite(std::nullopt);
            set_focusedFieldTextBeforeRewrite(value);
            set_rewriteSourceText(value);
            set_isSelectionBasedRewrite(false);
            return true;
        }
    }
    auto times = remoteTranscriptionPressStartedAt();
    times.erase(command);
    set_remoteTranscriptionPressStartedAt(std::move(times));
    seams_.log({"No text field found to rewrite"});
    return false;
}

bool DashboardVoiceInput::handleActiveRemoteTranscriptionAction(RemoteCommand command, RemoteButtonPhase phase) {
    if (activeRemoteTranscriptionCommand() != command) return false;
    const bool fromRemote = activeVoiceCaptureInputSource() == VoiceCaptureInputSource::siriRemoteMicrophone;
    auto times = remoteTranscriptionPressStartedAt();
    const auto pressed = times.find(command);
    // Plain values, not an optional: compiled outside its group, GCC 12 at -O2 takes a copy of
    // the optional for a read of uninitialised storage (-Wmaybe-uninitialized).
    const bool wasPressed = pressed != times.end();
    const double pressedAt = wasPressed ? pressed->second.count() : 0;
    if (phase == RemoteButtonPhase::released) {
        if (consumedRemoteTranscriptionReleaseCommands().contains(command)) {
            auto consumed = consumedRemoteTranscriptionReleaseCommands();
            consumed.erase(command);
            set_consumedRemoteTranscriptionReleaseCommands(std::move(consumed));
            return true;
        }
        times.erase(command);
        set_remoteTranscriptionPressStartedAt(std::move(times));
        if (fromRemote) {
            // Every release of the remote's own button ends its recording, however short the press.
            completeActiveSiriRemoteTranscriptionCaptureAfterDecoderDrain();
        } else if (wasPressed && seams_.scheduler->now().secondsSinceReferenceDate - pressedAt >=
                                     MireluneDashboardModel::remoteTranscriptionHoldThreshold) {
            completeActiveRemoteTranscriptionCapture(std::nullopt);
        }
        return true;
    }
    if (fromRemote && command == RemoteCommand::microphoneHold) return true;
    times.erase(command);
    set_remoteTranscriptionPressStartedAt(std::move(times));
    auto consumed = consumedRemoteTranscriptionReleaseCommands();
    consumed.insert(command);
    set_consumedRemoteTranscriptionReleaseCommands(std::move(consumed));
    completeActiveRemoteTranscriptionCapture(command);
    return true;
}

void DashboardVoiceInput::completeActiveRemoteTranscriptionCapture(std::optional<RemoteCommand> preservingConsumedReleaseFor) {
    if (pendingSiriRemoteMicrophoneFinishTask()) {
        pendingSiriRemoteMicrophoneFinishTask()->cancel();
        set_pendingSiriRemoteMicrophoneFinishTask(std::nullopt);
    }
    set_activeRemoteTranscriptionCommand(std::nullopt);
    set_remoteTranscriptionPressStartedAt({});
    dashboard::Commands consumed;
    if (preservingConsumedReleaseFor) consumed.insert(*preservingConsumedReleaseFor);
    set_consumedRemoteTranscriptionReleaseCommands(std::move(consumed));
    if (isSonatraCapturing()) {
        seams_.finishCollection(preservingConsumedReleaseFor);
    } else if (activeSonatraRequestID()) {
        // Armed, but no audio yet: there is nothing to process.
        seams_.cancelRequest();
    }
}

QCoro::Task<void> DashboardVoiceInput::handleRawOutputShortcut() {
    if (activeSelectedTextPromptProcessingID()) seams_.cancelSelectionRewrite(false);
    set_rawOutputCaptureArmed(beginTranscriptionCapture(std::nullopt, VoiceCaptureInputSource::systemMicrophone));
    co_return;
}

bool DashboardVoiceInput::finishActiveRawOutputVoiceCaptureIfPossible() {
    if (!rawOutputCaptureArmed()) return false;
    const bool active = isRawOutputVoiceCaptureActive();
    set_rawOutputCaptureArmed(false);
    if (!active) return false;
    seams_.finishCollection(std::nullopt);
    return true;
}

void DashboardVoiceInput::handleAIAutomationShortcut(keelbase::AIAutomationMethod method) {
    if (activeAIAutomationVoiceCaptureMethod() == method) {
        seams_.finishCollection(std::nullopt);
        return;
    }
    [](DashboardVoiceInput* self, base::LivenessWatch alive, keelbase::AIAutomationMethod method) -> QCoro::Task<void> {
        co_await voicerequest::MainThreadYield{};
        if (alive) self->beginAIAutomationCapture(method, VoiceCaptureInputSource::systemMicrophone);
    }(this, liveness_.watch(), method);
}

bool DashboardVoiceInput::finishActiveAIAutomationShortcutVoiceCaptureIfPossible(keelbase::AIAutomationMethod method) {
    if (activeAIAutomationVoiceCaptureMethod() != method) return false;
    seams_.finishCollection(std::nullopt);
    return true;
}

bool DashboardVoiceInput::finishActivePromptShortcutVoiceCaptureIfPossible(const std::string& promptID) {
    if (activePromptPostProcessingPromptID() != promptID) return false;
    seams_.finishCollection(std::nullopt);
    return true;
}

bool DashboardVoiceInput::isRawOutputVoiceCaptureActive() const {
    return rawOutputCaptureArmed() && livePurpose(sonatraExecutionState().stage) != nullptr;
}

std::optional<keelbase::AIAutomationMethod> DashboardVoiceInput::activeAIAutomationVoiceCaptureMethod() const {
    if (!isSonatraCapturing()) return std::nullopt;
    const auto recording = voicerequest::recording(sonatraExecutionState().stage);
    if (!recording || !recording->purpose.is<keelbase::VoiceCapturePurpose::AIAutomation>()) return std::nullopt;
    return activeAIAutomationMethod();
}

std::optional<std::string> DashboardVoiceInput::activePromptPostProcessingPromptID() const {
    const auto* purpose = livePurpose(sonatraExecutionState().stage);
    if (!purpose) return std::nullopt;
    const auto* prompt = std::get_if<keelbase::VoiceCapturePurpose::PromptPostProcessing>(&purpose->value);
    return prompt ? prompt->promptID : std::nullopt;
}

}  // namespace mirelunefeature
