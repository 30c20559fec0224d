#pragma once

#include <sonatra/llm/ChatCompletionClient.h>

#include <platform/testing/ManualScheduler.h>

#include <deque>
#include <exception>
#include <vector>

namespace sonatra::testing {

struct RecordedChatCompletion {
    ChatCompletionRequest request;
    keelbase::AIProviderDescriptor provider;
    keelbase::AIProviderConfiguration configuration;
};

// A chat client that records every call and answers from a script, one entry per call. An
// entry may take time on a manual clock, which the client advances before answering. A call
// beyond the script fails with std::logic_error.
class ScriptedChatCompletionClient final : public ChatCompletionClient {
public:
    explicit ScriptedChatCompletionClient(platform::testing::ManualScheduler* clock = nullptr) : clock_(clock) {}

    void answer(ChatCompletionResult result, platform::Duration takes = {});
    template <class Error>
    void fail(Error error, platform::Duration takes = {}) {
        script_.push_back({std::nullopt, std::make_exception_ptr(std::move(error)), takes});
    }

    const std::vector<RecordedChatCompletion>& calls() const { return calls_; }

    QCoro::Task<ChatCompletionResult> complete(const ChatCompletionRequest& request, const keelbase::AIProviderDescriptor& provider,
                                               const keelbase::AIProviderConfiguration& configuration) override;

private:
    struct Step {
        std::optional<ChatCompletionResult> result;
        std::exception_ptr failure;
        platform::Duration takes;
    };
    platform::testing::ManualScheduler* clock_;
    std::deque<Step> script_;
    std::vector<RecordedChatCompletion> calls_;
};

}  // namespace sonatra::testing
