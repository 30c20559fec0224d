#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "VoiceRequestSupport.h"

#include <keelbase/audio/AudioInputDevice.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <base/Error.h>
#include <platform/Scheduler.h>

#include <QPointer>

namespace mirelunefeature {

namespace {

constexpr int firstFrameWaitPasses = 10;
constexpr platform::Duration firstFrameWaitPass{0.05};

}  // namespace

void MireluneDashboardModel::completeActiveSiriRemoteTranscriptionCaptureAfterDecoderDrain() {
    if (pendingSiriRemoteMicrophoneFinishTask()) pendingSiriRemoteMicrophoneFinishTask()->cancel();
    finishingRequestTimings_ = {};
    finishingRequestTimings_.released = scheduler_.uptime().count();
    resetRemoteTranscriptionButtonState();
    const DashboardTask task;
    set_pendingSiriRemoteMicrophoneFinishTask(task);
    [](QPointer<MireluneDashboardModel> self, DashboardTask task) -> QCoro::Task<void> {
        // The drain itself cannot be cancelled: a replaced task still drains, but never finishes.
        const sondrift::RemoteCaptureTimings capture = co_await self->audioCaptureController_->endCaptureAfterDrainingQueuedAudio();
        if (!self) co_return;
        if (!task.isCancelled()) {
            self->finishingRequestTimings_.drained = self->scheduler_.uptime().count();
            self->finishingRequestTimings_.capture = capture;
        }
        co_await self->waitForSiriRemoteVoiceFramesToArriveIfNeeded(task);
        if (!self || task.isCancelled()) co_return;
        if (self->pendingSiriRemoteMicrophoneFinishTask()) self->set_pendingSiriRemoteMicrophoneFinishTask(std::nullopt);
        self->finishSiriRemoteSonatraAudioCollectionIfNeeded();
    }(QPointer<MireluneDashboardModel>(this), task);
}

QCoro::Task<void> MireluneDashboardModel::waitForSiriRemoteVoiceFramesToArriveIfNeeded(DashboardTask task) {
    const QPointer<MireluneDashboardModel> self(this);
    const auto stillWaiting = [&] {
        return self && !task.isCancelled() && activeVoiceCaptureInputSource() == VoiceCaptureInputSource::siriRemoteMicrophone &&
               isSonatraCapturing() && sonatraCaptureFrames().empty();
    };
    if (!stillWaiting()) co_return;
    for (int pass = 0; pass < firstFrameWaitPasses; ++pass) {
        // Decoded blocks already queued for the main thread are appended first.
        co_await voicerequest::MainThreadYield{};
        if (!stillWaiting()) co_return;
        try {
            co_await scheduler_.sleep(firstFrameWaitPass, task.token());
        } catch (const base::CancellationError&) {
            // The next pass's check ends the wait.
        }
    }
}

void MireluneDashboardModel::finishSiriRemoteSonatraAudioCollectionIfNeeded() {
    if (isSonatraCapturing()) {
        finishSonatraAudioCollectionIfNeeded(std::nullopt);
    } else if (activeSonatraRequestID() && isSiriRemoteMicrophoneCaptureActive()) {
        // The remote's microphone was claimed, but collection never started: nothing to process.
        cancelActiveVoiceRequest();
    }
    set_isSiriRemoteMicrophoneCaptureActive(false);
    if (const auto device = selectedTranscriptionInputDevice()) audioCaptureController_->selectRoute(device->uid);
}

}  // namespace mirelunefeature
