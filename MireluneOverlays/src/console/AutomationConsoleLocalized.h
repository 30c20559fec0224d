#pragma once

#include <base/Localizer.h>

#include <string>
#include <string_view>
#include <vector>

namespace mireluneoverlays {

// The console's inline texts are keys of this library's table, the English text being the key.
inline std::string consoleLocalized(std::string_view key) { return base::Localizer::string("MireluneOverlays", key); }

inline std::string consoleLocalized(std::string_view key, const std::vector<std::string>& arguments) {
    return base::formatLocalized(consoleLocalized(key), arguments);
}

}  // namespace mireluneoverlays
