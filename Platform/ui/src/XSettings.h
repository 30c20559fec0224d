#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::ui {

// An integer setting of the running XSETTINGS manager of $DISPLAY's first screen; none when no
// manager runs, the display cannot be opened, or the setting is missing or not an integer.
std::optional<std::int32_t> xsettingsInteger(std::string_view name);

// The integer `name` in an _XSETTINGS_SETTINGS property value; none when absent or malformed.
std::optional<std::int32_t> xsettingsIntegerIn(const std::vector<std::uint8_t>& property, std::string_view name);

}  // namespace platform::ui
