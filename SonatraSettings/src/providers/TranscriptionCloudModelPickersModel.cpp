/*
 * Works out which model id a cloud provider uses and writes a new one to the settings. The
 * picker's row is derived from that id and the editing flag instead of being stored, so reading,
 * writing and the custom row all go through storedModelID() and setStoredModelID().
 */
#include <sonatrasettings/providers/TranscriptionCloudModelPickersModel.h>

#include <sonatrasettings/SonatraSettingsModelProtocol.h>

#include <base/Text.h>

#include <algorithm>
#include <set>

namespace sonatrasettings {

TranscriptionCloudModelPickersModel::TranscriptionCloudModelPickersModel(keelbase::TranscriptionProviderDescriptor provider,
                                                                         keelbase::CloudTranscriptionProviderDescriptor cloud,
                                                                         SonatraSettingsModelProtocol& model,
                                                                         std::function<void()> onConfigurationChanged)
    : provider_(std::move(provider)), cloud_(std::move(cloud)), model_(model), onConfigurationChanged_(std::move(onConfigurationChanged)) {}

std::vector<keelbase::TranscriptionProviderModelOption> TranscriptionCloudModelPickersModel::combinedModelOptions() const {
    std::vector<keelbase::TranscriptionProviderModelOption> options;
    std::set<std::string> seen;
    // Batch options come first and a repeated id keeps its first entry: batch a, b and realtime b,
    // c give a, b, c, with b named as in the batch list.
    for (const auto* list : {&cloud_.batchModelOptions, &cloud_.realtimeModelOptions})
        for (const auto& option : *list)
            if (seen.insert(option.id).second) options.push_back(option);
    return options;
}

// An empty string counts as unset at both stored places, so an emptied custom field falls back to
// the default batch model.
std::string TranscriptionCloudModelPickersModel::storedModelID() const {
    const auto configuration = model_.sonatraSettings().configuration(provider_);
    if (configuration.selectedModelID && !configuration.selectedModelID->empty()) return *configuration.selectedModelID;
    if (const auto found = configuration.optionValues.find("realtime_model"); found != configuration.optionValues.end())
        if (const auto* text = found->second.stringValue(); text && !text->empty()) return *text;
    return cloud_.defaultBatchModel;
}

void TranscriptionCloudModelPickersModel::setStoredModelID(const std::string& id) const {
    // Changes a copy and stores it whole; the callback runs last, so a listener already reads the
    // new id.
    auto settings = model_.sonatraSettings();
    settings.updateConfiguration(provider_.id, [&](auto& configuration) {
        configuration.selectedModelID = id;
        // Both places get the id, since otherwise emptying selectedModelID would bring back an
        // older id from this fallback.
        configuration.optionValues["realtime_model"] = keelbase::TranscriptionProviderOptionValue::string(id);
    });
    model_.setSonatraSettings(settings);
    if (onConfigurationChanged_) onConfigurationChanged_();
}

bool TranscriptionCloudModelPickersModel::hasCustomModelSelection() const {
    const std::string id = base::trimmed(storedModelID());
    // No id at all is not a custom choice. With an id but no options listed, none_of is true and
    // the id counts as custom.
    if (id.empty()) return false;
    const auto options = combinedModelOptions();
    return std::none_of(options.begin(), options.end(), [&](const auto& option) { return option.id == id; });
}

std::string TranscriptionCloudModelPickersModel::pickerSelection() const {
    // The flag keeps the custom row selected while the stored id is still a listed one, as it is
    // right after that row is chosen.
    if (hasCustomModelSelection() || isEditingCustomModel) return customModelOptionID;
    return storedModelID();
}

void TranscriptionCloudModelPickersModel::setPickerSelection(const std::string& value) {
    if (value == customModelOptionID) {
        // Choosing the custom row writes nothing; the earlier id stays in use until one is typed.
        isEditingCustomModel = true;
        return;
    }
    isEditingCustomModel = false;
    setStoredModelID(value);
}

}  // namespace sonatrasettings
