#pragma once

#include <base/Localizer.h>

#include <string>
#include <string_view>
#include <vector>

namespace sonatrasettings {

// A text of this library's table.
inline std::string localized(std::string_view key) { return base::Localizer::string("SonatraSettings", key); }

// A format of this library's table with each %@ filled in order.
inline std::string localizedFormat(std::string_view key, const std::vector<std::string>& arguments) {
    return base::formatLocalized(localized(key), arguments);
}

}  // namespace sonatrasettings
