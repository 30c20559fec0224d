#pragma once

#include <pellucor/PellucorPacket.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellucor {

// Picks the packets received from the wanted remote out of the packet logger's text lines. A
// packet line names "RECV" (in any letter case) and the remote's address (or the all-zero
// address); its bytes are the two-digit hexadecimal numbers behind a 54-character head in a long
// line, or behind "RECV" in a shorter one. Characters are user-perceived characters.
struct PacketLoggerLineParser {
    // A line with this address is accepted whatever address is wanted.
    static constexpr std::string_view unknownAddress = "00:00:00:00:00:00";

    // As the tool writes it, compared exactly; absent or empty: every device.
    std::optional<std::string> acceptedRemoteAddress;

    // `line` comes without its line break.
    std::optional<PellucorPacket> parseLine(std::string_view line) const;

    template <class Lines>
    std::vector<PellucorPacket> parseLines(const Lines& lines) const {
        std::vector<PellucorPacket> packets;
        for (const auto& line : lines)
            if (auto packet = parseLine(line)) packets.push_back(std::move(*packet));
        return packets;
    }

    friend bool operator==(const PacketLoggerLineParser&, const PacketLoggerLineParser&) = default;
};

}  // namespace pellucor
