#pragma once

#include <sonatrasettings/automation/AIAutomationSettingsPage.h>

#include <keyvarn/controls/KeyCaptureEngine.h>

#include <QWidget>

#include <map>
#include <memory>

class QAbstractButton;
class QComboBox;
class QLabel;
class QVBoxLayout;

namespace platform::ui {
class SettingsSectionGroup;
}

namespace keyvarn {
class HotkeyRecorderMount;
class KeyCaptureView;
class ShortcutCaptureFieldWidget;
}  // namespace keyvarn

namespace scoutlane {
class ModelPickerFieldWidget;
}

namespace sonatrasettings {

class AutoSizingPromptTextEditor;
class SegmentedPicker;
class SonatraSettingsContainerModel;
class SonatraSettingsContainerState;

// The AI automation page: the privacy banner, one group per method and the script options,
// the four groups disabled and dimmed while full privacy mode is on. A group is rebuilt only
// when its rows change (the panel's status, the picker's model, the terminal row); otherwise
// its controls take the model's values with their signals blocked, so drawing writes nothing.
// It draws again only when what it shows of the model changed, and only while shown (else once
// it is shown again). Controls write on user input only. Main thread.
class AIAutomationSettingsPageWidget final : public QWidget {
    Q_OBJECT

public:
    using Method = keelbase::AIAutomationMethod;

    AIAutomationSettingsPageWidget(std::unique_ptr<AIAutomationSettingsPage> page, platform::UserDefaults& defaults,
                                   keyvarn::KeyCaptureEngine::Sources sources, QWidget* parent = nullptr);
    ~AIAutomationSettingsPageWidget() override;

    // The container's page over the shared model, the standard defaults and the desktop.
    static QWidget* make(SonatraSettingsContainerModel& model, const std::shared_ptr<SonatraSettingsContainerState>& state);

    AIAutomationSettingsPage& page() const { return *page_; }

    // The parts, for tests and for people driving it; null when not shown.
    QWidget* banner() const { return banner_; }
    platform::ui::SettingsSectionGroup* group(Method method) const;
    platform::ui::SettingsSectionGroup* scriptOptionsGroup() const { return scriptGroup_; }
    QAbstractButton* enabledSwitch(Method method) const { return part(method).enabled; }
    QWidget* dependencyPanel(Method method) const { return part(method).panel; }
    QLabel* statusTitleLabel(Method method) const { return part(method).statusTitle; }
    QLabel* statusSubtitleLabel(Method method) const { return part(method).statusSubtitle; }
    QAbstractButton* actionButton(Method method) const { return part(method).action; }
    QAbstractButton* recheckButton(Method method) const { return part(method).recheck; }
    QLabel* commandsBox(Method method) const { return part(method).commands; }
    scoutlane::ModelPickerFieldWidget* modelPicker(Method method) const { return part(method).picker; }
    keyvarn::ShortcutCaptureFieldWidget* shortcutField(Method method) const { return part(method).shortcut; }
    AutoSizingPromptTextEditor* promptEditor(Method method) const { return part(method).prompt; }
    QAbstractButton* restoreDefaultButton(Method method) const { return part(method).restore; }
    QAbstractButton* confirmationSwitch(Method method) const { return part(method).confirmation; }
    QAbstractButton* activateNewTabsSwitch() const { return part(Method::browserUse).activateTabs; }
    QAbstractButton* closeTabsSwitch() const { return part(Method::browserUse).closeTabs; }
    // The widgets of the shown rows of a method's group, top to bottom, dividers left out.
    std::vector<QWidget*> rows(Method method) const { return part(method).rows; }
    int dividers(Method method) const { return part(method).dividers; }
    SegmentedPicker* presentationPicker() const { return presentation_; }
    QComboBox* terminalPicker() const { return terminal_; }
    QComboBox* workingDirectoryPicker() const { return workingDirectory_; }
    QComboBox* environmentPicker() const { return environment_; }
    keyvarn::KeyCaptureView* captureView() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct MethodPart {
        platform::ui::SettingsSectionGroup* group = nullptr;
        QWidget* body = nullptr;
        std::string shape;
        std::vector<QWidget*> rows;
        int dividers = 0;
        QAbstractButton* enabled = nullptr;
        QWidget* panel = nullptr;
        QLabel* statusTitle = nullptr;
        QLabel* statusSubtitle = nullptr;
        QAbstractButton* action = nullptr;
        QAbstractButton* recheck = nullptr;
        QLabel* commands = nullptr;
        scoutlane::ModelPickerFieldWidget* picker = nullptr;
        keyvarn::ShortcutCaptureFieldWidget* shortcut = nullptr;
        AutoSizingPromptTextEditor* prompt = nullptr;
        QAbstractButton* restore = nullptr;
        QAbstractButton* confirmation = nullptr;
        QAbstractButton* activateTabs = nullptr;
        QAbstractButton* closeTabs = nullptr;
    };

    const MethodPart& part(Method method) const;
    std::string shapeOf(Method method) const;
    void refresh();
    void refreshLock();
    void buildMethod(Method method, MethodPart& part);
    QWidget* makeRow(Method method, AIAutomationSettingsPage::Row row, MethodPart& part);
    QWidget* makePanel(Method method, MethodPart& part);
    QWidget* makeModelPicker(Method method, MethodPart& part);
    QWidget* makeShortcutRow(Method method, MethodPart& part);
    QWidget* makePromptRow(Method method, MethodPart& part);
    void refreshMethod(Method method, MethodPart& part);
    void buildScriptOptions();
    void refreshScriptOptions();
    void refreshRecorder();

    std::unique_ptr<AIAutomationSettingsPage> page_;
    platform::UserDefaults& defaults_;
    QVBoxLayout* column_ = nullptr;
    QWidget* banner_ = nullptr;
    std::map<Method, MethodPart> methods_;
    platform::ui::SettingsSectionGroup* scriptGroup_ = nullptr;
    QWidget* scriptBody_ = nullptr;
    std::string scriptShape_;
    SegmentedPicker* presentation_ = nullptr;
    QComboBox* terminal_ = nullptr;
    QComboBox* workingDirectory_ = nullptr;
    QComboBox* environment_ = nullptr;
    std::unique_ptr<keyvarn::HotkeyRecorderMount> recorder_;
};

}  // namespace sonatrasettings
