#pragma once

// Hashing of records over their fields in declaration order.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace keelbase::detail {

class Hasher {
public:
    template <class T>
    Hasher& add(const T& value) {
        if constexpr (std::is_enum_v<T>) {
            mix(std::hash<std::underlying_type_t<T>>{}(static_cast<std::underlying_type_t<T>>(value)));
        } else {
            mix(std::hash<T>{}(value));
        }
        return *this;
    }

    // An absent value hashes as a marker that no present value can produce on its own.
    template <class T>
    Hasher& add(const std::optional<T>& value) {
        mix(value ? 1u : 0u);
        if (value) add(*value);
        return *this;
    }

    template <class T>
    Hasher& add(const std::vector<T>& values) {
        mix(values.size());
        for (const auto& value : values) add(value);
        return *this;
    }

    template <class T>
    Hasher& add(const std::set<T>& values) {
        mix(values.size());
        for (const auto& value : values) add(value);
        return *this;
    }

    template <class K, class V>
    Hasher& add(const std::map<K, V>& values) {
        mix(values.size());
        for (const auto& [key, value] : values) add(key).add(value);
        return *this;
    }

    std::size_t value() const { return seed_; }

private:
    void mix(std::size_t hash) { seed_ ^= hash + 0x9e3779b97f4a7c15ULL + (seed_ << 6) + (seed_ >> 2); }
    std::size_t seed_ = 0;
};

}  // namespace keelbase::detail
