#pragma once

#include <platform/TableKeyboardLayout.h>

namespace platform::testing {

// A layout that types what its table says.
class FixedKeyboardLayout final : public TableKeyboardLayout {
public:
    using TableKeyboardLayout::TableKeyboardLayout;
    // What a US layout types: letters, digits, punctuation, space and the keypad.
    static std::shared_ptr<const KeyboardLayout> us() { return KeyboardLayout::builtInUS(); }
};

// Installs a keyboard layout for the scope, then goes back to the process default.
class ScopedKeyboardLayout {
public:
    explicit ScopedKeyboardLayout(std::shared_ptr<const KeyboardLayout> layout) { KeyboardLayout::setCurrent(std::move(layout)); }
    ~ScopedKeyboardLayout() { KeyboardLayout::setCurrent(nullptr); }
    ScopedKeyboardLayout(const ScopedKeyboardLayout&) = delete;
    ScopedKeyboardLayout& operator=(const ScopedKeyboardLayout&) = delete;
};

}  // namespace platform::testing
