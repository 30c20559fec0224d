#pragma once

#include <functional>
#include <utility>

namespace platform::ui {

// A value a control reads and writes without owning it: a getter and a setter.
template <class T>
struct Binding {
    std::function<T()> get;
    std::function<void(const T&)> set;

    // A binding over a variable that outlives it.
    static Binding over(T& variable) {
        return {[&variable] { return variable; }, [&variable](const T& value) { variable = value; }};
    }
    // A binding that always reads `value` and ignores what is written.
    static Binding constant(T value) {
        return {[value = std::move(value)] { return value; }, [](const T&) {}};
    }
};

}  // namespace platform::ui
