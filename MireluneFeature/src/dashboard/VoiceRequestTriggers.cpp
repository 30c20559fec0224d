#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "VoiceRequestSupport.h"

#include <mirelunefeature/dashboard/DashboardSystemInput.h>
#include <mirelunefeature/dashboard/VoiceResultHandling.h>

#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <base/Text.h>

#include <QPointer>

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

void MireluneDashboardModel::handleRemoteTranscriptionAction(RemoteCommand command, RemoteButtonPhase phase,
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

void MireluneDashboardModel::handleRemoteAIAutomationAction(RemoteCommand command, RemoteButtonPhase phase, keelbase::AIAutomationMethod method) {
    if (command == RemoteCommand::back) return;
    if (phase == RemoteButtonPhase::released) {
        handleRemoteTranscriptionAction(command, phase, std::nullopt);
        return;
    }
    armRemoteRequest(command, std::nullopt, method);
}

QCoro::Task<void> MireluneDashboardModel::armRemoteRequest(RemoteCommand command, std::optional<std::string> promptID,
                                                           std::optional<keelbase::AIAutomationMethod> method) {
    auto times = remoteTranscriptionPressStartedAt();
    times[command] = platform::Duration{scheduler_.now().secondsSinceReferenceDate};  // wall-clock seconds
    set_remoteTranscriptionPressStartedAt(std::move(times));
    auto consumed = consumedRemoteTranscriptionReleaseCommands();
    consumed.erase(command);
    set_consumedRemoteTranscriptionReleaseCommands(std::move(consumed));
    const auto* found = voicerequest::prompt(sonatraSettings(), promptID);
    const bool isRewrite = !method && found && found->mode == keelbase::TranscriptionPromptMode::rewrite;

    // The press returns before arming, so its release may be handled first.
    const QPointer<MireluneDashboardModel> self(this);
    co_await voicerequest::MainThreadYield{};
    if (!self) co_return;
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
        audioCaptureController_->beginSiriRemoteMicrophoneCapture();
        beginSiriRemoteSonatraAudioCollectionIfArmed();
    }
}

bool MireluneDashboardModel::captureRewriteSource(RemoteCommand command) {
    const auto target = systemInput_ ? systemInput_->focusedTextTarget() : std::nullopt;
    if (target) {
        if (auto selected = systemInput_->selectedText(*target); selected && !selected->empty()) {
            setTextTargetBeforeRewrite(target);
            set_selectedTextBeforeRewrite(selected);
            set_focusedFieldTextBeforeRewrite(systemInput_->focusedFieldText(*target));
            set_rewriteSourceText(std::move(selected));
            set_isSelectionBasedRewrite(true);
            return true;
        }
        const std::string value = base::trimmed(systemInput_->focusedFieldText(*target).value_or(""));
        if (!value.empty()) {
            setTextTargetBeforeRewrite(target);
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
    appendLiveEventLines({"No text field found to rewrite"});
    return false;
}

bool MireluneDashboardModel::handleActiveRemoteTranscriptionAction(RemoteCommand command, RemoteButtonPhase phase) {
    if (activeRemoteTranscriptionCommand() != command) return false;
    const bool fromRemote = activeVoiceCaptureInputSource() == VoiceCaptureInputSource::siriRemoteMicrophone;
    auto times = remoteTranscriptionPressStartedAt();
    const auto pressed = times.find(command);
    const std::optional<platform::Duration> pressedAt = pressed == times.end() ? std::nullopt : std::optional(pressed->second);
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
        } else if (pressedAt &&
                   scheduler_.now().secondsSinceReferenceDate - pressedAt->count() >= remoteTranscriptionHoldThreshold) {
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

void MireluneDashboardModel::completeActiveRemoteTranscriptionCapture(std::optional<RemoteCommand> preservingConsumedReleaseFor) {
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
        finishSonatraAudioCollectionIfNeeded(preservingConsumedReleaseFor);
    } else if (activeSonatraRequestID()) {
        // Armed, but no audio yet: there is nothing to process.
        cancelActiveVoiceRequest();
    }
}

QCoro::Task<void> MireluneDashboardModel::handleRawOutputShortcut() {
    if (activeSelectedTextPromptProcessingID() && voiceResultHandling()) voiceResultHandling()->cancelSelectedTextPromptProcessing(false);
    set_rawOutputCaptureArmed(beginTranscriptionCapture(std::nullopt, VoiceCaptureInputSource::systemMicrophone));
    co_return;
}

bool MireluneDashboardModel::finishActiveRawOutputVoiceCaptureIfPossible() {
    if (!rawOutputCaptureArmed()) return false;
    const bool active = isRawOutputVoiceCaptureActive();
    set_rawOutputCaptureArmed(false);
    if (!active) return false;
    finishSonatraAudioCollectionIfNeeded(std::nullopt);
    return true;
}

void MireluneDashboardModel::handleAIAutomationShortcut(keelbase::AIAutomationMethod method) {
    if (activeAIAutomationVoiceCaptureMethod() == method) {
        finishSonatraAudioCollectionIfNeeded(std::nullopt);
        return;
    }
    [](QPointer<MireluneDashboardModel> self, keelbase::AIAutomationMethod method) -> QCoro::Task<void> {
        co_await voicerequest::MainThreadYield{};
        if (self) self->beginAIAutomationCapture(method, VoiceCaptureInputSource::systemMicrophone);
    }(QPointer<MireluneDashboardModel>(this), method);
}

bool MireluneDashboardModel::finishActiveAIAutomationShortcutVoiceCaptureIfPossible(keelbase::AIAutomationMethod method) {
    if (activeAIAutomationVoiceCaptureMethod() != method) return false;
    finishSonatraAudioCollectionIfNeeded(std::nullopt);
    return true;
}

bool MireluneDashboardModel::finishActivePromptShortcutVoiceCaptureIfPossible(const std::string& promptID) {
    if (activePromptPostProcessingPromptID() != promptID) return false;
    finishSonatraAudioCollectionIfNeeded(std::nullopt);
    return true;
}

bool MireluneDashboardModel::isRawOutputVoiceCaptureActive() const {
    return rawOutputCaptureArmed() && livePurpose(sonatraExecutionState().stage) != nullptr;
}

std::optional<keelbase::AIAutomationMethod> MireluneDashboardModel::activeAIAutomationVoiceCaptureMethod() const {
    if (!isSonatraCapturing()) return std::nullopt;
    const auto recording = voicerequest::recording(sonatraExecutionState().stage);
    if (!recording || !recording->purpose.is<keelbase::VoiceCapturePurpose::AIAutomation>()) return std::nullopt;
    return activeAIAutomationMethod();
}

std::optional<std::string> MireluneDashboardModel::activePromptPostProcessingPromptID() const {
    const auto* purpose = livePurpose(sonatraExecutionState().stage);
    if (!purpose) return std::nullopt;
    const auto* prompt = std::get_if<keelbase::VoiceCapturePurpose::PromptPostProcessing>(&purpose->value);
    return prompt ? prompt->promptID : std::nullopt;
}

}  // namespace mirelunefeature
