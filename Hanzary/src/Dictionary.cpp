#include "Dictionary.h"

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

Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    reserve(entries.size());
    for (const auto& [key, value] : entries) insertOrAssign(key, value);
}

std::uint64_t Dictionary::extended(std::uint64_t hash, std::string_view bytes) {
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ull;
    }
    return hash;
}

void Dictionary::reserve(std::size_t entries) {
    entries_.reserve(entries);
    // A key and about one beginning of it per entry, the table at most half full.
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, entries * 4));
    if (used_ == 0 && slots_.size() < slots) slots_.assign(slots, Slot{});
    while (slots_.size() < slots) grow();
}

void Dictionary::insertOrAssign(std::string key, std::string value) {
    if (key.empty()) {
        // No run to look up; kept only as an entry.
        const auto same = std::find_if(entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.first.empty(); });
        if (same != entries_.end()) same->second = std::move(value);
        else entries_.emplace_back(std::move(key), std::move(value));
        return;
    }
    const auto entry = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
    const std::string_view added = entries_.back().first;
    std::uint64_t hash = emptyHash;
    std::size_t begin = 0;
    std::size_t characters = 0;
    std::uint32_t existing = freeSlot;
    forEachCharacterEnd(added, [&](std::size_t end) {
        hash = extended(hash, added.substr(begin, end - begin));
        begin = end;
        ++characters;
        Slot& slot = slotFor(hash, added.substr(0, end), entry);
        if (end < added.size() || slot.entry == entry) return;
        if (isKey(slot))
            existing = slot.entry;
        else
            slot.entry = entry;  // until now only the beginning of longer keys
    });
    maxKeyLength_ = std::max(maxKeyLength_, characters);
    if (existing == freeSlot) return;
    // The key was there: every run of it was too, so no slot names the new entry.
    entries_[existing].second = std::move(entries_.back().second);
    entries_.pop_back();
}

Dictionary::Slot& Dictionary::slotFor(std::uint64_t hash, std::string_view bytes, std::uint32_t entry) {
    if (2 * (used_ + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = spread(hash) & mask;; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (slot.entry == freeSlot) {
            slot = Slot{entry, static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(bytes.size())};
            ++used_;
            return slot;
        }
        if (holds(slot, hash, bytes)) return slot;
    }
}

void Dictionary::grow() {
    std::vector<Slot> old(std::max<std::size_t>(16, slots_.size() * 2));
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.entry == freeSlot) continue;
        std::size_t at = spread(extended(emptyHash, std::string_view(entries_[slot.entry].first).substr(0, slot.length))) & mask;
        while (slots_[at].entry != freeSlot) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

bool Dictionary::holds(const Slot& slot, std::uint64_t hash, std::string_view bytes) const {
    return slot.hashTag == static_cast<std::uint32_t>(hash) && slot.length == bytes.size() &&
           std::memcmp(entries_[slot.entry].first.data(), bytes.data(), bytes.size()) == 0;
}

Dictionary::Found Dictionary::find(std::uint64_t hash, std::string_view bytes) const {
    if (slots_.empty()) return {};
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = spread(hash) & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.entry == freeSlot) return {};
        if (holds(slot, hash, bytes)) return isKey(slot) ? Found{Probe::key, &entries_[slot.entry].second} : Found{Probe::prefix, nullptr};
    }
}

}  // namespace hanzary
