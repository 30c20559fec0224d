#pragma once

#include <platform/KeyboardLayout.h>

#include <map>
#include <optional>
#include <string>

namespace platform {

// A layout worked out ahead into a table: translation is a lookup, safe from any thread. The
// table knows the keys alone and with shift; other modifiers type what the key types alone.
class TableKeyboardLayout : public KeyboardLayout {
public:
    using Table = std::map<std::uint16_t, std::string>;

    explicit TableKeyboardLayout(Table table, Table shifted = {}) : table_(std::move(table)), shifted_(std::move(shifted)) {}

    std::optional<std::string> translate(std::uint16_t keyCode) const override { return lookUp(table_, keyCode); }

    std::optional<std::string> translate(std::uint16_t keyCode, const Modifiers& modifiers) const override {
        if (modifiers.shift) {
            if (auto text = lookUp(shifted_, keyCode)) return text;
        }
        return lookUp(table_, keyCode);
    }

private:
    static std::optional<std::string> lookUp(const Table& table, std::uint16_t keyCode) {
        auto found = table.find(keyCode);
        if (found == table.end()) return std::nullopt;
        return found->second;
    }

    Table table_;
    Table shifted_;
};

}  // namespace platform
