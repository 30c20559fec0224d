#pragma once

#include <functional>

namespace mirelunefeature {

// A row of observable state that its owner keeps and signals, reached through the owner: its
// read, and where the reader may change it, its assignment and its change in place.
template <class T>
struct ObservedRow {
    std::function<const T&()> get;
    std::function<void(T)> set;
    std::function<void(const std::function<void(T&)>&)> modify;
};

}  // namespace mirelunefeature
