#pragma once

#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/automation/AIAutomationSectionConfiguration.h>
#include <keelbase/automation/AutomationDependencyStatus.h>
#include <keelbase/automation/ScriptAutomationOptions.h>
#include <keelbase/providers/AIModelReference.h>
#include <keelbase/settings/SonatraSettings.h>
#include <keyvarn/ShortcutKey.h>
#include <keyvarn/controls/ShortcutCaptureField.h>
#include <scoutlane/ModelSearchProviderScope.h>

#include <platform/ui/Binding.h>

#include <base/CancellationToken.h>
#include <base/NotificationCenter.h>

#include <QCoro/QCoroTask>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace keelbase {
struct SonatraSettings;
}

namespace platform {
class UserDefaults;
class Workspace;
}  // namespace platform

namespace sonatrasettings {

class SonatraSettingsModelProtocol;

// The AI automation page without its widgets: the full-privacy lock, one section per method
// (its enable switch, then the tool's dependency panel while the tool is not ready, else the
// method's rows), the one shortcut recording of the page and the script options.
//
// Every change is one read-modify-write of the whole settings value, with the automation
// configuration's built-in defaults put back; a method is enabled only by its switch, so
// showing or checking writes nothing. The state here (lock, recording) is the page's own and
// never stored; onChange tells the widget of its changes, the model's changes() of the rest.
// Main thread.
class AIAutomationSettingsPage {
public:
    using Method = keelbase::AIAutomationMethod;
    using Readiness = keelbase::AutomationDependencyReadiness;
    using Status = keelbase::AutomationDependencyStatus;
    using TerminalApplication = keelbase::ScriptAutomationTerminalApplication;

    static constexpr double automationSettingsControlColumnWidth = 260;
    static constexpr double automationSettingsControlWidth = 180;
    static constexpr double settingsRowIconFrameWidth = 28;
    static constexpr double settingsRowIconFrameHeight = 24;
    static constexpr double lockedOpacity = 0.55;

    // The lines of one method's section, top to bottom; a divider stands between two rows.
    enum class Row { enabled, dependencyPanel, modelPicker, shortcut, promptEditor, confirmation, activateNewTabs, closeTabsAfterRun };
    // The elements of the script options block, top to bottom.
    enum class ScriptOptionElement { dataRouting, presentation, terminal, workingDirectory, environment, divider };
    enum class BadgeTone { gray, orange, red };

    struct OptionRowTexts {
        std::string title;
        std::string description;
        std::string icon;
        friend bool operator==(const OptionRowTexts&, const OptionRowTexts&) = default;
    };

    // `applicationRoots` are the folders searched for "<name>.app" bundles of a terminal.
    AIAutomationSettingsPage(SonatraSettingsModelProtocol& model, std::vector<keelbase::AIModelReference> availableAIModels,
                             platform::UserDefaults& defaults, platform::Workspace& workspace,
                             std::vector<std::filesystem::path> applicationRoots = defaultApplicationRoots());
    ~AIAutomationSettingsPage();
    AIAutomationSettingsPage(const AIAutomationSettingsPage&) = delete;
    AIAutomationSettingsPage& operator=(const AIAutomationSettingsPage&) = delete;

    // "/Applications", then "Applications" in the user's home.
    static std::vector<std::filesystem::path> defaultApplicationRoots();

    SonatraSettingsModelProtocol& model() const { return model_; }
    const std::vector<keelbase::AIModelReference>& availableAIModels() const { return availableAIModels_; }
    // Called after every change of the page's own state.
    std::function<void()> onChange;
    // Whether what the page shows of the model (the settings, the two tools' statuses) is other
    // than at the last call, which the model's changes() does not tell: it also signals every
    // capture snapshot of a dictation.
    bool takeModelChange();

    // Lifecycle: appearing reads the privacy switch again and starts the dependency check on
    // the next turn of the main loop; disappearing cancels that check if it has not run.
    void appear();
    void disappear();

    // Full privacy mode locks the four blocks; read at creation, on appearance and on every
    // privacy-settings-changed notification.
    bool isFullPrivacyModeEnabled() const { return isFullPrivacyModeEnabled_; }
    static std::string fullPrivacyAutomationBannerText();

    // Sections.
    static std::string sectionTitle(Method method);
    keelbase::AIAutomationSectionConfiguration section(Method method) const;
    // Applies the change and the built-in defaults in one assignment; never touches isEnabled.
    void updateSection(Method method, const std::function<void(keelbase::AIAutomationSectionConfiguration&)>& update);
    // The enable switch: one assignment, only when the value changes.
    platform::ui::Binding<bool> enabledBinding(Method method);
    void setAutomationSectionEnabled(Method method, bool enabled);
    static OptionRowTexts enabledRowTexts();
    bool showsDependencyPanel(Method method) const;
    // The enable row, then the panel or the method's rows.
    std::vector<Row> automationSection(Method method) const;
    static std::vector<Row> configurableAutomationRows(Method method);

    // The dependency panel.
    Status dependencyStatus(Method method) const;
    void refreshDependencyStatusesIfNeeded();
    static BadgeTone statusTone(Readiness readiness);
    static std::string statusTitle(Readiness readiness);
    static std::string statusSubtitle(const Status& status, Method method);
    // "Install" where the installer installs a package, "Open Setup" where it only sets up,
    // none where it runs nothing.
    static std::optional<std::string> dependencyActionTitle(Method method, const Status& status);
    static std::string dependencyCommands(Method method, const Status& status);
    static std::string recheckTitle();
    void openInstaller(Method method);
    void recheck(Method method);

    // The model picker row.
    std::optional<keelbase::AIModelReference> selectedModel(Method method) const;
    std::string modelPickerDisplayText(Method method) const;
    std::optional<std::string> modelPickerProviderID(Method method) const;
    std::vector<scoutlane::ModelSearchProviderScope> providerScopes() const;
    // The template whose logo shows for a provider reference.
    std::string logoProviderID(const std::string& providerReference) const;
    platform::ui::Binding<std::optional<std::string>> selectedModelIDBinding(Method method);
    void updateSelectedModelID(const std::optional<std::string>& modelID, Method method);
    void updateSelectedModel(const std::optional<keelbase::AIModelReference>& model, Method method);
    std::optional<keelbase::AIModelReference> preferredAvailableModel(
        const std::optional<std::string>& preferredProviderID, const std::function<bool(const keelbase::AIModelReference&)>& test) const;

    // The shortcut row and the page's one recording.
    std::optional<Method> recordingMethod() const { return recordingMethod_; }
    std::optional<Method> pendingShortcutMethod() const { return pendingShortcutMethod_; }
    const std::optional<keyvarn::ShortcutKey>& pendingCapturedShortcut() const { return pendingCapturedShortcut_; }
    keyvarn::ShortcutCaptureField shortcutField(Method method);
    // The recorder's is-recording switch: false ends the recording, true does nothing.
    platform::ui::Binding<bool> isRecordingBinding();
    void focusShortcut(Method method);
    void captureShortcut(const keyvarn::ShortcutKey& shortcut);
    void cancelCapture();
    void confirmPendingShortcut(Method method);
    void cancelPendingShortcut();
    void resetShortcut(Method method);

    // The prompt editor row: every edit is stored; blank text brings the built-in prompt back.
    std::string promptText(Method method) const;
    void setPromptText(Method method, const std::string& text);
    void restoreDefaultPrompt(Method method);

    // The switch rows.
    static OptionRowTexts rowTexts(Row row);
    platform::ui::Binding<bool> confirmationBinding(Method method);
    platform::ui::Binding<bool> browserUseActivateNewTabsBinding();
    platform::ui::Binding<bool> browserUseCloseTabsOnFinishBinding();

    // The script options block.
    static std::string scriptOptionsTitle() { return "Automation Settings"; }
    static OptionRowTexts scriptOptionTexts(ScriptOptionElement element);
    std::vector<ScriptOptionElement> scriptOptionsSection() const;
    keelbase::ScriptAutomationOptions scriptOptions() const;
    void updateScriptOptions(const std::function<void(keelbase::ScriptAutomationOptions&)>& mutation);
    platform::ui::Binding<keelbase::AutomationExecutionPresentation> scriptPresentationBinding();
    platform::ui::Binding<TerminalApplication> scriptTerminalApplicationBinding();
    platform::ui::Binding<keelbase::ScriptAutomationWorkingDirectoryPolicy> scriptWorkingDirectoryBinding();
    platform::ui::Binding<keelbase::ScriptAutomationEnvironmentPolicy> scriptEnvironmentBinding();
    static std::string optionLabel(keelbase::AutomationExecutionPresentation presentation);
    static std::string optionLabel(keelbase::ScriptAutomationWorkingDirectoryPolicy policy);
    static std::string optionLabel(keelbase::ScriptAutomationEnvironmentPolicy policy);
    // Asked afresh at every call: nothing is cached.
    bool isTerminalApplicationInstalled(TerminalApplication application) const;
    std::vector<std::filesystem::path> terminalFallbackURLs(TerminalApplication application) const;
    std::string terminalOptionTitle(TerminalApplication application) const;

private:
    void readPrivacyMode();
    void changed();
    void clearRecording();
    void store(keelbase::SonatraSettings settings);
    QCoro::Task<void> runAppearanceCheck(base::CancellationToken token);

    SonatraSettingsModelProtocol& model_;
    std::vector<keelbase::AIModelReference> availableAIModels_;
    platform::UserDefaults& defaults_;
    platform::Workspace& workspace_;
    std::vector<std::filesystem::path> applicationRoots_;
    bool isFullPrivacyModeEnabled_ = false;
    std::optional<Method> recordingMethod_;
    std::optional<Method> pendingShortcutMethod_;
    std::optional<keyvarn::ShortcutKey> pendingCapturedShortcut_;
    std::optional<base::CancellationToken> appearance_;
    struct ShownModel {
        keelbase::SonatraSettings settings;
        keelbase::AutomationDependencyStatus computerUse;
        keelbase::AutomationDependencyStatus browserUse;
    };
    std::optional<ShownModel> shownModel_;
    base::ObserverRegistration privacyObserver_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sonatrasettings
