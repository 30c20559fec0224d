#include <sonatrasettings/aiproviders/AdvancedSettingsPopoverModel.h>

#include "AIProvidersPageContext.h"

#include <base/Text.h>

#include <algorithm>
#include <charconv>

namespace sonatrasettings::AdvancedSettingsPopoverModel {

using keelbase::AIProviderAuthentication;

Sections sections(const keelbase::AIProviderDescriptor& descriptor, const keelbase::AIProviderConfiguration& configuration) {
    Sections s;
    s.showsBaseURLOverride = !descriptor.allowsBaseURLEditing && descriptor.defaultBaseURL.has_value();
    if (s.showsBaseURLOverride) s.baseURLPlaceholder = descriptor.defaultBaseURL->absoluteString();
    s.isModelsPathEditable = descriptor.supportsModelDiscovery;
    if (s.isModelsPathEditable)
        s.modelsPathPlaceholder = descriptor.defaultModelsPath.value_or(aiproviderpage::localizedText("AIProviders.ModelListPathPlaceholder"));
    else
        s.modelsPathReadOnlyText = configuration.modelsPath.value_or(
            descriptor.defaultModelsPath.value_or(aiproviderpage::localizedText("AIProviders.ManualModelsOnlyValue")));
    s.showsMaxTokens = descriptor.authentication == AIProviderAuthentication::anthropicAPIKey;
    return s;
}

std::optional<std::string> modelsPathFromText(std::string_view text, const keelbase::AIProviderDescriptor& descriptor) {
    std::string trimmed = base::trimmed(text);
    if (trimmed.empty()) return descriptor.defaultModelsPath;
    return trimmed;
}

std::optional<std::int64_t> maxTokensFromText(std::string_view text) {
    const std::string trimmed = base::trimmed(text);
    std::string_view digits = trimmed;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    // Read with its sign, so the most negative value fits.
    const std::string signedDigits = (negative ? "-" : "") + std::string(digits);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value);
    if (error != std::errc() || end != signedDigits.data() + signedDigits.size()) return std::nullopt;
    return value;
}

std::string baseURLText(const keelbase::AIProviderConfiguration& configuration) {
    return configuration.baseURL ? configuration.baseURL->absoluteString() : std::string();
}

std::string maxTokensText(const keelbase::AIProviderConfiguration& configuration) {
    return configuration.maxTokens ? std::to_string(*configuration.maxTokens) : std::string();
}

}  // namespace sonatrasettings::AdvancedSettingsPopoverModel
