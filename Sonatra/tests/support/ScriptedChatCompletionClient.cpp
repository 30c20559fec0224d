/*
 * Answers chat completion calls from a queue of prepared results and failures, in order, and
 * records each call's arguments.
 */
#include <sonatra/testing/ScriptedChatCompletionClient.h>

#include <stdexcept>

namespace sonatra::testing {

void ScriptedChatCompletionClient::answer(ChatCompletionResult result, platform::Duration takes) {
    script_.push_back({std::move(result), nullptr, takes});
}

QCoro::Task<ChatCompletionResult> ScriptedChatCompletionClient::complete(const ChatCompletionRequest& request,
                                                                         const keelbase::AIProviderDescriptor& provider,
                                                                         const keelbase::AIProviderConfiguration& configuration) {
    calls_.push_back({request, provider, configuration});
    // The call is recorded first, so the number in the message includes the one that failed.
    if (script_.empty()) throw std::logic_error("The chat script has no answer for call " + std::to_string(calls_.size()) + ".");
    Step step = std::move(script_.front());
    script_.pop_front();
    // Time advances before a failure is thrown, so a failing step can take time too.
    if (clock_) clock_->advance(step.takes);
    if (step.failure) std::rethrow_exception(step.failure);
    co_return *step.result;
}

}  // namespace sonatra::testing
