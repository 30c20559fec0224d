#include <sonatra/llm/URLSessionAIModelDiscoveryClient.h>

#include <sonatra/llm/AIModelDiscoveryParser.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/runtime/SonatraProviderError.h>

#include "ProviderJson.h"

#include <base/Text.h>

#include <algorithm>
#include <set>

namespace sonatra {
namespace {

using keelbase::AIProviderAuthentication;

std::set<std::string> sensitiveRequestHeaderNames(const keelbase::AIProviderDescriptor& provider,
                                                  const keelbase::AIProviderConfiguration& configuration) {
    std::set<std::string> names{"authorization", "proxy-authorization"};
    if (provider.authentication == AIProviderAuthentication::anthropicAPIKey) names.insert("x-api-key");
    for (const auto& header : configuration.customHeaders) {
        if (!header.isSecret && !header.valueKeychainReference) continue;
        const std::string name = base::lowercased(base::trimmed(header.name));
        if (!name.empty()) names.insert(name);
    }
    return names;
}

// Sorted by name, case-insensitively in the user's locale, equal names in their given order.
std::vector<std::string> formattedHeaders(std::vector<HTTPHeader> headers, const std::set<std::string>& sensitiveHeaderNames) {
    std::ranges::stable_sort(headers, [](const HTTPHeader& a, const HTTPHeader& b) {
        return base::localizedCaseInsensitiveCompare(a.name, b.name) < 0;
    });
    std::vector<std::string> lines;
    for (const auto& header : headers) {
        if (sensitiveHeaderNames.contains(base::lowercased(header.name)))
            lines.push_back(header.name + ": [REDACTED]");
        else
            lines.push_back(SecretRedactor::redact(header.name + ": " + header.value));
    }
    return lines;
}

std::string joinedLines(const std::string& first, const std::vector<std::string>& lines) {
    std::string text = first;
    for (const auto& line : lines) text += "\n" + line;
    return text;
}

std::string formattedRequestHeaders(const URLRequest& request, const std::set<std::string>& sensitiveHeaderNames) {
    const std::string method = request.httpMethod.empty() ? "GET" : request.httpMethod;
    return joinedLines(method + " " + request.url.absoluteString(), formattedHeaders(request.headers, sensitiveHeaderNames));
}

// A provider's session cookies are as good as a key, so they are masked like one.
std::string formattedResponseHeaders(const URLResponse& response) {
    if (!response.isHTTP()) return SecretRedactor::redact(response.description());
    return joinedLines("HTTP " + std::to_string(*response.statusCode), formattedHeaders(response.headers, {"set-cookie"}));
}

std::string sonatraProviderDebugMessage(const std::exception& failure) {
    if (const auto* provider = dynamic_cast<const SonatraProviderError*>(&failure)) return provider->validationFailureMessage();
    return failure.what();
}

}  // namespace

QCoro::Task<std::vector<keelbase::AIModelReference>> URLSessionAIModelDiscoveryClient::discoverModels(
    const keelbase::AIProviderDescriptor& provider, const keelbase::AIProviderConfiguration& configuration) {
    // Read before the first suspension; the arguments need not outlive the call.
    const URLRequest request = requestBuilder_.modelDiscoveryRequest(provider, configuration);
    const std::string providerID = provider.id;
    const bool structuredOutput = provider.supportsStructuredOutput;
    auto exchange = session_.data(request);
    const HTTPResult reply = co_await std::move(exchange);
    if (!reply.response.isSuccess())
        throw SonatraProviderError::unsupportedProvider(detail::redactedText(reply.body).value_or("Model discovery failed"));
    co_return AIModelDiscoveryParser::parse(reply.body, providerID, structuredOutput);
}

QCoro::Task<keelbase::AIProviderModelDiscoveryDebugResult> URLSessionAIModelDiscoveryClient::discoverModelsWithDebugTrace(
    const keelbase::AIProviderDescriptor& provider, const keelbase::AIProviderConfiguration& configuration) {
    const URLRequest request = requestBuilder_.modelDiscoveryRequest(provider, configuration);
    const std::string providerID = provider.id;
    const bool structuredOutput = provider.supportsStructuredOutput;
    keelbase::AIProviderDebugHTTPExchange exchange;
    exchange.requestHeaders = formattedRequestHeaders(request, sensitiveRequestHeaderNames(provider, configuration));
    if (request.body) exchange.requestBody = detail::redactedText(*request.body);

    auto discovering = session_.data(request);
    const HTTPResult reply = co_await std::move(discovering);
    exchange.responseBody = detail::redactedText(reply.body);
    exchange.responseHeaders = formattedResponseHeaders(reply.response);
    if (!reply.response.isSuccess()) co_return {{}, exchange, exchange.responseBody.value_or("Model discovery failed")};
    try {
        co_return {AIModelDiscoveryParser::parse(reply.body, providerID, structuredOutput), exchange, std::nullopt};
    } catch (const std::exception& failure) {
        co_return {{}, exchange, SecretRedactor::redact(sonatraProviderDebugMessage(failure))};
    }
}

}  // namespace sonatra
