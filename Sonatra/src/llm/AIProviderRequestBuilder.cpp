#include <sonatra/llm/AIProviderRequestBuilder.h>

#include <sonatra/llm/AIProviderURLBuilder.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/runtime/SonatraProviderError.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

namespace sonatra {
namespace {

using keelbase::AIProviderAuthentication;

URLRequest request(base::URL url, std::string method) { return {std::move(url), std::move(method)}; }

std::optional<base::URL> baseURL(const keelbase::AIProviderDescriptor& provider, const keelbase::AIProviderConfiguration& configuration) {
    return configuration.baseURL ? configuration.baseURL : provider.defaultBaseURL;
}

base::Json message(std::string_view role, const std::string& content) {
    return base::Json{{"role", role}, {"content", content}};
}

bool hasSystemPrompt(const ChatCompletionRequest& request) { return request.systemPrompt && !request.systemPrompt->empty(); }

base::Bytes serialised(const base::Json& body) {
    const std::string text = base::writeJson(body);
    return base::Bytes(text.begin(), text.end());
}

}  // namespace

std::string AIProviderRequestBuilder::credentialReference(std::string_view configurationID, std::string_view suffix) {
    return "provider." + std::string(configurationID) + "." + std::string(suffix);
}

URLRequest AIProviderRequestBuilder::modelDiscoveryRequest(const keelbase::AIProviderDescriptor& provider,
                                                           const keelbase::AIProviderConfiguration& configuration) const {
    if (!provider.supportsModelDiscovery) throw SonatraProviderError::unsupportedProvider(provider.id);
    const auto base = baseURL(provider, configuration);
    const auto path = configuration.modelsPath ? configuration.modelsPath : provider.defaultModelsPath;
    std::optional<std::string_view> pathText;
    if (path) pathText = *path;
    auto url = AIProviderURLBuilder::endpoint(base ? base->absoluteString() : "", pathText);
    if (!url) throw SonatraProviderError::missingBaseURL();
    URLRequest result = request(std::move(*url), "GET");
    applyHeaders(result, provider, configuration);
    return result;
}

URLRequest AIProviderRequestBuilder::chatCompletionRequest(const ChatCompletionRequest& chat,
                                                           const keelbase::AIProviderDescriptor& provider,
                                                           const keelbase::AIProviderConfiguration& configuration) const {
    const auto base = baseURL(provider, configuration);
    if (!base) throw SonatraProviderError::missingBaseURL();
    if (chat.modelID.empty()) throw SonatraProviderError::missingModel();
    const bool messagesDialect = provider.authentication == AIProviderAuthentication::anthropicAPIKey;
    URLRequest result = request(AIProviderURLBuilder::chatEndpoint(*base, messagesDialect ? "messages" : "chat/completions"), "POST");
    result.setValue("application/json", "Content-Type");
    applyHeaders(result, provider, configuration);
    result.body = serialised(messagesDialect ? anthropicMessagesBody(chat, configuration) : chatBody(chat, provider));
    return result;
}

std::string AIProviderRequestBuilder::apiKey(const keelbase::AIProviderConfiguration& configuration) const {
    auto key = credentialStore_->readCredential(credentialReference(configuration.id, "api-key"));
    if (!key || key->empty()) throw SonatraProviderError::missingCredential();
    SecretRedactor::rememberSecret(*key);
    return *key;
}

void AIProviderRequestBuilder::applyHeaders(URLRequest& request, const keelbase::AIProviderDescriptor& provider,
                                            const keelbase::AIProviderConfiguration& configuration) const {
    switch (provider.authentication) {
    case AIProviderAuthentication::none:
    case AIProviderAuthentication::customHeaders: break;
    case AIProviderAuthentication::bearerToken: request.setValue("Bearer " + apiKey(configuration), "Authorization"); break;
    case AIProviderAuthentication::anthropicAPIKey: {
        const std::string key = apiKey(configuration);
        request.setValue(key, "x-api-key");
        request.setValue("Bearer " + key, "Authorization");
        break;
    }
    }
    for (const auto& header : provider.requiredHeaders) request.setValue(header.value, header.name);
    for (const auto& header : configuration.customHeaders) {
        const std::string name = base::trimmed(header.name);
        if (name.empty()) continue;
        std::optional<std::string> value = header.nonSecretValue;
        if (header.isSecret && header.valueKeychainReference) value = credentialStore_->readCredential(*header.valueKeychainReference);
        if (!value || value->empty()) continue;
        if (header.isSecret) SecretRedactor::rememberSecret(*value);
        request.setValue(*value, name);
    }
}

base::Json AIProviderRequestBuilder::chatBody(const ChatCompletionRequest& request, const keelbase::AIProviderDescriptor& provider) const {
    base::Json messages = base::Json::array();
    if (hasSystemPrompt(request)) messages.push_back(message("system", *request.systemPrompt));
    messages.push_back(message("user", request.userText));
    base::Json body{{"model", request.modelID}, {"messages", std::move(messages)}};
    if (request.responseSchema && provider.supportsStructuredOutput) {
        const bool script = request.responseSchema->value == JSONSchema::scriptAutomationOutput().value;
        body["response_format"] = {{"type", "json_schema"},
                                   {"json_schema",
                                    {{"name", script ? "script_automation_result" : "transcription_result"},
                                     {"strict", true},
                                     {"schema", request.responseSchema->value.toJson()}}}};
    }
    if (request.reasoningEffort) {
        const std::string effort(base::rawValue(*request.reasoningEffort));
        if (provider.supportsReasoningEffort) body["reasoning_effort"] = effort;
        if (provider.supportsNestedReasoning)
            body["reasoning"] = {{"effort", effort}, {"exclude", request.excludeReasoningFromResponse.value_or(true)}};
    }
    return body;
}

base::Json AIProviderRequestBuilder::anthropicMessagesBody(const ChatCompletionRequest& request,
                                                           const keelbase::AIProviderConfiguration& configuration) const {
    base::Json body{{"model", request.modelID},
                    {"max_tokens", base::encode(configuration.maxTokens.value_or(4096))},
                    {"messages", base::Json::array({message("user", request.userText)})}};
    if (hasSystemPrompt(request)) body["system"] = *request.systemPrompt;
    return body;
}

}  // namespace sonatra
