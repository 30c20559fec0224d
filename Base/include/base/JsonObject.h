#pragma once

// The object type of base::Json: keys stay in the order they were written (records encode in
// declaration order), and a hash index over the keys makes lookup and insertion constant time
// on average once an object grows past a handful of keys, so reading a document with a hundred
// thousand keys costs about as much as reading it into a sorted map.

#include <algorithm>
#include <bit>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace base {

namespace detail {

// Open-addressing table of positions into an object's entry vector. It stores no keys: a probe
// compares the key at the stored position, so the table is two words a key whatever its length.
class JsonKeyIndex {
public:
    bool empty() const { return slots_.empty(); }
    void clear() { slots_.clear(); }

    // The position of `key`, or npos; keyAt(position) gives the key stored there.
    template <class KeyAt>
    std::size_t find(std::string_view key, const KeyAt& keyAt) const {
        const std::uint32_t hash = hashOf(key);
        for (std::size_t slot = hash & mask(); slots_[slot].position != 0; slot = (slot + 1) & mask()) {
            const Slot& s = slots_[slot];
            if (s.hash == hash && keyAt(s.position - 1) == key) return s.position - 1;
        }
        return npos;
    }

    // Records a key that is not yet in the table.
    void insert(std::size_t position, std::string_view key) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        place({hashOf(key), static_cast<std::uint32_t>(position + 1)});
        ++count_;
    }

    template <class Keys>
    void rebuild(const Keys& keys) {
        slots_.assign(std::bit_ceil(std::max<std::size_t>(keys.size() * 2, 16)), Slot{});
        count_ = 0;
        for (std::size_t position = 0; position < keys.size(); ++position) insert(position, keys[position].first);
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t position = 0;  // one past the entry's index; 0 marks a free slot
    };

    static std::uint32_t hashOf(std::string_view key) {
        return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
    }
    std::size_t mask() const { return slots_.size() - 1; }

    void place(Slot entry) {
        std::size_t slot = entry.hash & mask();
        while (slots_[slot].position != 0) slot = (slot + 1) & mask();
        slots_[slot] = entry;
    }

    void grow() {
        std::vector<Slot> old(std::max<std::size_t>(slots_.size() * 2, 16));
        old.swap(slots_);
        for (const Slot& entry : old)
            if (entry.position != 0) place(entry);
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace detail

// The interface nlohmann::basic_json asks of its object type (that of std::map), over a vector
// of entries in insertion order. The last template parameters are those basic_json passes; the
// comparison of keys is equality, as for nlohmann::ordered_json.
template <class Key, class T, class IgnoredLess, class Allocator>
class JsonObject : private std::vector<std::pair<const Key, T>, Allocator> {
    using Container = std::vector<std::pair<const Key, T>, Allocator>;

public:
    using key_type = Key;
    using mapped_type = T;
    using value_type = typename Container::value_type;
    using size_type = typename Container::size_type;
    using iterator = typename Container::iterator;
    using const_iterator = typename Container::const_iterator;
    using key_compare = std::equal_to<>;
    using allocator_type = Allocator;

    JsonObject() = default;
    explicit JsonObject(const Allocator& allocator) : Container(allocator) {}
    template <class It>
    JsonObject(It first, It last, const Allocator& allocator = Allocator()) : Container(allocator) {
        insert(first, last);
    }
    JsonObject(std::initializer_list<value_type> entries, const Allocator& allocator = Allocator()) : Container(allocator) {
        insert(entries.begin(), entries.end());
    }

    using Container::begin;
    using Container::capacity;
    using Container::cbegin;
    using Container::cend;
    using Container::empty;
    using Container::end;
    using Container::max_size;
    using Container::size;

    template <std::convertible_to<std::string_view> K, class V>
    std::pair<iterator, bool> emplace(K&& key, V&& value) {
        if (auto found = find(key); found != end()) return {found, false};
        Container::emplace_back(std::forward<K>(key), std::forward<V>(value));
        noteAppended();
        return {std::prev(end()), true};
    }

    std::pair<iterator, bool> insert(const value_type& entry) { return emplace(entry.first, entry.second); }
    std::pair<iterator, bool> insert(value_type&& entry) { return emplace(entry.first, std::move(entry.second)); }
    template <std::input_iterator It>
    void insert(It first, It last) {
        for (; first != last; ++first) emplace(first->first, first->second);
    }

    template <std::convertible_to<std::string_view> K>
    T& operator[](K&& key) {
        return emplace(std::forward<K>(key), T{}).first->second;
    }
    template <std::convertible_to<std::string_view> K>
    const T& operator[](K&& key) const {
        return at(key);
    }

    template <std::convertible_to<std::string_view> K>
    T& at(const K& key) {
        return const_cast<T&>(std::as_const(*this).at(key));
    }
    template <std::convertible_to<std::string_view> K>
    const T& at(const K& key) const {
        const auto found = find(key);
        if (found == end()) throw std::out_of_range("key not found");
        return found->second;
    }

    template <std::convertible_to<std::string_view> K>
    iterator find(const K& key) {
        return begin() + static_cast<std::ptrdiff_t>(positionOf(key));
    }
    template <std::convertible_to<std::string_view> K>
    const_iterator find(const K& key) const {
        return begin() + static_cast<std::ptrdiff_t>(positionOf(key));
    }
    template <std::convertible_to<std::string_view> K>
    size_type count(const K& key) const {
        return find(key) == end() ? 0 : 1;
    }

    template <std::convertible_to<std::string_view> K>
    size_type erase(const K& key) {
        const auto found = find(key);
        if (found == end()) return 0;
        erase(found);
        return 1;
    }
    iterator erase(const_iterator position) { return erase(position, std::next(position)); }
    // Keys are const, so the entries after the gap are rebuilt in place rather than assigned.
    iterator erase(const_iterator first, const_iterator last) {
        const auto offset = first - cbegin();
        const auto removed = last - first;
        if (removed == 0) return begin() + offset;
        for (auto it = begin() + offset; it + removed != end(); ++it) {
            std::destroy_at(std::addressof(*it));
            std::construct_at(std::addressof(*it), std::move(*(it + removed)));
        }
        for (auto i = removed; i > 0; --i) Container::pop_back();
        reindex();
        return begin() + offset;
    }

    void clear() noexcept {
        Container::clear();
        index_.clear();
    }

    friend bool operator==(const JsonObject& a, const JsonObject& b) { return a.entries() == b.entries(); }
    friend auto operator<=>(const JsonObject& a, const JsonObject& b) { return a.entries() <=> b.entries(); }

private:
    // Below this size a scan is faster than hashing and the object carries no table.
    static constexpr size_type indexedFrom = 12;

    const Container& entries() const { return *this; }

    size_type positionOf(std::string_view key) const {
        if (!index_.empty()) {
            const auto position = index_.find(key, [this](size_type i) { return std::string_view(entries()[i].first); });
            return position == detail::JsonKeyIndex::npos ? size() : position;
        }
        const auto found = std::find_if(begin(), end(), [key](const value_type& entry) { return entry.first == key; });
        return static_cast<size_type>(found - begin());
    }

    void noteAppended() {
        if (!index_.empty())
            index_.insert(size() - 1, entries().back().first);
        else if (size() >= indexedFrom)
            index_.rebuild(entries());
    }

    void reindex() {
        if (size() >= indexedFrom)
            index_.rebuild(entries());
        else
            index_.clear();
    }

    detail::JsonKeyIndex index_;
};

}  // namespace base
