/*
 * Gives the provider page tests one ready environment and short builders for the data they store.
 * The fixture joins a fake settings model, the container state, in-memory defaults and a manual
 * clock; a test fills them with store(), creates the page with open(), acts on it, moves time with
 * wait() and reads the outcome through the small lookups. The page can be dropped and reopened,
 * while model, state and defaults live on under it.
 */
#pragma once

#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/aiproviders/AIProvidersSettingsPageModel.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include "../WidgetApplicationFirst.h"

#include <mirelunestorage/AppPrivacySettings.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>

#include <base/Localizer.h>
#include <base/NotificationCenter.h>
#include <base/URL.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonatrasettings::testing {

using keelbase::AIProviderConfiguration;
using keelbase::AIProviderCustomHeader;

inline std::string pageText(const char* key) { return base::Localizer::string("SonatraSettings", key); }
inline std::string pageFormat(const char* key, const std::vector<std::string>& arguments) {
    return base::formatLocalized(pageText(key), arguments);
}
// What the Secret Service answers a save when no keyring runs: longer than the section is wide.
inline constexpr const char* longKeychainRefusal =
    "org.freedesktop.DBus.Error.ServiceUnknown: The name org.freedesktop.secrets was not provided by any .service files, "
    "so no key can be kept until a keyring such as GNOME Keyring runs";
inline const std::string& mask() { return AIProvidersSettingsPageModel::apiKeyMaskString; }
// These two build the names under which secrets are kept, "provider.openai.api-key" for instance.
// Tests plant credentials under them before a page opens, so the text has to match what the page
// looks up.
inline std::string keyReference(const std::string& id) { return "provider." + id + ".api-key"; }
inline std::string headerReference(const std::string& id, const std::string& headerID) {
    return "provider." + id + ".custom-header." + headerID;
}

inline std::optional<base::URL> urlOf(const char* text) { return text ? base::URL::parse(text) : std::nullopt; }

// A configuration of a template with an address; a custom one carries the template's name.
inline AIProviderConfiguration configurationOf(std::string id, std::string providerID, const char* baseURL = nullptr) {
    AIProviderConfiguration configuration;
    configuration.id = std::move(id);
    configuration.providerID = std::move(providerID);
    configuration.baseURL = urlOf(baseURL);
    configuration.lastValidation = keelbase::AIProviderValidationState::notConfigured();
    return configuration;
}

// The reference comes last so it can be left out, though the struct takes it third, before the
// value; the return reorders the two.
inline AIProviderCustomHeader headerOf(std::string id, std::string name, bool secret, std::optional<std::string> value,
                                       std::optional<std::string> reference = std::nullopt) {
    return {std::move(id), std::move(name), std::move(reference), std::move(value), secret};
}

inline std::vector<keelbase::AIModelReference> modelsNamed(const std::vector<std::string>& ids) {
    std::vector<keelbase::AIModelReference> models;
    for (const auto& id : ids) models.push_back({id, id, "", false, std::nullopt});
    return models;
}

// A page view model over the fake model, a container state and its own privacy defaults, on a
// manual clock. The page is made by open(), which also runs its appearance handler.
struct AIProvidersPageFixture : WidgetApplicationFirst {
    // The clock is declared first and made the shared scheduler before the harness and state
    // exist, so what they schedule there lands on it; it is destroyed after them.
    platform::testing::ManualScheduler clock;
    platform::testing::ScopedSharedScheduler scopedClock{clock};
    FakeModelHarness harness;
    FakeSonatraSettingsModel& model = harness.model();
    std::shared_ptr<SonatraSettingsContainerState> state = SonatraSettingsContainerState::make();
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    std::unique_ptr<AIProvidersSettingsPageModel> page;

    // Held calls go on and pending timers fire, so no task is left suspended when the test ends.
    ~AIProvidersPageFixture() {
        // Without a page, what still runs finishes against the model and the state alone. The
        // clock moves last because a released call may start a timer of its own; 60 seconds is far
        // beyond the one and two second delays the tests deal with.
        page.reset();
        for (const char* name : {"saveAIProviderAPIKey", "deleteAIProviderAPIKey", "saveAIProviderCustomHeaderSecret",
                                 "deleteAIProviderCustomHeaderSecret", "refreshAIProviderModels", "validateAIProvider"})
            while (model.held().release(name)) {
            }
        clock.advance(platform::Duration(60));
    }
    AIProvidersPageFixture() = default;
    AIProvidersPageFixture(const AIProvidersPageFixture&) = delete;
    AIProvidersPageFixture& operator=(const AIProvidersPageFixture&) = delete;

    // Calling this again builds a second page over the same state before the first is destroyed.
    // The returned reference dies with the page, so it must not be used after page.reset() or
    // another open().
    AIProvidersSettingsPageModel& open() {
        page = std::make_unique<AIProvidersSettingsPageModel>(model, state, *defaults);
        page->appear();
        return *page;
    }
    // The whole settings value is read, changed and written back, so unrelated settings survive.
    // The selection is not checked against the list here: tests use that to select an id that is
    // not there.
    void store(std::vector<AIProviderConfiguration> configurations, std::string selected) {
        auto settings = model.sonatraSettings();
        settings.aiProviderConfigurations = std::move(configurations);
        settings.selectedAIProviderID = std::move(selected);
        model.setSonatraSettings(settings);
    }
    void select(const std::string& id) {
        auto settings = model.sonatraSettings();
        settings.selectedAIProviderID = id;
        model.setSonatraSettings(settings);
    }
    void setFullPrivacy(bool on) {
        // The flag is written before the notice is posted, so a listener that reads it on the
        // notice finds the new value.
        mirelunestorage::AppPrivacySettings::setFullPrivacyModeEnabled(on, *defaults);
        base::NotificationCenter::defaultCenter().post(mirelunestorage::mirelunePrivacySettingsChanged);
    }
    void wait(double seconds) { clock.advance(platform::Duration(seconds)); }

    std::string status(const std::string& id) const {
        const auto& messages = state->aiProviderStatusMessages();
        const auto found = messages.find(id);
        return found == messages.end() ? "<none>" : found->second;
    }
    std::string keyDraft(const std::string& id) const {
        const auto& drafts = state->aiProviderAPIKeys();
        const auto found = drafts.find(id);
        return found == drafts.end() ? "<none>" : found->second;
    }
    std::string headerDraft(const std::string& headerID) const {
        const auto& drafts = state->aiProviderCustomHeaderValues();
        const auto found = drafts.find(headerID);
        return found == drafts.end() ? "<none>" : found->second;
    }
    std::size_t callCount(const char* name) const { return model.callsNamed(name).size(); }
    std::optional<AIProviderConfiguration> stored(const std::string& id) const {
        for (const auto& configuration : model.sonatraSettings().aiProviderConfigurations)
            if (configuration.id == id) return configuration;
        return std::nullopt;
    }
};

}  // namespace sonatrasettings::testing
