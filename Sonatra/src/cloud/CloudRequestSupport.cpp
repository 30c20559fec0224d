#include "CloudRequestSupport.h"

#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/runtime/SonatraProviderError.h>

#include <base/Text.h>

#include <algorithm>
#include <array>
#include <charconv>

namespace sonatra::detail {

std::optional<std::string> nonEmptyCredential(const SonatraCredentialStore& store, const std::string& reference) {
    auto value = store.readCredential(reference);
    if (value && !value->empty()) {
        SecretRedactor::rememberSecret(*value);
        return value;
    }
    return std::nullopt;
}

std::string requiredAPIKey(const SonatraCredentialStore& store, const std::string& configurationID) {
    if (auto key = nonEmptyCredential(store, "provider." + configurationID + ".api-key")) return *key;
    throw SonatraProviderError::missingCredential();
}

std::vector<std::string> terms(const std::string& text, std::string_view separators) {
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find_first_of(separators, start), text.size());
        if (auto term = base::trimmed(std::string_view(text).substr(start, end - start)); !term.empty()) found.push_back(term);
        start = end + 1;
    }
    return found;
}

std::string temperatureText(double temperature) {
    std::array<char, 32> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), temperature);
    std::string text(buffer.data(), written.ptr);
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

namespace {

std::string percentEncoded(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return encoded;
}

}  // namespace

std::optional<base::URL> withQuery(const base::URL& url, const std::vector<std::pair<std::string, std::string>>& items) {
    std::string text = url.absoluteString();
    char separator = url.query() ? '&' : '?';
    for (const auto& [name, value] : items) {
        text += separator + percentEncoded(name) + "=" + percentEncoded(value);
        separator = '&';
    }
    return base::URL::parse(text);
}

URLRequest postRequest(base::URL url, std::vector<HTTPHeader> headers, base::Bytes body) {
    URLRequest request{std::move(url), "POST", std::move(headers), std::move(body)};
    request.timeoutInterval = platform::Duration(60);
    return request;
}

}  // namespace sonatra::detail
