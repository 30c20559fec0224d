#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One desktop entry file (the ".desktop" files through which Linux desktops list applications):
// groups of keys in file order. Values come back unescaped (\s, \n, \t, \r, \\). Only the first
// of repeated groups and keys counts. Parsing never fails: lines that are neither a group header,
// a key, a comment nor blank are passed over.
class DesktopEntry {
public:
    static constexpr std::string_view mainGroup = "Desktop Entry";

    static DesktopEntry parse(std::string_view text);
    // None when the file cannot be read.
    static std::optional<DesktopEntry> read(const std::filesystem::path& file);

    bool hasGroup(std::string_view group) const;
    std::optional<std::string> value(std::string_view group, std::string_view key) const;
    // `key[locale]` matched as desktops do: for "de_AT.UTF-8@euro" the forms de_AT@euro, de_AT,
    // de@euro and de, then the plain key.
    std::optional<std::string> localizedValue(std::string_view group, std::string_view key, std::string_view locale) const;
    // True only for "true"; none when the key is missing.
    std::optional<bool> boolean(std::string_view group, std::string_view key) const;

    // The locale messages are shown in: $LC_ALL, $LC_MESSAGES, then $LANG, the first set.
    static std::string messagesLocale();

    struct Group {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;  // key as written, raw value
    };
    const std::vector<Group>& groups() const { return groups_; }

private:
    const Group* group(std::string_view name) const;
    std::vector<Group> groups_;
};

// An application that a desktop entry lists.
struct DesktopApplication {
    std::string id;    // the file name without ".desktop", e.g. "org.gnome.TextEditor"
    std::string name;  // Name[locale], else Name, else the id
    std::filesystem::path path;
    std::optional<std::string> startupWMClass;
    std::vector<std::string> categories;  // of Categories, in order
    friend bool operator==(const DesktopApplication&, const DesktopApplication&) = default;
};

namespace DesktopApplications {

// The "applications" folders of $XDG_DATA_DIRS in order, each under `root` (unset or empty:
// usr/local/share, then usr/share). The user's own folder is not among them.
std::vector<std::filesystem::path> folders(const std::filesystem::path& root = "/");

// The shown applications of `folders`, in folder order and, within a folder, in the order the
// file system lists them; one level deep, regular files whose names end in ".desktop". An entry
// counts with a [Desktop Entry] group holding Type=Application and neither Hidden=true nor
// NoDisplay=true. The first folder's file decides for its id: the same id in a later folder is
// left out, even where the first hides its application. Unreadable folders and files are passed
// over.
std::vector<DesktopApplication> list(const std::vector<std::filesystem::path>& folders,
                                     std::string_view locale = DesktopEntry::messagesLocale());

// The application an entry describes, if it is one that counts (see list()).
std::optional<DesktopApplication> application(const DesktopEntry& entry, const std::filesystem::path& path,
                                              std::string_view locale);

// Whether the entry lists its application among terminal emulators (category TerminalEmulator).
bool isTerminalEmulator(const DesktopApplication& application);

}  // namespace DesktopApplications

}  // namespace platform
