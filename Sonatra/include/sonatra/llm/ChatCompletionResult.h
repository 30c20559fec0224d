/*
 * Holds one chat answer with its token counts and debug bodies, and declares its JSON form.
 */
#pragma once

#include <base/Fields.h>
#include <base/Json.h>

#include <cstdint>
#include <optional>
#include <string>

namespace sonatra {

// The answer of one chat-completion call, with the exchange's bodies already redacted.
struct ChatCompletionResult {
    std::string content;
    // None means no count is known, which is not equal to a count of 0.
    std::optional<std::int64_t> inputTokens;
    std::optional<std::int64_t> outputTokens;
    std::optional<std::string> rawRequestDebug;
    std::optional<std::string> rawResponseDebug;

    // Compares the debug bodies too, so equal answers with different traces are unequal.
    friend bool operator==(const ChatCompletionResult&, const ChatCompletionResult&) = default;
};

void to_json(base::Json& json, const ChatCompletionResult& result);
void from_json(const base::Json& json, ChatCompletionResult& result);

}  // namespace sonatra

template <>
struct base::Fields<sonatra::ChatCompletionResult> {
    using T = sonatra::ChatCompletionResult;
    // A new member joins the equality by itself but needs its own entry in this list.
    static constexpr std::tuple list{Field{"content", &T::content}, Field{"inputTokens", &T::inputTokens},
                                     Field{"outputTokens", &T::outputTokens}, Field{"rawRequestDebug", &T::rawRequestDebug},
                                     Field{"rawResponseDebug", &T::rawResponseDebug}};
};
