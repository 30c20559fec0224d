#pragma once

#include <base/RawValues.h>

#include <cstddef>
#include <functional>
#include <string_view>

namespace pellucor {

enum class RemoteButtonPhase { pressed, released };

}  // namespace pellucor

template <>
struct base::RawValues<pellucor::RemoteButtonPhase> {
    using enum pellucor::RemoteButtonPhase;
    static constexpr base::RawCase<pellucor::RemoteButtonPhase> cases[] = {{pressed, "pressed"}, {released, "released"}};
};

template <>
struct std::hash<pellucor::RemoteButtonPhase> {
    std::size_t operator()(pellucor::RemoteButtonPhase phase) const noexcept {
        return std::hash<std::string_view>{}(base::rawValue(phase));
    }
};
