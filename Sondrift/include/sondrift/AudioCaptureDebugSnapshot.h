#pragma once

#include <keelbase/audio/AudioInputDevice.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sondrift {

// The capture controller's published state.
struct AudioCaptureDebugSnapshot {
    std::string status;  // a localised status text
    std::optional<std::string> selectedRouteName;
    std::optional<std::string> selectedRouteUID;
    bool isCapturing = false;
    bool isRouting = false;  // capturing and no error recorded
    std::int64_t observedPayloadCount = 0;
    std::int64_t voicePayloadCandidateCount = 0;
    std::int64_t decodedFrameCount = 0;
    std::int64_t decodedSampleCount = 0;
    std::int64_t queuedByteCount = 0;
    float lastPeakLevel = 0;
    std::int64_t decodeFailureCount = 0;
    std::optional<std::string> lastError;
    std::vector<keelbase::AudioInputDevice> availableRoutes;  // the remote's route first

    // Before any capture: ready on the first route, or not installed when there is none.
    static AudioCaptureDebugSnapshot idle(std::vector<keelbase::AudioInputDevice> availableRoutes);

    friend bool operator==(const AudioCaptureDebugSnapshot&, const AudioCaptureDebugSnapshot&) = default;
};

}  // namespace sondrift
