#pragma once

#include <pellucor/PacketLoggerLineParser.h>
#include <pellucor/PellucorEvent.h>
#include <pellucor/SiriRemoteReportParser.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellucor {

// Replays a saved packet-logger capture into remote events, as the live capture would. The
// report parser lives as long as the decoder, so a capture may be decoded in pieces; a frame
// still pending after the last line is not part of any result. Not for two threads at once.
class RecordedRemoteCaptureDecoder {
public:
    explicit RecordedRemoteCaptureDecoder(std::optional<std::string> acceptedRemoteAddress = std::nullopt)
        : lineParser_{std::move(acceptedRemoteAddress)} {}

    std::vector<PellucorEvent> decode(std::string_view text);

    template <class Lines>
    std::vector<PellucorEvent> decodeLines(const Lines& lines) {
        std::vector<PellucorEvent> events;
        for (const auto& line : lines) ingestLine(line, events);
        return events;
    }

    const PacketLoggerLineParser& lineParser() const { return lineParser_; }

private:
    void ingestLine(std::string_view line, std::vector<PellucorEvent>& events);

    const PacketLoggerLineParser lineParser_;
    SiriRemoteReportParser reportParser_;
};

}  // namespace pellucor
