#pragma once

// Numerals built from digits and place units (一万五千, 삼만오천), read by splitting at the
// largest unit: left × unit + right.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace normalith {

struct PlaceValueNumeral {
    std::span<const std::pair<std::string_view, double>> units;  // largest first
    std::optional<int> (*digitValue)(std::string_view character);
    std::span<const std::string_view> zeros;  // the characters that may lead a run of digits (一百零五)

    std::optional<double> unitValue(std::string_view character) const;
    bool holdsUnitFrom(const std::vector<std::string>& characters, double smallest) const;

    // The value of the characters, `lastUnit` being the unit just above them. With
    // `allowOmittedUnit` a lone digit after a unit is the next lower place. None where a piece
    // has no reading: digits side by side not led by a zero, a character that is no numeral,
    // or a part after a unit that is not smaller than it.
    std::optional<double> read(const std::vector<std::string>& characters, std::optional<double> lastUnit,
                               bool allowOmittedUnit) const;
};

}  // namespace normalith
