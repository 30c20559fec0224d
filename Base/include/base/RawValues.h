#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace base {

template <class E>
struct RawCase {
    E value;
    std::string_view raw;
};

// Specialise for an enumeration with text raw values, listing its cases in declaration order:
//
//   template <> struct base::RawValues<keelbase::RemoteCommand> {
//       using enum keelbase::RemoteCommand;
//       static constexpr base::RawCase<keelbase::RemoteCommand> cases[] = {{up, "up"}, ...};
//   };
//
// Such an enumeration is then coded as its raw text by base::encode and base::decode.
template <class E>
struct RawValues;

template <class E>
concept RawValueEnum = requires { RawValues<E>::cases; };

template <RawValueEnum E>
constexpr std::string_view rawValue(E value) {
    for (const auto& entry : RawValues<E>::cases)
        if (entry.value == value) return entry.raw;
    return {};
}

// Exact and case-sensitive, as stored vocabularies need.
template <RawValueEnum E>
constexpr std::optional<E> fromRawValue(std::string_view raw) {
    for (const auto& entry : RawValues<E>::cases)
        if (entry.raw == raw) return entry.value;
    return std::nullopt;
}

// The raw values in case order, for readers that find a case by its name.
template <RawValueEnum E>
constexpr auto rawValueNames() {
    constexpr auto& cases = RawValues<E>::cases;
    std::array<std::string_view, std::size(cases)> names{};
    for (std::size_t index = 0; index < names.size(); ++index) names[index] = cases[index].raw;
    return names;
}

template <RawValueEnum E>
std::vector<E> allCases() {
    std::vector<E> cases;
    for (const auto& entry : RawValues<E>::cases) cases.push_back(entry.value);
    return cases;
}

}  // namespace base

// An enumeration with raw values hashes as its raw text, so values equal by raw value hash alike.
template <base::RawValueEnum E>
struct std::hash<E> {
    std::size_t operator()(E value) const noexcept { return std::hash<std::string_view>{}(base::rawValue(value)); }
};
