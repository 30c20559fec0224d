/*
 * Defines one header of a provider template as plain data; AIProviderDescriptor keeps a list of
 * them in requiredHeaders.
 */
#pragma once

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <string>

namespace keelbase {

// A request header that a provider template sends with every request.
struct AIProviderHeaderTemplate {
    std::string id;
    std::string name;
    // Not optional, unlike the value in AIProviderCustomHeader, so one that was never set is an
    // empty string.
    std::string value;
    bool isSecret = false;

    friend bool operator==(const AIProviderHeaderTemplate&, const AIProviderHeaderTemplate&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::AIProviderHeaderTemplate> {
    using R = keelbase::AIProviderHeaderTemplate;
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"name", &R::name},
        Field{"value", &R::value},
        Field{"isSecret", &R::isSecret},
    };
};
