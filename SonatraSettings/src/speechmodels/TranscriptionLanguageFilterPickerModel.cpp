/*
 * Keeps the state and rules of the language filter apart from its widgets: the title for the
 * current selection, the options that match the search, and what is reset after a choice or a
 * closing. The selection is read and written through selectedLanguageCode, while the search text
 * and the flags are plain members.
 */
#include <sonatrasettings/speechmodels/TranscriptionLanguageFilterPickerModel.h>

#include "../SonatraSettingsStrings.h"

#include <base/Text.h>

#include <algorithm>

namespace sonatrasettings {

std::string TranscriptionLanguageFilterPickerModel::selectedTitle() const {
    if (const auto code = selectedLanguageCode.get()) {
        const auto found = std::find_if(options.begin(), options.end(), [&](const auto& option) { return option.code == *code; });
        if (found != options.end()) return found->title;
    }
    // Reached with no selection, but also when the selected code is not among the options; the
    // code then stays selected although this title is shown.
    return localized("ModelDownloader.AllLanguagesOption");
}

std::vector<TranscriptionLanguageFilterOption> TranscriptionLanguageFilterPickerModel::filteredOptions() const {
    // Surrounding spaces are ignored, so a search of spaces alone returns the full list.
    const std::string query = base::trimmed(searchText);
    if (query.empty()) return options;
    std::vector<TranscriptionLanguageFilterOption> matches;
    std::copy_if(options.begin(), options.end(), std::back_inserter(matches), [&](const auto& option) {
        return base::localizedCaseInsensitiveContains(option.title, query) || base::localizedCaseInsensitiveContains(option.code, query);
    });
    return matches;
}

// Leaves the search text as it is; popoverClosed clears that.
void TranscriptionLanguageFilterPickerModel::choose(const Code& code) {
    selectedLanguageCode.set(code);
    isPopoverPresented = false;
}

void TranscriptionLanguageFilterPickerModel::popoverClosed() {
    isPopoverPresented = false;
    isSearchFieldFocused = false;
    searchText.clear();
}

}  // namespace sonatrasettings
