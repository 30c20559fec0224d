#include <sonatra/llm/AIProviderValidationClient.h>

#include <sonatra/runtime/SonatraProviderError.h>

#include <platform/Scheduler.h>

#include <base/Text.h>

namespace sonatra {
namespace {

// The trimmed selected model, else the first discovered one.
std::optional<std::string> validationModelID(const keelbase::AIProviderConfiguration& configuration) {
    if (configuration.selectedModelID) {
        std::string selected = base::trimmed(*configuration.selectedModelID);
        if (!selected.empty()) return selected;
    }
    if (!configuration.discoveredModels.empty()) return configuration.discoveredModels.front().id;
    return std::nullopt;
}

}  // namespace

QCoro::Task<keelbase::AIProviderValidationState> AIProviderValidationClient::validate(
    const keelbase::AIProviderDescriptor& provider, const keelbase::AIProviderConfiguration& configuration) {
    const auto model = validationModelID(configuration);
    if (!model) throw SonatraProviderError::missingModel();
    const ChatCompletionRequest request{.providerID = provider.id, .modelID = *model, .systemPrompt = "Reply with exactly: ok", .userText = "ok"};
    co_await client_.complete(request, provider, configuration);
    co_return keelbase::AIProviderValidationState::ready(platform::Scheduler::shared().now());
}

}  // namespace sonatra
