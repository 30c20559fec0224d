#pragma once

#include <base/RawValues.h>

#include <cstddef>
#include <functional>
#include <string_view>

namespace keelbase {

// What a capture route is: the remote's microphone published as a virtual input device, or a
// microphone of the computer.
enum class AudioInputRouteKind { siriRemoteVirtualMicrophone, systemMicrophone };

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::AudioInputRouteKind> {
    using enum keelbase::AudioInputRouteKind;
    static constexpr base::RawCase<keelbase::AudioInputRouteKind> cases[] = {
        {siriRemoteVirtualMicrophone, "siriRemoteVirtualMicrophone"}, {systemMicrophone, "systemMicrophone"}};
};
