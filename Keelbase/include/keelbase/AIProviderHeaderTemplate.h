#pragma once

#include <base/Json.h>

#include <cstddef>
#include <string>

namespace keelbase {

// A request header that a provider template sends with every request.
struct AIProviderHeaderTemplate {
    std::string id;
    std::string name;
    std::string value;
    bool isSecret = false;

    friend bool operator==(const AIProviderHeaderTemplate&, const AIProviderHeaderTemplate&) = default;
};

void to_json(base::Json& json, const AIProviderHeaderTemplate& header);
void from_json(const base::Json& json, AIProviderHeaderTemplate& header);

}  // namespace keelbase

template <>
struct std::hash<keelbase::AIProviderHeaderTemplate> {
    std::size_t operator()(const keelbase::AIProviderHeaderTemplate& header) const noexcept;
};
