#pragma once

#include <cstdint>
#include <string>

namespace base {

// A whole number for people, grouped as the current locale groups it: "120,000" in en_US,
// "120.000" in de_DE.
std::string formatInteger(std::int64_t value);
// Locale used for the grouping; "" returns to the process default. For tests.
void setNumberFormatLocale(const std::string& localeName);

}  // namespace base
