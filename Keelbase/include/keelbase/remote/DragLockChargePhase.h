#pragma once

#include <base/RawValues.h>

#include <cstddef>
#include <functional>
#include <string_view>

namespace keelbase {

// The phases of the long press on the touch surface that engages drag lock.
enum class DragLockChargePhase {
    started,
    completed,  // drag lock is engaged
    cancelled,  // the press ended before the charge ran out
};

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::DragLockChargePhase> {
    using enum keelbase::DragLockChargePhase;
    static constexpr base::RawCase<keelbase::DragLockChargePhase> cases[] = {
        {started, "started"}, {completed, "completed"}, {cancelled, "cancelled"}};
};
