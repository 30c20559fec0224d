/*
 * Names one speech provider as a plain value that can be compared, hashed and converted to and
 * from JSON.
 */
#pragma once

#include <keelbase/TranscriptionModelKind.h>

#include <base/Json.h>

#include <cstddef>
#include <string>

namespace keelbase {

// A speech provider named by identifier, display name and kind.
struct TranscriptionModelProvider {
    std::string id;
    std::string displayName;
    TranscriptionModelKind kind = TranscriptionModelKind::local;

    friend bool operator==(const TranscriptionModelProvider&, const TranscriptionModelProvider&) = default;
};

void to_json(base::Json& json, const TranscriptionModelProvider& provider);
void from_json(const base::Json& json, TranscriptionModelProvider& provider);

}  // namespace keelbase

template <>
struct std::hash<keelbase::TranscriptionModelProvider> {
    // Equal providers must give equal hashes, so only the fields that operator== compares may feed
    // this.
    std::size_t operator()(const keelbase::TranscriptionModelProvider& provider) const noexcept;
};
