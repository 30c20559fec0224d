#pragma once

#include <platform/KeyboardLayout.h>

#include <map>

namespace platform::testing {

// A layout that types what its table says.
class FixedKeyboardLayout final : public KeyboardLayout {
public:
    explicit FixedKeyboardLayout(std::map<std::uint16_t, std::string> table) : table_(std::move(table)) {}
    // What a US layout types: letters, digits, punctuation, space and the keypad.
    static std::shared_ptr<const KeyboardLayout> us() { return KeyboardLayout::builtInUS(); }

    std::optional<std::string> translate(std::uint16_t keyCode) const override {
        auto found = table_.find(keyCode);
        if (found == table_.end()) return std::nullopt;
        return found->second;
    }

private:
    std::map<std::uint16_t, std::string> table_;
};

}  // namespace platform::testing
