#pragma once

#include <sonatrasettings/SonatraSettingsModelProtocol.h>

#include <keelbase/settings/SonatraSettings.h>

#include <platform/ui/Binding.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatrasettings {

// A binding of one field of the model's settings: reads the current value's field; a write
// assigns a fresh copy of the current settings with only that field changed, in one assignment.
template <class T>
platform::ui::Binding<T> settingsField(SonatraSettingsModelProtocol& model, T keelbase::SonatraSettings::*field) {
    return {[&model, field] { return model.sonatraSettings().*field; },
            [&model, field](const T& value) {
                auto settings = model.sonatraSettings();
                settings.*field = value;
                model.setSonatraSettings(settings);
            }};
}

// The whole settings value, as the rules popover reads and assigns it.
platform::ui::Binding<keelbase::SonatraSettings> wholeSettings(SonatraSettingsModelProtocol& model);

// One row of the transcript options section.
struct PolishOptionRow {
    enum class Control { toggle, conversionMenu };
    std::string icon;
    std::string title;
    std::string description;
    Control control = Control::toggle;
    bool keelbase::SonatraSettings::*toggleField = nullptr;  // for a toggle
};
// Autocorrection, inverse text normalisation, Chinese conversion, system-audio mute.
std::vector<PolishOptionRow> polishOptionRows();

// The Chinese conversion menu: every mode in declaration order, its raw value and label.
struct ConversionMenuEntry {
    std::string rawValue;
    std::string displayName;
    friend bool operator==(const ConversionMenuEntry&, const ConversionMenuEntry&) = default;
};
const std::vector<ConversionMenuEntry>& conversionMenuEntries();
// The entry the stored mode names; none for a mode the menu does not know.
std::optional<std::size_t> conversionMenuIndex(std::string_view storedMode);

// The autocorrection rules in the popover's order, with the keys of their labels.
struct AutocorrectRuleRow {
    std::string_view id;
    std::string_view labelKey;
};
inline constexpr AutocorrectRuleRow autocorrectRuleRows[] = {
    {"space-word", "Transcription.AutoCorrectRuleSpaceWord"},
    {"space-punctuation", "Transcription.AutoCorrectRuleSpacePunctuation"},
    {"space-bracket", "Transcription.AutoCorrectRuleSpaceBracket"},
    {"space-dash", "Transcription.AutoCorrectRuleSpaceDash"},
    {"space-backticks", "Transcription.AutoCorrectRuleSpaceBackticks"},
    {"space-dollar", "Transcription.AutoCorrectRuleSpaceDollar"},
    {"fullwidth", "Transcription.AutoCorrectRuleFullwidth"},
    {"halfwidth-word", "Transcription.AutoCorrectRuleHalfwidthWord"},
    {"halfwidth-punctuation", "Transcription.AutoCorrectRuleHalfwidthPunctuation"},
    {"spellcheck", "Transcription.AutoCorrectRuleSpellcheck"},
};
// One rule's checkbox over the settings binding: on unless the map says false; a write stores
// an explicit entry for the rule and keeps every other entry.
platform::ui::Binding<bool> ruleToggle(platform::ui::Binding<keelbase::SonatraSettings> settings, std::string_view ruleID);

}  // namespace sonatrasettings
