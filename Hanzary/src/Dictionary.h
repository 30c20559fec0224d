#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hanzary {

// Looks keys up by std::string_view, so probing a slice of the text allocates nothing.
struct DictionaryKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

// One text dictionary in memory: key to its first candidate. Keys are in NFC.
using Dictionary = std::unordered_map<std::string, std::string, DictionaryKeyHash, std::equal_to<>>;

}  // namespace hanzary
