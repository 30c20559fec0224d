/*
 * Works out what the provider header shows as plain values, with no widgets involved: name, help
 * text, website, status line and refresh button. The functions keep no state of their own, so the
 * header calls them again on each refresh. statusLine builds on providerStatusMessage, and the
 * other functions stand alone.
 */
#include <sonatrasettings/aiproviders/AIProviderDetailHeaderModel.h>

#include "AIProvidersPageContext.h"

#include <array>
#include <utility>

namespace sonatrasettings::AIProviderDetailHeaderModel {

using keelbase::AIProviderValidationState;

std::string providerDisplayName(const keelbase::AIProviderDescriptor& descriptor,
                                const std::optional<keelbase::AIProviderConfiguration>& configuration) {
    // An override that is present but empty counts as none, so the header does not end up with a
    // blank name.
    if (configuration && configuration->displayNameOverride && !configuration->displayNameOverride->empty())
        return *configuration->displayNameOverride;
    return descriptor.displayName;
}

std::string displayNameHelp(const keelbase::AIProviderConfiguration& configuration) {
    return aiproviderpage::localizedText(configuration.displayNameOverride ? "Click to rename" : "Click to set a custom name");
}

std::optional<base::URL> providerWebsiteURL(std::string_view providerID) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> websites{{
        {"openai", "https://openai.com"},
        {"anthropic", "https://www.anthropic.com"},
        {"gemini", "https://ai.google.dev"},
        {"groq", "https://groq.com"},
        {"ollama", "https://ollama.com"},
        {"openrouter", "https://openrouter.ai"},
        {"deepseek", "https://www.deepseek.com"},
        {"cerebras", "https://www.cerebras.ai"},
        {"lm-studio", "https://lmstudio.ai"},
    }};
    // Ids must match exactly, upper and lower case included; an id not in the list gives no
    // address.
    for (const auto& [id, address] : websites)
        if (id == providerID) return base::URL::parse(std::string(address));
    return std::nullopt;
}

std::optional<std::string> providerStatusMessage(const AIProviderValidationState& state) {
    if (const auto* failed = std::get_if<AIProviderValidationState::Failed>(&state.value)) return failed->message;
    // This state may come without a message, and the fixed text then makes sure that it still
    // counts as a failure.
    if (const auto* unavailable = std::get_if<AIProviderValidationState::LocalServiceUnavailable>(&state.value))
        return unavailable->message.value_or("Local service unavailable");
    return std::nullopt;
}

StatusLine statusLine(const keelbase::AIProviderDescriptor& descriptor, const keelbase::AIProviderConfiguration& configuration,
                      const std::optional<std::string>& testRequestError) {
    StatusLine line;
    // An error from the test request goes before the result of the last validation.
    line.failureText = testRequestError ? testRequestError : providerStatusMessage(configuration.lastValidation);
    // A failure is shown instead of the chips, so their values are left as they are.
    if (line.failureText) return line;
    line.showsReadyDot = configuration.lastValidation.is<AIProviderValidationState::Ready>();
    // The arguments are strings, so the count is turned into text first: 12 discovered models fill
    // the placeholder with "12".
    line.modelCountText = aiproviderpage::localizedFormat("%lld models", {std::to_string(configuration.discoveredModels.size())});
    line.showsStructuredOutput = descriptor.supportsStructuredOutput;
    return line;
}

RefreshButtonState refreshButtonState(bool optionHeld, bool refreshing) {
    // Alt is tested first, so the button stays enabled and opens the debugger even during a
    // refresh. Without Alt, a running refresh gives an empty symbol, drawn as the spinner, and a
    // disabled button.
    if (optionHeld) return {"ladybug", true, true, aiproviderpage::localizedText("Open Model Debugger"), true};
    return {refreshing ? "" : "arrow.clockwise", false, !refreshing, aiproviderpage::localizedText("Refresh models list"), false};
}

}  // namespace sonatrasettings::AIProviderDetailHeaderModel
