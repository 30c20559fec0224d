#pragma once

#include <base/Fields.h>
#include <base/Json.h>

#include <optional>
#include <string>

namespace sonatra {

// One live update of a realtime session.
struct TranscriptionPartialResult {
    std::string text;
    bool isFinal = false;
    std::optional<bool> isReplace;  // true: replaces everything so far; absent means false

    friend bool operator==(const TranscriptionPartialResult&, const TranscriptionPartialResult&) = default;
};

void to_json(base::Json& json, const TranscriptionPartialResult& result);
void from_json(const base::Json& json, TranscriptionPartialResult& result);

}  // namespace sonatra

template <>
struct base::Fields<sonatra::TranscriptionPartialResult> {
    using T = sonatra::TranscriptionPartialResult;
    static constexpr std::tuple list{Field{"text", &T::text}, Field{"isFinal", &T::isFinal}, Field{"isReplace", &T::isReplace}};
};
