#pragma once

#include <base/RawValues.h>

namespace keelbase {

// State of one privacy permission an automation tool needs.
enum class CUAPermissionState { unknown, granted, missing };

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::CUAPermissionState> {
    using enum keelbase::CUAPermissionState;
    static constexpr base::RawCase<keelbase::CUAPermissionState> cases[] = {{unknown, "unknown"}, {granted, "granted"}, {missing, "missing"}};
};
