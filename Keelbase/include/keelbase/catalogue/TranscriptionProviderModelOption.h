#pragma once

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <string>

namespace keelbase {

// One model a cloud service offers, as the service names it in requests.
struct TranscriptionProviderModelOption {
    std::string id;
    std::string displayName;

    friend bool operator==(const TranscriptionProviderModelOption&, const TranscriptionProviderModelOption&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::TranscriptionProviderModelOption> {
    using R = keelbase::TranscriptionProviderModelOption;
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"displayName", &R::displayName},
    };
};
