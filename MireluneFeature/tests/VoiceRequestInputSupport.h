#pragma once

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/testing/DashboardHarness.h>

#include <keelbase/settings/SonatraDefaults.h>
#include <mirelunestorage/AppPrivacySettings.h>
#include <sondrift/DecodedVoiceAudio.h>

#include <base/Localizer.h>
#include <platform/AudioHardware.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace mirelunefeature::testing {

inline std::string dashboardText(std::string_view key) { return base::Localizer::string("MireluneFeature", key); }

// One decoded block of `samples` 16 kHz mono samples of one value, as the capture controller hands it on.
inline sondrift::DecodedVoiceAudio voiceBlock(std::int64_t samples = 320, std::int16_t value = 0) {
    sondrift::DecodedVoiceAudio audio;
    for (std::int64_t index = 0; index < samples; ++index) {
        audio.pcm16LittleEndian.push_back(static_cast<std::uint8_t>(value & 0xff));
        audio.pcm16LittleEndian.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
    }
    audio.sampleRate = 16000;
    audio.channelCount = 1;
    audio.sampleCount = samples;
    audio.peakLevel = 0.2f;
    return audio;
}

// A dashboard over the harness with a cloud speech provider that needs nothing installed and has
// no streaming session, so every trigger can arm.
class VoiceRequestTest : public ::testing::Test {
protected:
    // `prepare` changes the environment before the dashboard is made.
    explicit VoiceRequestTest(const std::function<void(DashboardHarness&)>& prepare = {}) : dashboard(made(prepare)) {
        changeSettings([](keelbase::SonatraSettings& settings) { settings.selectedTranscriptionProviderID = "groq"; });
        harness.settle();
        harness.ports->clear();
    }

    void changeSettings(const std::function<void(keelbase::SonatraSettings&)>& change) {
        keelbase::SonatraSettings settings = dashboard.sonatraSettings();
        change(settings);
        dashboard.set_sonatraSettings(settings);
    }
    void setFullPrivacy(bool on) { mirelunestorage::AppPrivacySettings::setFullPrivacyModeEnabled(on, *harness.defaults); }

    // A button bound to a transcription as the dashboard routes its event: the lockout first,
    // which hands a recording's buttons to the request; then the trigger.
    void button(keelbase::RemoteCommand command, pellucor::RemoteButtonPhase phase, std::optional<std::string> promptID = std::nullopt) {
        if (dashboard.handleSonatraButtonLockout(command, phase)) return;
        dashboard.handleRemoteTranscriptionAction(command, phase, std::move(promptID));
    }
    void press(keelbase::RemoteCommand command) { button(command, pellucor::RemoteButtonPhase::pressed); }
    void release(keelbase::RemoteCommand command) { button(command, pellucor::RemoteButtonPhase::released); }
    // Moves both clocks and lets every task that was due run.
    void advance(double seconds) {
        harness.scheduler.advance(platform::Duration{seconds});
        harness.settle();
    }

    bool isRecording() const {
        return dashboard.isSonatraCapturing() && dashboard.sonatraExecutionState().stage.is<keelbase::VoiceCaptureStage::Recording>();
    }
    std::optional<keelbase::VoiceCapturePurpose> recordingPurpose() const {
        const auto* recording = std::get_if<keelbase::VoiceCaptureStage::Recording>(&dashboard.sonatraExecutionState().stage.value);
        return recording ? std::optional(recording->purpose) : std::nullopt;
    }
    bool logHas(const std::string& line) const {
        const auto& log = dashboard.liveEventLog();
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    // An output device whose mute the dashboard can set.
    static constexpr std::uint32_t outputDevice = 5;
    static constexpr platform::AudioPropertyAddress outputMute{platform::AudioHardware::mute, platform::AudioHardware::outputScope, 0};
    void defineOutputDevice() {
        harness.audioHardware->define(platform::AudioHardware::systemObject,
                                      {platform::AudioHardware::defaultOutputDevice, platform::AudioHardware::globalScope, 0}, outputDevice);
        harness.audioHardware->define(outputDevice, outputMute, 0);
    }
    bool isOutputMuted() const { return harness.audioHardware->value(outputDevice, outputMute) == 1u; }

    DashboardHarness harness;
    MireluneDashboardModel& dashboard;

private:
    MireluneDashboardModel& made(const std::function<void(DashboardHarness&)>& prepare) {
        if (prepare) prepare(harness);
        return harness.dashboard();
    }
};

}  // namespace mirelunefeature::testing
