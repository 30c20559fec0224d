#pragma once

#include "Dictionary.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hanzary {

// The keys of one dictionary and every shorter run of characters that a key begins with, in one
// open-addressed table, so that a longest match grows its probe a character at a time and stops
// where no key goes on: a few probes at a position instead of one for every length up to the
// longest key. Keys are hashed incrementally (FNV-1a), so a longer probe costs only its new bytes.
// Holds views of the dictionary's keys and values: the dictionary must outlive it and keep its
// entries where they are (moving the map keeps them).
class KeyIndex {
public:
    explicit KeyIndex(const Dictionary& dictionary);

    static constexpr std::uint64_t emptyHash = 14695981039346656037ull;
    // The hash of a run of bytes, `bytes` appended to the run whose hash is `hash`.
    static std::uint64_t extended(std::uint64_t hash, std::string_view bytes);

    enum class Probe { absent, prefix, key };
    struct Found {
        Probe probe = Probe::absent;
        const std::string* value = nullptr;  // for a key
    };
    // What the run `bytes`, whose hash is `hash`, is in the dictionary.
    Found find(std::uint64_t hash, std::string_view bytes) const;

    // The longest key, in characters; 0 for an empty dictionary.
    std::size_t maxKeyLength() const { return maxKeyLength_; }

private:
    // A run is the first `length` bytes of the key of `entry`: the key itself when that is its
    // whole length, else only its beginning. Sixteen bytes, so that more of the table is in cache.
    struct Slot {
        const Dictionary::value_type* entry = nullptr;  // null for a free slot
        std::uint32_t hashTag = 0;  // the low bits of the hash, compared before the bytes
        std::uint32_t length = 0;
    };
    static bool holds(const Slot& slot, std::uint64_t hash, std::string_view bytes);
    // The run's slot, taken for `entry` when it is free or when the run is the whole key.
    void add(std::uint64_t hash, const Dictionary::value_type& entry, std::size_t length);
    void grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    std::size_t maxKeyLength_ = 0;
};

}  // namespace hanzary
