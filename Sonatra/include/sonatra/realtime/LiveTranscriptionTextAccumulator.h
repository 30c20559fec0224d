#pragma once

#include <sonatra/runtime/TranscriptionPartialResult.h>

#include <string>

namespace sonatra {

// The live text of one realtime session: what the service finalised and its current interim
// hypothesis. Owned by one session, which applies updates one at a time.
struct LiveTranscriptionTextAccumulator {
    std::string committedText;
    std::string tentativeText;

    // Applies one update and returns the display text.
    std::string ingest(const TranscriptionPartialResult& partial);
    std::string displayText() const;
    void reset();

    friend bool operator==(const LiveTranscriptionTextAccumulator&, const LiveTranscriptionTextAccumulator&) = default;
};

}  // namespace sonatra
