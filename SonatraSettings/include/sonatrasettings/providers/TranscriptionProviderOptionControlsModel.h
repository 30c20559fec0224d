#pragma once

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sonatrasettings {

class SonatraSettingsModelProtocol;

// The tunable options of one provider and its translate choice, each read from the provider's
// stored configuration when drawn and written back through the settings model at once.
class TranscriptionProviderOptionControlsModel {
public:
    TranscriptionProviderOptionControlsModel(keelbase::TranscriptionProviderDescriptor provider, SonatraSettingsModelProtocol& model,
                                             std::optional<std::set<std::string>> includedOptionIDs, bool includeTranslateToggle,
                                             bool compactBooleanStyle, std::function<void()> onConfigurationChanged);

    const keelbase::TranscriptionProviderDescriptor& provider() const { return provider_; }
    bool compactBooleanStyle() const { return compactBooleanStyle_; }

    std::vector<keelbase::TranscriptionProviderOption> configurableOptions() const;
    bool showsTranslateToEnglishToggle() const;
    std::optional<keelbase::TranscriptionProviderOption> translationOption() const;
    std::string translationToggleTitle() const;
    std::string translationToggleDescription() const;

    using Default = std::optional<keelbase::TranscriptionProviderOptionValue>;
    bool booleanValue(const std::string& id, const Default& defaultValue) const;
    double numberValue(const std::string& id, const Default& defaultValue) const;
    std::string textValue(const std::string& id, const Default& defaultValue) const;
    bool translateValue() const;
    void setBoolean(const std::string& id, bool value) const;
    void setNumber(const std::string& id, double value) const;
    void setText(const std::string& id, const std::string& value) const;
    void setTranslate(bool value) const;

    // "%.1f" of the value, as in the C locale.
    std::string numberDisplay(const std::string& id, const Default& defaultValue) const;
    static std::string optionHelpText(const keelbase::TranscriptionProviderOption& option);
    // The ITN example shown under the "enable_itn" switch, else none.
    static std::optional<std::string> switchRowExample(const keelbase::TranscriptionProviderOption& option);

    // A slider over min + k × step; none for an option whose bounds or step cannot make one.
    struct SliderSteps {
        double min = 0, step = 1;
        int count = 0;  // the index of the last step
        int index(double value) const;  // the nearest step
        double value(int index) const { return min + index * step; }
    };
    static std::optional<SliderSteps> sliderSteps(const keelbase::TranscriptionProviderOptionType::Number& range);

private:
    std::optional<keelbase::TranscriptionProviderOptionValue> stored(const std::string& id) const;
    void writeOption(const std::string& id, keelbase::TranscriptionProviderOptionValue value) const;

    keelbase::TranscriptionProviderDescriptor provider_;
    SonatraSettingsModelProtocol& model_;
    std::optional<std::set<std::string>> includedOptionIDs_;
    bool includeTranslateToggle_;
    bool compactBooleanStyle_;
    std::function<void()> onConfigurationChanged_;
};

}  // namespace sonatrasettings
