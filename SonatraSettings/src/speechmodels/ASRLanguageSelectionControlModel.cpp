/*
 * Turns a provider's language capability and the current selection into what the language control
 * shows, and writes the user's choices back. The selection is not stored here but read from and
 * written to a binding, which is why methods that change it can be const. The capability decides
 * between a single choice, a multiple choice and no control at all, and it also supplies any
 * maximum. Each edit of a multiple choice takes a copy of the selection, changes it and sets it as
 * a whole. Codes are compared without regard to case when the list of languages to add is built.
 */
#include <sonatrasettings/speechmodels/ASRLanguageSelectionControlModel.h>

#include <sonatrasettings/providers/TranscriptionLanguageDisplay.h>

#include <base/Localizer.h>
#include <base/Text.h>

#include <algorithm>
#include <set>

namespace sonatrasettings {

using keelbase::ASRLanguageInputCapability;
using keelbase::ASRLanguageSelection;

ASRLanguageSelectionControlModel::ASRLanguageSelectionControlModel(platform::ui::Binding<ASRLanguageSelection> selection,
                                                                   std::vector<std::string> languageCodes,
                                                                   ASRLanguageInputCapability capability, std::string locale)
    : selection_(std::move(selection)),
      languageCodes_(std::move(languageCodes)),
      capability_(std::move(capability)),
      locale_(std::move(locale)) {}

std::string ASRLanguageSelectionControlModel::text(std::string_view key) { return base::Localizer::string("SonatraSettings", key); }

// Multiple choice is the fallback: a capability not named in the tests above it, such as candidate
// hints or multilingual mode, ends up there.
ASRLanguageSelectionControlModel::Mode ASRLanguageSelectionControlModel::mode() const {
    if (std::holds_alternative<ASRLanguageInputCapability::SingleLanguage>(capability_.value)) return Mode::singleLanguage;
    if (std::holds_alternative<ASRLanguageInputCapability::Unavailable>(capability_.value) ||
        std::holds_alternative<ASRLanguageInputCapability::NoLanguageInput>(capability_.value))
        return Mode::none;
    return Mode::multiLanguage;
}

bool ASRLanguageSelectionControlModel::showsMultilingualExplanation() const {
    return std::holds_alternative<ASRLanguageInputCapability::MultilingualMode>(capability_.value);
}

std::string ASRLanguageSelectionControlModel::title(const std::string& code) const {
    return TranscriptionLanguageDisplay::title(code, locale_);
}

// True only for a single-language provider whose automatic mode is unavailable. Other capabilities
// give false, even those without language input.
bool ASRLanguageSelectionControlModel::hasNoAutomaticMode() const {
    const auto* single = std::get_if<ASRLanguageInputCapability::SingleLanguage>(&capability_.value);
    return single && std::holds_alternative<keelbase::ASRAutomaticLanguageMode::Unavailable>(single->automatic.value);
}

// Drops "auto" only where the provider has no automatic mode. Order and duplicates are kept as
// given.
std::vector<std::string> ASRLanguageSelectionControlModel::singleLanguageCodes() const {
    const bool withoutAutomatic = hasNoAutomaticMode();
    std::vector<std::string> codes;
    for (const auto& code : languageCodes_)
        if (!(withoutAutomatic && code == "auto")) codes.push_back(code);
    return codes;
}

// A provider without an automatic mode is sent its first language while the choice is automatic,
// so the list shows that one rather than no entry.
std::string ASRLanguageSelectionControlModel::singleSelection() const {
    // An empty primary code stands for automatic. With "auto", "en" and "de" offered, no automatic
    // mode and an automatic selection, the result is "en". If nothing is left to offer, "auto" is
    // returned. The binding itself is not changed.
    const std::string code = selection_.get().primaryLanguageCode().value_or("auto");
    if (code != "auto" || !hasNoAutomaticMode()) return code;
    const auto offered = singleLanguageCodes();
    return offered.empty() ? code : offered.front();
}

void ASRLanguageSelectionControlModel::setSingleSelection(const std::string& code) const {
    // "auto" must become the automatic selection, which has no primary code, and not a list
    // holding "auto" as a language.
    selection_.set(code == "auto" ? ASRLanguageSelection::automatic() : ASRLanguageSelection({code}));
}

std::string ASRLanguageSelectionControlModel::selectionSummary() const {
    const auto current = selection_.get();
    const auto primary = current.primaryLanguageCode();
    if (!primary) return text("ASRLanguage.AutomaticSummary");
    // Only the languages besides the primary are counted: with three chosen, the summary names the
    // first and gives 2 as the number of others.
    const auto secondary = current.secondaryLanguageCodes().size();
    if (secondary == 0) return title(*primary);
    return base::formatLocalized(text("ASRLanguage.MoreSummaryFormat"), {title(*primary), std::to_string(secondary)});
}

std::vector<std::string> ASRLanguageSelectionControlModel::explicitLanguageCodes() const {
    std::vector<std::string> codes;
    std::set<std::string> seen;
    // The set holds lowercase forms while the result keeps the first spelling met: "en", "EN",
    // "auto" and "de" give "en" and "de".
    for (const auto& code : languageCodes_)
        if (code != "auto" && seen.insert(base::lowercased(code)).second) codes.push_back(code);
    return codes;
}

std::vector<std::string> ASRLanguageSelectionControlModel::filteredAvailableLanguageCodes() const {
    const auto current = selection_.get();
    std::set<std::string> chosen;
    // Chosen codes are put in lowercase as well, so a stored "EN" still hides an offered "en".
    for (const auto& code : current.orderedLanguageCodes()) chosen.insert(base::lowercased(code));
    std::vector<std::string> codes;
    for (const auto& code : explicitLanguageCodes()) {
        if (chosen.count(base::lowercased(code))) continue;
        // An empty search lets everything through; otherwise a match in either the title or the
        // code is enough.
        if (!searchText.empty() && !base::localizedCaseInsensitiveContains(title(code), searchText) &&
            !base::localizedCaseInsensitiveContains(code, searchText))
            continue;
        codes.push_back(code);
    }
    return codes;
}

// Only the two candidate capabilities carry a maximum; an empty result means no limit applies.
std::optional<int> ASRLanguageSelectionControlModel::maximumCount() const {
    if (const auto* hints = std::get_if<ASRLanguageInputCapability::CandidateHints>(&capability_.value)) return hints->maxCount;
    if (const auto* detection = std::get_if<ASRLanguageInputCapability::CandidateDetection>(&capability_.value))
        return detection->maxCount;
    return std::nullopt;
}

bool ASRLanguageSelectionControlModel::isMaximumReached() const {
    const auto maximum = maximumCount();
    // Both sides are made signed 64-bit values, so a negative maximum is not turned into a huge
    // unsigned one. With a maximum of 4, the fourth language already counts as reached.
    return maximum && std::int64_t(selection_.get().orderedLanguageCodes().size()) >= std::int64_t(*maximum);
}

std::optional<std::string> ASRLanguageSelectionControlModel::maximumNote() const {
    const auto maximum = maximumCount();
    if (!maximum) return std::nullopt;
    return base::formatLocalized(text("ASRLanguage.MaximumSelectionFormat"), {std::to_string(*maximum)});
}

// Only the first row cannot move up and only the last cannot move down; a single language can do
// neither. With no languages the loop does not run, so front() and back() are not called on an
// empty list.
std::vector<ASRLanguageSelectionControlModel::SelectedRow> ASRLanguageSelectionControlModel::selectedRows() const {
    const auto current = selection_.get();
    const auto& codes = current.orderedLanguageCodes();
    const auto primary = current.primaryLanguageCode();
    std::vector<SelectedRow> rows;
    for (const auto& code : codes)
        rows.push_back({code, title(code), primary == code, code != codes.front(), code != codes.back()});
    return rows;
}

// The binding is set once, after the edit is complete, so its owner does not see a half-made
// change. It is set even if the edit had no effect.
template <class Change>
void ASRLanguageSelectionControlModel::change(Change&& apply) const {
    auto copy = selection_.get();
    apply(copy);
    selection_.set(copy);
}

void ASRLanguageSelectionControlModel::chooseAutomatic() const { selection_.set(ASRLanguageSelection::automatic()); }
// The maximum is not tested here; the popover disables its rows once isMaximumReached() is true.
void ASRLanguageSelectionControlModel::add(const std::string& code) const {
    change([&](ASRLanguageSelection& copy) { copy.select(code); });
}
void ASRLanguageSelectionControlModel::makePrimary(const std::string& code) const {
    change([&](ASRLanguageSelection& copy) { copy.makePrimary(code); });
}
void ASRLanguageSelectionControlModel::moveUp(const std::string& code) const {
    // The offset is in list positions: -1 moves towards the front, 1 towards the end.
    change([&](ASRLanguageSelection& copy) { copy.move(code, -1); });
}
void ASRLanguageSelectionControlModel::moveDown(const std::string& code) const {
    change([&](ASRLanguageSelection& copy) { copy.move(code, 1); });
}
void ASRLanguageSelectionControlModel::remove(const std::string& code) const {
    change([&](ASRLanguageSelection& copy) { copy.remove(code); });
}

std::string ASRLanguageSelectionControlModel::automaticRowAccessibilityValue() const {
    return text(isAutomatic() ? "ASRLanguage.SelectedAccessibilityValue" : "ASRLanguage.NotSelectedAccessibilityValue");
}

// Rests on the same test that disables the rows, so the hint and the row's state agree.
std::string ASRLanguageSelectionControlModel::availableRowAccessibilityHint() const {
    return text(isMaximumReached() ? "ASRLanguage.MaximumReachedAccessibilityHint" : "ASRLanguage.AddAccessibilityHint");
}

std::string ASRLanguageSelectionControlModel::selectedRowAccessibilityValue(const SelectedRow& row) {
    return text(row.isPrimary ? "ASRLanguage.PrimarySelectedAccessibilityValue" : "ASRLanguage.SelectedAccessibilityValue");
}

}  // namespace sonatrasettings
