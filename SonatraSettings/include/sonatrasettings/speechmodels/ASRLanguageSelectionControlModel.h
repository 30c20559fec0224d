#pragma once

#include <keelbase/languages/ASRLanguageInputCapability.h>
#include <keelbase/languages/ASRLanguageSelection.h>

#include <platform/ui/Binding.h>

#include <optional>
#include <string>
#include <vector>

namespace sonatrasettings {

// The recognition-language control: a pop-up list for providers that take one language, a
// chooser with a searchable popover for those that take several, nothing for the others. Every
// action writes a changed copy of the selection through the binding at once.
class ASRLanguageSelectionControlModel {
public:
    enum class Mode { singleLanguage, multiLanguage, none };

    struct SelectedRow {
        std::string languageCode;
        std::string title;
        bool isPrimary = false;
        bool canMoveUp = false;
        bool canMoveDown = false;
        friend bool operator==(const SelectedRow&, const SelectedRow&) = default;
    };

    ASRLanguageSelectionControlModel(platform::ui::Binding<keelbase::ASRLanguageSelection> selection,
                                     std::vector<std::string> languageCodes, keelbase::ASRLanguageInputCapability capability,
                                     std::string locale);

    Mode mode() const;
    bool showsMultilingualExplanation() const;
    std::string title(const std::string& code) const;

    // The single-language pop-up list and its value ("auto" while automatic; the first language
    // where the provider has no automatic mode, as that is the one it is sent).
    std::vector<std::string> singleLanguageCodes() const;
    std::string singleSelection() const;
    void setSingleSelection(const std::string& code) const;

    std::string selectionSummary() const;
    std::vector<std::string> explicitLanguageCodes() const;
    std::vector<std::string> filteredAvailableLanguageCodes() const;
    bool isMaximumReached() const;
    std::optional<std::string> maximumNote() const;
    bool isAutomatic() const { return selection_.get().isAutomatic(); }
    std::vector<SelectedRow> selectedRows() const;

    void chooseAutomatic() const;
    void add(const std::string& code) const;
    void makePrimary(const std::string& code) const;
    void moveUp(const std::string& code) const;
    void moveDown(const std::string& code) const;
    void remove(const std::string& code) const;

    bool isPopoverPresented = false;
    std::string searchText;

    static std::string text(std::string_view key);
    std::string automaticRowAccessibilityValue() const;
    std::string availableRowAccessibilityHint() const;
    static std::string selectedRowAccessibilityValue(const SelectedRow& row);

    static constexpr double popoverWidth = 390;
    static constexpr double popoverHeight = 480;

private:
    template <class Change>
    void change(Change&& apply) const;
    std::optional<int> maximumCount() const;  // of the candidate modes
    bool hasNoAutomaticMode() const;           // a single-language provider's

    platform::ui::Binding<keelbase::ASRLanguageSelection> selection_;
    std::vector<std::string> languageCodes_;
    keelbase::ASRLanguageInputCapability capability_;
    std::string locale_;
};

}  // namespace sonatrasettings
