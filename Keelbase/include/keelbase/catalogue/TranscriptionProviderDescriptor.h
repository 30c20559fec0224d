#pragma once

#include <keelbase/catalogue/TranscriptionModelKind.h>
#include <keelbase/catalogue/TranscriptionProviderBackend.h>
#include <keelbase/catalogue/TranscriptionProviderOption.h>

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <string>
#include <vector>

namespace keelbase {

// One row of the speech provider catalogue. Settings and configurations refer to a row by `id`.
struct TranscriptionProviderDescriptor {
    std::string id;
    std::string name;
    std::string description;
    std::vector<std::string> supportedLanguages;  // "auto" marks automatic detection
    bool supportsTranslation = false;
    bool supportsRealtime = false;
    bool isRecommended = false;
    TranscriptionProviderBackend backend;
    std::vector<TranscriptionProviderOption> availableOptions;
    bool supportsDictionaryTerms = false;
    bool supportsDictionaryContext = false;

    TranscriptionModelKind kind() const {
        return backend.cloudProvider() ? TranscriptionModelKind::cloud : TranscriptionModelKind::local;
    }

    friend bool operator==(const TranscriptionProviderDescriptor&, const TranscriptionProviderDescriptor&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::TranscriptionProviderDescriptor> {
    using R = keelbase::TranscriptionProviderDescriptor;
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"name", &R::name},
        Field{"description", &R::description},
        Field{"supportedLanguages", &R::supportedLanguages},
        Field{"supportsTranslation", &R::supportsTranslation},
        Field{"supportsRealtime", &R::supportsRealtime},
        Field{"isRecommended", &R::isRecommended},
        Field{"backend", &R::backend},
        Field{"availableOptions", &R::availableOptions},
        Field{"supportsDictionaryTerms", &R::supportsDictionaryTerms},
        Field{"supportsDictionaryContext", &R::supportsDictionaryContext},
    };
};
