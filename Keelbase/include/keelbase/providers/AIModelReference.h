#pragma once

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace keelbase {

// One model of one configured provider. `providerID` is the owning configuration's `id` (older
// stored data may hold a template provider id; rebindModelOwnership repairs it).
struct AIModelReference {
    std::string id;
    std::string displayName;
    std::string providerID;
    bool supportsStructuredOutput = false;
    std::optional<std::int64_t> contextWindowTokens;

    friend bool operator==(const AIModelReference&, const AIModelReference&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::AIModelReference> {
    using R = keelbase::AIModelReference;
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"displayName", &R::displayName},
        Field{"providerID", &R::providerID},
        Field{"supportsStructuredOutput", &R::supportsStructuredOutput},
        Field{"contextWindowTokens", &R::contextWindowTokens},
    };
};
