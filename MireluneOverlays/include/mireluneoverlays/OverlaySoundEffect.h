#pragma once

#include <base/RawValues.h>

namespace mireluneoverlays {

// The feedback sounds of a voice request; each raw value names its WAV resource.
enum class OverlaySoundEffect { pop, cancel, ding };

}  // namespace mireluneoverlays

template <>
struct base::RawValues<mireluneoverlays::OverlaySoundEffect> {
    using enum mireluneoverlays::OverlaySoundEffect;
    static constexpr base::RawCase<mireluneoverlays::OverlaySoundEffect> cases[] = {{pop, "pop"}, {cancel, "cancel"}, {ding, "ding"}};
};
