#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pellucor {

// Cuts the tool's output, in whatever chunks the pipe delivers, into lines. Bytes after the last
// line feed wait for the next chunk, so a character split between two reads stays whole; each
// complete line is decoded as UTF-8 with ill-formed sequences replaced by U+FFFD.
class PacketLoggerOutputLines {
public:
    // The lines the chunk completes, without their line feeds, in order.
    std::vector<std::string> append(std::string_view chunk);
    const std::string& pendingBytes() const { return pending_; }
    void reset() { pending_.clear(); }

private:
    std::string pending_;
};

// The text with every ill-formed UTF-8 sequence replaced by U+FFFD.
std::string repairedUtf8(std::string_view bytes);

}  // namespace pellucor
