/*
 * Groups the answer text with the ids, timing, token counts and optional raw request and response
 * of one prompt run into a plain value, and pairs each member with a text name through
 * base::Fields.
 */
#pragma once

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace keelbase {

// What running one prompt over a transcript gave back, and how it was produced.
struct PromptPostProcessResult {
    std::string text;
    std::string providerID;
    std::string modelID;
    std::string promptID;
    std::int64_t elapsedMilliseconds = 0;
    // An absent count differs from 0: nullopt means that no number is held, and the two compare
    // unequal.
    std::optional<std::int64_t> inputTokens;
    std::optional<std::int64_t> outputTokens;
    std::optional<double> tokensPerSecond;
    std::optional<std::string> rawRequestDebug;
    std::optional<std::string> rawResponseDebug;

    // Timing and debug texts count too, so two runs with the same text but 800 and 900 elapsed
    // milliseconds are unequal.
    friend bool operator==(const PromptPostProcessResult&, const PromptPostProcessResult&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::PromptPostProcessResult> {
    using R = keelbase::PromptPostProcessResult;
    static constexpr std::tuple list{
        Field{"text", &R::text},
        Field{"providerID", &R::providerID},
        Field{"modelID", &R::modelID},
        Field{"promptID", &R::promptID},
        Field{"elapsedMilliseconds", &R::elapsedMilliseconds},
        Field{"inputTokens", &R::inputTokens},
        Field{"outputTokens", &R::outputTokens},
        Field{"tokensPerSecond", &R::tokensPerSecond},
        Field{"rawRequestDebug", &R::rawRequestDebug},
        Field{"rawResponseDebug", &R::rawResponseDebug},
    };
};
