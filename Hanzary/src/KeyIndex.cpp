#include "KeyIndex.h"

#include "TextCharacters.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace hanzary {
namespace {

// Spreads FNV's low bits, which the table's mask keeps (the finaliser of MurmurHash3).
std::size_t spread(std::uint64_t hash) {
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ull;
    hash ^= hash >> 33;
    return static_cast<std::size_t>(hash);
}

}  // namespace

std::uint64_t KeyIndex::extended(std::uint64_t hash, std::string_view bytes) {
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ull;
    }
    return hash;
}

KeyIndex::KeyIndex(const Dictionary& dictionary) {
    // A key and about one beginning of it per entry, the table at most half full.
    slots_.resize(std::bit_ceil(std::max<std::size_t>(16, dictionary.size() * 4)));
    std::vector<std::size_t> boundaries;
    for (const auto& entry : dictionary) {
        const std::string_view key = entry.first;
        characterBoundaries(key, boundaries);
        maxKeyLength_ = std::max(maxKeyLength_, boundaries.size() - 1);
        std::uint64_t hash = emptyHash;
        for (std::size_t i = 1; i < boundaries.size(); ++i) {
            hash = extended(hash, key.substr(boundaries[i - 1], boundaries[i] - boundaries[i - 1]));
            add(hash, entry, boundaries[i]);
        }
    }
}

void KeyIndex::add(std::uint64_t hash, const Dictionary::value_type& entry, std::size_t length) {
    if (2 * (used_ + 1) > slots_.size()) grow();
    const std::string_view bytes = std::string_view(entry.first).substr(0, length);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = spread(hash) & mask;; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (!slot.entry) {
            slot = Slot{&entry, static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(length)};
            ++used_;
            return;
        }
        if (holds(slot, hash, bytes)) {
            if (length == entry.first.size()) slot.entry = &entry;
            return;
        }
    }
}

void KeyIndex::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.entry) continue;
        std::size_t at = spread(extended(emptyHash, std::string_view(slot.entry->first).substr(0, slot.length))) & mask;
        while (slots_[at].entry) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

bool KeyIndex::holds(const Slot& slot, std::uint64_t hash, std::string_view bytes) {
    return slot.hashTag == static_cast<std::uint32_t>(hash) && slot.length == bytes.size() &&
           std::memcmp(slot.entry->first.data(), bytes.data(), bytes.size()) == 0;
}

KeyIndex::Found KeyIndex::find(std::uint64_t hash, std::string_view bytes) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = spread(hash) & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (!slot.entry) return {};
        if (holds(slot, hash, bytes)) {
            if (slot.length == slot.entry->first.size()) return {Probe::key, &slot.entry->second};
            return {Probe::prefix, nullptr};
        }
    }
}

}  // namespace hanzary
