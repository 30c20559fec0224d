/*
 * Plays one complete dictation into a dashboard model by setting its published state directly,
 * with no audio or recogniser involved. The state goes from recording through capture snapshots
 * and transcribing to the final text and back to idle, and a history entry closes it.
 */
#include <mirelunefeature/testing/DictationChanges.h>

#include <mirelunefeature/testing/DashboardHarness.h>

#include <string>

namespace mirelunefeature::testing {

// The index shapes the text and one duration, while the id is new on each call. Each change is
// settled by itself, so observers react to the intermediate states and not just to the last one.
void playDictationChanges(DashboardHarness& harness, std::size_t index, std::size_t snapshots) {
    MireluneDashboardModel& dashboard = harness.dashboard();
    const auto id = base::UUID::random();
    const keelbase::VoiceCapturePurpose purpose{keelbase::VoiceCapturePurpose::Transcription{}};
    const std::string text = "dictation number " + std::to_string(index);
    const auto change = [&](auto&& step) {
        step();
        harness.settle();
    };
    keelbase::SonatraExecutionState state = keelbase::SonatraExecutionState::idle();
    state.stage = keelbase::VoiceCaptureStage::recording(id, purpose);
    change([&] { dashboard.set_sonatraExecutionState(state); });
    sondrift::AudioCaptureDebugSnapshot snapshot = dashboard.audioCaptureDebug();
    snapshot.isCapturing = true;
    snapshot.isRouting = true;
    for (std::size_t i = 0; i < snapshots; ++i) {
        snapshot.observedPayloadCount += 4;
        snapshot.voicePayloadCandidateCount += 4;
        snapshot.decodedFrameCount += 1;
        snapshot.decodedSampleCount += 320;
        snapshot.lastPeakLevel = static_cast<float>(i % 10) / 10.0f;
        change([&] { dashboard.set_audioCaptureDebug(snapshot); });
        // The recogniser's partial text grows in four steps, however many snapshots come.
        const std::size_t step = (i + 1) * 4 / snapshots;
        if (step > i * 4 / snapshots) {
            state.partialText = text.substr(0, text.size() * step / 4);
            change([&] { dashboard.set_sonatraExecutionState(state); });
        }
    }
    snapshot.isCapturing = false;
    snapshot.isRouting = false;
    change([&] { dashboard.set_audioCaptureDebug(snapshot); });
    state.stage = keelbase::VoiceCaptureStage::transcribing(id, purpose);
    change([&] { dashboard.set_sonatraExecutionState(state); });
    state.recognizedText = text;
    state.cleanedText = text;
    change([&] { dashboard.set_sonatraExecutionState(state); });
    keelbase::SonatraDebugInfo debug;
    debug.asrModelID = "apple-speech";
    debug.asrDurationMs = 420 + static_cast<std::int64_t>(index % 100);
    debug.cleaningDurationMs = 3;
    change([&] { dashboard.set_latestDebugInfo(debug); });
    // One silent frame: 320 samples of two bytes, or 20 ms at 16,000 samples a second.
    change([&] { dashboard.set_latestCapturedAudioFrames(dashboard::Frames(1, sonatra::PCMFrame{base::Bytes(640, 0), 16000, 1, 320})); });
    state.stage = keelbase::VoiceCaptureStage::idle();
    state.partialText.reset();
    change([&] { dashboard.set_sonatraExecutionState(state); });
    keelbase::VoiceOperationHistoryEntry entry;
    // The entry carries the id used in the recording and transcribing stages.
    entry.id = id;
    entry.createdAt = platform::Scheduler::shared().now();
    entry.originalTranscript = text;
    entry.finalText = text;
    entry.asrModelID = debug.asrModelID;
    entry.asrDurationMilliseconds = debug.asrDurationMs;
    entry.speechDurationSeconds = 3;
    change([&] { dashboard.recordVoiceOperationHistoryEntry(entry); });
}

}  // namespace mirelunefeature::testing
