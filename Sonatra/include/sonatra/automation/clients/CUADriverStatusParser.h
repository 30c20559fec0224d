#pragma once

#include <keelbase/automation/CUADriverStatus.h>

#include <base/Date.h>

#include <optional>
#include <string>
#include <string_view>

namespace sonatra {

// Turns what the computer-use driver prints about itself into its status.
namespace CUADriverStatusParser {

// The driver's doctor report; none when the bytes are not a JSON object.
std::optional<keelbase::CUADriverStatus> parseDoctorJSON(std::string_view report, const std::optional<std::string>& binaryPath,
                                                         base::Date now);
// The plain status text, secrets masked.
keelbase::CUADriverStatus parseText(std::string_view text, const std::optional<std::string>& binaryPath, base::Date now);

}  // namespace CUADriverStatusParser

}  // namespace sonatra
