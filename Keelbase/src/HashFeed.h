#pragma once

// Builds one hash from a record's fields in declaration order, so equal values hash alike.
#include <base/RawValues.h>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace keelbase::detail {

class HashFeed {
public:
    template <class T>
    HashFeed& operator<<(const T& value) {
        if constexpr (std::is_floating_point_v<T>) {
            // Adding +0 turns -0 into 0, so the two equal zeros hash alike.
            mix(std::hash<double>{}(static_cast<double>(value) + 0.0));
        } else if constexpr (base::RawValueEnum<T>) {
            mix(std::hash<std::string_view>{}(base::rawValue(value)));
        } else if constexpr (IsOptional<T>::value) {
            mix(value.has_value() ? 1 : 0);
            if (value) *this << *value;
        } else if constexpr (IsVector<T>::value) {
            mix(value.size());
            for (const auto& element : value) *this << element;
        } else if constexpr (IsMap<T>::value) {
            // std::map iterates in key order, so the hash does not depend on insertion order.
            mix(value.size());
            for (const auto& [key, element] : value) *this << key << element;
        } else {
            mix(std::hash<T>{}(value));
        }
        return *this;
    }

    std::size_t value() const { return state_; }

private:
    template <class T> struct IsOptional : std::false_type {};
    template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
    template <class T> struct IsVector : std::false_type {};
    template <class T> struct IsVector<std::vector<T>> : std::true_type {};
    template <class T> struct IsMap : std::false_type {};
    template <class K, class V> struct IsMap<std::map<K, V>> : std::true_type {};

    void mix(std::size_t hash) { state_ ^= hash + 0x9e3779b97f4a7c15ULL + (state_ << 6) + (state_ >> 2); }

    std::size_t state_ = 0xcbf29ce484222325ULL;
};

}  // namespace keelbase::detail
