#pragma once

#include <sonatrasettings/SonatraSettingsModelProtocol.h>

#include <keelbase/catalogue/TranscriptionPrompt.h>
#include <keelbase/providers/AIModelReference.h>
#include <keelbase/providers/AIProviderConfiguration.h>

#include <platform/ui/Binding.h>

#include <base/Fields.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sonatrasettings {

// The one destination of the polish page's navigation: the prompt editor on a prompt, and
// whether that prompt has never been saved.
struct PolishDestination {
    keelbase::TranscriptionPrompt prompt;
    bool isNew = false;
    friend bool operator==(const PolishDestination&, const PolishDestination&) = default;
};

// What one prompt section lists, top to bottom: a row per prompt with a divider below every
// row but the last, one more divider before the "Add Prompt" button when there are rows.
struct PromptSectionItem {
    enum class Kind { prompt, divider, addPrompt };
    Kind kind = Kind::prompt;
    std::string promptID;  // for a prompt row
    friend bool operator==(const PromptSectionItem&, const PromptSectionItem&) = default;
};

// The polish page without widgets: the default prompt model row, the prompt sections and the
// prompt operations, the navigation path of editors over the list and the closing of the
// autocorrection popover. Every change reads the model's settings, changes one copy and writes
// it back whole. Main thread.
class PolishSettingsPageModel {
public:
    enum class Item { unifiedModel, rawOutputShortcut, transcriptionPrompts, translatePrompts, rewritePrompts, optimizations };
    static constexpr Item items[] = {Item::unifiedModel,     Item::rawOutputShortcut, Item::transcriptionPrompts,
                                     Item::translatePrompts, Item::rewritePrompts,    Item::optimizations};

    PolishSettingsPageModel(SonatraSettingsModelProtocol& model, platform::ui::Binding<bool> isAutocorrectPopoverPresented,
                            std::vector<keelbase::AIModelReference> availableAIModels,
                            std::vector<keelbase::AIProviderConfiguration> aiProviderConfigurations);

    SonatraSettingsModelProtocol& model() const { return model_; }
    const std::vector<keelbase::AIModelReference>& availableAIModels() const { return availableAIModels_; }
    const std::vector<keelbase::AIProviderConfiguration>& aiProviderConfigurations() const { return aiProviderConfigurations_; }

    // The default prompt model row.
    std::string defaultPromptModelText() const;
    std::optional<std::string> selectedDefaultPromptProviderID() const;
    std::optional<keelbase::AIModelReference> preferredAvailableModel(
        const std::optional<std::string>& preferredProviderID,
        const std::function<bool(const keelbase::AIModelReference&)>& predicate) const;
    // The picker's selected-model binding: reads the default's id; writing none clears the
    // default, writing an id stores the available model of that id (an unknown id writes nothing).
    platform::ui::Binding<std::optional<std::string>> selectedDefaultPromptModel();
    // The picker's select action: stores exactly the chosen model.
    void selectDefaultPromptModel(const keelbase::AIModelReference& model);
    // The provider whose logo stands for `providerID` in the picker.
    std::string logoProviderID(const std::string& providerID) const;

    // Called with each settings value the page is shown: closes the popover when autocorrection
    // was switched off since the last one (the first value only sets the baseline).
    void observeSettings(const keelbase::SonatraSettings& settings);

    // The prompt sections.
    static std::string sectionTitle(keelbase::TranscriptionPromptMode mode);
    std::vector<keelbase::TranscriptionPrompt> prompts(keelbase::TranscriptionPromptMode mode) const;
    std::vector<PromptSectionItem> sectionItems(keelbase::TranscriptionPromptMode mode) const;
    void openPrompt(const keelbase::TranscriptionPrompt& prompt);
    void addPrompt(keelbase::TranscriptionPromptMode mode);
    void savePrompt(const keelbase::TranscriptionPrompt& prompt, bool isNew);
    void deletePrompt(const keelbase::TranscriptionPrompt& prompt);
    static std::string uniquePromptID(std::string_view baseName, const std::set<std::string>& existingIDs);

    // The editors over the list; the last one shows.
    const std::vector<PolishDestination>& navigationPath() const { return navigationPath_; }
    // Closes the top editor, when there is one.
    void closeEditor();

private:
    void write(const std::function<void(keelbase::SonatraSettings&)>& change);

    SonatraSettingsModelProtocol& model_;
    platform::ui::Binding<bool> isAutocorrectPopoverPresented_;
    std::vector<keelbase::AIModelReference> availableAIModels_;
    std::vector<keelbase::AIProviderConfiguration> aiProviderConfigurations_;
    std::vector<PolishDestination> navigationPath_;
    std::optional<bool> lastAutocorrectEnabled_;
};

}  // namespace sonatrasettings

template <>
struct base::Fields<sonatrasettings::PolishDestination> {
    using R = sonatrasettings::PolishDestination;
    static constexpr std::tuple list{
        Field{"prompt", &R::prompt},
        Field{"isNew", &R::isNew},
    };
};
