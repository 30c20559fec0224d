#pragma once

#include "DashboardTestSupport.h"

#include <mirelunefeature/AnalyticsUsageAggregator.h>
#include <mirelunefeature/testing/RecordingAnalyticsReporter.h>

#include <keelbase/presentation/VoiceCapturePurpose.h>
#include <mirelunestorage/AppPrivacySettings.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>

#include <keelbase/catalogue/TranscriptionProviderOptionValue.h>
#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/testing/FakeHttpServer.h>

#include <platform/testing/Testing.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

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

// Analytics collection switched on in the harness's defaults, with a recording reporter installed
// in its aggregator for the life of this object.
class AnalyticsRecording {
public:
    explicit AnalyticsRecording(DashboardHarness& harness, bool collecting = true) : aggregator_(*harness.analytics) {
        mirelunestorage::AppPrivacySettings::completeAnalyticsConsent(collecting, *harness.defaults);
        aggregator_.setReporter(reporter);
    }
    ~AnalyticsRecording() { aggregator_.setReporter(nullptr); }
    AnalyticsRecording(const AnalyticsRecording&) = delete;
    AnalyticsRecording& operator=(const AnalyticsRecording&) = delete;

    const std::vector<keelbase::DictationAnalyticsEvent>& dictations() const { return reporter->dictations; }
    void clear() { reporter->dictations.clear(); }

private:
    AnalyticsUsageAggregator& aggregator_;
    std::shared_ptr<RecordingAnalyticsReporter> reporter = std::make_shared<RecordingAnalyticsReporter>();
};

// Selects the OpenAI-compatible cloud row, pointed at `server` (its "/v1"), with the key "sk-test".
inline void selectFakeCloudProvider(MireluneDashboardModel& dashboard, const sonatra::testing::FakeHttpServer& server) {
    keelbase::SonatraSettings settings = dashboard.sonatraSettings();
    settings.selectedTranscriptionProviderID = "openai-transcription";
    settings.updateConfiguration("openai-transcription", [&](keelbase::TranscriptionModelConfiguration& configuration) {
        configuration.optionValues["endpoint"] = keelbase::TranscriptionProviderOptionValue::string(server.url("/v1").absoluteString());
    });
    dashboard.set_sonatraSettings(settings);
    dashboard.sonatraCredentialStore().writeCredential("sk-test", "provider.openai-transcription.api-key");
}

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
