#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace mirelunefeature {

// One observable stored value of the dashboard. `assign` stores the value and tells whether it
// differed from the stored one; values compare with ==, and shared objects by identity, which
// their pointer's == already is. Reads register nothing: notification is the owner's signal.
template <class T>
class Observed {
public:
    Observed() = default;
    explicit Observed(T initial) : value_(std::move(initial)) {}

    const T& get() const { return value_; }

    // True when the new value differs from the old one (always true when `compares` is false).
    bool assign(T value, bool compares = true) {
        const bool changed = !compares || !(value_ == value);
        value_ = std::move(value);
        return changed;
    }

    // The stored value, to change in place; whoever calls this signals afterwards.
    T& mutableValue() { return value_; }

private:
    T value_{};
};

}  // namespace mirelunefeature
