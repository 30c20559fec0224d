#pragma once

#include <platform/ui/Binding.h>
#include <platform/ui/TextMeasurer.h>

#include <optional>
#include <string>
#include <vector>

namespace sonatrasettings {

// The font family row without its widgets: the chosen family, the popover's open state and its
// search. The search keeps the families in whose lower-cased name the lower-cased search's
// characters appear in order; every closing empties it. Main thread.
class FontPickerView {
public:
    static constexpr const char* systemFamily = "System";

    FontPickerView(std::string label, platform::ui::Binding<std::string> selection);

    // "System", then the installed families (QFontDatabase), asked for once per process.
    static const std::vector<std::string>& fontFamilies();
    // "System", then `installed` in code-point order of their NFC forms.
    static std::vector<std::string> sortedFontFamilies(std::vector<std::string> installed);
    // Those of `families`, in order, matching `search`; all of them for an empty search.
    static std::vector<std::string> filteredFontFamilies(const std::vector<std::string>& families, const std::string& search);
    // The face a family previews in: the system font for "System", else that family.
    static platform::ui::FontSpec sampleFont(const std::string& family, double size);

    const std::string& label() const { return label_; }
    std::string selection() const { return selection_.get(); }
    bool isPresented() const { return isPresented_; }
    const std::string& searchText() const { return searchText_; }
    std::vector<std::string> filteredFontFamilies() const { return filteredFontFamilies(fontFamilies(), searchText_); }

    void present() { isPresented_ = true; }
    // Any closing clears the search.
    void setPresented(bool presented);
    void setSearchText(std::string text) { searchText_ = std::move(text); }
    // A row is picked: the selection is written and the popover closes.
    void pick(const std::string& family);
    // The row of `families` to centre on opening: the selection's, none when it is empty or
    // not listed.
    std::optional<std::size_t> rowToCentre(const std::vector<std::string>& families) const;

private:
    std::string label_;
    platform::ui::Binding<std::string> selection_;
    bool isPresented_ = false;
    std::string searchText_;
};

}  // namespace sonatrasettings
