#include <sonatrasettings/providers/TranscriptionProviderOptionControlsModel.h>

#include <sonatrasettings/SonatraSettingsModelProtocol.h>

#include <base/Localizer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sonatrasettings {

using keelbase::TranscriptionProviderOption;
using keelbase::TranscriptionProviderOptionValue;

namespace {

std::string optionText(std::string_view key) { return base::Localizer::string("SonatraSettings", key); }

}  // namespace

TranscriptionProviderOptionControlsModel::TranscriptionProviderOptionControlsModel(
    keelbase::TranscriptionProviderDescriptor provider, SonatraSettingsModelProtocol& model,
    std::optional<std::set<std::string>> includedOptionIDs, bool includeTranslateToggle, bool compactBooleanStyle,
    std::function<void()> onConfigurationChanged)
    : provider_(std::move(provider)),
      model_(model),
      includedOptionIDs_(std::move(includedOptionIDs)),
      includeTranslateToggle_(includeTranslateToggle),
      compactBooleanStyle_(compactBooleanStyle),
      onConfigurationChanged_(std::move(onConfigurationChanged)) {}

std::vector<TranscriptionProviderOption> TranscriptionProviderOptionControlsModel::configurableOptions() const {
    std::vector<TranscriptionProviderOption> options;
    for (const auto& option : provider_.availableOptions) {
        if (option.id == "language" || option.id == "translate_to_english") continue;
        if (includedOptionIDs_ && !includedOptionIDs_->count(option.id)) continue;
        options.push_back(option);
    }
    return options;
}

std::optional<TranscriptionProviderOption> TranscriptionProviderOptionControlsModel::translationOption() const {
    if (includedOptionIDs_ && !includedOptionIDs_->count("translate_to_english")) return std::nullopt;
    for (const auto& option : provider_.availableOptions)
        if (option.id == "translate_to_english") return option;
    return std::nullopt;
}

bool TranscriptionProviderOptionControlsModel::showsTranslateToEnglishToggle() const {
    return includeTranslateToggle_ && (provider_.supportsTranslation || translationOption());
}

std::string TranscriptionProviderOptionControlsModel::translationToggleTitle() const {
    if (auto option = translationOption()) return option->label;
    return optionText("Transcription.TranslateTitle");
}

std::string TranscriptionProviderOptionControlsModel::translationToggleDescription() const {
    if (auto option = translationOption()) return option->description;
    return optionText("Transcription.TranslateDescription");
}

std::optional<TranscriptionProviderOptionValue> TranscriptionProviderOptionControlsModel::stored(const std::string& id) const {
    const auto configuration = model_.sonatraSettings().configuration(provider_);
    const auto found = configuration.optionValues.find(id);
    if (found == configuration.optionValues.end()) return std::nullopt;
    return found->second;
}

bool TranscriptionProviderOptionControlsModel::booleanValue(const std::string& id, const Default& defaultValue) const {
    if (auto value = stored(id); value && value->booleanValue()) return *value->booleanValue();
    if (defaultValue && defaultValue->booleanValue()) return *defaultValue->booleanValue();
    return false;
}

double TranscriptionProviderOptionControlsModel::numberValue(const std::string& id, const Default& defaultValue) const {
    if (auto value = stored(id); value && value->numberValue()) return *value->numberValue();
    if (defaultValue && defaultValue->numberValue()) return *defaultValue->numberValue();
    return 0;
}

std::string TranscriptionProviderOptionControlsModel::textValue(const std::string& id, const Default& defaultValue) const {
    if (auto value = stored(id); value && value->stringValue()) return *value->stringValue();
    if (defaultValue && defaultValue->stringValue()) return *defaultValue->stringValue();
    return {};
}

bool TranscriptionProviderOptionControlsModel::translateValue() const {
    return model_.sonatraSettings().configuration(provider_).translateToEnglish;
}

void TranscriptionProviderOptionControlsModel::writeOption(const std::string& id, TranscriptionProviderOptionValue value) const {
    auto settings = model_.sonatraSettings();
    settings.updateConfiguration(provider_.id, [&](auto& configuration) { configuration.optionValues[id] = value; });
    model_.setSonatraSettings(settings);
    if (onConfigurationChanged_) onConfigurationChanged_();
}

void TranscriptionProviderOptionControlsModel::setBoolean(const std::string& id, bool value) const {
    writeOption(id, TranscriptionProviderOptionValue::boolean(value));
}
void TranscriptionProviderOptionControlsModel::setNumber(const std::string& id, double value) const {
    writeOption(id, TranscriptionProviderOptionValue::number(value));
}
void TranscriptionProviderOptionControlsModel::setText(const std::string& id, const std::string& value) const {
    writeOption(id, TranscriptionProviderOptionValue::string(value));
}

void TranscriptionProviderOptionControlsModel::setTranslate(bool value) const {
    auto settings = model_.sonatraSettings();
    settings.translateToEnglish = value;
    settings.updateConfiguration(provider_.id, [&](auto& configuration) { configuration.translateToEnglish = value; });
    model_.setSonatraSettings(settings);
    if (onConfigurationChanged_) onConfigurationChanged_();
}

std::string TranscriptionProviderOptionControlsModel::numberDisplay(const std::string& id, const Default& defaultValue) const {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", numberValue(id, defaultValue));
    return text;
}

std::string TranscriptionProviderOptionControlsModel::optionHelpText(const TranscriptionProviderOption& option) {
    if (option.description.empty()) return {};
    if (option.id == "enable_itn") return option.description + "\n\n" + optionText("Transcription.EnableITNExample");
    return option.description;
}

std::optional<std::string> TranscriptionProviderOptionControlsModel::switchRowExample(const TranscriptionProviderOption& option) {
    if (option.id != "enable_itn" || option.description.empty()) return std::nullopt;
    return optionText("Transcription.EnableITNExample");
}

std::optional<TranscriptionProviderOptionControlsModel::SliderSteps> TranscriptionProviderOptionControlsModel::sliderSteps(
    const keelbase::TranscriptionProviderOptionType::Number& range) {
    if (!std::isfinite(range.min) || !std::isfinite(range.max) || !std::isfinite(range.step)) return std::nullopt;
    if (range.min > range.max || !(range.step > 0)) return std::nullopt;
    const double steps = std::floor((range.max - range.min) / range.step + 1e-9);
    if (steps > 100000) return std::nullopt;
    return SliderSteps{range.min, range.step, int(steps)};
}

int TranscriptionProviderOptionControlsModel::SliderSteps::index(double value) const {
    if (!std::isfinite(value)) return 0;
    return std::clamp(int(std::lround((value - min) / step)), 0, count);
}

}  // namespace sonatrasettings
