/*
 * Reads desktop entry files and lists the applications they describe. parse() splits the text into
 * groups of raw key and value pairs; escapes are undone only when value() hands a value out, and
 * localizedValue() and boolean() build on value(). list() walks its folders in order, reads one
 * file for each id and passes it to application(), which decides whether the entry becomes a
 * listed application. folders() supplies that order from the environment, so an earlier folder
 * takes precedence over a later one.
 */
#include <platform/DesktopEntry.h>

#include <base/FileContents.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace platform {

namespace {

// The returned view points into the caller's text. A carriage return is dropped only at the end,
// so lines ending in CRLF read like the others.
std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Works in one pass and steps over the character after a backslash, so that it is not read a
// second time: "a\sb" becomes "a b", while "a\\sb" becomes a, one backslash, s, b.
std::string unescaped(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (std::size_t index = 0; index < raw.size(); ++index) {
        const char c = raw[index];
        // A backslash that ends the text has nothing to escape and is kept.
        if (c != '\\' || index + 1 == raw.size()) {
            text += c;
            continue;
        }
        switch (raw[++index]) {
        case 's': text += ' '; break;
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        case '\\': text += '\\'; break;
        default:
            // Not one of the string escapes: kept as written (list separators "\;" among them).
            text += '\\';
            text += raw[index];
        }
    }
    return text;
}

// The forms a locale name is tried in, most particular first.
std::vector<std::string> localeCandidates(std::string_view locale) {
    std::string_view modifier;
    // The modifier comes off first because it follows the encoding. "sr_RS.UTF-8@latin" gives
    // "@latin", loses ".UTF-8" and splits into "sr" and "_RS"; the candidates are then
    // sr_RS@latin, sr_RS, sr@latin and sr. Modifier and country keep their leading sign, so
    // joining them needs no separator.
    if (auto at = locale.find('@'); at != std::string_view::npos) {
        modifier = locale.substr(at);
        locale = locale.substr(0, at);
    }
    if (auto dot = locale.find('.'); dot != std::string_view::npos) locale = locale.substr(0, dot);
    std::string_view language = locale;
    std::string_view country;
    if (auto underscore = locale.find('_'); underscore != std::string_view::npos) {
        language = locale.substr(0, underscore);
        country = locale.substr(underscore);
    }
    std::vector<std::string> candidates;
    // With no candidates, localizedValue() goes straight to the key without a locale.
    if (language.empty() || language == "C" || language == "POSIX") return candidates;
    auto add = [&](std::string form) {
        if (std::find(candidates.begin(), candidates.end(), form) == candidates.end()) candidates.push_back(std::move(form));
    };
    if (!country.empty() && !modifier.empty()) add(std::string(language) + std::string(country) + std::string(modifier));
    if (!country.empty()) add(std::string(language) + std::string(country));
    if (!modifier.empty()) add(std::string(language) + std::string(modifier));
    add(std::string(language));
    return candidates;
}

std::string environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

// Has no error result: lines that fit no rule are passed over, and empty text gives an entry
// without groups. For groups, and for keys within a group, the first occurrence wins.
DesktopEntry DesktopEntry::parse(std::string_view text) {
    DesktopEntry entry;
    // Points into entry.groups_, which may move its elements when it grows, so it is set anew
    // after each push_back. While it is null, as before the first header, key lines are dropped.
    Group* current = nullptr;
    std::set<std::string, std::less<>> seenGroups;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = trimmedBlanks(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            if (close == std::string_view::npos) continue;
            std::string name(line.substr(1, close - 1));
            if (seenGroups.contains(name)) {
                current = nullptr;  // a repeated group's keys are not taken
                continue;
            }
            seenGroups.insert(name);
            entry.groups_.push_back(Group{std::move(name), {}});
            current = &entry.groups_.back();
            continue;
        }
        // Splitting at the first equals sign lets a value hold more of them: "Exec=a --b=c" gives
        // the key "Exec" and the value "a --b=c".
        const auto equals = line.find('=');
        if (!current || equals == std::string_view::npos) continue;
        std::string key(trimmedBlanks(line.substr(0, equals)));
        if (key.empty()) continue;
        const bool repeated = std::any_of(current->entries.begin(), current->entries.end(),
                                          [&](const auto& existing) { return existing.first == key; });
        // The value is trimmed while still escaped, so a leading "\s" survives as a space once
        // value() undoes it.
        if (!repeated) current->entries.emplace_back(std::move(key), std::string(trimmedBlanks(line.substr(equals + 1))));
    }
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::read(const std::filesystem::path& file) {
    const auto contents = base::readTextFileIfReadable(file);
    if (!contents) return std::nullopt;
    return parse(*contents);
}

// The pointer leads into groups_, so it must not outlive this entry.
const DesktopEntry::Group* DesktopEntry::group(std::string_view name) const {
    for (const auto& candidate : groups_)
        if (candidate.name == name) return &candidate;
    return nullptr;
}

bool DesktopEntry::hasGroup(std::string_view name) const { return group(name) != nullptr; }

// A missing group or key gives nullopt, while a key with nothing after its equals sign gives an
// empty string.
std::optional<std::string> DesktopEntry::value(std::string_view groupName, std::string_view key) const {
    const Group* found = group(groupName);
    if (!found) return std::nullopt;
    for (const auto& [name, raw] : found->entries)
        if (name == key) return unescaped(raw);
    return std::nullopt;
}

std::optional<std::string> DesktopEntry::localizedValue(std::string_view groupName, std::string_view key,
                                                        std::string_view locale) const {
    // For "de_AT" this tries "Name[de_AT]", then "Name[de]", and falls back to plain "Name".
    for (const auto& candidate : localeCandidates(locale))
        if (auto found = value(groupName, std::string(key) + "[" + candidate + "]")) return found;
    return value(groupName, key);
}

// Only the exact text "true" counts as true; other text, such as "True" or "1", reads as false,
// and a missing key stays nullopt.
std::optional<bool> DesktopEntry::boolean(std::string_view groupName, std::string_view key) const {
    auto text = value(groupName, key);
    if (!text) return std::nullopt;
    return *text == "true";
}

std::string DesktopEntry::messagesLocale() {
    // The first variable that is not empty wins, so an empty LC_ALL does not hide LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (auto text = environmentText(name); !text.empty()) return text;
    return "";
}

namespace DesktopApplications {

std::vector<std::filesystem::path> folders(const std::filesystem::path& root) {
    std::string dataDirs = environmentText("XDG_DATA_DIRS");
    if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
    std::vector<std::filesystem::path> result;
    std::string_view rest = dataDirs;
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (dir.empty()) continue;
        // Joining an absolute path would replace root, so the leading slash is removed first: root
        // "/host" with "/usr/share" gives "/host/usr/share/applications".
        result.push_back(root / std::filesystem::path(dir).relative_path() / "applications");
    }
    return result;
}

// The file name in path must end in ".desktop", because that many characters are cut off to form
// the id; list() passes no other names.
std::optional<DesktopApplication> application(const DesktopEntry& entry, const std::filesystem::path& path,
                                              std::string_view locale) {
    constexpr auto group = DesktopEntry::mainGroup;
    if (entry.value(group, "Type") != "Application") return std::nullopt;
    // A missing key is nullopt, which does not equal true, so entries without these keys are kept.
    if (entry.boolean(group, "Hidden") == true || entry.boolean(group, "NoDisplay") == true) return std::nullopt;
    std::string id = path.filename().string();
    id.resize(id.size() - std::string_view(".desktop").size());
    auto name = entry.localizedValue(group, "Name", locale);
    std::vector<std::string> categories;
    const std::string listed = entry.value(group, "Categories").value_or("");
    // Empty items are skipped and the last one needs no semicolon: "System;;Utility" gives
    // "System" from 0 to 6, nothing at 7, and "Utility" from 8 to the end at 15.
    for (std::size_t at = 0; at < listed.size();) {
        const std::size_t end = std::min(listed.find(';', at), listed.size());
        if (end > at) categories.push_back(listed.substr(at, end - at));
        at = end + 1;
    }
    return DesktopApplication{id, name.value_or(id), path, entry.value(group, "StartupWMClass"), std::move(categories)};
}

bool isTerminalEmulator(const DesktopApplication& application) {
    return std::find(application.categories.begin(), application.categories.end(), "TerminalEmulator") != application.categories.end();
}

std::vector<DesktopApplication> list(const std::vector<std::filesystem::path>& folders, std::string_view locale) {
    std::vector<DesktopApplication> applications;
    std::set<std::string, std::less<>> seen;
    for (const auto& folder : folders) {
        std::error_code error;
        std::filesystem::directory_iterator entries(folder, error);
        // A folder that does not exist or cannot be opened is passed over, and the remaining ones
        // are still read.
        if (error) continue;
        for (const auto& item : entries) {
            const std::string fileName = item.path().filename().string();
            if (!fileName.ends_with(".desktop") || fileName == ".desktop") continue;
            if (!item.is_regular_file(error)) continue;
            // The first folder's file decides for its id, even one that hides the application.
            const std::string id = fileName.substr(0, fileName.size() - std::string_view(".desktop").size());
            // The id is claimed before the file is read, so an unreadable file also keeps later
            // folders from supplying that id.
            if (!seen.insert(id).second) continue;
            auto entry = DesktopEntry::read(item.path());
            if (!entry) continue;
            if (auto found = application(*entry, item.path(), locale)) applications.push_back(std::move(*found));
        }
    }
    return applications;
}

}  // namespace DesktopApplications

}  // namespace platform
