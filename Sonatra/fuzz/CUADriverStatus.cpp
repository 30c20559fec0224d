// The driver's status output is outside input: both parsers take any bytes without crashing.
#include <sonatra/automation/clients/CUADriverStatusParser.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const base::Date now = base::Date::fromUnixSeconds(0);
    sonatra::CUADriverStatusParser::parseDoctorJSON(text, std::nullopt, now);
    sonatra::CUADriverStatusParser::parseText(text, "/bin/cua-driver", now);
    return 0;
}
