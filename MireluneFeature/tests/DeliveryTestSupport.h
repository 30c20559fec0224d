#pragma once

#include "DashboardTestSupport.h"

#include <mirelunefeature/dashboard/DashboardDelivery.h>

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <sonatra/llm/AIProviderRequestBuilder.h>
#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/testing/FakeLanguageModelProvider.h>

#include <platform/testing/ScriptedAccessibility.h>

namespace mirelunefeature::testing {

// The chat-completions fake as the one configured language model, "model-a" of a compatible
// provider on 127.0.0.1 with the fake's key stored, and that model as the prompts' default.
inline void useChatFake(MireluneDashboardModel& dashboard, const sonatra::testing::FakeLanguageModelProvider& fake, const std::string& key) {
    auto settings = dashboard.sonatraSettings();
    keelbase::AIProviderConfiguration local;
    local.id = "local-chat";
    local.providerID = "openai-compatible";
    local.baseURL = fake.baseURL();
    settings.aiProviderConfigurations = {local};
    settings.defaultPromptModel = keelbase::AIModelReference{"model-a", "Model A", "local-chat"};
    dashboard.set_sonatraSettings(settings);
    dashboard.sonatraCredentialStore().writeCredential(key, sonatra::AIProviderRequestBuilder::credentialReference("local-chat", "api-key"));
}

// One prompt, "tidy", the default one.
inline void useTidyPrompt(MireluneDashboardModel& dashboard) {
    dashboard.modify_sonatraSettings([](keelbase::SonatraSettings& settings) {
        keelbase::TranscriptionPrompt tidy;
        tidy.id = "tidy";
        tidy.displayName = "Tidy";
        tidy.body = "Tidy the text.";
        settings.prompts = {tidy};
        settings.defaultPromptID = "tidy";
    });
}

// A dashboard over the harness with its own delivery, overlay and prompt members behind the
// voice seams, on fake panel windows; the system-input port still records.
class DeliveryDashboardTest : public ::testing::Test {
protected:
    WidgetApplicationFirst application;
    DashboardHarness harness;
    MireluneDashboardModel& dashboard = (useDashboardDelivery(harness.environment()), harness.dashboard());

    void SetUp() override {
        harness.settle();
        harness.ports->clear();
    }
    mireluneoverlays::VoiceCaptureOverlayModel& overlay() { return dashboard.overlayModel(); }
    void setTrusted(bool trusted) { harness.accessibility->trusted = trusted; }
};

}  // namespace mirelunefeature::testing
