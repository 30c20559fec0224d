#include <sondrift/SystemMicrophoneCapture.h>

#include <sondrift/SystemMicrophoneCaptureError.h>

#include <platform/MicrophoneSource.h>

#include <algorithm>
#include <cmath>

namespace sondrift {

using keelbase::AudioInputDevice;

SystemMicrophoneCapture::SystemMicrophoneCapture(std::shared_ptr<platform::MicrophoneSource> source)
    : source_(std::move(source)) {}

SystemMicrophoneCapture::~SystemMicrophoneCapture() { stop(); }

std::vector<AudioInputDevice> SystemMicrophoneCapture::inputRoutes() const {
    std::vector<AudioInputDevice> routes;
    for (const auto& device : source_->devices())
        routes.push_back({device.uid, device.name, device.uid, 1, 0, 16000, device.isDefault,
                          keelbase::AudioInputRouteKind::systemMicrophone});
    return routes;
}

void SystemMicrophoneCapture::start(const std::string& deviceUID) {
    stop();
    ensureAccess();
    const auto devices = source_->devices();
    auto device = std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.uid == deviceUID; });
    if (device == devices.end()) device = std::find_if(devices.begin(), devices.end(), [](const auto& d) { return d.isDefault; });
    if (device == devices.end()) throw SystemMicrophoneCaptureError(SystemMicrophoneCaptureError::Kind::deviceUnavailable);
    source_->start(device->uid, {[this](std::span<const float> samples) { handleBlock(samples); },
                                 [this](const base::Error& error) {
                                     if (onError) onError(error);
                                 }});
}

void SystemMicrophoneCapture::stop() { source_->stop(); }

void SystemMicrophoneCapture::ensureAccess() {
    switch (source_->authorizationStatus()) {
        case platform::MicrophoneAuthorization::authorized: return;
        case platform::MicrophoneAuthorization::notDetermined:
            if (source_->requestAccess()) return;
            break;
        case platform::MicrophoneAuthorization::denied:
        case platform::MicrophoneAuthorization::restricted: break;
    }
    throw SystemMicrophoneCaptureError(SystemMicrophoneCaptureError::Kind::permissionDenied);
}

void SystemMicrophoneCapture::handleBlock(std::span<const float> samples) {
    if (samples.empty()) {
        if (onError) onError(SystemMicrophoneCaptureError(SystemMicrophoneCaptureError::Kind::unsupportedFormat));
        return;
    }
    if (onAudioFrame) onAudioFrame(makePCM16Audio(samples));
}

DecodedVoiceAudio SystemMicrophoneCapture::makePCM16Audio(std::span<const float> samples) {
    DecodedVoiceAudio audio{{}, 16000, 1, static_cast<std::int64_t>(samples.size()), 0};
    audio.pcm16LittleEndian.reserve(samples.size() * 2);
    for (const float x : samples) {
        long value = -32767;
        float magnitude = 1;
        if (x >= 1) {
            value = 32767;
        } else if (x >= -1) {
            value = std::lround(static_cast<double>(x) * 32767.0);
            magnitude = std::fabs(x);
        }
        const auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L)));
        audio.pcm16LittleEndian.push_back(static_cast<std::uint8_t>(sample & 0xFF));
        audio.pcm16LittleEndian.push_back(static_cast<std::uint8_t>(sample >> 8));
        audio.peakLevel = std::max(audio.peakLevel, magnitude);
    }
    return audio;
}

}  // namespace sondrift
