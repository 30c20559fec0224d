/*
 * Records through the capture seams and plays the kept frames back as a WAV sound.
 * playTestRecording ends any earlier playback, stores a new task and starts followPlayback, which
 * advances the progress until the sound ends or the task is cancelled. The stored task is also
 * what marks a playback as running, so endProgress cancels and clears it together.
 */
#include "settings/DashboardTestRecording.h"

#include "dashboard/DashboardTaskLifetime.h"

#include <mirelunefeature/dashboard/WavData.h>

#include <platform/Scheduler.h>
#include <platform/ui/SoundEffectPlayer.h>

#include <QPointer>

#include <utility>

namespace mirelunefeature {

namespace {

constexpr platform::Duration testPlaybackProgressInterval{0.03};
constexpr platform::Duration testPlaybackFullProgressHold{0.1};

}  // namespace

#define MIRELUNE_TEST_RECORDING_SETTER(kind, type, name, initial) MIRELUNE_OBSERVED_SETTER(DashboardTestRecording, kind, type, name)
MIRELUNE_TEST_RECORDING_PROPERTIES(MIRELUNE_TEST_RECORDING_SETTER)
#undef MIRELUNE_TEST_RECORDING_SETTER

DashboardTestRecording::DashboardTestRecording(Seams seams) : seams_(std::move(seams)) {}

// Cancelling reaches a followPlayback that is still waiting; it then finds its QPointer null and
// leaves without touching members.
DashboardTestRecording::~DashboardTestRecording() { lifetime_.cancel(); }

void DashboardTestRecording::startTestRecording() {
    if (isTestRecording()) return;
    set_isTestRecording(true);
    // The previous recording is dropped and its playback stopped before the capture begins, so the
    // new one starts empty.
    set_testRecordingAmplitudes({});
    set_testRecordingFrames({});
    stopTestRecordingPlayback();
    seams_.clearPanels();
    seams_.beginCapture();
}

void DashboardTestRecording::stopTestRecording() {
    if (!isTestRecording()) return;
    set_isTestRecording(false);
    seams_.endCapture();
    endProgress();
}

void DashboardTestRecording::playTestRecording() {
    if (testRecordingFrames().empty()) return;
    auto wav = createWavData(testRecordingFrames());
    if (!wav) return;
    // Comes after the WAV is made, so frames that yield none leave a running playback alone.
    stopTestRecordingPlayback();
    auto sound = platform::ui::SoundEffectPlayer::shared().makeSound(std::move(*wav));
    if (!sound) return;
    seams_.sound.set(sound);
    sound->play();
    const double duration = sound->duration();
    // Such a sound plays without progress, and isTestRecordingPlaying stays false. The check also
    // keeps followPlayback from dividing by zero.
    if (duration <= 0) return;
    const DashboardTask task;
    // Must be stored before followPlayback is called, because a QCoro task starts running at once,
    // up to its first wait.
    set_playbackTimerTask(task);
    followPlayback(std::move(sound), duration, task);
}

void DashboardTestRecording::stopTestRecordingPlayback() {
    endProgress();
    if (const auto& sound = seams_.sound.get()) sound->stop();
}

bool DashboardTestRecording::hasTestRecording() const { return !testRecordingFrames().empty(); }

bool DashboardTestRecording::isTestRecordingPlaying() const { return playbackTimerTask().has_value(); }

void DashboardTestRecording::endProgress() {
    if (const auto& task = playbackTimerTask()) {
        // `task` refers to the stored value, so it is cancelled before the field is cleared.
        task->cancel();
        set_playbackTimerTask(std::nullopt);
    }
    set_testRecordingPlaybackProgress(0);
}

// Only the task that is still the playback clears it: a playback that replaced this one goes on
// being shown as playing.
QCoro::Task<void> DashboardTestRecording::followPlayback(std::shared_ptr<platform::ui::Sound> sound, double duration, DashboardTask task) {
    QPointer<DashboardTestRecording> self(this);
    platform::Scheduler* const scheduler = seams_.scheduler;
    const dashboard::TiedToLifetime tie(lifetime_, task);
    const platform::Duration start = scheduler->uptime();
    while (!task.isCancelled()) {
        const double passed = (scheduler->uptime() - start).count();
        if (passed >= duration || !sound->isPlaying()) break;
        // With a duration of 2, a playback that has run for 0.5 shows 0.25. The break above keeps
        // the value below 1.
        set_testRecordingPlaybackProgress(passed / duration);
        auto pause = dashboard::sleepUnlessCancelled(*scheduler, testPlaybackProgressInterval, task);
        const bool slept = co_await std::move(pause);
        if (!self) co_return;
        if (!slept) break;
    }
    if (!task.isCancelled()) {
        set_testRecordingPlaybackProgress(1.0);
        auto pause = dashboard::sleepUnlessCancelled(*scheduler, testPlaybackFullProgressHold, task);
        const bool slept = co_await std::move(pause);
        if (!self) co_return;
        if (slept) set_testRecordingPlaybackProgress(0);
    }
    if (playbackTimerTask() == task) set_playbackTimerTask(std::nullopt);
}

}  // namespace mirelunefeature
