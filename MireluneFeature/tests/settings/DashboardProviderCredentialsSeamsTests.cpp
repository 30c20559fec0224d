#include "settings/DashboardProviderCredentials.h"

#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/transport/URLSessionSonatraHTTPClient.h>

#include <platform/Keychain.h>
#include <platform/testing/InMemoryKeychain.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <map>

namespace mirelunefeature {
namespace {

// The provider pages over nothing but their seams: an in-memory keychain installed for the
// process, the settings held in `settings`, and the log written into `asked`; every change
// signalled is counted.
struct ProviderCredentialsWithoutADashboard {
    ProviderCredentialsWithoutADashboard() {
        platform::Keychain::setCurrent(keychain);
        DashboardProviderCredentials::Seams seams;
        seams.store = std::make_shared<sonatra::KeychainSonatraCredentialStore>("com.mirelune.sonatra");
        seams.scheduler = &scheduler;
        seams.settings = [this] { return settings; };
        seams.setSettings = [this](keelbase::SonatraSettings changed) { settings = std::move(changed); };
        seams.httpClient = [this] { return client; };
        seams.log = [this](std::vector<std::string> lines) { asked.insert(asked.end(), lines.begin(), lines.end()); };
        credentials = std::make_unique<DashboardProviderCredentials>(std::move(seams));
        QObject::connect(credentials.get(), &DashboardProviderCredentials::changed, [this](DashboardProperty property) { ++signals[property]; });
    }
    ~ProviderCredentialsWithoutADashboard() {
        credentials.reset();
        platform::Keychain::setCurrent(nullptr);
    }

    struct ApplicationFirst {
        ApplicationFirst() { platform::testing::ensureApplication(); }
    } application;
    platform::testing::ManualScheduler scheduler;
    std::shared_ptr<platform::testing::InMemoryKeychain> keychain = std::make_shared<platform::testing::InMemoryKeychain>();
    std::shared_ptr<sonatra::SonatraHTTPClient> client = std::make_shared<sonatra::URLSessionSonatraHTTPClient>();
    keelbase::SonatraSettings settings;
    std::vector<std::string> asked;
    std::map<DashboardProperty, int> signals;
    std::unique_ptr<DashboardProviderCredentials> credentials;
};

// A speech key is stored trimmed; its provider's check state in the settings says whether it now
// needs a check or has no key, and the log says what happened.
TEST(DashboardProviderCredentialsSeamsTest, ASpeechKeyLandsTrimmedAndItsProviderStateInTheSettings) {
    ProviderCredentialsWithoutADashboard fixture;
    platform::testing::run(fixture.credentials->saveTranscriptionProviderAPIKey("  k1 ", "deepgram"));
    EXPECT_EQ(fixture.credentials->storedTranscriptionProviderCredential("deepgram", "api-key"), "k1");
    EXPECT_EQ(fixture.settings.transcriptionProviderValidationStates.at("deepgram"), keelbase::AIProviderValidationState::notValidated());

    platform::testing::run(fixture.credentials->deleteTranscriptionProviderAPIKey("deepgram"));
    EXPECT_FALSE(fixture.credentials->hasStoredTranscriptionProviderCredential("deepgram", "api-key"));
    EXPECT_EQ(fixture.settings.transcriptionProviderValidationStates.at("deepgram"), keelbase::AIProviderValidationState::notConfigured());
    EXPECT_EQ(fixture.asked, (std::vector<std::string>{"Saved deepgram transcription API key", "Removed deepgram transcription API key"}));
}

// A page's read of a secret not known yet answers "reading" at once; the keychain's answer lands
// on the object as a change of storedCredentialReads, after which the read answers it.
TEST(DashboardProviderCredentialsSeamsTest, AReadLandsAsAChangeOfTheObjectsCountOfReads) {
    ProviderCredentialsWithoutADashboard fixture;
    fixture.keychain->write("com.mirelune.sonatra", "provider.deepgram.api-key", base::Bytes{'k', '2'});
    EXPECT_FALSE(fixture.credentials->transcriptionProviderCredentialState("deepgram", "api-key").isKnown());
    ASSERT_TRUE(platform::testing::eventually([&] { return fixture.credentials->storedCredentialReads() > 0; },
                                              [] { platform::testing::processEvents(); }));
    EXPECT_GE(fixture.signals[DashboardProperty::storedCredentialReads], 1);
    EXPECT_EQ(fixture.credentials->storedTranscriptionProviderCredential("deepgram", "api-key"), "k2");
}

}  // namespace
}  // namespace mirelunefeature
