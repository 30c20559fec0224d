// Cutting the tool's output into lines must not depend on where the pipe splits it.
#include <pellucor/PacketLoggerOutputLines.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t step = data[0] % 17 + 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    pellucor::PacketLoggerOutputLines whole;
    const auto expected = whole.append(text);

    pellucor::PacketLoggerOutputLines chunked;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size(); at += step)
        for (auto& line : chunked.append(text.substr(at, step))) lines.push_back(std::move(line));
    if (lines != expected || chunked.pendingBytes() != whole.pendingBytes()) std::abort();
    return 0;
}
