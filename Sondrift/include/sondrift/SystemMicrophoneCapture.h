#pragma once

#include <sondrift/DecodedVoiceAudio.h>

#include <keelbase/audio/AudioInputDevice.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace base {
class Error;
}

namespace platform {
class MicrophoneSource;
}

namespace sondrift {

// Records one of the computer's microphones as 16 kHz mono PCM16 blocks. The source converts
// the device's audio to float32 16 kHz mono on its own thread, where each block is turned into
// PCM16 and handed to `onAudioFrame` (or, when it cannot be, `onError`). Set the callbacks before
// start(); they must not block. start() and stop() run on one thread at a time (the capture
// controller's queue); start() may block there while the user answers a permission request.
class SystemMicrophoneCapture {
public:
    explicit SystemMicrophoneCapture(std::shared_ptr<platform::MicrophoneSource> source);
    ~SystemMicrophoneCapture();
    SystemMicrophoneCapture(const SystemMicrophoneCapture&) = delete;
    SystemMicrophoneCapture& operator=(const SystemMicrophoneCapture&) = delete;

    std::function<void(const DecodedVoiceAudio&)> onAudioFrame;
    std::function<void(const base::Error&)> onError;

    // One route per device of the source, in its order; the server's default is preferred.
    std::vector<keelbase::AudioInputDevice> inputRoutes() const;
    // Stops any running recording, makes sure recording is allowed, then records the device
    // `deviceUID`, or the default one when no device has it. Throws SystemMicrophoneCaptureError
    // (permissionDenied, deviceUnavailable) or the source's base::Error.
    void start(const std::string& deviceUID);
    void stop();

    // Float samples to PCM16: x × 32767 rounded half away from zero; 1 and above give 32767,
    // below -1 and NaN give -32767 (each counting 1 for the peak).
    static DecodedVoiceAudio makePCM16Audio(std::span<const float> samples);

private:
    void ensureAccess();
    void handleBlock(std::span<const float> samples);

    std::shared_ptr<platform::MicrophoneSource> source_;
};

}  // namespace sondrift
