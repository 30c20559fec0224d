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

}  // namespace platform::testing
