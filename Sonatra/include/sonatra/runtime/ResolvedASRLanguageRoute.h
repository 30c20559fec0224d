#pragma once

#include <sonatra/runtime/ASRLanguageRoutingStrategy.h>

#include <keelbase/catalogue/ASRTranscriptionTransport.h>

#include <base/Fields.h>

#include <optional>
#include <string>
#include <vector>

namespace sonatra {

// How one provider, model and transport receives the user's recognition languages.
struct ResolvedASRLanguageRoute {
    std::string providerID;
    std::optional<std::string> modelID;  // absent: the provider's default model
    keelbase::ASRTranscriptionTransport transport = keelbase::ASRTranscriptionTransport::batch;
    ASRLanguageRoutingStrategy strategy = ASRLanguageRoutingStrategy::noLanguageInput;
    std::vector<std::string> selectedLanguageCodes;  // as the user wrote them; empty is automatic
    std::optional<std::string> providerLanguage;
    std::vector<std::string> providerLanguageHints;
    std::vector<std::string> expectedLanguages;
    std::optional<std::string> effectivePostProcessingLanguage;
    std::vector<std::string> diagnostics;

    // For requests bound to no user selection.
    static const ResolvedASRLanguageRoute& unspecified();

    // One line: "provider=… | model=… | transport=… | strategy=… | selected=…" and the parts
    // that are set.
    std::string diagnosticSummary() const;

    friend bool operator==(const ResolvedASRLanguageRoute&, const ResolvedASRLanguageRoute&) = default;
};

}  // namespace sonatra

template <>
struct base::Fields<sonatra::ResolvedASRLanguageRoute> {
    using T = sonatra::ResolvedASRLanguageRoute;
    static constexpr std::tuple list{Field{"providerID", &T::providerID},
                                     Field{"modelID", &T::modelID},
                                     Field{"transport", &T::transport},
                                     Field{"strategy", &T::strategy},
                                     Field{"selectedLanguageCodes", &T::selectedLanguageCodes},
                                     Field{"providerLanguage", &T::providerLanguage},
                                     Field{"providerLanguageHints", &T::providerLanguageHints},
                                     Field{"expectedLanguages", &T::expectedLanguages},
                                     Field{"effectivePostProcessingLanguage", &T::effectivePostProcessingLanguage},
                                     Field{"diagnostics", &T::diagnostics}};
};
