#include <sonatrasettings/polish/PolishOptions.h>

#include "SonatraSettingsStrings.h"

#include <hanzary/OpenCCMode.h>

#include <platform/ui/Appearance.h>

namespace sonatrasettings {

platform::ui::Binding<keelbase::SonatraSettings> wholeSettings(SonatraSettingsModelProtocol& model) {
    return {[&model] { return model.sonatraSettings(); },
            [&model](const keelbase::SonatraSettings& settings) { model.setSonatraSettings(settings); }};
}

std::vector<PolishOptionRow> polishOptionRows() {
    using keelbase::SonatraSettings;
    using Control = PolishOptionRow::Control;
    return {
        {"wand.and.stars", localized("Transcription.AutoCorrectTitle"), localized("Transcription.AutoCorrectDescription"),
         Control::toggle, &SonatraSettings::autocorrectEnabled},
        {"text.justify.left", localized("Transcription.ItnTitle"), localized("Transcription.ItnDescription"), Control::toggle,
         &SonatraSettings::itnEnabled},
        {"character.bubble", platform::ui::localized("Chinese Conversion"),
         platform::ui::localized("Convert Chinese characters into regional variants using OpenCC."), Control::conversionMenu,
         nullptr},
        {"speaker.slash", localized("Transcription.MuteSystemAudioTitle"), localized("Transcription.MuteSystemAudioDescription"),
         Control::toggle, &SonatraSettings::muteSystemAudioDuringDictation},
    };
}

const std::vector<ConversionMenuEntry>& conversionMenuEntries() {
    static const std::vector<ConversionMenuEntry> entries = [] {
        std::vector<ConversionMenuEntry> list;
        for (const auto& mode : base::RawValues<hanzary::OpenCCMode>::cases)
            list.push_back({std::string(mode.raw), std::string(hanzary::displayName(mode.value))});
        return list;
    }();
    return entries;
}

std::optional<std::size_t> conversionMenuIndex(std::string_view storedMode) {
    const auto& entries = conversionMenuEntries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].rawValue == storedMode) return i;
    return std::nullopt;
}

platform::ui::Binding<bool> ruleToggle(platform::ui::Binding<keelbase::SonatraSettings> settings, std::string_view ruleID) {
    return {[settings, id = std::string(ruleID)] { return keelbase::isAutocorrectRuleOn(settings.get().autocorrectRules, id); },
            [settings, id = std::string(ruleID)](const bool& on) {
                auto value = settings.get();
                value.autocorrectRules[id] = on;
                settings.set(value);
            }};
}

}  // namespace sonatrasettings
