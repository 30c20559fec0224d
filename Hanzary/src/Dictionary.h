#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hanzary {

// One text dictionary in memory: each key (in NFC) to its first candidate. Its keys, and every
// shorter run of characters that a key begins with, sit in one open-addressed table, so that a
// longest match grows its probe a character at a time and stops where no key goes on: a few
// probes at a position instead of one for every length up to the longest key. Runs are hashed
// incrementally (FNV-1a), so a longer probe costs only its new bytes.
class Dictionary {
public:
    using Entry = std::pair<std::string, std::string>;

    Dictionary() = default;
    // Later entries replace earlier ones with the same key.
    Dictionary(std::initializer_list<Entry> entries);

    // Room for this many entries without growing the table.
    void reserve(std::size_t entries);
    // Adds the entry; a key that is there already takes the new value.
    void insertOrAssign(std::string key, std::string value);

    std::size_t size() const { return entries_.size(); }
    // The entries in the order their keys first came.
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    // The longest key, in characters; 0 for an empty dictionary.
    std::size_t maxKeyLength() const { return maxKeyLength_; }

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

private:
    static constexpr std::uint32_t freeSlot = UINT32_MAX;
    // A run is the first `length` bytes of the key of entry `entry`: that key itself when it is
    // its whole length, else only its beginning. Twelve bytes, so that more of the table is in cache.
    struct Slot {
        std::uint32_t entry = freeSlot;
        std::uint32_t hashTag = 0;  // the low bits of the hash, compared before the bytes
        std::uint32_t length = 0;
    };
    bool holds(const Slot& slot, std::uint64_t hash, std::string_view bytes) const;
    bool isKey(const Slot& slot) const { return slot.length == entries_[slot.entry].first.size(); }
    // The slot of the run, taken for `entry` when it is free.
    Slot& slotFor(std::uint64_t hash, std::string_view bytes, std::uint32_t entry);
    void grow();

    std::vector<Entry> entries_;
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    std::size_t maxKeyLength_ = 0;
};

}  // namespace hanzary
