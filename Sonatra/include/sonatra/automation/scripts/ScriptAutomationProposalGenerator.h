#pragma once

#include <sonatra/llm/ChatCompletionClient.h>

#include <keelbase/providers/AIProviderConfiguration.h>
#include <keelbase/providers/AIProviderDescriptor.h>

#include <QCoro/QCoroTask>

#include <string>

namespace sonatra {

// Asks the chat model for a runnable script proposal under a fixed output contract appended to
// the user's own prompt, asks once more when the answer holds nothing runnable, and returns the
// proposal as canonical JSON. Starts nothing. Holds no state; the client must outlive each call.
class ScriptAutomationProposalGenerator {
public:
    explicit ScriptAutomationProposalGenerator(ChatCompletionClient& client) : client(client) {}

    static const std::string& outputContract();
    // Put before the request on the second attempt.
    static const std::string& retryText();

    // Throws the chat client's error unchanged (no retry then), and
    // AutomationClientError::unsupportedProposal when neither answer is runnable or an answer is
    // an AppleScript (no second attempt then).
    QCoro::Task<std::string> generate(std::string userRequest, std::string customSystemPrompt, keelbase::AIProviderDescriptor provider,
                                      keelbase::AIProviderConfiguration configuration, std::string modelID) const;

private:
    ChatCompletionClient& client;
};

}  // namespace sonatra
