/*
 * Sets up a dashboard that already reaches the fake provider: the constructor body runs once the
 * members exist, takes the base URL from the fake and writes settings and credential through the
 * dashboard.
 */
#pragma once

#include "DashboardTestSupport.h"

#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/testing/FakeLanguageModelProvider.h>

#include <string>

namespace mirelunefeature::testing {

// A dashboard whose language-model configuration "c1" points at the language-model fake, with
// its key stored.
struct LanguageModelFakeTest : ::testing::Test {
    LanguageModelFakeTest() {
        keelbase::AIProviderConfiguration configuration;
        configuration.id = "c1";
        configuration.providerID = "openai";
        configuration.baseURL = fake.baseURL();
        keelbase::SonatraSettings settings = dashboard.sonatraSettings();
        settings.aiProviderConfigurations = {configuration};
        dashboard.set_sonatraSettings(settings);
        // The credential's name contains the configuration id c1 set above, so change both
        // together.
        dashboard.sonatraCredentialStore().writeCredential(key, "provider.c1.api-key");
    }

    // Members are built in declaration order: the fake's initializer reads this key.
    const std::string key = "sk-fake-key-0123456789";
    sonatra::testing::FakeLanguageModelProvider fake{key};
    DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
};

}  // namespace mirelunefeature::testing
