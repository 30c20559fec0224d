#pragma once

// Builds one hash from a record's fields in declaration order, so equal values hash alike.
#include <base/ContainerTraits.h>
#include <base/RawValues.h>

#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>
#include <variant>

namespace base {

class HashFeed {
public:
    template <class T>
    HashFeed& operator<<(const T& value) {
        if constexpr (std::is_floating_point_v<T>) {
            // Adding +0 turns -0 into 0, so the two equal zeros hash alike.
            mix(std::hash<double>{}(static_cast<double>(value) + 0.0));
        } else if constexpr (base::RawValueEnum<T>) {
            mix(std::hash<std::string_view>{}(base::rawValue(value)));
        } else if constexpr (detail::IsOptional<T>::value) {
            mix(value.has_value() ? 1 : 0);
            if (value) *this << *value;
        } else if constexpr (detail::IsVector<T>::value) {
            mix(value.size());
            for (const auto& element : value) *this << element;
        } else if constexpr (detail::IsMap<T>::value) {
            // std::map iterates in key order, so the hash does not depend on insertion order.
            mix(value.size());
            for (const auto& [key, element] : value) *this << key << element;
        } else if constexpr (detail::IsVariant<T>::value) {
            mix(value.index());
            std::visit([this](const auto& alternative) { *this << alternative; }, value);
        } else if constexpr (std::is_empty_v<T>) {
            // A case without payload adds nothing beyond its index.
        } else {
            mix(std::hash<T>{}(value));
        }
        return *this;
    }

    std::size_t value() const { return state_; }

private:
    void mix(std::size_t hash) { state_ ^= hash + 0x9e3779b97f4a7c15ULL + (state_ << 6) + (state_ >> 2); }

    std::size_t state_ = 0xcbf29ce484222325ULL;
};

}  // namespace base
