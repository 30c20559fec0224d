#include "DeliveryTestSupport.h"
#include "settings/DashboardProviderCredentials.h"

#include "dashboard/delivery/DashboardResultDelivery.h"
#include "dashboard/promptshortcuts/DashboardPromptShortcuts.h"

#include <sonatra/transport/URLSessionSonatraHTTPClient.h>

#include <platform/testing/Testing.h>

namespace mirelunefeature {
namespace {

const std::string chatFakeKey = "sk-fake-key-0123456789";

// A prompt-shortcut object of its own over a delivery dashboard: the harness's recording input
// with a selection, its trusted accessibility, and a delivery of its own that runs prompts on the
// chat fake through a client this fixture holds. The dashboard's own object stays idle meanwhile.
class DashboardPromptShortcutsSeamsTest : public testing::DeliveryDashboardTest {
protected:
    void SetUp() override {
        DeliveryDashboardTest::SetUp();
        testing::useChatFake(dashboard, fake, chatFakeKey);
        dashboard.modify_sonatraSettings([&](keelbase::SonatraSettings& settings) { settings.prompts = {translate()}; });
        harness.ports->focusedTarget = TextInputInjection::TextTarget{platform::AccessibilityElement{9}};
        harness.ports->selection = "bonjour";
    }

    keelbase::TranscriptionPrompt translate() const {
        keelbase::TranscriptionPrompt prompt;
        prompt.id = "translate";
        prompt.displayName = "Translate";
        prompt.body = "Translate the text.";
        prompt.mode = keelbase::TranscriptionPromptMode::translation;
        return prompt;
    }
    std::vector<std::string> writes() const {
        std::vector<std::string> found = harness.ports->callsStartingWith("setSelectedText");
        for (const auto& paste : harness.ports->callsStartingWith("pasteTextReplacingSelection")) found.push_back(paste);
        return found;
    }

    sonatra::testing::FakeLanguageModelProvider fake{chatFakeKey};
    std::shared_ptr<sonatra::SonatraHTTPClient> client = std::make_shared<sonatra::URLSessionSonatraHTTPClient>();
    // The dashboard's keys, read on a keychain thread of their own.
    DashboardProviderCredentials credentials{
        dashboard, {std::make_shared<sonatra::KeychainSonatraCredentialStore>("com.mirelune.sonatra"), &harness.scheduler}};
    std::unique_ptr<DashboardResultDelivery> delivery = [this] {
        DashboardResultDelivery::Seams seams;
        seams.defaults = harness.defaults.get();
        seams.httpClient = [this] { return client; };
        seams.readCredentials = [this](std::vector<std::string> references) { return credentials.requestCredentials(std::move(references)); };
        return std::make_unique<DashboardResultDelivery>(std::move(seams));
    }();
    std::unique_ptr<DashboardPromptShortcuts> makeShortcuts() {
        return std::make_unique<DashboardPromptShortcuts>(
            dashboard, DashboardPromptShortcuts::Seams{dashboard.systemInput(), harness.accessibility.get(), delivery.get(), {}});
    }
};

// The selection rewrite waits on the language model in a task of its own. The delivery's cancel
// reaches the object it is wired to and ends the run, whose late answer is then dropped. One
// whose answer comes after its object has gone leaves the dashboard as the run left it and
// writes nothing; under the sanitizer it touches nothing of the object either.
TEST_F(DashboardPromptShortcutsSeamsTest, AnAnswerArrivingAfterTheRunEndedOrItsObjectWentDoesNothing) {
    enum class Meanwhile { nothing, deliveryCancels, objectGoes };
    struct Case {
        const char* name;
        Meanwhile meanwhile;
        std::vector<std::string> writes;
        std::optional<std::string> processingID;  // once the answer has arrived
    };
    const Case cases[] = {
        {"kept: the answer replaces the selection", Meanwhile::nothing, {"setSelectedText \"Hello there.\""}, std::nullopt},
        {"cancelled through the delivery: nothing is written", Meanwhile::deliveryCancels, {}, std::nullopt},
        {"gone: nothing is written and the run is left as it was", Meanwhile::objectGoes, {}, "translate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.ports->clear();
        dashboard.set_activeSelectedTextPromptProcessingID(std::nullopt);
        const std::size_t sent = fake.requests().size();
        std::unique_ptr<DashboardPromptShortcuts> shortcuts = makeShortcuts();
        delivery->setSelectionRewrite(shortcuts.get());

        shortcuts->startSelectedTextPromptProcessing(translate(), "bonjour", *harness.ports->focusedTarget);
        ASSERT_EQ(dashboard.activeSelectedTextPromptProcessingID(), "translate");
        ASSERT_GT(client.use_count(), 1) << "the run holds the client while it waits";

        if (c.meanwhile == Meanwhile::deliveryCancels) {
            delivery->cancelSelectedTextPromptProcessing(false);
            EXPECT_FALSE(dashboard.activeSelectedTextPromptProcessingID());
            EXPECT_TRUE(dashboard.sonatraExecutionState().stage.is<keelbase::VoiceCaptureStage::Idle>());
        }
        if (c.meanwhile == Meanwhile::objectGoes) {
            delivery->setSelectionRewrite(nullptr);
            shortcuts.reset();
        }
        // The run lets go of the client once the answer has been taken in.
        ASSERT_TRUE(platform::testing::eventually([&] { return client.use_count() == 1; }, platform::testing::processEvents));
        harness.settle();
        EXPECT_EQ(fake.requests().size(), sent + 1);
        EXPECT_EQ(writes(), c.writes);
        EXPECT_EQ(dashboard.activeSelectedTextPromptProcessingID(), c.processingID);
    }
}

}  // namespace
}  // namespace mirelunefeature
