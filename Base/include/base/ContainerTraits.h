/*
 * Compile-time flags that let encode, decode and HashFeed pick a branch with if constexpr. Each
 * matches by partial specialisation on the exact type, so a const type or a set with its own
 * comparator yields false.
 */
#pragma once

// Which standard container a type is, for the generic coders and hashers of Base.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace base::detail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsSet : std::false_type {};
template <class T> struct IsSet<std::set<T>> : std::true_type {};
template <class T> struct IsMap : std::false_type {};
template <class K, class V> struct IsMap<std::map<K, V>> : std::true_type {};
template <class T> struct IsVariant : std::false_type {};
template <class... T> struct IsVariant<std::variant<T...>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class T> struct IsStringMap<std::map<std::string, T>> : std::true_type {};
// Unordered maps count here but not in IsMap: encode sorts their keys first, whereas HashFeed
// relies on iteration in key order.
template <class T> struct IsStringMap<std::unordered_map<std::string, T>> : std::true_type {};

}  // namespace base::detail
