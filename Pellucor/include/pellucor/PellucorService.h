#pragma once

#include <pellucor/PellucorEvent.h>
#include <pellucor/PellucorSnapshot.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellucor {

// The transport's small entry point: recorded captures in one call, and its diagnostic summary.
struct PellucorService {
    // Every call starts from a fresh report parser.
    std::vector<PellucorEvent> decodeRecordedPacketLog(std::string_view text,
                                                       std::optional<std::string> acceptedRemoteAddress = std::nullopt) const;
    // The same constant values on every call.
    PellucorSnapshot makeSnapshot() const;
};

}  // namespace pellucor
