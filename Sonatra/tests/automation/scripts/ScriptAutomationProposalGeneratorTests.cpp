/*
 * Runs the script proposal generator against a scripted chat client and checks the requests it
 * sends and the JSON or error it ends with. Each test queues the model's answers first, drives the
 * generation to its end through one local helper, then reads the client's recorded calls to see
 * how often the model was asked. An incomplete answer leads to one more request, while an
 * AppleScript command or a provider error ends the generation after a single call.
 */
#include "runtime/ProviderTestSupport.h"

#include <sonatra/automation/scripts/ScriptAutomationProposalGenerator.h>

#include <sonatra/automation/clients/AutomationClientError.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/testing/ScriptedChatCompletionClient.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using Generator = ScriptAutomationProposalGenerator;
using testing::ScriptedChatCompletionClient;

// The same proposal as the model writes it and as the generator returns it: keys in alphabetical
// order, no spaces, and a script key added although the model left it out. The tests compare whole
// strings, so a change in order or spacing breaks them.
const std::string runnable = R"({"title": "List files", "command": "ls -la"})";
const std::string canonical = R"({"command":"ls -la","script":"","title":"List files"})";

// Provider, model and user text are fixed here and repeated in the expected requests below, so
// they have to change together.
std::string generate(ScriptedChatCompletionClient& client, const std::string& customPrompt = "") {
    return platform::testing::run(Generator(client).generate("list my files", customPrompt, testing::providerWithID("openai"), {}, "gpt-4o"));
}

TEST(ScriptAutomationProposalGeneratorTest, RequestCarriesThePromptWithTheContractAndTheSchema) {
    // A custom prompt of whitespace counts as none and leaves the contract alone. Otherwise the
    // prompt is trimmed and a blank line joins it to the contract.
    const std::pair<std::string, std::string> prompts[] = {
        {" \n\t\n ", Generator::outputContract()},
        {"  Prefer zsh.\n", "Prefer zsh.\n\n" + Generator::outputContract()},
    };
    for (const auto& [custom, expected] : prompts) {
        ScriptedChatCompletionClient client;
        client.answer({runnable});
        EXPECT_EQ(generate(client, custom), canonical);
        // ASSERT rather than EXPECT, because the next lines index the first call.
        ASSERT_EQ(client.calls().size(), 1u);
        EXPECT_EQ(client.calls()[0].request, (ChatCompletionRequest{"openai", "gpt-4o", expected, "list my files",
                                                                     JSONSchema::scriptAutomationOutput(), std::nullopt, std::nullopt}));
        EXPECT_EQ(client.calls()[0].provider.id, "openai");
    }
    EXPECT_TRUE(Generator::outputContract().starts_with("Required Mirelune output contract"));
    EXPECT_TRUE(Generator::outputContract().ends_with("- A title without a runnable command or script is invalid."));
}

TEST(ScriptAutomationProposalGeneratorTest, RunnableAnswersInAnyWrappingAreAcceptedAtOnce) {
    // The object is found inside a code fence, after a line of prose and between zero-width
    // characters. The last row needs the j delimiter because its text contains a parenthesis
    // followed by a quote, which would end a plain raw string.
    const std::pair<std::string, std::string> answers[] = {
        {"```json\n" + runnable + "\n```", canonical},
        {"Here is the plan you asked for:\n" + runnable, canonical},
        {"\u200B\uFEFF " + runnable + " \u200D", canonical},
        {R"j({"title": "Count", "command": "python3 $SCRIPT", "script": "print(2)"})j",
         R"j({"command":"python3 $SCRIPT","script":"print(2)","title":"Count"})j"},
    };
    for (const auto& [answer, expected] : answers) {
        ScriptedChatCompletionClient client;
        client.answer({answer});
        EXPECT_EQ(generate(client), expected) << answer;
        EXPECT_EQ(client.calls().size(), 1u) << answer;
    }
}

TEST(ScriptAutomationProposalGeneratorTest, ATitleWithoutACommandIsAskedForOnceMore) {
    ScriptedChatCompletionClient client;
    client.answer({R"({"title": "List files", "command": ""})"});
    client.answer({runnable});
    EXPECT_EQ(generate(client), canonical);
    ASSERT_EQ(client.calls().size(), 2u);
    // Copying the first request and replacing its user text proves that the prompt, schema and
    // model are sent again unchanged.
    auto expected = client.calls()[0].request;
    expected.userText = Generator::retryText() + "list my files";
    EXPECT_EQ(client.calls()[1].request, expected);
    EXPECT_EQ(Generator::retryText(),
              "Your previous response was incomplete or not executable. Generate the complete runnable JSON proposal now. "
              "Do not return only a title.\n\nOriginal request:\n");
}

TEST(ScriptAutomationProposalGeneratorTest, FailuresEndTheGeneration) {
    ScriptedChatCompletionClient twice;
    // Two unusable answers use up the single retry, so the count below stays at two.
    twice.answer({"Sure! I would list the files."});
    twice.answer({""});
    try {
        generate(twice);
        // Reached when nothing was thrown; without it a missing error would pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const AutomationClientError& error) {
        EXPECT_EQ(error, AutomationClientError::unsupportedProposal(
                             "The selected model did not generate an executable Script Automation command. Try a different model or "
                             "adjust the Script Automation prompt."));
    }
    EXPECT_EQ(twice.calls().size(), 2u);

    ScriptedChatCompletionClient appleScript;
    // This proposal has both a title and a command, so it is not incomplete and the retry does not
    // apply.
    appleScript.answer({R"({"title": "Beep", "command": "osascript -e 'beep'"})"});
    try {
        generate(appleScript);
        ADD_FAILURE() << "an AppleScript was proposed";
    } catch (const AutomationClientError& error) {
        EXPECT_EQ(error, AutomationClientError::unsupportedProposal(
                             "The model proposed an AppleScript (osascript), which cannot run on Linux, so it was not run. Ask again "
                             "for a shell or Python command, or adjust the Script Automation prompt."));
    }
    EXPECT_EQ(appleScript.calls().size(), 1u) << "refused at once, not asked again";

    ScriptedChatCompletionClient failing;
    // The provider's error comes through with its own type instead of becoming an
    // AutomationClientError.
    failing.fail(SonatraProviderError::invalidResponse());
    EXPECT_THROW(generate(failing), SonatraProviderError);
    EXPECT_EQ(failing.calls().size(), 1u);
}

}  // namespace
}  // namespace sonatra
