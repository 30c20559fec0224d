#pragma once

#include <string>
#include <string_view>

namespace sondrift {

// A text of this library's string table.
std::string localized(std::string_view key);

}  // namespace sondrift
