#pragma once

#include <platform/KeyboardLayout.h>

#include <map>
#include <optional>
#include <string>

namespace platform {

// A layout worked out ahead into a table: translation is a lookup, safe from any thread.
class TableKeyboardLayout : public KeyboardLayout {
public:
    explicit TableKeyboardLayout(std::map<std::uint16_t, std::string> table) : table_(std::move(table)) {}

    std::optional<std::string> translate(std::uint16_t keyCode) const override {
        auto found = table_.find(keyCode);
        if (found == table_.end()) return std::nullopt;
        return found->second;
    }

private:
    std::map<std::uint16_t, std::string> table_;
};

}  // namespace platform
