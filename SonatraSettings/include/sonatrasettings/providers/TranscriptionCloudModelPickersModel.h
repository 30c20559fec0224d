#pragma once

#include <keelbase/catalogue/CloudTranscriptionProviderDescriptor.h>
#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

#include <functional>
#include <string>
#include <vector>

namespace sonatrasettings {

class SonatraSettingsModelProtocol;

// A cloud provider's model choice: one list of its batch and realtime models and a custom
// entry that opens a field for any id. A choice is stored as the batch model and as the
// realtime model in one write.
class TranscriptionCloudModelPickersModel {
public:
    TranscriptionCloudModelPickersModel(keelbase::TranscriptionProviderDescriptor provider, keelbase::CloudTranscriptionProviderDescriptor cloud,
                                        SonatraSettingsModelProtocol& model, std::function<void()> onConfigurationChanged);

    static constexpr const char* customModelOptionID = "__custom_model__";

    std::vector<keelbase::TranscriptionProviderModelOption> combinedModelOptions() const;
    bool hasCustomModelSelection() const;
    std::string storedModelID() const;
    void setStoredModelID(const std::string& id) const;
    std::string pickerSelection() const;
    void setPickerSelection(const std::string& value);
    bool isShown() const { return !combinedModelOptions().empty(); }
    // Run when the block is first shown and when it shows another provider.
    void refreshCustomEditing() { isEditingCustomModel = hasCustomModelSelection(); }

    bool isEditingCustomModel = false;
    static constexpr double editingPickerMaximumWidth = 240;

private:
    keelbase::TranscriptionProviderDescriptor provider_;
    keelbase::CloudTranscriptionProviderDescriptor cloud_;
    SonatraSettingsModelProtocol& model_;
    std::function<void()> onConfigurationChanged_;
};

}  // namespace sonatrasettings
