#pragma once

#include <sondrift/AudioCaptureDebugSnapshot.h>
#include <sondrift/DecodedVoiceAudio.h>
#include <sondrift/MireluneAudioIdentity.h>
#include <sondrift/RemoteCaptureTimings.h>

#include <platform/AudioHardware.h>
#include <platform/MicrophoneSource.h>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace sondrift {

// The one entry point of voice capture: it keeps the capture routes (the remote's microphone
// first, then the computer's), captures the selected one, turns the remote's Opus packets and
// raw-PCM payload pairs into 16 kHz PCM, writes the remote's audio into the shared audio ring file
// for the virtual microphone, and hands every block to one callback and its state, as snapshots,
// to another. It owns a serial queue, "com.mirelune.Sondrift.Capture", where all its state lives:
// the operations below only post work to it, in call order, and both callbacks run on it. It
// fails by status texts, never by throwing. Needs the application object (SerialQueue).
class SiriRemoteAudioCaptureController {
public:
    // `ringPath` is the shared audio ring file; `installRoot` where the plug-in's installed files
    // are looked for.
    explicit SiriRemoteAudioCaptureController(
        std::filesystem::path ringPath = MireluneAudioIdentity::sharedMemoryFile(), std::filesystem::path installRoot = "/",
        std::shared_ptr<platform::MicrophoneSource> microphoneSource = platform::MicrophoneSource::makeDefault(),
        std::shared_ptr<platform::AudioHardware> audioHardware = platform::AudioHardware::makeDefault());
    // Stops listening and recording and lowers the ring file's `capturing` flag.
    ~SiriRemoteAudioCaptureController();
    SiriRemoteAudioCaptureController(const SiriRemoteAudioCaptureController&) = delete;
    SiriRemoteAudioCaptureController& operator=(const SiriRemoteAudioCaptureController&) = delete;

    // Both callbacks must not block; they take effect for the work posted after them.
    void setOnSnapshotChanged(std::function<void(const AudioCaptureDebugSnapshot&)> callback);
    void setOnDecodedAudioFrame(std::function<void(const DecodedVoiceAudio&)> callback);

    void refreshRoutes();
    void selectRoute(std::string uid);
    // Captures the selected route.
    void beginCapture();
    // Selects the remote's microphone, then captures it.
    void beginSiriRemoteMicrophoneCapture();
    void endCapture();
    // Resumes the caller once every packet and payload handed over before the call has been
    // processed and the capture has ended, with the time the last remote capture took on the
    // queue. Await it on a thread with an event loop (the main thread).
    QCoro::Task<RemoteCaptureTimings> endCaptureAfterDrainingQueuedAudio();
    void observeTransportPayload(std::vector<std::uint8_t> payload);
    void processVoicePacket(std::vector<std::uint8_t> packet);

    // Readable from any thread.
    bool isCapturing() const;

    // Blocks until the work posted so far has run (for tests). Not from the capture queue.
    void drain();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace sondrift
