/*
 * Prepares the fake model for a test and reads back what the pages did. Setters go through the
 * model's own update and settings calls, memory assessments are scripted for later use, and status
 * lookups read the container state the pages share with the fixture. A counter fed by the default
 * notification centre records privacy notifications.
 */
#include "SpeechModelPageFixture.h"

#include <mirelunestorage/AppPrivacySettings.h>

namespace sonatrasettings::testing {

SpeechModelPageFixture::SpeechModelPageFixture() {
    auto& center = base::NotificationCenter::defaultCenter();
    // The callback holds its own copy of the shared pointer, so the counter exists for as long as
    // the callback does.
    privacySpy_ = base::ObserverRegistration(center, center.addObserver(mirelunestorage::mirelunePrivacySettingsChanged,
                                                                        [count = privacyNotifications_](const base::Notification&) { ++*count; }));
}

SpeechModelPageFixture::~SpeechModelPageFixture() = default;

void SpeechModelPageFixture::setState(const std::string& modelID, bool downloaded, bool downloading) {
    model().update([&](auto& live) {
        // Starts from a missing state, so anything set earlier, such as a download's progress, is
        // dropped along with the old flags.
        auto state = keelbase::LocalTranscriptionModelState::missing(modelID);
        state.isDownloaded = downloaded;
        state.isDownloading = downloading;
        live.localModelStates[modelID] = state;
    });
}

void SpeechModelPageFixture::select(const std::string& providerID) {
    // Edits a copy of the current settings and assigns it whole, which keeps the other settings as
    // they were.
    auto settings = model().sonatraSettings();
    settings.selectedTranscriptionProviderID = providerID;
    model().setSonatraSettings(settings);
}

std::optional<std::string> SpeechModelPageFixture::localStatus(const std::string& modelID) const {
    const auto& messages = state_->localModelStatusMessages();
    const auto found = messages.find(modelID);
    // No entry gives nullopt, which keeps "no message" apart from an empty message.
    return found == messages.end() ? std::nullopt : std::optional(found->second);
}

std::optional<std::string> SpeechModelPageFixture::providerStatus(const std::string& providerID) const {
    const auto& messages = state_->transcriptionProviderStatusMessages();
    const auto found = messages.find(providerID);
    return found == messages.end() ? std::nullopt : std::optional(found->second);
}

void SpeechModelPageFixture::assessTooLittle() {
    model().scripts.localTranscriptionModelMemoryAssessment = {ScriptOutcome::succeed, keelbase::LocalModelMemoryAssessment(4'000'000'000, 1'000'000'000)};
}

void SpeechModelPageFixture::assessPlenty() {
    model().scripts.localTranscriptionModelMemoryAssessment = {ScriptOutcome::succeed, keelbase::LocalModelMemoryAssessment(1'000'000, 8'000'000'000)};
}

void SpeechModelPageFixture::setFullPrivacy(bool on) {
    mirelunestorage::AppPrivacySettings::setFullPrivacyModeEnabled(on, defaults());
    // Posted after the value is stored, so an observer that reads the setting on being notified
    // finds the new one.
    base::NotificationCenter::defaultCenter().post(mirelunestorage::mirelunePrivacySettingsChanged);
}

}  // namespace sonatrasettings::testing
