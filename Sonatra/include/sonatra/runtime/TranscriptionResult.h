#pragma once

#include <base/Fields.h>
#include <base/Json.h>

#include <optional>
#include <string>

namespace sonatra {

struct ResolvedASRLanguageRoute;

// The final outcome of a transcription.
struct TranscriptionResult {
    std::string text;
    std::optional<double> confidence;
    std::optional<std::string> language;           // what the provider reported hearing
    std::optional<std::string> effectiveLanguage;  // what cleanup and rewriting assume
    std::optional<std::string> providerDiagnostics;

    // A copy with the effective language filled in (the result's own, else the reported one,
    // else the route's) and the route's summary added to the diagnostics once.
    TranscriptionResult applying(const ResolvedASRLanguageRoute& route) const;

    friend bool operator==(const TranscriptionResult&, const TranscriptionResult&) = default;
};

void to_json(base::Json& json, const TranscriptionResult& result);
void from_json(const base::Json& json, TranscriptionResult& result);

}  // namespace sonatra

template <>
struct base::Fields<sonatra::TranscriptionResult> {
    using T = sonatra::TranscriptionResult;
    static constexpr std::tuple list{Field{"text", &T::text}, Field{"confidence", &T::confidence}, Field{"language", &T::language},
                                     Field{"effectiveLanguage", &T::effectiveLanguage},
                                     Field{"providerDiagnostics", &T::providerDiagnostics}};
};
