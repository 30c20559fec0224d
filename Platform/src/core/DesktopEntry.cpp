#include <platform/DesktopEntry.h>

#include <fstream>
#include <sstream>

namespace platform {

namespace {

std::string_view trimmedEntryText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

std::string unescapedEntryValue(std::string_view raw) {
    std::string value;
    value.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            value += raw[i];
            continue;
        }
        switch (raw[++i]) {
        case 's': value += ' '; break;
        case 'n': value += '\n'; break;
        case 't': value += '\t'; break;
        case 'r': value += '\r'; break;
        case '\\': value += '\\'; break;
        // Other escapes (\; in lists, \" in Exec) belong to the value's own syntax.
        default: value += '\\', value += raw[i]; break;
        }
    }
    return value;
}

}  // namespace

DesktopEntry DesktopEntry::parse(std::string_view text) {
    DesktopEntry entry;
    Group* current = nullptr;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trimmedEntryText(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            const std::string name(line.substr(1, line.size() - 2));
            current = nullptr;
            if (!entry.group(name)) current = &entry.groups_.emplace_back(Group{name, {}});
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!current || equals == std::string_view::npos) continue;
        std::string key(trimmedEntryText(line.substr(0, equals)));
        if (key.empty()) continue;
        bool seen = false;
        for (const auto& [existing, _] : current->entries) seen = seen || existing == key;
        if (!seen) current->entries.emplace_back(std::move(key), std::string(trimmedEntryText(line.substr(equals + 1))));
    }
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return parse(text.str());
}

const DesktopEntry::Group* DesktopEntry::group(std::string_view name) const {
    for (const Group& candidate : groups_)
        if (candidate.name == name) return &candidate;
    return nullptr;
}

bool DesktopEntry::hasGroup(std::string_view name) const { return group(name) != nullptr; }

std::optional<std::string> DesktopEntry::value(std::string_view groupName, std::string_view key) const {
    const Group* found = group(groupName);
    if (!found) return std::nullopt;
    for (const auto& [existing, raw] : found->entries)
        if (existing == key) return unescapedEntryValue(raw);
    return std::nullopt;
}

std::optional<bool> DesktopEntry::boolean(std::string_view groupName, std::string_view key) const {
    const auto text = value(groupName, key);
    if (!text) return std::nullopt;
    return *text == "true";
}

}  // namespace platform
