#pragma once

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace keyvarn {

// Which physical key of each modifier pair is down: left or right Shift, Control, Option,
// Command. A set of bits over a signed raw value; bits outside the eight known ones are kept
// as they are, because stored shortcuts may carry them.
struct SidedModifierFlags {
    std::int64_t rawValue = 0;

    constexpr SidedModifierFlags() = default;
    constexpr explicit SidedModifierFlags(std::int64_t raw) : rawValue(raw) {}

    static const SidedModifierFlags leftShift;
    static const SidedModifierFlags rightShift;
    static const SidedModifierFlags leftControl;
    static const SidedModifierFlags rightControl;
    static const SidedModifierFlags leftOption;
    static const SidedModifierFlags rightOption;
    static const SidedModifierFlags leftCommand;
    static const SidedModifierFlags rightCommand;
    static const SidedModifierFlags allShift;
    static const SidedModifierFlags allControl;
    static const SidedModifierFlags allOption;
    static const SidedModifierFlags allCommand;

    // Set operations on the raw value.
    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr bool contains(SidedModifierFlags member) const { return (rawValue & member.rawValue) == member.rawValue; }
    constexpr bool isSubset(SidedModifierFlags of) const { return (rawValue & ~of.rawValue) == 0; }
    constexpr bool isSuperset(SidedModifierFlags of) const { return of.isSubset(*this); }
    constexpr SidedModifierFlags unionWith(SidedModifierFlags other) const { return SidedModifierFlags(rawValue | other.rawValue); }
    constexpr SidedModifierFlags intersection(SidedModifierFlags other) const { return SidedModifierFlags(rawValue & other.rawValue); }
    constexpr SidedModifierFlags subtracting(SidedModifierFlags other) const { return SidedModifierFlags(rawValue & ~other.rawValue); }
    friend constexpr SidedModifierFlags operator|(SidedModifierFlags a, SidedModifierFlags b) { return a.unionWith(b); }
    friend constexpr SidedModifierFlags operator&(SidedModifierFlags a, SidedModifierFlags b) { return a.intersection(b); }
    friend constexpr SidedModifierFlags operator-(SidedModifierFlags a, SidedModifierFlags b) { return a.subtracting(b); }
    friend constexpr bool operator==(SidedModifierFlags, SidedModifierFlags) = default;

    // The side bits found in the device-dependent low bits of a key event's flags.
    static SidedModifierFlags from(std::uint64_t eventFlags);

    // Keeps only the pairs whose modifier is present in the given key-event flags. The
    // function key has no sides, so it keeps nothing.
    SidedModifierFlags filtered(std::uint64_t by) const;

    // The side bit of a modifier key code (54 to 62, Caps Lock excepted); none for any other.
    static std::optional<SidedModifierFlags> sidedFlag(std::uint16_t keyCode);

    // The modifier keys that are down now, as the hardware sees them, filtered by `filteredBy`.
    static SidedModifierFlags snapshotFromCurrentKeyState(std::uint64_t filteredBy);

    // The set with the side bit of a modifier key flipped, or set and cleared; any other key
    // code gives the set unchanged.
    static SidedModifierFlags toggled(SidedModifierFlags from, std::uint16_t keyCode);
    static SidedModifierFlags updating(SidedModifierFlags from, std::uint16_t keyCode, bool isPressed);

    // True when every shift, control, option and command in the given flags has at least one
    // of its two sides in the set; function needs no side.
    bool matches(std::uint64_t requiredModifiers) const;
};

inline constexpr SidedModifierFlags SidedModifierFlags::leftShift{1};
inline constexpr SidedModifierFlags SidedModifierFlags::rightShift{2};
inline constexpr SidedModifierFlags SidedModifierFlags::leftControl{4};
inline constexpr SidedModifierFlags SidedModifierFlags::rightControl{8};
inline constexpr SidedModifierFlags SidedModifierFlags::leftOption{16};
inline constexpr SidedModifierFlags SidedModifierFlags::rightOption{32};
inline constexpr SidedModifierFlags SidedModifierFlags::leftCommand{64};
inline constexpr SidedModifierFlags SidedModifierFlags::rightCommand{128};
inline constexpr SidedModifierFlags SidedModifierFlags::allShift{3};
inline constexpr SidedModifierFlags SidedModifierFlags::allControl{12};
inline constexpr SidedModifierFlags SidedModifierFlags::allOption{48};
inline constexpr SidedModifierFlags SidedModifierFlags::allCommand{192};

// A bare JSON integer: the raw value.
void to_json(base::Json& json, const SidedModifierFlags& flags);
void from_json(const base::Json& json, SidedModifierFlags& flags);

}  // namespace keyvarn

template <>
struct base::Fields<keyvarn::SidedModifierFlags> {
    static constexpr std::tuple list{Field{"rawValue", &keyvarn::SidedModifierFlags::rawValue}};
};
