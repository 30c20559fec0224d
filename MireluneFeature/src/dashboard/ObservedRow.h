#pragma once

#include <functional>
#include <utility>

namespace mirelunefeature {

// A row of observable state that its owner keeps and signals, reached through the owner: its
// read, and where the reader may change it, its assignment and its change in place.
template <class T>
struct ObservedRow {
    std::function<const T&()> get;
    std::function<void(T)> set;
    std::function<void(const std::function<void(T&)>&)> modify;
};

// The row `name` of `owner` (a pointer to an object with the name's read, assignment and change in
// place), reached as an ObservedRow.
#define MIRELUNE_OBSERVED_ROW_OF(owner, type, name)                                                                       \
    ::mirelunefeature::ObservedRow<type> {                                                                                \
        [owner]() -> const type& { return owner->name(); }, [owner](type value) { owner->set_##name(std::move(value)); }, \
            [owner](const std::function<void(type&)>& change) { owner->modify_##name(change); }                          \
    }

}  // namespace mirelunefeature
