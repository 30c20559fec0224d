/*
 * Holds the font picker's state without any widgets: its label, a binding to the chosen family,
 * whether it is presented, and the search text. The family list is read from the font database
 * once, sorted behind systemFamily, and narrowed by a search for characters in order. pick writes
 * through the binding and then closes, which also clears the search, so the next opening starts
 * with the full list.
 */
#include <sonatrasettings/overlay/FontPickerView.h>

#include <base/Text.h>

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <set>

namespace sonatrasettings {

namespace {

// The search's characters, each a user-perceived character.
std::vector<std::string> charactersOf(const std::string& text) {
    const auto boundaries = base::graphemeBoundaries(text);
    std::vector<std::string> characters;
    // Neighbouring boundaries enclose one character: 0, 1, 3 cut three bytes into characters of
    // one and two bytes. Writing i + 1 < size keeps an empty list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) characters.push_back(text.substr(boundaries[i], boundaries[i + 1] - boundaries[i]));
    return characters;
}

// The characters found in order in the name, each by plain search after the last.
bool containsInOrder(const std::string& name, const std::vector<std::string>& characters) {
    std::size_t from = 0;
    for (const auto& character : characters) {
        const auto at = name.find(character, from);
        if (at == std::string::npos) return false;
        // Searching on after the match means "hlv" finds "helvetica" at 0, 2 and 3, while a
        // doubled letter needs two occurrences.
        from = at + character.size();
    }
    return true;
}

}  // namespace

FontPickerView::FontPickerView(std::string label, platform::ui::Binding<std::string> selection)
    : label_(std::move(label)), selection_(std::move(selection)) {}

const std::vector<std::string>& FontPickerView::fontFamilies() {
    // Built on the first call and kept for the life of the process, so fonts installed later do
    // not show up. Qt needs its GUI application object before that call.
    static const std::vector<std::string> families = [] {
        // Qt tells a family found at several foundries apart by a " [foundry]" suffix; the
        // picker lists each family once, by the name the font files give it.
        std::set<std::string> installed;
        for (const QString& family : QFontDatabase::families()) {
            const auto suffix = family.lastIndexOf(QStringLiteral(" ["));
            installed.insert((suffix > 0 && family.endsWith(QLatin1Char(']')) ? family.left(suffix) : family).toStdString());
        }
        return sortedFontFamilies({installed.begin(), installed.end()});
    }();
    return families;
}

std::vector<std::string> FontPickerView::sortedFontFamilies(std::vector<std::string> installed) {
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(installed.size());
    // std::move is only a cast here; the name is moved when the pair is built, after the
    // normalized key was made from it.
    for (auto& family : installed) keyed.emplace_back(base::nfcNormalized(family), std::move(family));
    // UTF-8 bytes order as their code points do.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> families = {systemFamily};
    for (auto& [key, family] : keyed) families.push_back(std::move(family));
    return families;
}

std::vector<std::string> FontPickerView::filteredFontFamilies(const std::vector<std::string>& families, const std::string& search) {
    if (search.empty()) return families;
    const auto characters = charactersOf(base::lowercased(search));
    std::vector<std::string> matches;
    for (const auto& family : families)
        if (containsInOrder(base::lowercased(family), characters)) matches.push_back(family);
    return matches;
}

platform::ui::FontSpec FontPickerView::sampleFont(const std::string& family, double size) {
    // systemFamily is a list entry of its own and goes to the system font, not to a lookup by
    // family name.
    if (family == systemFamily) return platform::ui::FontSpec::system(size);
    return {family, size, platform::ui::regularWeight, false};
}

void FontPickerView::setPresented(bool presented) {
    isPresented_ = presented;
    if (!presented) searchText_.clear();
}

void FontPickerView::pick(const std::string& family) {
    selection_.set(family);
    setPresented(false);
}

// The index refers to the list passed in, so that must be the one on display. A selection that is
// empty or not in the list gives nothing to scroll to.
std::optional<std::size_t> FontPickerView::rowToCentre(const std::vector<std::string>& families) const {
    const std::string selected = selection();
    if (selected.empty()) return std::nullopt;
    const auto found = std::find(families.begin(), families.end(), selected);
    if (found == families.end()) return std::nullopt;
    return static_cast<std::size_t>(found - families.begin());
}

}  // namespace sonatrasettings
