#pragma once

#include <base/RawValues.h>

namespace sonatra {

// How hard a reasoning model is asked to think; coded as its raw text.
enum class AIReasoningEffort { low, medium, high };

}  // namespace sonatra

template <>
struct base::RawValues<sonatra::AIReasoningEffort> {
    using enum sonatra::AIReasoningEffort;
    static constexpr base::RawCase<sonatra::AIReasoningEffort> cases[] = {{low, "low"}, {medium, "medium"}, {high, "high"}};
};
