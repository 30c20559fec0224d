/*
 * Supplies a shared placeholder route and turns a route into one line of text for diagnostics.
 */
#include <sonatra/runtime/ResolvedASRLanguageRoute.h>

#include "Joined.h"

namespace sonatra {
const ResolvedASRLanguageRoute& ResolvedASRLanguageRoute::unspecified() {
    // A function-local static is built once, on first use, even with several threads, so the
    // returned reference stays usable between calls.
    static const ResolvedASRLanguageRoute route{.providerID = "unspecified"};
    return route;
}

// The first five items are present in every summary, with "default" or "auto" standing in for an
// empty value, as in "model=default". The later ones appear only when set.
std::string ResolvedASRLanguageRoute::diagnosticSummary() const {
    std::vector<std::string> items{
        "provider=" + providerID,
        "model=" + modelID.value_or("default"),
        "transport=" + std::string(base::rawValue(transport)),
        "strategy=" + std::string(base::rawValue(strategy)),
        "selected=" + (selectedLanguageCodes.empty() ? std::string("auto") : detail::joined(selectedLanguageCodes, ",")),
    };
    if (providerLanguage) items.push_back("language=" + *providerLanguage);
    if (!providerLanguageHints.empty()) items.push_back("language_hints=" + detail::joined(providerLanguageHints, ","));
    if (!expectedLanguages.empty()) items.push_back("expected_languages=" + detail::joined(expectedLanguages, ","));
    if (effectivePostProcessingLanguage) items.push_back("cleanup_language=" + *effectivePostProcessingLanguage);
    if (!diagnostics.empty()) items.push_back("notes=" + detail::joined(diagnostics, "; "));
    return detail::joined(items, " | ");
}

}  // namespace sonatra
