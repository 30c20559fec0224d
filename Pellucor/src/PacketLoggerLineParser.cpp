#include <pellucor/PacketLoggerLineParser.h>

#include <pellucor/HexByteParser.h>

#include <base/Text.h>

#include <algorithm>

namespace pellucor {
namespace {

constexpr std::string_view direction = "RECV";
// Long lines hold a fixed-width head (time stamp, direction, address) before the bytes.
constexpr std::size_t headLength = 54;

char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// "RECV" has no case forms outside ASCII, so comparing ASCII letters is case-insensitive enough.
std::optional<std::size_t> findDirection(std::string_view line) {
    const auto found = std::search(line.begin(), line.end(), direction.begin(), direction.end(),
                                   [](char a, char b) { return asciiUpper(a) == b; });
    if (found == line.end()) return std::nullopt;
    return static_cast<std::size_t>(found - line.begin());
}

// The address as stored, exactly; a line of the all-zero address is every remote's.
bool addressMatches(const std::optional<std::string>& accepted, std::string_view line) {
    return !accepted || accepted->empty() || line.find(*accepted) != std::string_view::npos ||
           line.find(PacketLoggerLineParser::unknownAddress) != std::string_view::npos;
}

std::string_view payloadRegion(std::string_view line) {
    if (base::graphemeCount(line) > headLength) return line.substr(base::graphemePrefix(line, headLength).size());
    if (const auto at = findDirection(line)) return line.substr(*at + direction.size());
    return line;
}

}  // namespace

std::optional<PellucorPacket> PacketLoggerLineParser::parseLine(std::string_view line) const {
    if (!findDirection(line)) return std::nullopt;
    if (!addressMatches(acceptedRemoteAddress, line)) return std::nullopt;
    auto bytes = HexByteParser::parseBytes(payloadRegion(line));
    if (bytes.empty()) return std::nullopt;
    return PellucorPacket{std::move(bytes), std::string(line)};
}

}  // namespace pellucor
