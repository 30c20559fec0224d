#pragma once

#include <base/Json.h>

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// A 128-bit identifier. Text and JSON form: 36 characters, hyphenated, upper-case hexadecimal.
struct UUID {
    std::array<std::uint8_t, 16> bytes{};

    static UUID random();  // version 4
    // Accepts either letter case; anything but the 8-4-4-4-12 hexadecimal form gives none.
    static std::optional<UUID> fromString(std::string_view text);
    std::string uuidString() const;

    friend bool operator==(const UUID&, const UUID&) = default;
    friend auto operator<=>(const UUID&, const UUID&) = default;  // unsigned byte order
};

void to_json(Json& json, const UUID& uuid);
void from_json(const Json& json, UUID& uuid);

}  // namespace base

template <>
struct std::hash<base::UUID> {
    std::size_t operator()(const base::UUID& uuid) const noexcept;
};
