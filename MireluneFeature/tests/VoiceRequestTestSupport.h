#pragma once

#include "DashboardTestSupport.h"

#include <mirelunefeature/AnalyticsUsageAggregator.h>
#include <mirelunefeature/testing/RecordingAnalyticsReporter.h>

#include <keelbase/presentation/VoiceCapturePurpose.h>
#include <mirelunestorage/AppPrivacySettings.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>

#include <memory>

namespace mirelunefeature::testing {

// A request recording from `source`, as the arming leaves it.
inline base::UUID startRecordingRequest(MireluneDashboardModel& dashboard, keelbase::VoiceCapturePurpose purpose,
                                        VoiceCaptureInputSource source = VoiceCaptureInputSource::systemMicrophone) {
    const base::UUID id = base::UUID::random();
    dashboard.voiceCoordinator().beginRecording(id, std::move(purpose));
    dashboard.set_activeSonatraRequestID(id);
    dashboard.set_sonatraExecutionState(dashboard.voiceCoordinator().currentState());
    dashboard.set_activeVoiceCaptureInputSource(source);
    dashboard.set_isSonatraCapturing(true);
    return id;
}

// Analytics collection switched on in `defaults`, with a recording reporter installed in the
// process's aggregator for the life of this object.
class AnalyticsRecording {
public:
    explicit AnalyticsRecording(platform::UserDefaults& defaults, bool collecting = true) {
        mirelunestorage::AppPrivacySettings::completeAnalyticsConsent(collecting, defaults);
        AnalyticsUsageAggregator::shared().setReporter(reporter);
    }
    ~AnalyticsRecording() { AnalyticsUsageAggregator::shared().setReporter(nullptr); }
    AnalyticsRecording(const AnalyticsRecording&) = delete;
    AnalyticsRecording& operator=(const AnalyticsRecording&) = delete;

    const std::vector<keelbase::DictationAnalyticsEvent>& dictations() const { return reporter->dictations; }

private:
    std::shared_ptr<RecordingAnalyticsReporter> reporter = std::make_shared<RecordingAnalyticsReporter>();
};

// A mono 16 kHz frame of `samples` samples, all of value `level`.
inline sonatra::PCMFrame constantFrame(std::int64_t samples, std::int16_t level = 0) {
    sonatra::PCMFrame frame{{}, 16000, 1, samples};
    for (std::int64_t i = 0; i < samples; ++i) {
        frame.pcm16LittleEndian.push_back(static_cast<std::uint8_t>(level & 0xFF));
        frame.pcm16LittleEndian.push_back(static_cast<std::uint8_t>((level >> 8) & 0xFF));
    }
    return frame;
}

}  // namespace mirelunefeature::testing
