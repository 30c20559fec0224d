#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// One desktop entry file (the ".desktop" files through which Linux desktops list and start
// programs): groups of keys in file order. Values come back unescaped (\s, \n, \t, \r, \\).
// Only the first of repeated groups and keys counts. Parsing never fails: lines that are
// neither a group header, a key, a comment nor blank are passed over.
class DesktopEntry {
public:
    static constexpr std::string_view mainGroup = "Desktop Entry";

    static DesktopEntry parse(std::string_view text);
    // None when the file cannot be read.
    static std::optional<DesktopEntry> read(const std::filesystem::path& file);

    bool hasGroup(std::string_view group) const;
    std::optional<std::string> value(std::string_view group, std::string_view key) const;
    // True only for "true"; none when the key is missing.
    std::optional<bool> boolean(std::string_view group, std::string_view key) const;

    struct Group {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;  // key as written, raw value
    };
    const std::vector<Group>& groups() const { return groups_; }

private:
    const Group* group(std::string_view name) const;
    std::vector<Group> groups_;
};

}  // namespace platform
