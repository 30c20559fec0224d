/*
 * Provides a shared placeholder route and a one-line summary of a route for diagnostics.
 */
#include <sonatra/ResolvedASRLanguageRoute.h>

namespace sonatra {
namespace {

// The separator goes before each part but the first, so three parts get two separators and an
// empty list gives empty text.
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += separator;
        text += parts[i];
    }
    return text;
}

}  // namespace

const ResolvedASRLanguageRoute& ResolvedASRLanguageRoute::unspecified() {
    // Built on the first call, which C++ makes thread-safe, and shared by later ones, so the
    // returned reference does not dangle.
    static const ResolvedASRLanguageRoute route{.providerID = "unspecified"};
    return route;
}

std::string ResolvedASRLanguageRoute::diagnosticSummary() const {
    // These five items are always present, with "default" or "auto" filling in for no value; those
    // below appear only when set.
    std::vector<std::string> items{
        "provider=" + providerID,
        "model=" + modelID.value_or("default"),
        "transport=" + std::string(base::rawValue(transport)),
        "strategy=" + std::string(base::rawValue(strategy)),
        "selected=" + (selectedLanguageCodes.empty() ? std::string("auto") : joined(selectedLanguageCodes, ",")),
    };
    if (providerLanguage) items.push_back("language=" + *providerLanguage);
    if (!providerLanguageHints.empty()) items.push_back("language_hints=" + joined(providerLanguageHints, ","));
    if (!expectedLanguages.empty()) items.push_back("expected_languages=" + joined(expectedLanguages, ","));
    if (effectivePostProcessingLanguage) items.push_back("cleanup_language=" + *effectivePostProcessingLanguage);
    if (!diagnostics.empty()) items.push_back("notes=" + joined(diagnostics, "; "));
    return joined(items, " | ");
}

}  // namespace sonatra
