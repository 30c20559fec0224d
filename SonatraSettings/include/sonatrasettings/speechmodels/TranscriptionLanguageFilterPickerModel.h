#pragma once

#include <sonatrasettings/speechmodels/TranscriptionLanguageFilterOption.h>

#include <platform/ui/Binding.h>

#include <optional>
#include <string>
#include <vector>

namespace sonatrasettings {

// The catalogue's language filter without its widgets: the button's title, the popover's list
// for the search text and the choice written through the binding (none for all languages).
struct TranscriptionLanguageFilterPickerModel {
    using Code = std::optional<std::string>;

    platform::ui::Binding<Code> selectedLanguageCode;
    std::vector<TranscriptionLanguageFilterOption> options;
    bool isPopoverPresented = false;
    std::string searchText;
    bool isSearchFieldFocused = false;

    static constexpr int popoverWidth = 260;
    static constexpr int popoverHeight = 320;

    // A code no option has shows as all languages; the binding keeps it.
    std::string selectedTitle() const;
    // The options whose title or code holds the trimmed search text, ignoring case, in order.
    std::vector<TranscriptionLanguageFilterOption> filteredOptions() const;
    bool isSelected(const Code& code) const { return code == selectedLanguageCode.get(); }
    // The accent colour's opacity behind a row.
    double selectionOpacity(const Code& code) const { return isSelected(code) ? 0.12 : 0; }

    void choose(const Code& code);
    void toggle() { isPopoverPresented = !isPopoverPresented; }
    void popoverShown() { isSearchFieldFocused = true; }
    // However it closes, the next opening starts with the whole list.
    void popoverClosed();
};

}  // namespace sonatrasettings
