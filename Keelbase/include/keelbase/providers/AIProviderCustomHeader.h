#pragma once

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <optional>
#include <string>

namespace keelbase {

// A request header the user added to a configuration. A secret value never lives here: the
// record holds only the keychain reference under which it is stored.
struct AIProviderCustomHeader {
    std::string id;
    std::string name;
    std::optional<std::string> valueKeychainReference;
    std::optional<std::string> nonSecretValue;
    bool isSecret = false;

    friend bool operator==(const AIProviderCustomHeader&, const AIProviderCustomHeader&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::AIProviderCustomHeader> {
    using R = keelbase::AIProviderCustomHeader;
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"name", &R::name},
        Field{"valueKeychainReference", &R::valueKeychainReference},
        Field{"nonSecretValue", &R::nonSecretValue},
        Field{"isSecret", &R::isSecret},
    };
};
