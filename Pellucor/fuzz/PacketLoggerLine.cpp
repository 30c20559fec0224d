#include <pellucor/HexByteParser.h>
#include <pellucor/PacketLoggerLineParser.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pellucor::HexByteParser::parseBytes(text);
    pellucor::PacketLoggerLineParser{}.parseLine(text);
    if (const auto packet = pellucor::PacketLoggerLineParser{"AA:BB:CC:DD:EE:FF"}.parseLine(text))
        if (packet->payload.empty() || packet->sourceLine != text) __builtin_trap();
    return 0;
}
