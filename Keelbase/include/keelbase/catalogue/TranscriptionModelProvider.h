#pragma once

#include <keelbase/catalogue/TranscriptionModelKind.h>

#include <base/Fields.h>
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

}  // namespace keelbase

template <>
struct base::Fields<keelbase::TranscriptionModelProvider> {
    using R = keelbase::TranscriptionModelProvider;
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"displayName", &R::displayName},
        Field{"kind", &R::kind},
    };
};
