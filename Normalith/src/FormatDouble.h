#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace normalith {

// The value as a 64-bit integer when it is whole and in range; none for a fraction, a
// non-finite value or a magnitude of 2^63 or more (where the conversion is undefined).
std::optional<std::int64_t> exactInteger(double value);

// A whole value as an integer ("15000", "0" for -0.0), any other value as its shortest
// round-trip text ("3.5", "0.0001", "1e-05"). None where a whole value is out of exactInteger's range.
std::optional<std::string> formatDouble(double value);

// A whole value in decimal, zero-padded to at least `minimumDigits`; none where exactInteger gives none.
std::optional<std::string> formatInteger(double value, int minimumDigits = 1);

}  // namespace normalith
