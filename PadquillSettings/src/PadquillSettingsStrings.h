#pragma once

#include <base/Localizer.h>

#include <string>
#include <string_view>
#include <vector>

namespace padquillsettings {

// A text of this library's table, its %@ filled in order when arguments are given.
inline std::string localized(std::string_view key, const std::vector<std::string>& arguments = {}) {
    const std::string text = base::Localizer::string("PadquillSettings", key);
    return arguments.empty() ? text : base::formatLocalized(text, arguments);
}

}  // namespace padquillsettings
