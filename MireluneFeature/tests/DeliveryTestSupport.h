#pragma once

#include "DashboardTestSupport.h"

#include <mirelunefeature/dashboard/DashboardDelivery.h>

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <sonatra/llm/AIProviderRequestBuilder.h>
#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/testing/FakeLanguageModelProvider.h>

#include <platform/testing/ScriptedAccessibility.h>

namespace mirelunefeature::testing {

// The chat-completions fake as the one configured language model of `settings`, "model-a" of a
// compatible provider on 127.0.0.1 (its key under chatFakeKeyReference), and that model as the
// prompts' default.
inline const std::string chatFakeKeyReference = sonatra::AIProviderRequestBuilder::credentialReference("local-chat", "api-key");
inline keelbase::SonatraSettings withChatFake(keelbase::SonatraSettings settings, const sonatra::testing::FakeLanguageModelProvider& fake) {
    keelbase::AIProviderConfiguration local;
    local.id = "local-chat";
    local.providerID = "openai-compatible";
    local.baseURL = fake.baseURL();
    settings.aiProviderConfigurations = {local};
    settings.defaultPromptModel = keelbase::AIModelReference{"model-a", "Model A", "local-chat"};
    return settings;
}
// The same in the dashboard's settings, with the fake's key stored.
inline void useChatFake(MireluneDashboardModel& dashboard, const sonatra::testing::FakeLanguageModelProvider& fake, const std::string& key) {
    dashboard.set_sonatraSettings(withChatFake(dashboard.sonatraSettings(), fake));
    dashboard.sonatraCredentialStore().writeCredential(key, chatFakeKeyReference);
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
