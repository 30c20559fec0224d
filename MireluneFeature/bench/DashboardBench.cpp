/*
 * Times two hot paths of the dashboard model on a test harness: routing a select press, and taking
 * in a block of decoded voice audio. Each benchmark settles the harness and builds its input
 * before the loop, so only the model's own call is timed. What the calls pile up is emptied every
 * 4096 iterations with the clock paused, which keeps memory from growing with the iteration count.
 */
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/testing/DashboardHarness.h>

#include <benchmark/benchmark.h>

namespace {

using keelbase::RemoteCommand;
using pellucor::PellucorEvent;
using pellucor::RemoteButtonPhase;

// One select press as the transport's thread routes it, with its release so the next press
// clicks again; the recorder is emptied now and then.
void BM_RouteSelectPress(benchmark::State& state) {
    mirelunefeature::testing::DashboardHarness harness;
    mirelunefeature::MireluneDashboardModel& dashboard = harness.dashboard();
    harness.settle();
    const std::vector<PellucorEvent> press{PellucorEvent::button(RemoteCommand::select, RemoteButtonPhase::pressed)};
    const std::vector<PellucorEvent> release{PellucorEvent::button(RemoteCommand::select, RemoteButtonPhase::released)};
    std::int64_t count = 0;
    for (auto _ : state) {
        dashboard.routeSelectGestureEvents(press);
        // The release is needed between presses but is not part of the measured cost.
        state.PauseTiming();
        dashboard.routeSelectGestureEvents(release);
        if (++count % 4096 == 0) harness.input->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RouteSelectPress);

// One 320-sample block (20 ms at 16 kHz) while a system-microphone request captures.
void BM_HandleDecodedVoiceAudio(benchmark::State& state) {
    mirelunefeature::testing::DashboardHarness harness;
    mirelunefeature::MireluneDashboardModel& dashboard = harness.dashboard();
    harness.settle();
    keelbase::SonatraSettings settings = dashboard.sonatraSettings();
    settings.voiceFocusEnabled = false;
    settings.voiceActivityDetectionGatingEnabled = false;
    dashboard.set_sonatraSettings(settings);
    // The request, its input source and the capturing flag together put the model in the state of
    // a running capture before the first block arrives.
    dashboard.set_activeSonatraRequestID(base::UUID::random());
    dashboard.set_activeVoiceCaptureInputSource(mirelunefeature::VoiceCaptureInputSource::systemMicrophone);
    dashboard.set_isSonatraCapturing(true);
    sondrift::DecodedVoiceAudio block;
    // 320 samples of one channel at 2 bytes each make 640 bytes; the size and the counts below
    // must change together.
    block.pcm16LittleEndian.assign(640, 0x11);
    block.sampleRate = 16000;
    block.channelCount = 1;
    block.sampleCount = 320;
    block.peakLevel = 0.4f;
    std::int64_t count = 0;
    for (auto _ : state) {
        dashboard.handleDecodedVoiceAudio(block);
        // 4096 blocks of 20 ms are about 82 seconds of audio, the most that gathers before the
        // frames are dropped.
        if (++count % 4096 == 0) {
            state.PauseTiming();
            dashboard.set_sonatraCaptureFrames({});
            dashboard.set_voiceFocusAcceptedFrames({});
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_HandleDecodedVoiceAudio);

}  // namespace
