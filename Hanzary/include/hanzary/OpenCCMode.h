#pragma once

#include <base/RawValues.h>

#include <cstddef>
#include <functional>
#include <string_view>

namespace hanzary {

// A conversion between Chinese script variants, in the order the picker lists them. The raw
// value names the mode's configuration and is what the settings store.
enum class OpenCCMode {
    none,
    hk2s,
    hk2t,
    jp2t,
    s2hk,
    s2hkFinance,
    s2t,
    s2tw,
    s2twp,
    t2hk,
    t2jp,
    t2s,
    t2tw,
    tw2s,
    tw2sp,
    tw2t,
};

// The picker's label: English, the same in every language of the interface.
std::string_view displayName(OpenCCMode mode);
// The mode's identity is its raw value.
std::string_view id(OpenCCMode mode);

}  // namespace hanzary

template <>
struct base::RawValues<hanzary::OpenCCMode> {
    using enum hanzary::OpenCCMode;
    static constexpr base::RawCase<hanzary::OpenCCMode> cases[] = {
        {none, "none"},
        {hk2s, "hk2s"},
        {hk2t, "hk2t"},
        {jp2t, "jp2t"},
        {s2hk, "s2hk"},
        {s2hkFinance, "s2hk-finance"},
        {s2t, "s2t"},
        {s2tw, "s2tw"},
        {s2twp, "s2twp"},
        {t2hk, "t2hk"},
        {t2jp, "t2jp"},
        {t2s, "t2s"},
        {t2tw, "t2tw"},
        {tw2s, "tw2s"},
        {tw2sp, "tw2sp"},
        {tw2t, "tw2t"},
    };
};
