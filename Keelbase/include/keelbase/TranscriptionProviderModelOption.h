#pragma once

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

void to_json(base::Json& json, const TranscriptionProviderModelOption& option);
void from_json(const base::Json& json, TranscriptionProviderModelOption& option);

}  // namespace keelbase

template <>
struct std::hash<keelbase::TranscriptionProviderModelOption> {
    std::size_t operator()(const keelbase::TranscriptionProviderModelOption& option) const noexcept;
};
