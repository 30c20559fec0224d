#pragma once

#include <keelbase/catalogue/TranscriptionProviderOptionType.h>
#include <keelbase/catalogue/TranscriptionProviderOptionValue.h>

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <optional>
#include <string>

namespace keelbase {

// A setting of a provider's own. `id` is the key of its value in a model configuration's
// option-value map; an option without a default has no entry in a fresh configuration.
struct TranscriptionProviderOption {
    std::string id;
    std::string label;
    std::string description;
    TranscriptionProviderOptionType valueType;
    std::optional<TranscriptionProviderOptionValue> defaultValue;

    friend bool operator==(const TranscriptionProviderOption&, const TranscriptionProviderOption&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::TranscriptionProviderOption> {
    using R = keelbase::TranscriptionProviderOption;
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"label", &R::label},
        Field{"description", &R::description},
        Field{"valueType", &R::valueType},
        Field{"defaultValue", &R::defaultValue},
    };
};
