/*
 * Ends a capture made with the remote's microphone once the button is released. The release time
 * is noted, the queued audio is drained, and a bounded wait gives a first decoded frame time to
 * arrive; after that the collection is finished, or the request is cancelled if collection never
 * began. A newer release or a newly armed request cancels the pending task, so an old one cannot
 * finish the wrong capture.
 */
#include "dashboard/voiceinput/DashboardVoiceInput.h"

#include "dashboard/VoiceRequestSupport.h"

#include <keelbase/audio/AudioInputDevice.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <base/Error.h>
#include <platform/Scheduler.h>

namespace mirelunefeature {

namespace {

// Ten passes of 0.05 s limit the wait to about half a second.
constexpr int firstFrameWaitPasses = 10;
constexpr platform::Duration firstFrameWaitPass{0.05};

}  // namespace

void DashboardVoiceInput::completeActiveSiriRemoteTranscriptionCaptureAfterDecoderDrain() {
    if (pendingSiriRemoteMicrophoneFinishTask()) pendingSiriRemoteMicrophoneFinishTask()->cancel();
    VoiceRequestTimings& timings = finishingRequestTimings_;
    timings = {};
    timings.released = seams_.scheduler->uptime().count();
    seams_.resetButtonState();
    const DashboardTask task;
    set_pendingSiriRemoteMicrophoneFinishTask(task);
    [](DashboardVoiceInput* self, base::LivenessWatch alive, DashboardTask task) -> QCoro::Task<void> {
        // The drain itself cannot be cancelled: a replaced task still drains, but never finishes.
        const sondrift::RemoteCaptureTimings capture = co_await self->seams_.audioCapture->endCaptureAfterDrainingQueuedAudio();
        if (!alive) co_return;
        // A newer release has already cleared the shared timings for itself, so a replaced task
        // must not write its own values over them.
        if (!task.isCancelled()) {
            self->finishingRequestTimings_.drained = self->seams_.scheduler->uptime().count();
            self->finishingRequestTimings_.capture = capture;
        }
        auto waitingForSiriRemoteVoiceFramesToArriveIfNeeded = self->waitForSiriRemoteVoiceFramesToArriveIfNeeded(task);
        co_await std::move(waitingForSiriRemoteVoiceFramesToArriveIfNeeded);
        if (!alive || task.isCancelled()) co_return;
        if (self->pendingSiriRemoteMicrophoneFinishTask()) self->set_pendingSiriRemoteMicrophoneFinishTask(std::nullopt);
        self->finishSiriRemoteSonatraAudioCollectionIfNeeded();
    }(this, liveness_.watch(), task);
}

QCoro::Task<void> DashboardVoiceInput::waitForSiriRemoteVoiceFramesToArriveIfNeeded(DashboardTask task) {
    const base::LivenessWatch alive = liveness_.watch();
    // Waiting makes sense only while the remote's capture is running and still empty; one
    // collected frame is enough to end it.
    const auto stillWaiting = [&] {
        if (!alive || task.isCancelled()) return false;
        return activeVoiceCaptureInputSource() == VoiceCaptureInputSource::siriRemoteMicrophone &&
               isSonatraCapturing() && sonatraCaptureFrames().empty();
    };
    if (!stillWaiting()) co_return;
    for (int pass = 0; pass < firstFrameWaitPasses; ++pass) {
        // Decoded blocks already queued for the main thread are appended first.
        co_await voicerequest::MainThreadYield{};
        if (!stillWaiting()) co_return;
        try {
            auto pause = seams_.scheduler->sleep(firstFrameWaitPass, task.token());
            co_await std::move(pause);
        } catch (const base::CancellationError&) {
            // The next pass's check ends the wait.
        }
    }
}

void DashboardVoiceInput::finishSiriRemoteSonatraAudioCollectionIfNeeded() {
    if (isSonatraCapturing()) {
        seams_.finishCollection(std::nullopt);
    } else if (activeSonatraRequestID() && isSiriRemoteMicrophoneCaptureActive()) {
        // The remote's microphone was claimed, but collection never started: nothing to process.
        seams_.cancelRequest();
    }
    // Cleared after the branches above, because the second one reads it. This and the return to
    // the selected input device happen in every case, even when there was nothing to finish or
    // cancel.
    set_isSiriRemoteMicrophoneCaptureActive(false);
    if (const auto device = selectedTranscriptionInputDevice()) seams_.audioCapture->selectRoute(device->uid);
}

}  // namespace mirelunefeature
