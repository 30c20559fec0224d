#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pellucor {

// One packet read from a line of the packet logger's text output.
struct PellucorPacket {
    std::vector<std::uint8_t> payload;  // never empty in a packet the line parser made
    std::string sourceLine;             // the whole line, unchanged

    friend bool operator==(const PellucorPacket&, const PellucorPacket&) = default;
};

}  // namespace pellucor
