#pragma once

#include <base/RawValues.h>

namespace keelbase {

// Recognition of a finished recording, or streaming recognition while the user speaks.
enum class ASRTranscriptionTransport { batch, realtime };

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::ASRTranscriptionTransport> {
    using enum keelbase::ASRTranscriptionTransport;
    static constexpr base::RawCase<keelbase::ASRTranscriptionTransport> cases[] = {{batch, "batch"}, {realtime, "realtime"}};
};
