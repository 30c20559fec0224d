#pragma once

#include <base/RawValues.h>

namespace keelbase {

// Whether a provider runs on this machine or is reached as a cloud service.
enum class TranscriptionModelKind { local, cloud };

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::TranscriptionModelKind> {
    using enum keelbase::TranscriptionModelKind;
    static constexpr base::RawCase<keelbase::TranscriptionModelKind> cases[] = {{local, "local"}, {cloud, "cloud"}};
};
