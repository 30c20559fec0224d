#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "../dashboard/DashboardTasks.h"

#include <mirelunefeature/dashboard/WavData.h>

#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <platform/ui/SoundEffectPlayer.h>

#include <QPointer>

namespace mirelunefeature {

namespace {

constexpr platform::Duration testPlaybackProgressInterval{0.03};
constexpr platform::Duration testPlaybackFullProgressHold{0.1};

// Moves the progress towards 1 while `sound` plays and its time runs, shows 1.0 briefly at the
// end, then 0. Only the task that is still the dashboard's playback clears it: a playback that
// replaced this one goes on being shown as playing.
QCoro::Task<void> followTestRecordingPlayback(QPointer<MireluneDashboardModel> self, platform::Scheduler* scheduler,
                                              std::shared_ptr<platform::ui::Sound> sound, double duration, DashboardTask task) {
    const dashboard::TiedToDashboard tie(*self, task);
    const platform::Duration start = scheduler->uptime();
    while (!task.isCancelled()) {
        const double passed = (scheduler->uptime() - start).count();
        if (passed >= duration || !sound->isPlaying()) break;
        self->set_testRecordingPlaybackProgress(passed / duration);
        auto pause = dashboard::sleepUnlessCancelled(*scheduler, testPlaybackProgressInterval, task);
        const bool slept = co_await std::move(pause);
        if (!self) co_return;
        if (!slept) break;
    }
    const bool cancelled = task.isCancelled();
    if (!cancelled) {
        self->set_testRecordingPlaybackProgress(1.0);
        auto pause = dashboard::sleepUnlessCancelled(*scheduler, testPlaybackFullProgressHold, task);
        const bool slept = co_await std::move(pause);
        if (!self) co_return;
        if (slept) self->set_testRecordingPlaybackProgress(0);
    }
    if (self->playbackTimerTask() == task) self->set_playbackTimerTask(std::nullopt);
}

}  // namespace

void MireluneDashboardModel::startTestRecording() {
    if (isTestRecording()) return;
    set_isTestRecording(true);
    set_testRecordingAmplitudes({});
    set_testRecordingFrames({});
    stopTestRecordingPlayback();
    hideVoiceCaptureOverlayPanels(false);
    dismissTranscriptionResultOverlay();
    if (!audioCaptureController().isCapturing()) audioCaptureController().beginCapture();
}

void MireluneDashboardModel::stopTestRecording() {
    if (!isTestRecording()) return;
    set_isTestRecording(false);
    audioCaptureController().endCapture();
    endTestRecordingProgress();
}

void MireluneDashboardModel::playTestRecording() {
    if (testRecordingFrames().empty()) return;
    auto wav = createWavData(testRecordingFrames());
    if (!wav) return;
    stopTestRecordingPlayback();
    auto sound = platform::ui::SoundEffectPlayer::shared().makeSound(std::move(*wav));
    if (!sound) return;
    set_activeCapturedAudioSound(sound);
    sound->play();
    const double duration = sound->duration();
    if (duration <= 0) return;
    const DashboardTask task;
    set_playbackTimerTask(task);
    followTestRecordingPlayback(QPointer<MireluneDashboardModel>(this), &scheduler_, std::move(sound), duration, task);
}

void MireluneDashboardModel::stopTestRecordingPlayback() {
    endTestRecordingProgress();
    if (const auto& sound = activeCapturedAudioSound()) sound->stop();
}

bool MireluneDashboardModel::hasTestRecording() const { return !testRecordingFrames().empty(); }
bool MireluneDashboardModel::isTestRecordingPlaying() const { return playbackTimerTask().has_value(); }

void MireluneDashboardModel::endTestRecordingProgress() {
    if (const auto& task = playbackTimerTask()) {
        task->cancel();
        set_playbackTimerTask(std::nullopt);
    }
    set_testRecordingPlaybackProgress(0);
}

}  // namespace mirelunefeature
