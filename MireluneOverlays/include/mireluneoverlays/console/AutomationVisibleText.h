#pragma once

#include <string>
#include <string_view>

namespace mireluneoverlays {

// The text with every character that could make it read differently from what it is (direction
// controls, zero-width characters, C0 and C1 controls but tab and line breaks) written as a
// visible escape, "\u{202E}". Ill-formed UTF-8 is shown as U+FFFD.
std::string visiblyEscaped(std::string_view text);

}  // namespace mireluneoverlays
