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
