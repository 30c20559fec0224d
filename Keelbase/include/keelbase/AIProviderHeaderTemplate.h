/*
 * Describes one templated request header as a plain comparable value, with JSON conversion and a
 * compile-time list that ties field names to members.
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
    std::string value;
    // Defaults to false, so a secret header has to be marked explicitly.
    bool isSecret = false;

    friend bool operator==(const AIProviderHeaderTemplate&, const AIProviderHeaderTemplate&) = default;
};

void to_json(base::Json& json, const AIProviderHeaderTemplate& header);
void from_json(const base::Json& json, AIProviderHeaderTemplate& header);

}  // namespace keelbase

template <>
struct base::Fields<keelbase::AIProviderHeaderTemplate> {
    using R = keelbase::AIProviderHeaderTemplate;
    // A new member needs an entry here as well; the defaulted equality picks it up by itself.
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"name", &R::name},
        Field{"value", &R::value},
        Field{"isSecret", &R::isSecret},
    };
};
