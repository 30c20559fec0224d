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
};

}  // namespace platform::ui
