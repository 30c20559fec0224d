#pragma once

#include <base/Localizer.h>

#include <string>
#include <string_view>

namespace mirelunesettings {

// A text of this library's table.
inline std::string localized(std::string_view key) { return base::Localizer::string("MireluneSettings", key); }

}  // namespace mirelunesettings
