#pragma once

#include <mirelunefeature/dashboard/DashboardProperties.h>
#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/dashboard/Observed.h>

#include <keelbase/analytics/DictationAnalyticsEvent.h>
#include <keelbase/presentation/VoiceCapturePurpose.h>
#include <keelbase/remote/RemoteCommand.h>
#include <sonatra/runtime/TranscriptionResult.h>

#include <base/CancellationToken.h>
#include <base/UUID.h>

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace sonatra {
class RealtimeTranscriptionCapture;
}

namespace mirelunefeature {

// The voice request's processing steps, declared by DashboardRequestProcessing and forwarded by
// the dashboard: (result, name, parameters, arguments, qualifier).
#define MIRELUNE_REQUEST_PROCESSING_MEMBERS(X)                                                                             \
    /* Stops every source of the recording request and hands its audio to one processing task; */                         \
    /* `preservingConsumedReleaseFor` is the button whose coming release is swallowed. Does nothing unless a */            \
    /* request records. */                                                                                                 \
    X(void, finishSonatraAudioCollectionIfNeeded, (std::optional<keelbase::RemoteCommand> preservingConsumedReleaseFor),   \
      (preservingConsumedReleaseFor), )                                                                                    \
    /* The processing task of the last stop, cancelled with its request; none before the first. */                        \
    X(const std::optional<DashboardTask>&, activeVoiceRequestProcessingTask, (), (), const)                                \
    /* Copies the coordinator's state, keeping the shown partial text when it has none. */                                 \
    X(void, updateSonatraStateFromCoordinator, (), (), )                                                                   \
    /* Ends the request `requestID` that held no speech: history entry, analytics, teardown. For a request no longer */   \
    /* active only `realtimeCapture` is cancelled. */                                                                      \
    X(void, completeSonatraRequestWithoutSpeech,                                                                           \
      (const base::UUID& requestID, const keelbase::VoiceCapturePurpose& purpose, const dashboard::Frames& frames,         \
       std::optional<double> speechDurationSeconds, std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture, \
       keelbase::DictationAnalyticsEvent::Source analyticsSource),                                                         \
      (requestID, purpose, frames, speechDurationSeconds, std::move(realtimeCapture), analyticsSource), )                  \
    /* Ends the request `requestID` with `error`: coordinator failed, teardown, log line, error panel. Nothing for a */    \
    /* request no longer active. */                                                                                        \
    X(void, failSonatraRequest, (const base::UUID& requestID, const std::exception& error), (requestID, error), )          \
    /* Abandons whatever request or selection rewrite runs, leaving no trace; safe when none does. */                     \
    X(void, cancelActiveVoiceRequest, (), (), )                                                                            \
    /* The teardown that a no-speech ending, a failure and a refused arming share, and the end of the capture and of */   \
    /* the streaming session after it, which never waits for either. */                                                   \
    X(void, tearDownEndedVoiceRequest, (), (), )                                                                           \
    X(void, endCaptureAndCancelRealtime, (std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture),         \
      (std::move(realtimeCapture)), )                                                                                      \
    /* Forgets the held transcription button, its press times and the releases to swallow. */                             \
    X(void, resetRemoteTranscriptionButtonState, (), (), )                                                                 \
    /* Transcribes the frames with the selected speech provider: on this machine, or in the cloud in one request or, */   \
    /* when `allowsRealtime`, through a streaming session that falls back to it. Throws the provider's errors */          \
    /* unchanged. */                                                                                                       \
    X(QCoro::Task<sonatra::TranscriptionResult>, transcribeSonatraFrames,                                                  \
      (dashboard::Frames frames, bool allowsRealtime, base::CancellationToken token),                                      \
      (std::move(frames), allowsRealtime, std::move(token)), )                                                             \
    /* Shows that the provider's on-device model is loading when it is not loaded yet; returns at once (the load */       \
    /* happens in the transcription). */                                                                                   \
    X(void, awaitLocalModelInitializationIfNeeded, (const std::string& providerID), (providerID), )

}  // namespace mirelunefeature
