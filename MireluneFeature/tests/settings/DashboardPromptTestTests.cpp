/*
 * Runs prompts through the dashboard against the fake language model and checks the text that
 * comes back or the message of the exception that ends the run. The fixture gives the settings a
 * default model on provider c1 and turns script conversion off. Each test then changes those
 * shared settings step by step, so later expectations depend on the changes made before them.
 */
#include "LanguageModelFakeTest.h"

#include <platform/testing/Testing.h>

namespace mirelunefeature {
namespace {

using platform::testing::run;

// A prompt test against the language-model fake, configured as "c1" with its key.
struct PromptTestIntegrationTest : testing::LanguageModelFakeTest {
    PromptTestIntegrationTest() {
        keelbase::SonatraSettings settings = dashboard.sonatraSettings();
        settings.defaultPromptModel = keelbase::AIModelReference{"model-a", "Model A", "c1", false, std::nullopt};
        settings.openccMode = "none";
        dashboard.set_sonatraSettings(settings);
    }
    std::string failureOf(keelbase::TranscriptionPrompt prompt, std::string input) {
        try {
            run(dashboard.testPrompt(std::move(prompt), std::move(input)));
        } catch (const std::exception& error) {
            return error.what();
        }
        return {};
    }
    keelbase::TranscriptionPrompt prompt() const {
        keelbase::TranscriptionPrompt result;
        result.id = "p";
        result.displayName = "Polish";
        result.body = "Polish the text.";
        return result;
    }

};

TEST_F(PromptTestIntegrationTest, AnswersThePromptsRewrite) {
    fake.answer = "Hello there.";
    EXPECT_EQ(run(dashboard.testPrompt(prompt(), "hello there")), "Hello there.");

    fake.answer = "软件";
    // Conversion applies to the model's answer: with s2t the simplified 软件 from the fake comes
    // back as the traditional 軟件.
    dashboard.modify_sonatraSettings([](keelbase::SonatraSettings& settings) { settings.openccMode = "s2t"; });
    EXPECT_EQ(run(dashboard.testPrompt(prompt(), "ruan jian")), "軟件");
}

TEST_F(PromptTestIntegrationTest, FailuresSayWhatIsMissingAndMaskSecrets) {
    keelbase::TranscriptionPrompt overridden = prompt();
    // The override names a provider but no model, so once the default model is reset the run stops
    // before a request is sent.
    overridden.providerOverrideID = "c1";
    dashboard.modify_sonatraSettings([](keelbase::SonatraSettings& settings) { settings.defaultPromptModel.reset(); });
    EXPECT_EQ(failureOf(overridden, "text"), "Missing model.");
    EXPECT_TRUE(fake.requests().empty());

    dashboard.modify_sonatraSettings([](keelbase::SonatraSettings& settings) {
        settings.defaultPromptModel = keelbase::AIModelReference{"model-a", "Model A", "elsewhere", false, std::nullopt};
    });
    EXPECT_EQ(failureOf(prompt(), "text"), "Missing model.");
    // With the model valid again, input of nothing but white space fails by itself, still without
    // a request.
    dashboard.modify_sonatraSettings([](keelbase::SonatraSettings& settings) { settings.defaultPromptModel->providerID = "c1"; });
    EXPECT_EQ(failureOf(prompt(), "  \n "), "Failed to get result from LLM.");
    EXPECT_TRUE(fake.requests().empty());

    const std::string planted = "sk-planted-prompt-secret-42";
    dashboard.sonatraCredentialStore().writeCredential(planted, "provider.c1.api-key");
    const std::string failure = failureOf(prompt(), "text");
    // The mask must be present as well as the key absent; an unrelated error text would pass the
    // second check alone.
    EXPECT_NE(failure.find("[REDACTED]"), std::string::npos) << failure;
    EXPECT_EQ(failure.find(planted), std::string::npos) << failure;
}

}  // namespace
}  // namespace mirelunefeature
