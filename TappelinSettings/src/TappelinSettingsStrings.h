#pragma once

#include <base/Localizer.h>

#include <string>
#include <string_view>
#include <vector>

namespace tappelinsettings {

// A text of this library's table, its %@ and %lld filled in order when arguments are given.
inline std::string localized(std::string_view key, const std::vector<std::string>& arguments = {}) {
    const std::string text = base::Localizer::string("TappelinSettings", key);
    return arguments.empty() ? text : base::formatLocalized(text, arguments);
}

}  // namespace tappelinsettings
